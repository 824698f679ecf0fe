/*
 * Turns entry lists into screen positions and edits the 30-entry playlist of a record slot,
 * working on its arguments alone. Playlists are packed from the start and end at the first 0,
 * which the editing functions rely on and keep. dropIntoSlot combines removal and insertion, and
 * slotEntryAt supplies the place it works on.
 */
#include "screens/recollection/RecollectionRules.h"

namespace orv {

std::array<ListCell, ListCellCount> layOutSceneList(const FlashbackIndex& index,
                                                    const FlagBank<RecollectionFlagCount>& flags,
                                                    const std::string& label) {
    std::array<ListCell, ListCellCount> cells{};
    const std::vector<std::string>& texts = index.FlashbackTexts;
    size_t start = 0;
    while (start < texts.size() && texts[start] != label) ++start;
    if (start == texts.size()) return cells;
    int s = 0;
    for (size_t n = start + 1; n < texts.size() && n <= start + ListWalkLimit && s < ListCellCount; ++n) {
        const std::string& text = texts[n];
        if (text[0] == ':') break;
        if (text[0] == '*') {
            // Fills up a begun row: s = 5 goes to 8, s = 8 stays.
            if (s % 4 != 0) s += 4 - s % 4;
            if (text != "*") {
                if (s < ListCellCount && flags.test(int(n))) cells[size_t(s)].header = int(n);
                s += 4;
            }
            continue;
        }
        if (flags.test(int(n))) cells[size_t(s)].entry = int(n);
        // Counts locked scenes too, so unlocking one does not shift the others.
        s += 1;
    }
    return cells;
}

int slotEntryAt(int x, int y) {
    if (x < 505 || x >= 805 || y < 70 || y >= 70 + 26 * 15) return -1;
    return (y - 70) / 26 + 15 * ((x - 505) / 150);
}

void insertIntoSlot(Playlist30& list, int t, int32_t entry) {
    if (t < 0 || t >= RecordSlotPlaylistLength || entry == 0) return;
    if (list[size_t(t)] != 0) {
        // From the end down, so that each value is copied before its place is overwritten.
        for (int k = RecordSlotPlaylistLength - 1; k > t; --k) list[size_t(k)] = list[size_t(k - 1)];
        list[size_t(t)] = entry;
        return;
    }
    // Stays 0 for an empty list; with [7, 8, 0...] and t = 5 the entry goes to place 2.
    int place = 0;
    for (int k = t - 1; k >= 0; --k)
        if (list[size_t(k)] != 0) {
            place = k + 1;
            break;
        }
    list[size_t(place)] = entry;
}

void removeFromSlot(Playlist30& list, int i) {
    if (i < 0 || i >= RecordSlotPlaylistLength) return;
    for (int k = i; k < RecordSlotPlaylistLength - 1; ++k) list[size_t(k)] = list[size_t(k + 1)];
    list[RecordSlotPlaylistLength - 1] = 0;
}

void dropIntoSlot(Playlist30& list, int fromSlot, int32_t entry, int target) {
    if (fromSlot >= 0) {
        removeFromSlot(list, fromSlot);
        // Removal moved later places up by one: entry 2 dropped on place 5 now aims at place 4.
        if (target > fromSlot) target -= 1;
    }
    if (target >= 0) insertIntoSlot(list, target, entry);
    bool ended = false;
    for (int32_t& value : list) {
        if (value == 0) ended = true;
        if (ended) value = 0;
    }
}

void cleanSlot(RecordSlot& slot, const FlashbackIndex& index) {
    Playlist30 kept{};
    int count = 0;
    for (int i = 0; i < RecordSlotPlaylistLength && slot.entries[size_t(i)] != 0; ++i)
        if (index.isScene(slot.entries[size_t(i)])) kept[size_t(count++)] = slot.entries[size_t(i)];
    slot.entries.fill(0);
    for (int i = 0; i < count; ++i) slot.entries[size_t(i)] = kept[size_t(i)];
    // slotName reads the name up to the first 0; this makes sure there is one.
    slot.name.back() = 0;
}

}  // namespace orv
