// The ground the backlog-view tests stand on: a small started game whose bar, cursor and
// replay strips are pictures drawn by code in plain colours, with short effects for the
// voices the views replay.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "graphics/SceneFixture.h"
#include "sound/SoundGame.h"
#include "text/Backlog.h"
#include "text/BacklogView.h"

namespace orv::test {

constexpr uint32_t SceneColour = 0x80C0F0;
constexpr uint32_t ScreenColour = 0x203040;
constexpr uint32_t BarColour = 0x0000C8;
constexpr uint32_t LitColour = 0x00C800;
constexpr uint32_t PressedColour = 0xC80000;
constexpr uint32_t CursorColour = 0x50A0F0;
constexpr uint32_t ReplayColour = 0xC86432;
constexpr uint32_t ReplayLitColour = 0x32C8C8;

// Each byte of the scene × 40 >> 8.
constexpr uint32_t darkened(uint32_t colour) {
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) result |= (((colour >> shift) & 0xFF) * 40 >> 8) << shift;
    return result;
}

// Image over a white mask, as the stacked-mask parts are drawn.
inline Image stacked(int width, int height, uint32_t colour) {
    Image image(width, 2 * height);
    image.fill({0, 0, width, height}, colour);
    image.fill({0, height, width, height}, 0xFFFFFF);
    return image;
}

inline PictureList viewPictures() {
    Image bar(128, 568);
    bar.fill({0, 0, 32, 568}, BarColour);
    bar.fill({32, 0, 32, 568}, LitColour);
    bar.fill({64, 0, 32, 568}, PressedColour);
    bar.fill({96, 0, 32, 568}, 0xFFFFFF);
    return {{"sys_bl_bar", bar},
            {"sys_bl_cur", stacked(24, 10, CursorColour)},
            {"sys_blVR", stacked(256, 19, ReplayColour)},
            {"sys_blVR2", stacked(256, 19, ReplayLitColour)},
            {"ABG", solidImage(PictureWidth, PictureHeight, 0xFF0000)}};
}

inline std::vector<tool::PackEntry> effects() {
    const std::vector<uint8_t> effect = effectEntry(levelSound(3000, 8000, 50));
    std::vector<tool::PackEntry> entries;
    for (const char* name : {"SSE09", "VTOP", "VONE", "VA", "VB", "VP0", "VP1", "VP2", "VP3", "VP4"})
        entries.push_back({name, effect});
    return entries;
}

// A started engine with its scene initialised, a game in progress, the scene one colour
// and the screen another.
struct ViewRun {
    explicit ViewRun(const PictureList& pictures = viewPictures()) : game(Scripts{{"main", ""}}) {
        packPictures(game, pictures);
        writeSoundArchive(game, "qv_se0.kvt", effects());
        run = std::make_unique<EngineRun>(game);
        run->passes(1);  // the game starts: the sound output opens, the screen goes black
        initialiseScene(e());
        e().vars.S[28] = 1;
        e().SceneBuffer.fillAll(SceneColour);
        e().ScreenBuffer.fillAll(ScreenColour);
        showImage(e(), e().ScreenBuffer);
    }
    Engine& e() { return *run->engine; }
    PixelView visible() { return run->platform.pictureArea(); }
    uint32_t at(int x, int y) { return colourAt(visible(), x, y); }
    std::vector<uint8_t> snapshot() {
        PixelView v = visible();
        return std::vector<uint8_t>(v.pixels, v.pixels + size_t(v.bytesPerRow) * v.height);
    }
    std::vector<std::string> sounds() {
        std::vector<std::string> found;
        for (const std::string& entry : e().Log)
            if (entry.starts_with("play ")) found.push_back(entry);
        return found;
    }
    void addLines(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            appendBacklog(e(), line);
            newBacklogLine(e());
        }
    }
    TestGame game;
    std::unique_ptr<EngineRun> run;
};

inline int rowTop(int row) { return 10 + 19 * row; }

// Line n of a numbered log: a voice "V%03d" when n is a multiple of 5, else text.
inline std::string numberedLine(int n) {
    char name[8];
    std::snprintf(name, sizeof name, "V%03d", n);
    return n % 5 == 0 ? std::string("@") + name : sjis("■■■■■■");
}
inline std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    for (int n = 0; n < count; ++n) lines.push_back(numberedLine(n));
    return lines;
}

// White text somewhere in the row's band (the backdrop is far darker).
inline bool rowLit(const PixelView& view, int row) {
    for (int y = rowTop(row); y < rowTop(row) + 19; ++y)
        for (int x = 80; x < 240; ++x) {
            const uint8_t* p = view.row(y) + 3 * x;
            if (p[0] > 150 && p[1] > 150 && p[2] > 150) return true;
        }
    return false;
}
// Page p has the background "S<p+1>00" (red (p + 1) × 16) and the voice "VP<p>".
inline void storeNumberedPages(Engine& e, int count) {
    for (int p = 0; p < count; ++p) {
        e.scene.CurrentBackgroundName = std::string("S") + char('1' + p) + "00";
        e.script.PageVoiceList = "VP" + std::to_string(p) + " VX ";
        storePage(e);
    }
}

}  // namespace orv::test
