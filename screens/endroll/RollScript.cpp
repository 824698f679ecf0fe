/*
 * Turns script bytes into lines, and lines into commands, numbers, rectangles and text positions,
 * without drawing or touching the engine. The bytes are split first, each line is then sorted into
 * text or command, and a command's arguments go to the reader that fits it. Lines and arguments
 * are views into the caller's bytes, which must outlive them; credit lines are copied.
 */
#include "screens/endroll/RollScript.h"

#include <algorithm>
#include <cstring>

#include "graphics/Composition.h"
#include "platform/TextCodec.h"

namespace orv {

// --- The roll script -------------------------------------------------------------------

std::vector<std::string_view> splitScriptLines(const uint8_t* bytes, size_t size) {
    std::vector<std::string_view> lines;
    const char* text = reinterpret_cast<const char*>(bytes);
    size_t at = 0;
    while (at < size) {
        const void* zero = std::memchr(text + at, 0, size - at);
        const size_t end = zero ? size_t(static_cast<const char*>(zero) - text) : size;
        std::string_view line(text + at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // Steps over the 0 byte, so two in a row give an empty line: "AB", 0, 0, "C" yields "AB",
        // "" and "C". Without a last 0 byte this passes `size` and ends the loop.
        at = end + 1;
    }
    return lines;
}

namespace {

constexpr size_t KeywordLimit = 10;
constexpr size_t PictureNameLimit = 64;

bool endsKeyword(char c) { return c == '\t' || c == ' ' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

RollLine readRollLine(std::string_view line) {
    RollLine result;
    // An empty line counts as text, so it takes up a row in its block.
    if (line.empty() || (line[0] != '*' && line[0] != '@')) {
        result.arguments = line;
        return result;
    }
    result.command = true;
    size_t at = 1;
    while (at < line.size() && !endsKeyword(line[at])) ++at;
    const std::string_view keyword = line.substr(1, at - 1);
    // A keyword longer than any command's is no command at all.
    result.keyword = keyword.size() <= KeywordLimit ? upperSjis(keyword) : std::string(keyword);
    // Drops exactly one separator: "*PUT 1" gives "1", but a second space would stay in front and
    // rollNumber would then read 0.
    result.arguments = at < line.size() ? line.substr(at + 1) : std::string_view{};
    return result;
}

RollPicture readRollPicture(std::string_view arguments) {
    RollPicture result;
    size_t end = 0;
    while (end < arguments.size() && arguments[end] != ',' && !endsKeyword(arguments[end])) ++end;
    result.name = upperSjis(arguments.substr(0, std::min(end, PictureNameLimit)));
    if (end < arguments.size() && arguments[end] == ',') result.mode = rollNumber(arguments.substr(end + 1));
    return result;
}

int rollNumber(std::string_view text) {
    int value = 0;
    // Nine digits at most keep the value within an int (999999999). Reading stops at the first
    // other character, so "12a" gives 12, and "" or "-5" gives 0.
    for (size_t i = 0; i < text.size() && i < 9 && isDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
    return value;
}

std::optional<Rect> readRollArea(std::string_view arguments) {
    int corner[4];
    size_t at = 0;
    for (int& value : corner) {
        while (at < arguments.size() && !isDigit(arguments[at])) ++at;
        if (at >= arguments.size()) return std::nullopt;
        value = rollNumber(arguments.substr(at));
        while (at < arguments.size() && isDigit(arguments[at])) ++at;
    }
    // With the 800x600 picture, "700,500,900,700" becomes a 100x100 area at (700, 500). Corners
    // that are equal or reversed after this clamp give no area.
    const int x1 = std::min(corner[0], PictureWidth), y1 = std::min(corner[1], PictureHeight);
    const int x2 = std::min(corner[2], PictureWidth), y2 = std::min(corner[3], PictureHeight);
    if (x2 <= x1 || y2 <= y1) return std::nullopt;
    return Rect{x1, y1, x2 - x1, y2 - y1};
}

void applyRollCentring(std::string_view arguments, RollLayout& layout) {
    // Each call starts afresh, so "Y" alone also returns to left alignment; of X and R, the last
    // one wins.
    layout.verticalCentring = false;
    layout.alignment = RollAlignLeft;
    for (char c : arguments) {
        if (c == 'X' || c == 'x') layout.alignment = RollAlignCentre;
        else if (c == 'Y' || c == 'y') layout.verticalCentring = true;
        else if (c == 'R' || c == 'r') layout.alignment = RollAlignRight;
    }
}

RollTextPosition rollTextPosition(const RollLayout& layout, int lines, int index, int textWidth) {
    const int width = layout.area.width, height = layout.area.height;
    RollTextPosition at;
    if (layout.alignment == RollAlignCentre) at.x = (width - textWidth) / 2;
    else if (layout.alignment == RollAlignRight) at.x = width - textWidth;
    // Three lines of 30 in a height of 400 start at (400 - 90) / 2 = 155. A block taller than the
    // area gets a negative top.
    const int top = layout.verticalCentring ? (height - lines * layout.lineHeight) / 2 : 0;
    at.y = top + index * layout.lineHeight;
    return at;
}

// --- The "endroll" definition ------------------------------------------------------------

CreditRollDefinition readCreditRollDefinition(const uint8_t* bytes, size_t size) {
    CreditRollDefinition result;
    const std::vector<std::string_view> lines = splitScriptLines(bytes, size);
    if (lines.empty()) return result;
    result.periodMs = rollNumber(lines[0]);
    size_t at = 1;
    for (int header = 0; at < lines.size() && lines[at] != "*"; ++at, ++header) {
        // Only the third line of the definition, the second after the period, can set the trigger.
        if (header != 1) continue;
        const size_t comma = lines[at].find(',');
        if (comma != std::string_view::npos) result.triggerNumber = rollNumber(lines[at].substr(comma + 1));
    }
    // The header's texts are not used, so its length needs no limit; a header that
    // never ends holds no credits.
    for (++at; at < lines.size() && (lines[at].empty() || lines[at][0] != '*'); ++at) {
        if (result.lines.size() >= CreditLinesKept) break;
        const std::string_view line = lines[at];
        result.lines.emplace_back(line.substr(0, shiftJisPrefixLength(line, CreditLineLimit)));
    }
    return result;
}

}  // namespace orv
