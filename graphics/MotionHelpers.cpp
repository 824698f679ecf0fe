/*
 * Holds the main loop while an effect runs, moves the window or its picture, and parses signed
 * decimals. Offsets given to placeWindow count from the home passed in, not from the last
 * position, so they do not add up. Where the window cannot move, MotionState keeps the unshifted
 * picture from the first move until a (0, 0) call.
 */
#include "graphics/MotionHelpers.h"

#include <string>

#include "engine/Engine.h"
#include "graphics/Composition.h"

namespace orv {

BlockingEffect::BlockingEffect(Engine& engine) : engine_(engine) {
    engine.loop.BusyEffect = true;
    engine.loop.EffectInterruptible = true;
    engine.loop.InterruptRequest = 0;
}

// The flags are cleared, not restored, so an effect nested in another would end the outer one's
// hold too.
BlockingEffect::~BlockingEffect() {
    engine_.loop.EffectInterruptible = false;
    engine_.loop.BusyEffect = false;
}

WindowHome windowHome(Engine& e) {
    WindowHome home;
    e.platform.windowPosition(home.left, home.top);
    return home;
}

namespace {

// Moves what the picture area shows by (dx, dy), the band it uncovers black; (0, 0) puts
// back the picture it showed before the first move.
void shiftPictureArea(Engine& e, int dx, int dy) {
    MotionState& m = e.motion;
    for (Image* image : {&m.unshiftedPicture, &m.shiftedPicture})
        if (image->width() != PictureWidth || image->height() != PictureHeight) image->resize(PictureWidth, PictureHeight);
    // Captured on the first move only; a later capture would take the already shifted picture, and
    // shifts would pile up.
    if (!m.contentShifted) {
        copyPictureAreaInto(e, m.unshiftedPicture);
        m.contentShifted = true;
    }
    const Image* shown = &m.unshiftedPicture;
    if (dx != 0 || dy != 0) {
        // The copy does not reach the uncovered band, which would otherwise keep pixels of the
        // previous shift.
        m.shiftedPicture.fillAll(0);
        m.shiftedPicture.copyFrom(m.unshiftedPicture, {0, 0, PictureWidth, PictureHeight}, dx, dy);
        shown = &m.shiftedPicture;
    } else {
        // Makes the next move capture the area afresh.
        m.contentShifted = false;
    }
    showImage(e, *shown);
}

}  // namespace

void placeWindow(Engine& e, WindowHome home, int dx, int dy) {
    if (e.platform.canMoveWindow()) e.platform.setWindowPosition(home.left + dx, home.top + dy);
    else shiftPictureArea(e, dx, dy);
    logAction(e, "window " + std::to_string(dx) + " " + std::to_string(dy));
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads the number at `i`; returns false when no digit follows the optional sign.
bool readDecimal(std::string_view text, size_t& i, int32_t& value) {
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const size_t first = i;
    uint32_t magnitude = 0;  // wraps rather than overflowing on absurd digit runs
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) magnitude = magnitude * 10u + uint32_t(text[i] - '0');
    // Negating while unsigned lets "-2147483648" through without signed overflow.
    value = int32_t(negative ? 0u - magnitude : magnitude);
    return i > first;
}

}  // namespace

int32_t decimalNumber(std::string_view text) {
    size_t i = 0;
    int32_t value = 0;
    return readDecimal(text, i, value) ? value : 0;
}

// The value is written even on failure: "12px" returns false but leaves 12.
bool strictDecimal(std::string_view text, int32_t& value) {
    size_t i = 0;
    if (!readDecimal(text, i, value)) return false;
    while (i < text.size() && isBlank(text[i])) ++i;
    return i == text.size();
}

}  // namespace orv
