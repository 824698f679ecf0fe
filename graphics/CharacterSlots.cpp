// The character layer: a character list fills the five slots, and the five-entry cache
// keeps each named picture with its mask so that a change of expression or layout does
// not reload what is already held.
#include <cctype>
#include <vector>

#include "engine/Engine.h"
#include "graphics/Composition.h"
#include "graphics/PictureNames.h"
#include "script/Script.h"

namespace orv {

std::vector<std::string_view> characterListFields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string_view::npos; start = comma + 1)
        fields.push_back(text.substr(start, comma - start));
    fields.push_back(text.substr(start));
    return fields;
}

std::string characterMaskName(std::string_view picture) {
    std::string mask(picture);
    if (!mask.empty()) mask[0] = 'M';
    return mask;
}

namespace {

int findCached(const SceneState& s, const std::string& name) {
    for (int k = 0; k < CharacterCacheSize; ++k)
        if (s.CharacterCache[k].name == name) return k;
    return -1;
}

// A missing picture or mask leaves the entry's previous image under the new name.
void loadIntoCache(Engine& e, CharacterSlot& slot) {
    SceneState& s = e.scene;
    CharacterCacheEntry& entry = s.CharacterCache[s.CacheNext];
    entry.name = slot.name;
    loadScenePicture(e, slot.name, entry.picture);
    loadScenePicture(e, characterMaskName(slot.name), entry.mask);
    slot.cacheIndex = s.CacheNext;
    s.CacheNext = (s.CacheNext + 1) % CharacterCacheSize;
}

// A later load may replace an entry that an earlier slot of the same pass found, so the
// pass is repeated until one loads nothing. With at most five names in five entries the
// round robin settles within a few passes; the bound only guards the loop.
void fillCharacterCache(Engine& e) {
    SceneState& s = e.scene;
    for (int pass = 0; pass < 2 * CharacterCacheSize; ++pass) {
        bool loaded = false;
        for (int j = 0; j < s.SlotCount; ++j) {
            CharacterSlot& slot = s.CharacterSlots[j];
            if (slot.name.empty()) continue;
            int found = findCached(s, slot.name);
            if (found >= 0) {
                slot.cacheIndex = found;
            } else {
                loadIntoCache(e, slot);
                loaded = true;
            }
        }
        if (!loaded) return;
    }
}

bool startsWithDigit(const std::string& name) { return !name.empty() && std::isdigit(uint8_t(name[0])); }

}  // namespace

int setCharacters(Engine& e, std::string_view spriteText) {
    SceneState& s = e.scene;
    const std::string sprites = upperSjis(spriteText);
    // The counter comes from "save0.dat" and may stand anywhere: it wraps, as it does on
    // disk, rather than overflow.
    if (!e.loop.Skipping && e.vars.S[26] != 1)
        s.SpriteChangeCount = int32_t(uint32_t(s.SpriteChangeCount) + 1u);

    const std::vector<std::string_view> fields = characterListFields(sprites);
    for (int j = 0; j < CharacterSlotCount; ++j) {
        std::string_view field = j < int(fields.size()) ? fields[j] : std::string_view();
        if (field != "-") s.CharacterSlots[j].name = field;
    }
    int highest = CharacterSlotCount - 1;
    while (highest >= 0 && s.CharacterSlots[highest].name.empty()) --highest;

    if (sprites.empty()) {
        s.SlotCount = 0;
        return 0;
    }
    int result = 1;
    int count = highest + 1;
    if (highest >= 0 && startsWithDigit(s.CharacterSlots[highest].name)) {
        readNumber(reinterpret_cast<const uint8_t*>(s.CharacterSlots[highest].name.c_str()), result);
        count = highest;
    }
    // A trailing comma opens one more, empty slot. Five names and a trailing comma
    // would ask for a sixth slot, which does not exist: that layout stays at five.
    if (sprites.back() == ',') ++count;
    s.SlotCount = std::min(count, CharacterSlotCount);
    fillCharacterCache(e);
    return result;
}

}  // namespace orv
