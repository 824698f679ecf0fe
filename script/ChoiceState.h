// What an open choice list, click map or confirmation remembers between input events.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Image.h"

namespace orv {

constexpr int MaxOptions = 32;
constexpr int OptionTextLimit = 64;     // a caption this long or longer drops its option
constexpr int ChoiceRecordSize = 4096;  // picks a scene replay can take back

struct OptionBox {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TreeEntry {
    int32_t depth = 0;    // 0..9
    std::string caption;  // Shift-JIS
    int32_t flag = 0;     // the T flag that must be set for the entry to show
    std::string target;   // "script:label"; empty for a branch
};

constexpr int TreeLevels = 11;
constexpr int TreeRows = 9;

// The selection trees (read once) and the tree that is open.
struct SelectionTreeState {
    bool loaded = false;
    std::vector<std::vector<TreeEntry>> trees;
    Image sheet;  // "sys_tree"
    int32_t tree = 0;
    int32_t level = 0;
    std::array<int32_t, TreeLevels> offset{};
    std::array<std::array<int32_t, TreeRows>, TreeLevels> rows{};  // entry per row; -1 none
    int32_t lastHovered = -1;
    std::string pendingTarget;
    bool childOpen = false;
};

struct ChoiceState {
    int32_t OptionCount = 0;
    int32_t OptionHover = 0;  // 1-based; 0 none; -1 just after opening
    std::array<std::string, MaxOptions + 1> OptionText;  // Shift-JIS, 1-based
    // Entry 0 is the end of the choice block.
    std::array<int32_t, MaxOptions + 1> OptionTarget{};
    std::array<OptionBox, MaxOptions + 1> OptionBoxes{};
    std::array<bool, MaxOptions + 1> OptionEnabled{};
    // A click-map hotspot marked '#' also lights (sx1, sy1)-(sx2, sy2) of the parts
    // sheet at (dx, dy).
    struct MapAltCopy {
        int32_t sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0, dx = 0, dy = 0;
    };
    std::array<MapAltCopy, MaxOptions + 1> MapAlt{};
    // A click-map hotspot's caption box, 24 pixels high from y.
    struct MapLabelBox {
        int32_t x1 = 0, x2 = 0, y = 0;
    };
    std::array<MapLabelBox, MaxOptions + 1> MapLabel{};
    int32_t ListTop = 0;
    int32_t PlateX = 0;
    int32_t PlateWidth = 0;
    // Option numbers picked while recording; a replay takes them back in order.
    std::vector<uint8_t> ChoiceRecord = std::vector<uint8_t>(ChoiceRecordSize);

    SelectionTreeState tree;

    // The yes/no confirmation: true while the pointer is on "はい".
    bool ConfirmAnswer = false;
    Image confirmPlain;   // the darkened band with the question, without the two answers
    Image confirmBackup;  // the band as it was before the question came up
};

}  // namespace orv
