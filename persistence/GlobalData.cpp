// The player's progress across games: the script commands that clear and count games,
// and the global data files with the synchronisation that merges and rewrites them.
//
//   - integrity value
//   - "save0.dat": blocks to and from the engine, the merge
//   - "kaiso.dat": the record slots
//   - the files: damaged copies, start-up and synchronisation
//   - `gameinit`, `gameclr`
#include "persistence/GlobalData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Engine.h"
#include "persistence/Persistence.h"
#include "platform/Files.h"

namespace orv {

namespace {

// --- integrity value --------------------------------------------------------------------

constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t value = n;
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[n] = value;
    }
    return table;
}

constexpr std::array<uint32_t, 256> CrcTable = makeCrcTable();

// The engine's own starting value for the integrity computation ("ORVN" read as a
// little-endian word). It must never change: every player's "save0.dat" written before
// would then read as damaged and lose its read marks.
constexpr uint32_t IntegrityInitialValue = 0x4E56524Fu;

uint32_t loadLe32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void storeLe32(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(value >> (8 * i));
}

}  // namespace

uint32_t crc32Continue(uint32_t value, std::span<const uint8_t> bytes) {
    for (uint8_t byte : bytes) value = CrcTable[(value ^ byte) & 0xFF] ^ (value >> 8);
    return value;
}

uint32_t globalDataIntegrity(std::span<const uint8_t> blocks) {
    return crc32Continue(IntegrityInitialValue, blocks);
}

// A file longer than 11140 bytes is judged by its first 11140, like any other; what
// follows is not the engine's and is kept aside before the rewrite drops it.
bool globalDataFileIntact(std::span<const uint8_t> file) {
    if (file.size() < size_t(GlobalDataFileSize)) return false;
    return globalDataIntegrity(file.first(GlobalBlocksSize)) == loadLe32(file.data() + GlobalBlocksSize);
}

// --- "save0.dat": blocks to and from the engine -----------------------------------------

namespace {

using EFlagBytes = decltype(Variables{}.E.bytes);
using ReadMarkBytes = decltype(TextPage{}.ReadMarks);
static_assert(sizeof(EFlagBytes) == ViewerBlockOffset - EFlagsBlockOffset);
static_assert(sizeof(GlobalProgress{}.ViewerPictures.bytes) <= SpriteChangeCountOffset);
static_assert(sizeof(GlobalProgress{}.RecollectionFlags.bytes) <= ReadMarksBlockOffset - RecollectionBlockOffset);
static_assert(ReadMarksBlockOffset + sizeof(ReadMarkBytes) == GlobalBlocksSize);

template <typename Bytes>
void putBlock(std::vector<uint8_t>& image, int offset, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), image.begin() + offset);
}

template <typename Bytes>
void takeBlock(const std::vector<uint8_t>& image, int offset, Bytes& bytes) {
    std::copy_n(image.begin() + offset, bytes.size(), bytes.begin());
}

// The engine's blocks in file order. The viewer block's spare bytes and its counter start
// as zero, so that after the merge they hold exactly what the file held.
std::vector<uint8_t> gatherBlocks(const Engine& e) {
    std::vector<uint8_t> image(GlobalDataFileSize, 0);
    putBlock(image, EFlagsBlockOffset, e.vars.E.bytes);
    putBlock(image, ViewerBlockOffset, e.progress.ViewerPictures.bytes);
    putBlock(image, RecollectionBlockOffset, e.progress.RecollectionFlags.bytes);
    putBlock(image, ReadMarksBlockOffset, e.text.ReadMarks);
    return image;
}

void scatterBlocks(Engine& e, const std::vector<uint8_t>& image) {
    takeBlock(image, EFlagsBlockOffset, e.vars.E.bytes);
    takeBlock(image, ViewerBlockOffset, e.progress.ViewerPictures.bytes);
    takeBlock(image, RecollectionBlockOffset, e.progress.RecollectionFlags.bytes);
    takeBlock(image, ReadMarksBlockOffset, e.text.ReadMarks);
}

}  // namespace

std::vector<uint8_t> mergeGlobalData(Engine& e, const std::optional<std::vector<uint8_t>>& file, SyncMode mode) {
    const bool intact = file && globalDataFileIntact(*file);
    // Without a trustworthy disk copy the read marks in memory cannot be trusted either
    // to match it; the other flags survive, as a merge never clears a flag.
    if (!intact) e.text.ReadMarks.fill(0);
    std::vector<uint8_t> image = gatherBlocks(e);
    // A missing or damaged file stands for four zeroed blocks, which merge as nothing.
    if (intact)
        for (int i = 0; i < GlobalBlocksSize; ++i) image[i] |= (*file)[i];
    uint8_t* counter = image.data() + ViewerBlockOffset + SpriteChangeCountOffset;
    if (mode == SyncMode::StartUp) e.scene.SpriteChangeCount = int32_t(loadLe32(counter));
    else storeLe32(counter, uint32_t(e.scene.SpriteChangeCount));
    scatterBlocks(e, image);
    storeLe32(image.data() + GlobalBlocksSize, globalDataIntegrity({image.data(), size_t(GlobalBlocksSize)}));
    return image;
}

// --- "kaiso.dat": the record slots ------------------------------------------------------

namespace {

constexpr int RecordBytes = RecordSlotEntryCount * 4;
constexpr int NamesOffset = RecordSlotCount * RecordBytes;

}  // namespace

