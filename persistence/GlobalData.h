// The player's progress that outlives a play-through, and the two files beside the game
// that keep it: "save0.dat" (E flags, the viewer's unlocked pictures with the character
// change counter, the recollection flags, the read marks) and "kaiso.dat" (the
// recollection's record slots). The G variables go to the settings store.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "script/Variables.h"

namespace orv {

struct Engine;

constexpr const char* GlobalDataFileName = "save0.dat";
constexpr const char* RecordSlotsFileName = "kaiso.dat";
// Where a file that could not be taken as it was is kept before it is rewritten.
constexpr const char* DamagedFileSuffix = ".damaged";

// "save0.dat": four blocks, then the integrity value over them.
constexpr int EFlagsBlockOffset = 0;
constexpr int ViewerBlockOffset = 128;
constexpr int RecollectionBlockOffset = 640;
constexpr int ReadMarksBlockOffset = 896;
constexpr int GlobalBlocksSize = 11136;
constexpr int GlobalDataFileSize = GlobalBlocksSize + 4;
// Within the viewer block.
constexpr int SpriteChangeCountOffset = 508;

constexpr int ViewerPictureFlagCount = 2000;
constexpr int RecollectionFlagCount = 2000;

constexpr int RecordSlotCount = 10;
constexpr int RecordSlotEntryCount = 50;
constexpr int RecordSlotPlaylistLength = 30;
constexpr int RecordSlotNameSize = 64;
constexpr int RecordSlotsFileSize = RecordSlotCount * (RecordSlotEntryCount * 4 + RecordSlotNameSize);

struct RecordSlot {
    // The first 30 form the playlist: flashback entry numbers packed from the start, 0
    // ending it. Read from a file, they are not checked: whoever indexes with one checks
    // its range.
    std::array<int32_t, RecordSlotEntryCount> entries{};
    // Shift-JIS; always NUL-terminated within the field (an empty name shows as the
    // default slot name).
    std::array<char, RecordSlotNameSize> name{};
};

// The global progress that has no home in another subsystem's state. The E flags, the
// read marks and the character change counter live with their owners (the variable
// banks, the text page, the scene).
struct GlobalProgress {
    // Bit n: picture n of the viewer's picture list was seen in play.
    FlagBank<ViewerPictureFlagCount> ViewerPictures;
    // Bit n: entry n of the flashback index was reached in play.
    FlagBank<RecollectionFlagCount> RecollectionFlags;
    std::array<RecordSlot, RecordSlotCount> RecordSlots{};
};

enum class SyncMode {
    StartUp,  // the disk copy gives the character change counter
    Write,    // the engine's counter goes to disk
};

// The reflected CRC-32 (polynomial 0xEDB88320) continued from `value` over `bytes`, with
// no inversion before or after.
uint32_t crc32Continue(uint32_t value, std::span<const uint8_t> bytes);
// The integrity value stored after the four blocks of "save0.dat".
uint32_t globalDataIntegrity(std::span<const uint8_t> blocks);
// Whether the bytes of "save0.dat" can be merged: long enough, and the stored integrity
// value matches its first 11136 bytes.
bool globalDataFileIntact(std::span<const uint8_t> file);

// The merge without the file system: combines `file` (the bytes of "save0.dat", or
// nothing when it does not exist) into the engine's global progress, and returns the
// 11140 bytes to write back. A missing or damaged file clears the read marks and
// contributes nothing.
std::vector<uint8_t> mergeGlobalData(Engine& engine, const std::optional<std::vector<uint8_t>>& file,
                                     SyncMode mode);

// "kaiso.dat" to record slots and back. A short file fills what it holds and leaves the
// rest zero; bytes beyond 2640 are ignored.
void decodeRecordSlots(std::array<RecordSlot, RecordSlotCount>& slots, std::span<const uint8_t> file);
std::vector<uint8_t> encodeRecordSlots(const std::array<RecordSlot, RecordSlotCount>& slots);

// Start-up, once: reads "kaiso.dat", creating it empty when it is missing.
void loadRecordSlots(Engine& engine);
// Merges "save0.dat" into memory and writes everything back: "save0.dat", G0-G9 to the
// settings store, the record slots to "kaiso.dat". Write failures are not reported.
void synchroniseGlobalData(Engine& engine, SyncMode mode);

}  // namespace orv
