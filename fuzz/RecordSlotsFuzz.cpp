// Feeds arbitrary bytes as "kaiso.dat" to the recollection screen's slot rules. The
// bytes are taken at the file's size (shorter inputs padded with zeros), so every record
// and name is read; a small fixed index gives the entry numbers meaning. After the
// screen cleans a slot, every entry is a known scene, packed from the start, and every
// drop the bytes describe keeps it so.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "persistence/GlobalData.h"
#include "screens/recollection/FlashbackIndex.h"
#include "screens/recollection/RecollectionRules.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

const orv::FlashbackIndex& index() {
    static const orv::FlashbackIndex instance = [] {
        orv::FlashbackIndex i;
        i.FlashbackTexts = {":A", "*H", "ONE", "TWO", "*", "THREE", ":END"};
        i.FlashbackScripts = {"", "", "S1", "S2", "", "S3", ""};
        return i;
    }();
    return instance;
}

void checkPacked(const orv::Playlist30& list) {
    bool ended = false;
    for (int32_t value : list) {
        if (value == 0) ended = true;
        else check(!ended && index().isScene(value));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    if (file.size() < size_t(orv::RecordSlotsFileSize)) file.resize(orv::RecordSlotsFileSize);
    std::array<orv::RecordSlot, orv::RecordSlotCount> slots;
    orv::decodeRecordSlots(slots, file);
    size_t cursor = orv::RecordSlotsFileSize;
    auto next = [&]() -> int { return cursor < file.size() ? file[cursor++] : 0; };
    for (orv::RecordSlot& slot : slots) {
        orv::cleanSlot(slot, index());
        check(std::memchr(slot.name.data(), 0, slot.name.size()) != nullptr);
        orv::Playlist30 list{};
        std::copy(slot.entries.begin(), slot.entries.begin() + orv::RecordSlotPlaylistLength, list.begin());
        checkPacked(list);
        for (int32_t value : slot.entries) check(value == 0 || index().isScene(value));
        for (int drop = 0; drop < 8 && cursor < file.size(); ++drop) {
            const int from = next() % 31 - 1;  // -1 a list scene
            const int target = next() % 32 - 1;
            const int32_t entry = from >= 0 ? list[size_t(from)] : 2 + next() % 2;
            if (entry == 0) continue;
            orv::dropIntoSlot(list, from, entry, target);
            checkPacked(list);
        }
    }
    return 0;
}
