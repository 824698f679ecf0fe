// The end roll: the roll script's lines in order, each command a small function.
//
// Index of this file:
//   - the roll's state and its stop
//   - pictures (GRA)
//   - text blocks (WIN, PUT, ERA, CENTER)
//   - the time base (RESET, HOOK, WAIT)
//   - the roll, its command table and the close handling's signals
#include "screens/endroll/EndRoll.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/MainLoop.h"
#include "graphics/Blend.h"
#include "graphics/Composition.h"
#include "graphics/FrameClock.h"
#include "platform/TextCodec.h"
#include "platform/TextDrawing.h"
#include "screens/Screens.h"
#include "screens/endroll/RollScript.h"
#include "script/Script.h"
#include "sound/SoundCommands.h"

namespace orv {

// --- The roll's state and its stop ---------------------------------------------------------

namespace {

constexpr uint32_t FadeFrameMs = 30;
constexpr uint32_t PollMs = 100;
constexpr const char* RollFace = "ＭＳ 明朝";
// The longest wait a 32-bit tick counter can tell from one already over.
constexpr int WaitTenthsLimit = 21'000'000;

struct Roll {
    explicit Roll(Engine& engine) : e(engine) {}
    Engine& e;
    RollLayout layout;
    Image textImage{400, 400};
    Image fadeImage{400, 400};
    std::vector<std::string_view> block;
    bool blockOpen = false;  // the line before was a text line
    // Unset until the first RESET, HOOK or WAIT: a WAIT before then does not wait,
    // whatever the tick counter's origin.
    std::optional<uint32_t> timeBase;
};

// A close confirmed in the quit question (or the run's end) ends every loop of the roll
// within a frame.
bool rollStopped(const Engine& e) { return e.endRoll.abort || e.loop.WindowClosed || e.loop.QuitRequested; }

void showArea(Engine& e, const Image& image, int x, int y) {
    e.platform.copyToPictureArea(image.view(), {0, 0, image.width(), image.height()}, x, y);
    e.platform.refresh();
}

// Frames elapsed, bounded so that a long stall cannot overflow the level.
int framesElapsed(Engine& e) { return int(std::min<uint32_t>(waitFrame(e, FadeFrameMs), 64)); }

// --- Pictures (GRA) --------------------------------------------------------------------------

void showRollPicture(Roll& r, std::string_view arguments) {
    Engine& e = r.e;
    const RollPicture picture = readRollPicture(arguments);
    // A picture of another size is placed on an 800x600 layer first, so that the blends
    // below never read past a smaller picture; a missing one leaves the scene as it was.
    loadFullSizePicture(e, picture.name, e.SceneBuffer);
    const int step = picture.mode == 1 ? 16 : picture.mode == 2 ? 8 : 0;
    if (step != 0) {
        startFrameClock(e);
        for (int level = 0; level < 255; level += step * framesElapsed(e)) {
            blendImages(e.SceneBuffer, e.ScreenBuffer, level, e.WorkBuffer);
            showImage(e, e.WorkBuffer);
            if (rollStopped(e)) return;
        }
    }
    e.ScreenBuffer.copyFrom(e.SceneBuffer, {0, 0, PictureWidth, PictureHeight}, 0, 0);
    showImage(e, e.ScreenBuffer);
}

// --- Text blocks (WIN, PUT, ERA, CENTER) --------------------------------------------------

void setTextArea(Roll& r, std::string_view arguments) {
    const std::optional<Rect> area = readRollArea(arguments);
    if (!area) return;
    r.layout.area = *area;
    r.textImage.resize(area->width, area->height);
    r.fadeImage.resize(area->width, area->height);
}

// The block over the scene's own pixels of the area, white with a black shadow; lines
// wider or a block taller than the area are cut at its edges.
void buildTextImage(Roll& r) {
    const Rect& area = r.layout.area;
    r.textImage.copyFrom(r.e.SceneBuffer, area, 0, 0);
    const TextStyle style{RollFace, r.layout.lineHeight, false};
    const int lines = int(r.block.size());
    for (int i = 0; i < lines; ++i) {
        const std::string text = sjisToUtf8(r.block[i]);
        const RollTextPosition at = rollTextPosition(r.layout, lines, i, measureText(style, text));
        drawText(r.textImage, at.x + 2, at.y + 2, style, 0x000000, text);
        drawText(r.textImage, at.x, at.y, style, 0xFFFFFF, text);
    }
}

// Fades the area from what ScreenBuffer holds there towards `target`, on the visible
// area only.
void fadeArea(Roll& r, const Image& target) {
    Engine& e = r.e;
    const Rect& area = r.layout.area;
    Image from(area.width, area.height);
    from.copyFrom(e.ScreenBuffer, area, 0, 0);
    startFrameClock(e);
    for (int level = 0; level < 255; level += 8 * framesElapsed(e)) {
        blendImages(target, from, level, r.fadeImage);
        showArea(e, r.fadeImage, area.x, area.y);
        if (rollStopped(e)) return;
    }
}

void putText(Roll& r, std::string_view arguments) {
    Engine& e = r.e;
    const int mode = rollNumber(arguments);
    if (mode < 2) {
        buildTextImage(r);
        if (mode == 1) fadeArea(r, r.textImage);
        e.ScreenBuffer.copyFrom(r.textImage, {0, 0, r.textImage.width(), r.textImage.height()}, r.layout.area.x,
                                r.layout.area.y);
    }
    showImage(e, e.ScreenBuffer);
}

void eraseText(Roll& r, std::string_view arguments) {
    Engine& e = r.e;
    const Rect& area = r.layout.area;
    const int mode = rollNumber(arguments);
    if (mode == 0) {
        e.ScreenBuffer.copyFrom(e.SceneBuffer, {0, 0, PictureWidth, PictureHeight}, 0, 0);
    } else if (mode == 1) {
        Image scene(area.width, area.height);
        scene.copyFrom(e.SceneBuffer, area, 0, 0);
        fadeArea(r, scene);
        e.ScreenBuffer.copyFrom(e.SceneBuffer, area, area.x, area.y);
    }
    showImage(e, e.ScreenBuffer);
}

void setCentring(Roll& r, std::string_view arguments) { applyRollCentring(arguments, r.layout); }

// --- The time base (RESET, HOOK, WAIT) -----------------------------------------------------

void resetTimeBase(Roll& r, std::string_view) { r.timeBase = r.e.platform.tickMs(); }

// Waits in steps of at most 100 ms, letting events through, so that a close is answered
// while the roll waits; the target stays where the time base put it, so a question
// answered in time costs the roll nothing.
void waitFromTimeBase(Roll& r, std::string_view arguments) {
    Engine& e = r.e;
    if (r.timeBase) {
        const uint32_t target = *r.timeBase + 100u * uint32_t(std::min(rollNumber(arguments), WaitTenthsLimit));
        auto remaining = [&] { return int32_t(target - e.platform.tickMs()); };
        while (remaining() > 0) {
            processPendingEvents(e);
            if (rollStopped(e) || remaining() <= 0) break;
            if (remaining() < int32_t(PollMs)) {
                e.platform.sleepMs(uint32_t(remaining()));
                break;
            }
            e.platform.sleepMs(PollMs);
        }
    }
    r.timeBase = e.platform.tickMs();
}

void startRollMusic(Roll& r, std::string_view arguments) { SetMusic(r.e, rollNumber(arguments)); }

// --- The roll, its command table and the close handling's signals ---------------------------

struct RollCommand {
    const char* keyword;
    void (*run)(Roll&, std::string_view arguments);
};

constexpr RollCommand RollCommands[] = {
    {"MUSIC", startRollMusic}, {"GRA", showRollPicture}, {"WIN", setTextArea},
    {"PUT", putText},          {"ERA", eraseText},       {"RESET", resetTimeBase},
    {"HOOK", resetTimeBase},   {"WAIT", waitFromTimeBase}, {"CENTER", setCentring},
};

void runRollLine(Roll& r, std::string_view text) {
    const RollLine line = readRollLine(text);
    if (!line.command) {
        // The first text line after a command starts a new block.
        if (!r.blockOpen) r.block.clear();
        r.blockOpen = true;
        r.block.push_back(line.arguments);
        return;
    }
    r.blockOpen = false;
    for (const RollCommand& command : RollCommands)
        if (line.keyword == command.keyword) return command.run(r, line.arguments);
}

void holdWhilePaused(Engine& e) {
    while (e.endRoll.paused && !rollStopped(e)) {
        processPendingEvents(e);
        e.platform.sleepMs(PollMs);
    }
}

}  // namespace

void runEndRoll(Engine& e, std::string_view name, bool skippable) {
    if (!LoadScript(e, name, 2)) {
        scriptWarning(e, "missing roll script '" + sjisToUtf8(name) + "'");
        return;
    }
    // The roll keeps its own copy: nothing it runs may change the lines it reads.
    const std::vector<uint8_t> script(e.script.AuxScriptBuffer.begin(),
                                      e.script.AuxScriptBuffer.begin() + e.script.AuxScriptSize);
    playEndRoll(e, script, skippable);
}

void playEndRoll(Engine& e, std::span<const uint8_t> script, bool skippable) {
    e.endRoll = EndRollState{true, skippable, false, false};
    const bool overlay = e.loop.OverlayActive;
    setOverlayActive(e, true);
    e.loop.EngineMode = ModeEndRoll;
    {
        Roll roll(e);
        for (std::string_view line : splitScriptLines(script.data(), script.size())) {
            runRollLine(roll, line);
            holdWhilePaused(e);
            if (rollStopped(e)) break;
        }
    }
    e.loop.EngineMode = ModeScript;
    setOverlayActive(e, overlay);
    e.endRoll = EndRollState{};
}

void endRollSignal(Engine& e, EndRollSignal kind) {
    EndRollState& roll = e.endRoll;
    switch (kind) {
    case EndRollSignal::Abort: roll.abort = true; break;
    case EndRollSignal::Pause: roll.paused = true; break;
    case EndRollSignal::Resume: roll.paused = false; break;
    case EndRollSignal::AbortIfSkippable:
        if (roll.skippable) roll.abort = true;
        break;
    }
}

void commandRoll(Engine& e, const char* argument) {
    std::string_view name(argument);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r' || name.back() == '\t')) name.remove_suffix(1);
    runEndRoll(e, name, false);
}

void pauseEndRoll(Engine& e, bool paused) {
    if (e.endRoll.running) endRollSignal(e, paused ? EndRollSignal::Pause : EndRollSignal::Resume);
}

void stopEndRoll(Engine& e) {
    if (e.endRoll.running) endRollSignal(e, EndRollSignal::Abort);
}

}  // namespace orv
