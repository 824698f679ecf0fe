// Feeds arbitrary bytes to the global data readers as "save0.dat" (both synchronisation
// modes) and as "kaiso.dat". Almost no input carries the right integrity value, so each
// one is also given one, at its own length (at least the file's), so that the merge
// behind the check is what gets fuzzed, bytes past the file's end included. Whatever the
// bytes, the merge never loses a flag that memory held (read marks excepted when the
// file is rejected), always yields a file that checks as intact, and record slot names
// stay terminated.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "persistence/GlobalData.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

orv::Engine& engine() {
    static orv::HeadlessPlatform platform;
    static orv::Engine instance(platform, orv::EngineOptions{"/nonexistent-orvante-fuzz-config"});
    return instance;
}

// A fixed memory state with flags in every block.
void prime(orv::Engine& e) {
    e.vars.E.clear();
    e.progress = {};
    e.text.ReadMarks.fill(0);
    e.vars.E.set(999, true);
    e.progress.ViewerPictures.set(1999, true);
    e.progress.RecollectionFlags.set(0, true);
    e.text.ReadMarks[0] = 0x01;
    e.scene.SpriteChangeCount = 77;
}

void mergeAs(const std::vector<uint8_t>& file, orv::SyncMode mode) {
    orv::Engine& e = engine();
    prime(e);
    const bool intact = orv::globalDataFileIntact(file);
    const std::vector<uint8_t> image = orv::mergeGlobalData(e, file, mode);
    check(image.size() == size_t(orv::GlobalDataFileSize) && orv::globalDataFileIntact(image));
    check(e.vars.E.test(999) && e.progress.ViewerPictures.test(1999) && e.progress.RecollectionFlags.test(0));
    check(intact == (e.text.ReadMarks[0] & 1));
    if (mode == orv::SyncMode::Write) check(e.scene.SpriteChangeCount == 77);
    if (intact) {
        const int counter = orv::ViewerBlockOffset + orv::SpriteChangeCountOffset;
        for (int i = 0; i < orv::GlobalBlocksSize; ++i)
            check((i >= counter && i < counter + 4) || (image[i] & file[i]) == file[i]);
    }
    // Merging the result again changes nothing: it already holds both sides.
    check(orv::mergeGlobalData(e, image, orv::SyncMode::Write) == image);
}

// The same bytes with a correct integrity value after the four blocks: shorter inputs
// are padded to the file's size, longer ones keep their tail.
std::vector<uint8_t> stamped(std::vector<uint8_t> bytes) {
    if (bytes.size() < size_t(orv::GlobalDataFileSize)) bytes.resize(orv::GlobalDataFileSize);
    const uint32_t value = orv::globalDataIntegrity({bytes.data(), size_t(orv::GlobalBlocksSize)});
    for (int i = 0; i < 4; ++i) bytes[orv::GlobalBlocksSize + i] = uint8_t(value >> (8 * i));
    return bytes;
}

void readSlots(const uint8_t* data, size_t size) {
    std::array<orv::RecordSlot, orv::RecordSlotCount> slots;
    std::memset(&slots, 0x55, sizeof slots);
    orv::decodeRecordSlots(slots, {data, size});
    for (const orv::RecordSlot& slot : slots) check(std::memchr(slot.name.data(), 0, slot.name.size()) != nullptr);
    const std::vector<uint8_t> bytes = orv::encodeRecordSlots(slots);
    check(bytes.size() == size_t(orv::RecordSlotsFileSize));
    std::array<orv::RecordSlot, orv::RecordSlotCount> reread;
    orv::decodeRecordSlots(reread, bytes);
    check(orv::encodeRecordSlots(reread) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> file(data, data + size);
    const std::vector<uint8_t> intact = stamped(file);
    check(orv::globalDataFileIntact(intact));
    for (orv::SyncMode mode : {orv::SyncMode::StartUp, orv::SyncMode::Write}) {
        mergeAs(file, mode);
        mergeAs(intact, mode);
    }
    readSlots(data, size);
    return 0;
}
