// The flashback index "sys_flashbak": the chapters with their labels, and the entries
// (labels, group headers and scenes) whose numbers are the recollection flags. Reading
// and marking are plain functions so that every index from the data is checked here.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/GlobalData.h"
#include "script/Variables.h"

namespace orv {

constexpr int ChapterLimit = 8;
constexpr int ChapterLabelLimit = 8;

struct FlashbackIndex {
    bool loaded = false;
    int chapterCount = 0;
    // Chapter r's labels as ":" + label.
    std::array<std::vector<std::string>, ChapterLimit> chapters;
    // Parallel lists: an entry's index is its recollection flag.
    std::vector<std::string> FlashbackTexts;
    std::vector<std::string> FlashbackScripts;

    // True when entry n is a scene that can be played (it names a script).
    bool isScene(int n) const {
        return n >= 1 && n < int(FlashbackScripts.size()) && !FlashbackScripts[size_t(n)].empty();
    }
    // The entry's title as listed (a scene's field 0).
    const std::string& title(int n) const { return FlashbackTexts[size_t(n)]; }
};

// Reads the decoded script (lines ended by 0 bytes).
FlashbackIndex readFlashbackIndex(std::span<const uint8_t> script);

// A script was loaded: marks its scene and the group header above it within its label.
void markVisited(const FlashbackIndex& index, FlagBank<RecollectionFlagCount>& flags, std::string_view upperName);

}  // namespace orv
