// A game with the training screen's pictures drawn by code, the interface sounds it
// plays, and an engine on the recording headless platform standing on its training
// screen; and the masked-blend reference the screen's pixels are checked against.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Input.h"
#include "modes/training/Training.h"
#include "script/ChoiceFixture.h"
#include "sound/SoundGame.h"

namespace orv::test {

// A sheet whose upper `pictureRows` rows are a pattern and whose lower rows are a mask
// that is never 0, so every masked byte is the plain weighted blend.
inline Image stackedSheet(int width, int pictureRows, int seed) {
    Image sheet = patternImage(width, 2 * pictureRows, seed);
    for (int y = pictureRows; y < 2 * pictureRows; ++y)
        for (int i = 0; i < sheet.bytesPerRow(); ++i) sheet.row(y)[i] = static_cast<uint8_t>(1 + sheet.row(y)[i] % 254);
    return sheet;
}

// True when the `width` × `rows` block at (x, y) of `shown` is `under` blended with the
// sheet's block at (sourceX, sourceY) through its mask rows from maskY.
inline bool maskedBlockShows(const PixelView& shown, const PixelView& under, int x, int y, const Image& sheet,
                             int sourceX, int sourceY, int maskY, int width, int rows) {
    for (int k = 0; k < rows; ++k)
        for (int i = 0; i < 3 * width; ++i) {
            const int m = sheet.row(maskY + k)[3 * sourceX + i];
            const int picture = sheet.row(sourceY + k)[3 * sourceX + i];
            const int expected = (under.row(y + k)[3 * x + i] * (255 - m) + picture * m) >> 8;
            if (shown.row(y + k)[3 * x + i] != expected) return false;
        }
    return true;
}

struct TrainingSheets {
    Image digits = stackedSheet(80, 16, 1);      // "sys_stanam"
    Image characters = stackedSheet(160, 20, 2); // "sys_t_chara"
    Image options = stackedSheet(384, 32, 3);    // "sys_t_menu": three looks of 64 rows
    Image confirm = stackedSheet(80, 32, 4);     // "sys_t_ok0"
    Image day = stackedSheet(160, 70, 5);        // "sys_day"
    Image dayNames = stackedSheet(280, 48, 6);   // "sys_daynam": seven days
    Image statusButton = patternImage(88, 66, 7);
    Image panelA = stackedSheet(320, 100, 8);
    Image panelB = stackedSheet(160, 150, 9);
    Image bars = patternImage(220, 24, 10);
    Image smallBars = patternImage(80, 12, 11);
    Image nameMarks = patternImage(210, 13, 12);
    Image status = stackedSheet(560, 160, 13);

    TrainingSheets() {
        // The options' looks are stacked 64 rows apart, each its picture over its mask.
        options.resize(384, 192);
        confirm.resize(80, 192);
        for (int look = 0; look < 3; ++look) {
            const Image part = stackedSheet(384, 32, 20 + look);
            options.copyFrom(part, {0, 0, 384, 64}, 0, 64 * look);
            const Image button = stackedSheet(80, 32, 30 + look);
            confirm.copyFrom(button, {0, 0, 80, 64}, 0, 64 * look);
        }
    }
    PictureList list() const {
        return {{"sys_stanam", digits}, {"sys_t_chara", characters}, {"sys_t_menu", options},
                {"sys_t_ok0", confirm}, {"sys_day", day},           {"sys_daynam", dayNames},
                {"sys_daybot", statusButton}, {"sys_para0", panelA}, {"sys_para1", panelB},
                {"sys_pbar", bars},     {"sys_pbar2", smallBars},   {"sys_pnam", nameMarks},
                {"sys_status", status}};
    }
};

// "main" opens the training screen, then leaves the picks where the dump shows them.
inline const char* const TrainingScript = "*training\n!V010=V801+1\nおわり\n\\\n";

struct TrainingGame {
    explicit TrainingGame(const std::string& mainScript = TrainingScript, const TrainingSheets& sheets = {})
        : TrainingGame(Scripts{{"main", mainScript}}, sheets) {}
    TrainingGame(const Scripts& scripts, const TrainingSheets& sheets) : game(scripts, sheets.list()) {
        const std::vector<uint8_t> click = effectEntry(levelSound(2000, 8000, 50));
        writeSoundArchive(game.game, "qv_se0.kvt", {{"SSE01", click}, {"SSE03", click}});
    }
    ChoiceGame game;
};

// The engine after its first pass, a patterned scene on show, with `setUp` applied;
// open() then runs until the training screen is up.
struct TrainingRun {
    explicit TrainingRun(const TrainingGame& game, const std::function<void(Engine&)>& setUp = {}) : run(game.game) {
        run.passes(1);
        Engine& engine = e();
        engine.SceneBuffer = patternImage(PictureWidth, PictureHeight, 40);
        engine.ScreenBuffer = engine.SceneBuffer;
        engine.platform.copyToPictureArea(engine.SceneBuffer.view(), {0, 0, PictureWidth, PictureHeight}, 0, 0);
        if (setUp) setUp(engine);
    }
    Engine& e() { return *run.engine; }
    PixelView visible() { return run.platform.pictureArea(); }
    size_t frames() const { return run.platform.frames.size(); }
    // Runs passes until the engine is in `mode` (or a bound on passes is reached).
    void until(int32_t mode) {
        for (int pass = 0; pass < 200 && e().loop.EngineMode != mode; ++pass) run.passes(1);
    }
    void open() { until(ModeTraining); }
    void click(int x, int y, MouseButton button = MouseButton::Left) {
        PBMouseMove(e(), x, y);
        PBMouseDown(e(), button, x, y);
        PBMouseUp(e(), button, x, y);
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(run.engine->Log.begin(), run.engine->Log.end(), entry));
    }
    PlatformRun<> run;
};

}  // namespace orv::test
