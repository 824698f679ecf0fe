// `obj_`: up to 32 masked objects drawn over the screen, on the visible area alone or
// into ScreenBuffer too, and a backdrop image they can be gathered on before it is shown.
// Every draw is clipped to the object's picture and to the picture area.
//
// Index of this file:
//   - drawing an object
//   - the sub-commands
#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/Engine.h"
#include "graphics/Animation.h"
#include "graphics/Blend.h"
#include "graphics/Composition.h"
#include "graphics/FrameClock.h"
#include "graphics/MotionHelpers.h"
#include "script/Expression.h"

namespace orv {

// --- Drawing an object --------------------------------------------------------------------

namespace {

// The part of the object at (x, y) that lies on an 800x600 image, in the object's own
// coordinates; empty when none does.
Rect visiblePart(const ScreenObject& object, int x, int y) {
    Rect part{0, 0, object.scratch.width(), object.scratch.height()};
    int destX = x, destY = y;
    if (!clipCopy(part, destX, destY, part.width, part.height, PictureWidth, PictureHeight)) return {};
    return part;
}

// The screen under the object (from `under`) with the object blended on it, into the
// object's scratch image. Only whole groups of 8 bytes of each row are blended; the
// bytes after them keep the screen's.
Rect blendOnto(ScreenObject& object, const Image& under, int x, int y) {
    const Rect part = visiblePart(object, x, y);
    if (part.width <= 0) return part;
    const int maskOffset = object.scratch.height();
    for (int r = part.y; r < part.y + part.height; ++r) {
        uint8_t* scratch = object.scratch.row(r) + 3 * part.x;
        std::memcpy(scratch, under.row(y + r) + 3 * (x + part.x), size_t(part.width) * 3);
        maskBlendRow(scratch, object.picture.row(r) + 3 * part.x, part.width * 3 / 8,
                     object.picture.row(r + maskOffset) + 3 * part.x, scratch);
    }
    return part;
}

void copyPart(const ScreenObject& object, Rect part, int x, int y, Image& target) {
    target.copyFrom(object.scratch, part, x + part.x, y + part.y);
}

void showPart(Engine& e, const Image& source, Rect part, int destX, int destY) {
    if (part.width <= 0) return;
    e.platform.copyToPictureArea(source.view(), part, destX, destY);
    e.platform.refresh();
}

// --- The sub-commands --------------------------------------------------------------------

struct ObjectFields {
    int32_t n = -1, x = 0, y = 0, ms = 0;
    bool hasMs = false;
};

// "n, x, y [, ms]" as expressions.
ObjectFields readFields(Engine& e, const char* text) {
    ObjectFields f;
    const char* at = text;
    int32_t* values[] = {&f.n, &f.x, &f.y, &f.ms};
    for (int i = 0; i < 4; ++i) {
        const char* end = nullptr;
        *values[i] = Evaluate(e, at, &end);
        if (i == 3) f.hasMs = true;
        if (!end || *end != ',') break;
        at = end + 1;
    }
    return f;
}

ScreenObject* loadedObject(Engine& e, int32_t n) {
    if (n < 0 || n >= ObjectCount) return nullptr;
    ScreenObject& object = e.motion.objects[size_t(n)];
    return object.loaded && object.scratch.width() > 0 && object.scratch.height() > 0 ? &object : nullptr;
}

void objectWait(Engine& e, const ObjectFields& f) {
    if (!f.hasMs || f.ms <= 0) return;
    BlockingEffect effect(e);
    waitFrame(e, waitMs(f.ms));
}

void loadObject(Engine& e, const char* text) {
    const char* end = nullptr;
    const int32_t n = Evaluate(e, text, &end);
    if (n < 0 || n >= ObjectCount || !end || *end != ',') return;
    std::string name(end + 1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
    ScreenObject& object = e.motion.objects[size_t(n)];
    object.loaded = true;
    Image picture;
    if (!loadScenePicture(e, name, picture)) return;  // the object keeps the picture it had
    object.picture = std::move(picture);
    object.scratch.resize(object.picture.width(), object.picture.height() / 2);
}

void deleteObject(Engine& e, const char* text) {
    const int32_t n = Evaluate(e, text);
    if (n < 0 || n >= ObjectCount) return;
    e.motion.objects[size_t(n)] = ScreenObject{};
}

void setObject(Engine& e, const char* text, bool fix) {
    const ObjectFields f = readFields(e, text);
    startFrameClock(e);
    if (ScreenObject* object = loadedObject(e, f.n)) {
        const Rect part = blendOnto(*object, e.ScreenBuffer, f.x, f.y);
        if (part.width > 0 && fix) copyPart(*object, part, f.x, f.y, e.ScreenBuffer);
        showPart(e, object->scratch, part, f.x + part.x, f.y + part.y);
    }
    objectWait(e, f);
}

// Erasing puts back the screen under the object, which is what the player expects of it.
void eraseObject(Engine& e, const char* text) {
    const ObjectFields f = readFields(e, text);
    if (ScreenObject* object = loadedObject(e, f.n)) {
        const Rect part = visiblePart(*object, f.x, f.y);
        showPart(e, e.ScreenBuffer, {f.x + part.x, f.y + part.y, part.width, part.height}, f.x + part.x, f.y + part.y);
    }
    objectWait(e, f);
}

void setIntoBackdrop(Engine& e, const char* text) {
    MotionState& m = e.motion;
    const ObjectFields f = readFields(e, text);
    ScreenObject* object = loadedObject(e, f.n);
    if (!m.hasBackdrop || !object) return;
    const Rect part = blendOnto(*object, m.backdrop, f.x, f.y);
    if (part.width > 0) copyPart(*object, part, f.x, f.y, m.backdrop);
}

void backdropCommand(Engine& e, std::string_view which) {
    MotionState& m = e.motion;
    if (which == "b_make") {
        if (!m.hasBackdrop) m.backdrop.resize(PictureWidth, PictureHeight);
        m.hasBackdrop = true;
        startFrameClock(e);
    } else if (which == "b_end") {
        m.hasBackdrop = false;
        m.backdrop = Image();
    } else if (!m.hasBackdrop) {
        return;
    } else if (which == "b_reset") {
        startFrameClock(e);
        m.backdrop.copyFrom(e.ScreenBuffer, {0, 0, PictureWidth, PictureHeight}, 0, 0);
    } else if (which == "b_show") {
        showImage(e, m.backdrop);
    }
}

bool startsWith(const char* text, std::string_view word) {
    for (size_t i = 0; i < word.size(); ++i)
        if (text[i] == 0 || std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return true;
}

}  // namespace

void commandObj(Engine& e, const char* argument) {
    if (startsWith(argument, "load ")) return loadObject(e, argument + 5);
    if (startsWith(argument, "del ")) return deleteObject(e, argument + 4);
    if (startsWith(argument, "set ")) return setObject(e, argument + 4, false);
    if (startsWith(argument, "era ")) return eraseObject(e, argument + 4);
    for (std::string_view word : {"b_make", "b_end", "b_reset"})
        if (startsWith(argument, word)) return backdropCommand(e, word);
    if (startsWith(argument, "b_set ")) return setIntoBackdrop(e, argument + 6);
    if (startsWith(argument, "b_show")) return backdropCommand(e, "b_show");
    // "fix" has no blank of its own: its fields start four characters in, as for "set ".
    if (startsWith(argument, "fix")) return setObject(e, argument + std::min<size_t>(4, std::strlen(argument)), true);
}

}  // namespace orv
