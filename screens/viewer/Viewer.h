// The picture viewer: entered by the `viewer` command with a view name, left by a view's
// EXIT to the script that opened it. While it runs the engine is in ModeViewer; a scene
// replayed from it runs in the script mode with ReplayOrigin 1 and comes back to the
// page it left (screens/Screens.h has the entry points the engine calls).
#pragma once

#include <string>
#include <string_view>

namespace orv {

struct Engine;

// Opens the view; false, changing nothing, when the definition has no such view.
bool openView(Engine& engine, std::string_view name);
void drawViewPage(Engine& engine);
// The item under (x, y) on the current page (HoverItem numbering; 0 none).
int viewerHitTest(const Engine& engine, int x, int y);
// The completion figure's digits and where each goes: 100 % when all are seen.
struct CompletionDigit {
    int digit, x;
};
int completionDigits(int seen, int total, CompletionDigit out[3]);

// --- Shared by the viewer's own files ---------------------------------------------------
struct ViewRect;
struct ViewerState;
// Whether the picture is in the list with its unlocked bit set.
bool pictureSeen(const Engine& engine, const std::string& upperName);
// Copies the rectangle (or the whole picture) of ScreenBuffer to the visible area.
void showArea(Engine& engine, ViewRect area);
void showWholeScreen(Engine& engine);
// Entry n's thumbnail on every page.
ViewRect thumbArea(const ViewerState& viewer, int entry);
void freeViewerPictures(ViewerState& viewer);

}  // namespace orv
