// The page of text in the message window: the character grid and the typing cursor.
#pragma once

#include <array>
#include <cstdint>

namespace orv {

constexpr int TextGridRows = 20;
constexpr int TextGridColumns = 100;

struct TextPage {
    // Each placed character's bytes at the row and byte column where it was placed.
    std::array<std::array<uint8_t, TextGridColumns>, TextGridRows> characters{};
    // One colour index per byte; only a page clear writes this plane.
    std::array<std::array<uint8_t, TextGridColumns>, TextGridRows> attributes{};
    bool PageEmpty = true;
    int32_t TextRow = 0;
    int32_t TextColumn = 0;
    bool LargeText = false;
    int32_t TextColourIndex = 0;
    int32_t PageCharCount = 0;
    bool SpeakerLineFlag = false;
    bool WindowShown = false;

    // One bit per marked place in the scripts, 0..80000, kept with the global data.
    std::array<uint8_t, 10240> ReadMarks{};
    bool TextRead = true;  // the text after the last `mark` was read before
};

}  // namespace orv
