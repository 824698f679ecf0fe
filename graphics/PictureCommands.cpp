// Index of this file:
//   - reading arguments
//   - gra, grb, bg and the inline [gra]: backgrounds, characters, solid colours
//   - spr, clrb, ovr
//   - update, fix, cgfull and the picture area around the quit question
//   - partsload, ptset, direct: interface pieces straight onto the visible area
#include "graphics/PictureCommands.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "graphics/Composition.h"
#include "graphics/PictureNames.h"
#include "graphics/WindowLayerHooks.h"
#include "script/Expression.h"
#include "script/Script.h"

namespace orv {

// --- Reading arguments ------------------------------------------------------------------

namespace {

constexpr size_t ArgumentScanLimit = 64;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number with an optional minus sign, as positions are given.
int32_t signedNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    uint32_t value = 0;  // wraps rather than overflowing on absurdly long digit runs
    for (; i < text.size() && isDigit(text[i]); ++i) value = value * 10u + uint32_t(text[i] - '0');
    return negative ? -int32_t(value) : int32_t(value);
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string_view fieldAt(const std::vector<std::string_view>& fields, size_t index) {
    return index < fields.size() ? fields[index] : std::string_view();
}

}  // namespace

PictureArgument readPictureArgument(const char* argument) {
    std::string_view text(argument, strnlen(argument, ArgumentScanLimit));
    text = text.substr(0, std::min(text.find(']'), text.size()));
    PictureArgument result;
    size_t end = text.find_first_of(" ,");
    result.word = text.substr(0, end);
    for (size_t i = result.word.size(); i < text.size(); ++i) {
        char c = text[i];
        if (c == 'L' || c == 'l') result.side = 'L';
        if (c == 'R' || c == 'r') result.side = 'R';
        if (!isDigit(c)) continue;
        int32_t number;
        const uint8_t* start = reinterpret_cast<const uint8_t*>(text.data() + i);
        i += size_t(readNumber(start, number) - start) - 1;
        result.transition = number;
    }
    return result;
}

PictureWordKind graWordKind(std::string_view word) {
    switch (word.empty() ? 0 : word[0]) {
    case 'A': case 'a': return PictureWordKind::Background;
    case 'B': case 'b': return PictureWordKind::Character;
    case 'S': case 's': return PictureWordKind::SolidColour;
    default: return PictureWordKind::Nothing;
    }
}

PictureWordKind bgWordKind(std::string_view word) {
    if (word.empty()) return PictureWordKind::Nothing;
    return word[0] == 'S' || word[0] == 's' ? PictureWordKind::SolidColour : PictureWordKind::Background;
}

std::string overlayPictureName(const char* argument) {
    std::string_view text(argument, strnlen(argument, ArgumentScanLimit));
    return std::string(text.substr(0, std::min(text.find_first_of(" ,"), text.size())));
}

PartsPictureNames partsPictureNames(const char* argument) {
    std::vector<std::string_view> names = characterListFields(argument);
    return {trimBlanks(names[0]), trimBlanks(fieldAt(names, 1))};
}

std::string_view directPictureName(const char* argument) {
    return trimBlanks(characterListFields(argument)[0]).substr(0, 32);
}

// --- gra, grb, bg and the inline [gra] ----------------------------------------------------

namespace {

// Both characters leave and the layout is empty: a new background starts a new scene.
void clearLayout(SceneState& s) {
    s.SlotCount = 0;
    s.CharacterSlots[0].name.clear();
    s.CharacterSlots[1].name.clear();
    s.CurrentSpriteSpec.clear();
}

void showBackgroundPicture(Engine& e, const std::string& name, int transition) {
    SceneState& s = e.scene;
    s.BackgroundChanged = true;
    markViewerPictureSeen(e, upperSjis(name));
    s.CurrentBackgroundName = fitField(name, BackgroundNameSize);
    // A missing background presents nothing and keeps the characters.
    if (!loadFullSizePicture(e, name, e.BackgroundBuffer) || e.HoldPresent) return;
    clearLayout(s);
    presentScene(e, transition);
}

void showSolidColour(Engine& e, const std::string& word, int transition) {
    SceneState& s = e.scene;
    s.BackgroundChanged = true;
    s.CurrentBackgroundName = fitField(word, BackgroundNameSize);
    e.BackgroundBuffer.fillAll(solidColour(word));
    if (e.HoldPresent) return;
    clearLayout(s);
    presentScene(e, transition);
}

std::string pairSpec(const SceneState& s) { return s.CharacterSlots[0].name + "," + s.CharacterSlots[1].name; }

void showCharacterPicture(Engine& e, const std::string& name, char side, int transition) {
    SceneState& s = e.scene;
    if (side == 'L') {
        s.CharacterSlots[0].name = name;
        s.CurrentSpriteSpec = fitField(pairSpec(s), SpriteSpecSize);
    } else if (side == 'R') {
        if (s.SlotCount == 1) s.CharacterSlots[0].name.clear();  // a single character makes room
        s.CharacterSlots[1].name = name;
        s.CurrentSpriteSpec = fitField(pairSpec(s), SpriteSpecSize);
    } else {
        s.CurrentSpriteSpec = fitField(name, SpriteSpecSize);
        for (int j = 0; j < 4; ++j) s.CharacterSlots[j].name.clear();
    }
    setCharacters(e, s.CurrentSpriteSpec);
    if (!e.HoldPresent) presentScene(e, transition);
}

void runPictureArgument(Engine& e, const char* argument) {
    e.scene.WindowBackingValid = false;
    PictureArgument a = readPictureArgument(argument);
    switch (graWordKind(a.word)) {
    case PictureWordKind::Background: showBackgroundPicture(e, a.word, a.transition); break;
    case PictureWordKind::Character: showCharacterPicture(e, a.word, a.side, a.transition); break;
    case PictureWordKind::SolidColour: showSolidColour(e, a.word, a.transition); break;
    case PictureWordKind::Nothing: break;
    }
}

}  // namespace

// HoldPresent is the caller's: "gra " clears it first, the inline tag keeps it.
void commandGra(Engine& e, const char* argument) { runPictureArgument(e, argument); }

void commandGrb(Engine& e, const char* argument) {
    e.HoldPresent = true;
    runPictureArgument(e, argument);
}

void commandBg(Engine& e, const char* argument) {
    e.scene.WindowBackingValid = false;
    PictureArgument a = readPictureArgument(argument);
    switch (bgWordKind(a.word)) {
    case PictureWordKind::SolidColour: showSolidColour(e, a.word, a.transition); break;
    case PictureWordKind::Background: showBackgroundPicture(e, a.word, a.transition); break;
    default: break;
    }
}

// --- spr, clrb, ovr -------------------------------------------------------------------------

void commandSpr(Engine& e, const char* argument) {
    e.scene.WindowBackingValid = false;
    int transition = setCharacters(e, argument);
    presentScene(e, transition);
    e.scene.CurrentSpriteSpec = fitField(argument, SpriteSpecSize);
}

void commandClrb(Engine& e, const char* argument) {
    SceneState& s = e.scene;
    s.WindowBackingValid = false;
    size_t length = std::strlen(argument);
    char last = length > 0 ? argument[length - 1] : 0;
    if (last == 'L' || last == 'l' || last == 'R' || last == 'r') {
        s.CharacterSlots[last == 'L' || last == 'l' ? 0 : 1].name.clear();
        s.CurrentSpriteSpec = fitField(pairSpec(s), SpriteSpecSize);
    } else {
        clearLayout(s);
    }
    int32_t transition;
    readNumber(reinterpret_cast<const uint8_t*>(argument), transition);
    presentScene(e, transition != 0 ? transition : 6);
}

namespace {

// The number after the next comma within 16 characters, or nothing when no comma is
// that near; `p` moves past the comma.
bool nextOverlayField(const char*& p, int32_t& value) {
    const char* comma = static_cast<const char*>(std::memchr(p, ',', strnlen(p, 16)));
    if (!comma) return false;
    p = comma + 1;
    value = signedNumber(std::string_view(p, strnlen(p, 16)));
    return true;
}

}  // namespace

void commandOvr(Engine& e, const char* argument) {
    auto& S = e.vars.S;
    e.scene.WindowBackingValid = false;
    std::string name = overlayPictureName(argument);
    const char* p = argument + name.size();
    int32_t transition = 6, x, y;
    if (nextOverlayField(p, transition) && nextOverlayField(p, x)) {
        S[21] = x;
        if (nextOverlayField(p, y)) S[22] = y;
    }
    e.scene.CurrentOverlayName = fitField(name, OverlayNameSize);
    if (upperSjis(name) == "OFF") {
        S[35] = 0;
    } else {
        // A missing picture still turns the overlay on, with the previous picture.
        loadScenePicture(e, name, e.scene.OverlayPicture);
        S[35] = 1;
    }
    presentScene(e, transition);
}

// --- update, fix, cgfull and the picture area around the quit question --------------------

void commandUpdate(Engine& e) {
    updateScreen(e);
    showImage(e, e.ScreenBuffer);
}

// Keeps what ptset or direct drew straight onto the visible area as the new scene.
void commandFix(Engine& e) {
    copyPictureAreaInto(e, e.SceneBuffer);
    e.vars.S[23] = 0;
    e.ScreenBuffer.copyFrom(e.SceneBuffer, {0, 0, PictureWidth, PictureHeight}, 0, 0);
}

void commandCgfull(Engine& e) { markAllViewerPicturesSeen(e); }

void clearPictureArea(Engine& e) {
    e.ScreenBuffer.fillAll(0);
    showImage(e, e.ScreenBuffer);
}

void savePictureArea(Engine& e) { copyPictureAreaInto(e, e.PreviousScreen); }
void restorePictureArea(Engine& e) { showImage(e, e.PreviousScreen); }

// --- partsload, ptset, direct -------------------------------------------------------------

void commandPartsload(Engine& e, const char* argument) {
    PartsPictureNames names = partsPictureNames(argument);
    loadScenePicture(e, names.first, e.scene.PartsSheet);
    // The click map copies picked hotspots from the second picture only when one loaded.
    e.vars.S[15] = !names.second.empty() && loadFullSizePicture(e, names.second, e.WorkBuffer) ? 1 : 0;
}

void commandPtset(Engine& e, const char* argument) {
    std::string text = upperSjis(argument);
    std::replace(text.begin(), text.end(), '\t', ' ');
    std::vector<std::string_view> fields = characterListFields(text);
    int32_t value[6];
    for (size_t i = 0; i < 6; ++i) {
        std::string field(fieldAt(fields, i));
        value[i] = Evaluate(e, field.c_str());
    }
    const Rect piece{value[0], value[1], value[2] - value[0], value[3] - value[1]};
    if (piece.width <= 0 || piece.height <= 0) return;
    // The visible area has no transparent copy of its own: the piece is laid over a copy
    // of what it shows, and only the covered rectangle goes back.
    Image canvas(PictureWidth, PictureHeight);
    copyPictureAreaInto(e, canvas);
    canvas.copyTransparentFrom(e.scene.PartsSheet, piece, value[4], value[5]);
    e.platform.copyToPictureArea(canvas.view(), {value[4], value[5], piece.width, piece.height}, value[4], value[5]);
    e.platform.refresh();
}

namespace {

// The window stays responsive through a long display: messages are let through every
// few milliseconds until the deadline, or until the run is to end.
void waitProcessingEvents(Engine& e, uint32_t deadlineMs) {
    constexpr int32_t SliceMs = 10;
    for (;;) {
        processPendingEvents(e);
        const int32_t remaining = static_cast<int32_t>(deadlineMs - e.platform.tickMs());
        if (remaining <= 0 || e.loop.WindowClosed || e.loop.QuitRequested) return;
        e.platform.sleepMs(static_cast<uint32_t>(std::min(remaining, SliceMs)));
    }
}

}  // namespace

void commandDirect(Engine& e, const char* argument) {
    const uint32_t start = e.platform.tickMs();
    std::vector<std::string_view> fields = characterListFields(argument);
    std::string_view name = directPictureName(argument);
    const int32_t ms = signedNumber(fieldAt(fields, 1)), x = signedNumber(fieldAt(fields, 2)),
                  y = signedNumber(fieldAt(fields, 3));
    e.script.ScriptActive = false;
    loadScenePicture(e, name, e.scene.PartsSheet);
    const Image& sheet = e.scene.PartsSheet;
    e.platform.copyToPictureArea(sheet.view(), {0, 0, sheet.width(), sheet.height()}, x, y);
    e.platform.refresh();
    if (ms > 0) waitProcessingEvents(e, start + uint32_t(ms));
    e.script.ScriptActive = true;
}

}  // namespace orv
