// The save slot file: its byte layout, the header text and the thumbnail. Knows nothing
// of the engine; persistence/SaveSlots.cpp fills a SlotImage from the running game and
// applies a checked one back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "graphics/Image.h"

namespace orv {

constexpr int SlotFileSize = 144978;
constexpr int SlotHeaderSize = 128;
constexpr int SlotCommentOffset = 96;
constexpr int SlotCommentLimit = 30;  // bytes of comment text; a NUL and padding follow
constexpr int ThumbnailWidth = 160;
constexpr int ThumbnailHeight = 120;
constexpr int QuickSaveSlot = 99;
constexpr int SlotCount = 99;

constexpr int SavedSystemVariables = 200;  // S000..S199
constexpr int EngineRecordCount = 64;
constexpr int SavedBacklogBytes = 14000;   // the first 200 lines of 70 bytes
constexpr int ReservedBlockSize = 1024;

// Indexes of the engine record.
enum EngineRecordIndex : int {
    RecCallDepth = 0,
    RecReturnPositions = 1,  // 1..9
    RecWindowShown = 10,
    RecWaitTicks = 11,
    RecCharDelay = 12,
    RecTextWait = 13,
    RecEngineMode = 14,
    RecHoldPresent = 15,
    RecTextColumn = 17,
    RecTextRow = 18,
    RecLargeText = 19,
    RecTextColourIndex = 20,
    RecBacklogCount = 21,
    RecBacklogWritePos = 22,
    RecScriptActive = 23,
    RecNeedLine = 24,
    RecLineStart = 25,
    RecResumePos = 26,
    RecScriptSize = 27,
    RecLinePos = 28,
    RecTextMode = 29,
    RecPageCounter = 30,
    RecPageEmpty = 32,
};

struct SlotPage {
    std::array<uint8_t, 2000> characters{};
    int32_t overlayLevel = 0;
    std::string scene;   // at most 127 bytes
    std::string voices;  // at most 255 bytes
    int32_t textMode = 0;
};

// One slot file's contents in the engine's terms; text fields are Shift-JIS without
// their NUL.
struct SlotImage {
    std::array<uint8_t, SlotHeaderSize> header{};
    std::array<uint8_t, 128> F{};
    std::array<uint8_t, ReservedBlockSize> reserved{};
    std::array<int32_t, 1000> V{};
    std::array<int32_t, SavedSystemVariables> S{};
    std::array<uint8_t, 10240> readMarks{};
    std::array<uint8_t, 1250> T{};
    std::array<int32_t, EngineRecordCount> record{};
    std::vector<uint8_t> backlog = std::vector<uint8_t>(SavedBacklogBytes);
    std::array<uint8_t, 2048> lineBuffer{};

    std::array<std::string, 9> callNames;
    std::string currentScriptName, loadedScriptName;
    std::string backgroundName, spriteSpec, overlayName;
    std::string sceneScriptName, loopEffectName, lastVoiceName, speakerName;

    std::array<std::string, 10> stringVars;
    std::array<uint8_t, 2000> gridCharacters{};
    std::array<uint8_t, 2000> gridAttributes{};
    std::array<SlotPage, 20> pages;
    std::vector<uint8_t> thumbnail = std::vector<uint8_t>(ThumbnailWidth * ThumbnailHeight * 3);
};

// "save/saveNN.dat", relative to the game directory.
std::string slotFileName(int slot);

struct SaveTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// The local time now, from the C library.
SaveTime localSaveTime();
// The 128-byte header: the time, the day counter when not 0, "(Map)" in the training
// map, and the comment (Shift-JIS, cut to 30 bytes).
std::array<uint8_t, SlotHeaderSize> buildSlotHeader(const SaveTime& time, int32_t dayCounter, bool trainingMap,
                                                    std::string_view comment = {});
// Writes the comment field of a header: cut to 30 bytes, NUL-terminated, zero-padded.
void setHeaderComment(std::span<uint8_t, SlotHeaderSize> header, std::string_view comment);

// The scene without the window, 800x600 to 160x120 by averaging each 5x5 block, so the
// small picture keeps the look of the whole rather than of every fifth pixel.
std::vector<uint8_t> makeThumbnail(const Image& scene);

std::vector<uint8_t> encodeSlot(const SlotImage& slot);
// The slot in `bytes`, or nothing with the fault in `fault` (UTF-8, for the message)
// when the file is not the size of a slot or a text field lacks its NUL. Values are not
// checked against the engine here.
std::optional<SlotImage> decodeSlot(std::span<const uint8_t> bytes, std::string* fault);

}  // namespace orv
