// Index of this file:
//   - lines, keys and fields
//   - the shared view buttons
//   - a view's header and pages
#include "screens/viewer/ViewDefinition.h"

#include <algorithm>
#include <climits>

#include "graphics/Composition.h"

namespace orv {

// --- Lines, keys and fields -----------------------------------------------------------

std::string upperDefinitionLine(std::string_view line) { return upperSjis(line); }

namespace {

// Lines taken for one page at most; blank lines and "{" count towards it as well.
constexpr int PageLineLimit = 81;

// The decoded script as upper-cased lines; the last line need not end with a 0 byte.
std::vector<std::string> definitionLines(std::span<const uint8_t> script) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Runs one step past the end so that a last line without its 0 byte is still closed. Empty
    // lines inside the script are kept, but a final 0 byte adds none: "A\0B\0" gives "A" and "B".
    for (size_t i = 0; i <= script.size(); ++i) {
        if (i < script.size() && script[i] != 0) continue;
        if (i > start || i < script.size())
            lines.push_back(upperDefinitionLine({reinterpret_cast<const char*>(script.data()) + start, i - start}));
        start = i + 1;
    }
    return lines;
}

// Callers test for "}" themselves, because it ends a block instead of being passed over.
bool skipped(const std::string& line) { return line.empty() || line == "{"; }

struct Pair {
    std::string key, value;
};

// Splits at the first colon only, so a value may hold more of them: "5:12,MAIN:TOP" gives key "5"
// and value "12,MAIN:TOP". A line without a colon is all key.
Pair splitPair(const std::string& line) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return {line, {}};
    return {line.substr(0, colon), line.substr(colon + 1)};
}

}  // namespace

std::vector<std::string> splitDefinitionFields(const std::string& value) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t comma = value.find(',', start);
        // Empty fields are kept, so positions stay fixed: "A,,B" gives three fields, and an empty
        // value gives one empty field.
        out.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

