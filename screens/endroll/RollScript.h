// The readers of the two credits definitions, apart from any drawing: the roll script of
// `roll` (command lines and text blocks) and the "endroll" definition of the credit
// roll. Plain functions over the decoded script bytes, so that bad bytes can do no more
// than give an empty or a shorter result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace orv {

// --- The roll script -------------------------------------------------------------------

// The decoded buffer's lines, each ended by a 0 byte (a last line without one counts
// too); a carriage return ending a line is dropped.
std::vector<std::string_view> splitScriptLines(const uint8_t* bytes, size_t size);

struct RollLine {
    bool command = false;
    std::string keyword;         // upper case; empty for a text line
    std::string_view arguments;  // what follows the keyword's terminator; a text line's text
};
// A line beginning with '*' or '@' is a command: a keyword of at most ten letters, ended
// by a tab, a blank, a carriage return or the line's end. A longer keyword is kept whole
// so that no command matches it. Every other line is a text line.
RollLine readRollLine(std::string_view line);

// `GRA name[,mode]`: the name upper-cased, at most 64 bytes; mode 1 without a comma.
struct RollPicture {
    std::string name;
    int mode = 1;
};
RollPicture readRollPicture(std::string_view arguments);

// The text area and how a block sits in it.
struct RollLayout {
    Rect area{200, 200, 400, 400};
    int lineHeight = 32;
    bool verticalCentring = true;
    int alignment = 1;  // 0 left, 1 centred, 2 right
};
constexpr int RollAlignLeft = 0, RollAlignCentre = 1, RollAlignRight = 2;

// `WIN x1,y1,x2,y2`, each number found by skipping to the next digit within the line. The
// area is clipped to the picture area; nothing when a number is missing or the clipped
// area is empty.
std::optional<Rect> readRollArea(std::string_view arguments);
// `CENTER letters`: left-aligned with vertical centring off, then each X centres
// horizontally, Y centres vertically, R aligns right; only the arguments are scanned,
// never the keyword's own letters.
void applyRollCentring(std::string_view arguments, RollLayout& layout);
// Where line `index` of a block of `lines` lines, `textWidth` pixels wide, begins within
// the area.
struct RollTextPosition {
    int x = 0;
    int y = 0;
};
RollTextPosition rollTextPosition(const RollLayout& layout, int lines, int index, int textWidth);
// The decimal number at the start of `text` (0 when none; digits beyond nine are not read).
int rollNumber(std::string_view text);

// --- The "endroll" definition ------------------------------------------------------------

struct CreditRollDefinition {
    int periodMs = 0;                  // the step period
    int triggerNumber = 0;             // the number of the second header line
    std::vector<std::string> lines;    // the credit lines, Shift-JIS, each at most 99 bytes
};
constexpr size_t CreditLineLimit = 99;
// A definition with more lines than this keeps its first ones: the rolled picture grows
// with every line, and the credits of a game fit many times over.
constexpr size_t CreditLinesKept = 1000;
// The first line is the period; header lines "text,number" up to a line holding only
// "*"; then the credit lines up to the next line starting with "*".
CreditRollDefinition readCreditRollDefinition(const uint8_t* bytes, size_t size);

}  // namespace orv
