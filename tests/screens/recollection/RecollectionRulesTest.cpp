/*
 * Checks the recollection rules on plain values, with no engine or window: how a drop changes a
 * playlist, which place a pointer position means, what survives of a slot read from the file, and
 * what the name dialog returns. Places are numbered from 0, and -1 stands for outside both as a
 * drop target and as a pointer result. A 0 entry is an unused place, so playlists are compared
 * together with their tail of zeros.
 */
#include "screens/recollection/RecollectionRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "screens/recollection/SlotNameDialog.h"
#include "platform/TextCodec.h"

namespace orv {
namespace {

// The places past the given values stay 0. Nothing here checks the length, so the values must fit
// the list.
Playlist30 listOf(const std::vector<int32_t>& values) {
    Playlist30 list{};
    for (size_t i = 0; i < values.size(); ++i) list[i] = values[i];
    return list;
}

TEST(RecollectionRules, DropsChangeTheSlotsPlaylist) {
    std::vector<int32_t> full;
    for (int i = 1; i <= 30; ++i) full.push_back(i);
    std::vector<int32_t> fullAfter = {99};
    for (int i = 1; i <= 29; ++i) fullAfter.push_back(i);
    struct Case {
        const char* name;
        std::vector<int32_t> before;
        int from;  // -1 a list scene
        int32_t entry;
        int target;
        std::vector<int32_t> after;
    } cases[] = {
        {"onto an occupied place pushes the rest down", {1, 2, 3}, -1, 9, 1, {1, 9, 2, 3}},
        {"below the last appends right after it", {1, 2}, -1, 9, 20, {1, 2, 9}},
        {"into an empty slot", {}, -1, 9, 7, {9}},
        {"a full slot loses its last", full, -1, 99, 0, fullAfter},
        {"a slot entry moved down lands one above", {1, 2, 3, 4}, 0, 1, 2, {2, 1, 3, 4}},
        {"a slot entry moved up", {1, 2, 3, 4}, 3, 4, 1, {1, 4, 2, 3}},
        {"a slot entry dropped outside is removed", {1, 2, 3}, 1, 2, -1, {1, 3}},
        {"a list scene dropped outside is forgotten", {1, 2}, -1, 9, -1, {1, 2}},
        {"dropped where it was", {1, 2, 3}, 1, 2, 1, {1, 2, 3}},
    };
    for (const Case& k : cases) {
        Playlist30 list = listOf(k.before);
        // Moving 1 from place 0 onto place 2 of {1, 2, 3, 4} gives {2, 1, 3, 4}: taking it out
        // shifts the target up by one. A move upwards needs no such correction.
        dropIntoSlot(list, k.from, k.entry, k.target);
        EXPECT_EQ(list, listOf(k.after)) << k.name;
    }
}

TEST(RecollectionRules, TheDropPlaceIsTheDrawnLayout) {
    EXPECT_EQ(slotEntryAt(505, 70), 0);
    // Fifteen rows of 26 pixels start at y 70, so row 14 ends at 70 + 364 + 25 = 459 and y 460 is
    // already outside.
    EXPECT_EQ(slotEntryAt(600, 70 + 26 * 14 + 25), 14);
    EXPECT_EQ(slotEntryAt(655, 96), 16);
    EXPECT_EQ(slotEntryAt(504, 100), -1);
    EXPECT_EQ(slotEntryAt(600, 70 + 26 * 15), -1);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(slotEntryAt(slotEntryX(i) + 50, slotEntryY(i) + 10), i);
}

TEST(RecollectionRules, ASlotFromTheFileKeepsOnlyKnownScenes) {
    FlashbackIndex index;
    index.FlashbackTexts = {":A", "X", "*H", "Y"};
    index.FlashbackScripts = {"", "SX", "", "SY"};
    RecordSlot slot;
    // Only 3 and 1 have both a text and a script. -5 and 2000000 lie outside the index, 2 has an
    // empty script, and the 3 behind the 0 does not come back.
    slot.entries = {3, -5, 2, 1, 2000000, 0, 3};
    slot.entries[40] = 7;
    // Leaves the name without a terminating 0, which cleaning has to put into its last byte.
    slot.name.fill('n');
    cleanSlot(slot, index);
    EXPECT_EQ(std::vector<int32_t>(slot.entries.begin(), slot.entries.begin() + 4), (std::vector<int32_t>{3, 1, 0, 0}));
    EXPECT_EQ(slot.entries[40], 0);
    EXPECT_EQ(slot.name.back(), 0);
}

TEST(RecollectionRules, TheNameDialogKeepsThirtyBytesAtACharacterBoundary) {
    struct Case {
        const char* name;
        std::string typed;  // UTF-8
        const char* button;
        std::string kept;  // Shift-JIS
    } cases[] = {
        {"forty bytes", std::string(40, 'a'), "BitBtn1", std::string(30, 'a')},
        {"a two-byte character across the cut", "a" + std::string("あいうえおかきくけこさしすせそ"), "BitBtn1",
         "a" + utf8ToSjis("あいうえおかきくけこさしすせ")},
        {"Cancel keeps the old name", "new", "BitBtn2", "old"},
    };
    for (const Case& k : cases) {
        SlotNameDialog dialog("old");
        dialog.change("Edit1", k.typed);
        dialog.press(k.button);
        EXPECT_TRUE(dialog.closed()) << k.name;
        EXPECT_EQ(dialog.result(), k.kept) << k.name;
    }
}

}  // namespace
}  // namespace orv