namespace {

std::vector<std::string> fields(const std::string& value) { return splitDefinitionFields(value); }

// A field past the end reads as empty, which number() turns into 0, so short lines need no checks
// of their own.
std::string field(const std::vector<std::string>& all, size_t n) { return n < all.size() ? all[n] : std::string(); }

// A decimal number with an optional sign; anything after the digits is ignored, no digit
// reads 0, and values beyond int clamp rather than wrap.
int number(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Wider than int, so that one more digit on a value already held at INT_MAX cannot overflow
    // before min cuts it back.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
    return static_cast<int>(negative ? -value : value);
}

bool allDigits(std::string_view text, size_t from = 0) {
    // No digits at all is false, so an empty key, or a letter with nothing after it, is never
    // taken for a number.
    if (text.size() <= from) return false;
    return std::all_of(text.begin() + from, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ViewRect rectangle(const std::vector<std::string>& f) {
    return {number(field(f, 0)), number(field(f, 1)), number(field(f, 2)), number(field(f, 3))};
}

ViewButtonDef button(const std::vector<std::string>& f, int defaultTarget) {
    ViewButtonDef b;
    b.area = rectangle(f);
    b.target = defaultTarget;
    // The page range counts only when both ends are given; otherwise the button keeps 0..99.
    // "10,10,50,30,2,5,7" is active on pages 2 to 5 and has target 7.
    if (f.size() > 5) {
        b.minPage = number(f[4]);
        b.maxPage = number(f[5]);
    }
    if (f.size() > 6) b.target = number(f[6]);
    return b;
}

// The index of the line ":" + name, or the line count when there is none.
size_t findLabelLine(const std::vector<std::string>& lines, const std::string& name) {
    // The whole line must match, and in upper case, because definitionLines has already
    // upper-cased the script.
    const std::string label = ":" + name;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == label) return i;
    return lines.size();
}

// --- The shared view buttons ---------------------------------------------------------------

void readViewButtons(const std::vector<std::string>& lines, ViewDefinition& view) {
    // With no such label the start is already past the last line, so the loop does not run and the
    // buttons stay unset.
    for (size_t i = findLabelLine(lines, "VIEW_0") + 1; i < lines.size() && lines[i] != "}"; ++i) {
        if (skipped(lines[i])) continue;
        const Pair pair = splitPair(lines[i]);
        if (pair.key.size() != 2 || pair.key[0] != 'M' || !allDigits(pair.key, 1)) continue;
        view.viewButtons[pair.key[1] - '0'] = button(fields(pair.value), 0);
    }
}

// --- A view's header and pages ---------------------------------------------------------------

void readHeaderLine(const Pair& pair, ViewDefinition& view) {
    const std::vector<std::string> f = fields(pair.value);
    const std::string& key = pair.key;
    if (key == "TYPE") view.type = number(pair.value);
    else if (key == "GRA") view.picture = field(f, 0), view.litPicture = field(f, 1);
    else if (key == "PLATE") view.plate = pair.value;
    else if (key == "PLATE2") view.plate2 = pair.value;
    else if (key == "SET") view.pageCount = number(pair.value);
    else if (key == "MUSIC") view.music = number(pair.value);
    else if (key == "THM_SIZE") view.thumbWidth = number(field(f, 0)), view.thumbHeight = number(field(f, 1));
    else if (key == "NEXT") view.next = rectangle(f);
    else if (key == "PREV") view.prev = rectangle(f);
    else if (key == "EXIT") view.exit = rectangle(f);
    else if (key.size() >= 2 && key.size() <= 3 && key[0] == 'P' && allDigits(key, 1)) {
        const int slot = number(key.substr(1));
        if (slot < ViewPageButtonCount) view.pageButtons[slot] = button(f, slot);
    } else if (key.size() == 2 && key[0] == 'M' && allDigits(key, 1)) {
        view.viewButtons[key[1] - '0'] = button(f, 0);
    } else if (allDigits(key)) {
        // A bare number in the header places that entry's thumbnail; the same number inside a page
        // block defines the entry's content.
        const int entry = number(key);
        if (entry >= 1 && entry <= ViewEntryCount) view.thumbs[entry] = {number(field(f, 0)), number(field(f, 1))};
    }
}

// How the value is read depends on view.type, so the header must be read before any page.
ViewEntryDef readEntry(const ViewDefinition& view, const std::string& value) {
    ViewEntryDef entry;
    entry.present = true;
    entry.value = value;
    const std::vector<std::string> f = fields(value);
    if (view.type == 0) {
        // Empty names take no place and no bit: "A,,B" gives two pictures.
        for (const std::string& name : f)
            if (!name.empty() && int(entry.pictures.size()) < ViewFieldLimit) entry.pictures.push_back(name);
    } else if (view.type == 1) {
        const int flag = number(field(f, 0));
        // Anything outside 0..1023 becomes -1, which never unlocks, so the flag can be used as an
        // index after a test for -1 alone.
        entry.flag = flag >= 0 && flag < 1024 ? flag : -1;
        entry.script = field(f, 1);
        entry.caption = field(f, 2);
    }
    return entry;
}

// Reads one page block from `i` on; returns the index of the line after it.
size_t readPage(const std::vector<std::string>& lines, size_t i, ViewDefinition& view, ViewPageDef& page) {
    for (int read = 0; read < PageLineLimit && i < lines.size(); ++read) {
        const std::string& line = lines[i++];
        // The closing line has been consumed by now, so the returned index is where the next
        // page's block starts.
        if (line == "}") break;
        if (skipped(line)) continue;
        const Pair pair = splitPair(line);
        if (pair.key == "GRA") {
            const std::vector<std::string> f = fields(pair.value);
            page.picture = field(f, 0);
            page.litPicture = field(f, 1);
        } else if (allDigits(pair.key)) {
            const int n = number(pair.key);
            if (n < 1 || n > ViewEntryCount) continue;
            page.entries[n] = readEntry(view, pair.value);
            // Must be taken before the entry's own names are appended. If entry 1 has three
            // pictures, its firstBit is 0 and that of entry 2 is 3. The numbering runs on across
            // pages and follows the order of the lines, not the entry numbers, so changing which
            // names are kept shifts the bit of each later picture.
            page.entries[n].firstBit = int(view.listedPictures.size());
            for (const std::string& name : page.entries[n].pictures) view.listedPictures.push_back(name);
        }
    }
    return i;
}

}  // namespace

ViewDefinition readViewDefinition(std::span<const uint8_t> script, std::string_view name) {
    const std::vector<std::string> lines = definitionLines(script);
    ViewDefinition view;
    // Read before the header, so that a view's own M line replaces the shared button of the same
    // number.
    readViewButtons(lines, view);
    view.name = upperDefinitionLine(name);
    size_t i = findLabelLine(lines, view.name);
    if (i == lines.size()) return view;
    view.found = true;
    for (++i; i < lines.size() && lines[i] != "}"; ++i)
        if (!skipped(lines[i])) readHeaderLine(splitPair(lines[i]), view);
    if (i < lines.size()) ++i;
    // Kept before the clamp, which makes the count usable as a size: 0 becomes 1 and 250 becomes
    // 100.
    view.declaredPageCount = view.pageCount;
    view.pageCount = std::clamp(view.pageCount, 1, ViewPageLimit);
    view.pages.resize(view.pageCount);
    // Each block starts where the one before it ended. When the lines run out, the remaining pages
    // stay empty but still exist, so any page below pageCount can be indexed.
    for (ViewPageDef& page : view.pages) i = readPage(lines, i, view, page);
    // A page block with a picture of its own keeps both its pictures; otherwise both come from the
    // header, the lit one included.
    if (view.pages[0].picture.empty()) {
        view.pages[0].picture = view.picture;
        view.pages[0].litPicture = view.litPicture;
    }
    // A page button that names a page the view does not have would show nothing.
    for (ViewButtonDef& b : view.pageButtons)
        if (b.target < 0 || b.target >= view.pageCount) b.area = {};
    return view;
}

std::vector<std::string> readViewerPictureList(std::span<const uint8_t> script) {
    // A script without VIEW_1 gives an empty list.
    return readViewDefinition(script, "VIEW_1").listedPictures;
}

}  // namespace orv
