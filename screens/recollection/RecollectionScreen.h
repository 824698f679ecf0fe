// The recollection screen's layout and the drawing and playing pieces its files share
// (Recollection.cpp draws and plays, RecollectionInput.cpp follows the mouse).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "platform/TextDrawing.h"

namespace orv::recollection {

struct Box {
    int x1, y1, x2, y2;
};
inline constexpr Box ChapterTabs[ChapterLimit] = {{56, 26, 234, 48},  {246, 26, 424, 48},  {56, 52, 234, 74},
                                           {246, 52, 424, 74}, {56, 78, 234, 100},  {246, 78, 424, 100},
                                           {56, 104, 234, 126}, {246, 104, 424, 126}};
inline constexpr int ButtonClose = 1, ButtonPlay = 2, ButtonClear = 3, ButtonName = 7;
struct ButtonArea {
    int number, x, y, width, height;
};
inline constexpr ButtonArea Buttons[] = {{ButtonClose, 626, 0, 172, 34},
                                  {ButtonPlay, 707, 531, 80, 69},
                                  {ButtonClear, 550, 531, 80, 69},
                                  {ButtonName, 473, 531, 80, 69}};
inline constexpr int SlotNameX = 428, SlotNameY = 108;
inline constexpr Rect SlotNameArea{420, 100, 360, 40};
inline constexpr int StripX = 520, StripY = 402, StripLabelHeight = 46;
inline constexpr uint32_t White = 0xFFFFFF, Black = 0x000000, Lime = 0x00FF00, Blue = 0xFF0000;

TextStyle faceStyle(int height, bool bold = false);
inline int cellX(int s) { return 25 + 120 * (s % 4); }
inline int cellY(int s) { return 140 + 12 * (s / 4); }

// Copies a rectangle of ScreenBuffer, all of it, or an image to the visible area,
// clipped to the picture area.
void showRect(Engine& engine, int x, int y, int width, int height);
void showAll(Engine& engine);
void showImageAt(Engine& engine, const Image& image, int x, int y);

inline const std::vector<std::string>& chapterLabels(const RecollectionState& r) {
    return r.index.chapters[size_t(r.Chapter)];
}

RecordSlot& currentSlot(Engine& engine);
// The slot's name, the default one put in when it has none (Shift-JIS).
std::string slotName(Engine& engine);
void drawSlotPanel(Engine& engine);
// The chapter part, the scene list and the slot panel, then the visible area.
void redrawScreen(Engine& engine);

// One scene alone under its own name; the current slot scene after scene under "k_".
void playAlone(Engine& engine, int entry);
void playSlot(Engine& engine);
void closeRecollection(Engine& engine);

}  // namespace orv::recollection