void decodeRecordSlots(std::array<RecordSlot, RecordSlotCount>& slots, std::span<const uint8_t> file) {
    std::array<uint8_t, RecordSlotsFileSize> bytes{};
    std::copy_n(file.begin(), std::min(file.size(), bytes.size()), bytes.begin());
    for (int k = 0; k < RecordSlotCount; ++k) {
        RecordSlot& slot = slots[k];
        for (int j = 0; j < RecordSlotEntryCount; ++j)
            slot.entries[j] = int32_t(loadLe32(&bytes[RecordBytes * k + 4 * j]));
        std::memcpy(slot.name.data(), &bytes[NamesOffset + RecordSlotNameSize * k], RecordSlotNameSize);
        // A name that fills its field is cut by a byte rather than read past its end.
        slot.name.back() = 0;
    }
}

std::vector<uint8_t> encodeRecordSlots(const std::array<RecordSlot, RecordSlotCount>& slots) {
    std::vector<uint8_t> bytes(RecordSlotsFileSize, 0);
    for (int k = 0; k < RecordSlotCount; ++k) {
        const RecordSlot& slot = slots[k];
        for (int j = 0; j < RecordSlotEntryCount; ++j)
            storeLe32(&bytes[RecordBytes * k + 4 * j], uint32_t(slot.entries[j]));
        std::memcpy(&bytes[NamesOffset + RecordSlotNameSize * k], slot.name.data(), RecordSlotNameSize);
    }
    return bytes;
}

// --- the files --------------------------------------------------------------------------

namespace {

// Before a file the engine cannot take as it stands is rewritten, its bytes are kept
// beside it (the newest such copy replaces an older one), so that whatever the player
// had can still be recovered by hand. Returns whether the copy is safely written; when
// it is not, the original must not be replaced either.
bool keepDamagedCopy(const char* fileName, const std::vector<uint8_t>& bytes) {
    return writeFileAtomic(std::string(fileName) + DamagedFileSuffix, bytes);
}

// A file that exists but cannot be opened (permissions) is never replaced: its contents
// are unknown, so nothing of it could be kept. A directory in the way simply makes the
// write fail.
bool mayReplace(const char* fileName) {
    return !fileExists(fileName) || readFileRange(fileName, 0, 0).has_value();
}

void writeGlobalVariables(Engine& e) {
    for (int i = 0; i < int(e.vars.G.size()); ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "GV%02d", i);
        e.store.writeInt(SettingsKey, SettingsSection, name, e.vars.G[i]);
    }
}

}  // namespace

void loadRecordSlots(Engine& e) {
    std::optional<std::vector<uint8_t>> file = readWholeFile(RecordSlotsFileName);
    if (!file) {
        e.progress.RecordSlots = {};
        if (!fileExists(RecordSlotsFileName))
            writeFileAtomic(RecordSlotsFileName, encodeRecordSlots(e.progress.RecordSlots));
        return;
    }
    // A file of the wrong size is read as far as it goes; the next synchronisation
    // rewrites it at its proper size, so the original is kept first.
    if (file->size() != size_t(RecordSlotsFileSize)) keepDamagedCopy(RecordSlotsFileName, *file);
    decodeRecordSlots(e.progress.RecordSlots, *file);
}

// A missing or damaged "save0.dat" is not first recreated as zeroed blocks on disk: the
// merge treats it as such, and the one write that follows puts the merged blocks in its
// place, so that no moment exists in which the disk holds less than before. An existing
// file that cannot be read is left alone and memory keeps what it has.
void synchroniseGlobalData(Engine& e, SyncMode mode) {
    std::optional<std::vector<uint8_t>> file = readWholeFile(GlobalDataFileName);
    if (file || !fileExists(GlobalDataFileName)) {
        bool replace = true;
        if (file && (file->size() != size_t(GlobalDataFileSize) || !globalDataFileIntact(*file)))
            replace = keepDamagedCopy(GlobalDataFileName, *file);
        std::vector<uint8_t> image = mergeGlobalData(e, file, mode);
        if (replace) writeFileAtomic(GlobalDataFileName, image);
    }
    writeGlobalVariables(e);
    if (mayReplace(RecordSlotsFileName)) writeFileAtomic(RecordSlotsFileName, encodeRecordSlots(e.progress.RecordSlots));
}

void readGlobalData(Engine& e) {
    loadRecordSlots(e);
    synchroniseGlobalData(e, SyncMode::StartUp);
}

void saveGlobalData(Engine& e) { synchroniseGlobalData(e, SyncMode::Write); }

// --- `gameinit`, `gameclr` --------------------------------------------------------------

// A new game's state: the story's flags and counters. What belongs to the player (E
// flags, S and G, the names, read marks) stays.
void commandGameinit(Engine& e) {
    e.vars.F.clear();
    e.vars.T.clear();
    e.vars.V.fill(0);
}

// One more clear of the game, counted under the second key; the engine's own "Clear"
// value, read at start-up, is never written.
void commandGameclr(Engine& e) {
    const int count = e.store.readInt(ClearCountKey, ClearCountSection, "Clear", 0) + 1;
    e.store.writeInt(ClearCountKey, ClearCountSection, "Clear", count);
    e.vars.S[100] = count;
    e.vars.E.set(999, true);
    saveGlobalData(e);
}

}  // namespace orv
