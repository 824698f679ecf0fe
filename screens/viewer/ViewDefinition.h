// The "view" definition script as the viewer reads it: the view buttons all views share,
// one view's header and its pages, and the viewer's picture list taken from "VIEW_1".
// Reading is a plain function of the decoded script bytes, so every number in the data
// is checked here once and the screen can trust what it gets.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

constexpr int ViewEntryCount = 80;       // entries 1..80 of a page
constexpr int ViewPageButtonCount = 18;  // page-button slots 0..17
constexpr int ViewButtonCount = 10;      // view buttons 0..9
constexpr int ViewFieldLimit = 50;       // pictures of one gallery entry
constexpr int ViewPageLimit = 100;       // more pages than a page button can name are not read
constexpr int ThumbOutside = -999;       // the corner of an entry without a line: never drawn, never hit

struct ViewRect {
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    bool set() const { return !(x1 == -1 && y1 == -1 && x2 == -1 && y2 == -1); }
    // Right and bottom edges are exclusive; an unset rectangle holds nothing.
    bool contains(int x, int y) const { return set() && x >= x1 && x < x2 && y >= y1 && y < y2; }
    int width() const { return x2 - x1; }
    int height() const { return y2 - y1; }
};

struct ViewButtonDef {
    ViewRect area;
    int minPage = 0, maxPage = 99;
    int target = 0;  // page buttons: the page they show
    bool activeOn(int page) const { return area.set() && minPage <= page && page <= maxPage; }
};

struct ViewEntryDef {
    bool present = false;
    std::vector<std::string> pictures;  // type 0: the non-empty names, at most 50
    int flag = -1;                      // type 1: the E flag that unlocks it; -1 none (locked)
    std::string script;                 // type 1: script name, optionally ":label"
    std::string caption;                // type 1
    std::string value;                  // the whole value as written
    int firstBit = 0;                   // type 0: the view's running picture index of its first name
};

struct ViewPageDef {
    std::string picture, litPicture;
    std::array<ViewEntryDef, ViewEntryCount + 1> entries;  // index 0 unused
};

struct ViewDefinition {
    bool found = false;
    std::string name;  // upper case
    int type = 0;
    std::string picture, litPicture;  // page 0's, unless its block gives its own
    std::string plate, plate2;
    int pageCount = 0;
    int declaredPageCount = 0;  // SET as written, before it is made 1..100
    int music = 0;
    int thumbWidth = 0, thumbHeight = 0;
    ViewRect next, prev, exit;
    std::array<ViewButtonDef, ViewPageButtonCount> pageButtons;
    std::array<ViewButtonDef, ViewButtonCount> viewButtons;
    struct Corner {
        int x = ThumbOutside, y = 0;
    };
    std::array<Corner, ViewEntryCount + 1> thumbs;  // index 0 unused
    std::vector<ViewPageDef> pages;
    // Type 0: every name of every entry line in the order read; an entry's pictures are
    // listedPictures[firstBit ..].
    std::vector<std::string> listedPictures;
};

// Upper-cases ASCII letters, leaving the trail byte of a two-byte Shift-JIS character
// alone (it may look like a letter).
std::string upperDefinitionLine(std::string_view line);

// The comma-separated fields of a definition value; a value without commas is one field.
std::vector<std::string> splitDefinitionFields(const std::string& value);

// Reads the view `name` (any case) from the decoded "view" script. A view that is not
// there comes back with `found` false and nothing else read; the view buttons of
// ":VIEW_0" are read either way. A view whose page count is below 1 has one page.
ViewDefinition readViewDefinition(std::span<const uint8_t> script, std::string_view name);

// Every picture name of every entry of every page of "VIEW_1", in order: a name's index
// is its bit in the viewer's unlocked-picture flags.
std::vector<std::string> readViewerPictureList(std::span<const uint8_t> script);

}  // namespace orv
