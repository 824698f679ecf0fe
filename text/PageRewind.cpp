// Page rewind: the last finished pages shown again one by one, scene and text as they
// were, the text in yellow.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "graphics/Blend.h"
#include "graphics/Composition.h"
#include "text/Backlog.h"
#include "text/BacklogView.h"
#include "text/GlyphRenderer.h"
#include "text/WindowImage.h"
#include "sound/Channels.h"

namespace orv {
namespace {

constexpr int RewindColour = 4;  // yellow
constexpr int DeepestRewind = 20;

const PageRingSlot& pageAtDepth(const Engine& e, int depth) {
    const int32_t counter = e.backlog.PageCounter;
    return e.backlog.PageRing[size_t(((counter - depth) % PageRingSize + PageRingSize) % PageRingSize)];
}

// The page's background and characters, composed as the picture commands left them.
void rebuildScene(Engine& e, const PageRingSlot& page) {
    const size_t comma = page.scene.find(',');
    const std::string background = page.scene.substr(0, comma);
    const std::string characters = comma == std::string::npos ? std::string() : page.scene.substr(comma + 1);
    if (!background.empty()) {
        if (background[0] == 's' || background[0] == 'S') e.BackgroundBuffer.fillAll(solidColour(background));
        else loadFullSizePicture(e, background, e.BackgroundBuffer);
    }
    setCharacters(e, characters);
    composeScene(e);
    e.scene.WindowBackingValid = false;
}

void rebuildScreen(Engine& e, const PageRingSlot& page) {
    e.vars.S[150] = page.textMode;
    if (page.textMode != 0) {
        // S008 is the scripts' to set: a level past full stays full, and a huge one must
        // not overflow on its way there.
        const int level = int(std::clamp<int64_t>(int64_t(e.vars.S[8]) * 16, 0, 256));
        scaleImage(e.SceneBuffer, e.ScreenBuffer, level);
    } else {
        e.ScreenBuffer.copyFrom(e.SceneBuffer, {0, 0, PictureWidth, PictureHeight}, 0, 0);
        composeWindowImage(e);
        putWindowImage(e, false);
    }
    showImage(e, e.ScreenBuffer);
}

// One stored row of characters from its cell positions, zero bytes left out.
void drawRow(Engine& e, const PageRingSlot& page, int row, int rowBytes, int left, int top, int rowPitch) {
    const uint8_t* bytes = page.characters.data() + row * TextGridColumns;
    for (int column = 0; column < rowBytes;) {
        const bool twoBytes = bytes[column] >= 0x80 && column + 1 < TextGridColumns;
        if (bytes[column] != 0) {
            const uint8_t character[3] = {bytes[column], uint8_t(twoBytes ? bytes[column + 1] : 0), 0};
            prepareGlyph(e.glyphs, character);
            drawGlyphAndShow(e.glyphs, e.ScreenBuffer, e.platform, left + 12 * column, top + rowPitch * row);
        }
        column += twoBytes ? 2 : 1;
    }
}

void drawPageText(Engine& e, const PageRingSlot& page) {
    if (page.textMode != 0) {
        setTextColour(e.glyphs, RewindColour);
        for (int row = 0; row < 16; ++row) drawRow(e, page, row, 52, 32, 32, 28);
    } else {
        const char* name = reinterpret_cast<const char*>(page.characters.data());
        drawNamePlate(e.glyphs, e.ScreenBuffer, e.platform, std::string_view(name, strnlen(name, TextGridColumns)),
                      RewindColour);
        setTextColour(e.glyphs, RewindColour);
        for (int row = 1; row <= 4; ++row) drawRow(e, page, row, 58, 50, 457, 29);
    }
    setTextColour(e.glyphs, 0);
    e.platform.refresh();
}

void playPageVoice(Engine& e, const PageRingSlot& page) {
    const std::string_view voices(page.voices);
    const std::string_view first = voices.substr(0, std::min(voices.find_first_of(std::string_view(" \0", 2)), size_t(128)));
    if (!first.empty()) PlaySoundUnlessSkipping(e, first);
}

void showPage(Engine& e, int depth) {
    const PageRingSlot& page = pageAtDepth(e, depth);
    rebuildScene(e, page);
    rebuildScreen(e, page);
    drawPageText(e, page);
    playPageVoice(e, page);
}

}  // namespace

void enterPageRewind(Engine& e) {
    if (e.vars.S[28] == 0 || e.loop.EngineMode == ModePageRewind) return;
    // With fewer than two pages stored the page before the current one does not exist:
    // the request is ignored rather than showing a ring slot nothing was stored in.
    if (e.backlog.PageCounter < 2) return;
    setOverlayActive(e, true);
    e.backlogView.RewindDepth = 2;
    showPage(e, 2);
    e.loop.EngineMode = ModePageRewind;
}

void stepPageRewind(Engine& e, int direction) {
    if (e.loop.EngineMode != ModePageRewind) return;
    int32_t& depth = e.backlogView.RewindDepth;
    if (direction == 1) {
        if (depth >= DeepestRewind || e.backlog.PageCounter - depth <= 0) return;
        depth += 1;
        showPage(e, depth);
        return;
    }
    depth -= 1;
    if (depth + 1 == 2) leavePageRewind(e);
    else showPage(e, depth);
}

void leavePageRewind(Engine& e) {
    if (e.loop.EngineMode != ModePageRewind) return;
    e.vars.S[60] = 0;
    // The current page brings back its text mode before the live scene is rebuilt.
    showPage(e, 1);
    e.loop.EngineMode = ModeScript;
    restoreScene(e);
    presentScene(e, 0);
    setOverlayActive(e, false);
}

}  // namespace orv
