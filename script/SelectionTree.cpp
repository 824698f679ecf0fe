// Selection trees: reading the definition, laying out a level as a column of plates,
// following the pointer across columns and calling the picked leaf's script.
#include "script/SelectionTree.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Engine.h"
#include "graphics/Blend.h"
#include "graphics/PictureLoader.h"
#include "modes/training/Training.h"
#include "platform/TextCodec.h"
#include "platform/TextDrawing.h"
#include "script/Jumps.h"
#include "script/Script.h"
#include "sound/Channels.h"

namespace orv {
namespace {

constexpr int PlateWidth = 136;
constexpr int PlateHeight = 30;
constexpr int ColumnLeft = 26;
constexpr int ColumnTop = 123;
constexpr int MaxTrees = 5;
constexpr int MaxEntries = 500;

enum class Look { Normal, Highlighted, Dimmed };

SelectionTreeState& treeState(Engine& e) { return e.choices.tree; }

// Falls back to a static empty list, so the reference stays valid and loops over it do nothing
// when the tree index is out of range.
const std::vector<TreeEntry>& entries(Engine& e) {
    static const std::vector<TreeEntry> none;
    SelectionTreeState& t = treeState(e);
    return t.tree >= 0 && t.tree < static_cast<int>(t.trees.size()) ? t.trees[t.tree] : none;
}

// "  Park,12,ev01:top" gives depth 2, caption "Park", flag 12 and target "ev01:top". An entry with
// an empty target is a branch, whose children are the deeper entries that follow it.
TreeEntry parseEntry(const std::string& line) {
    TreeEntry entry;
    size_t p = 0;
    while (p < line.size() && line[p] == ' ' && entry.depth < 9) ++p, ++entry.depth;
    size_t first = line.find(',', p);
    entry.caption = line.substr(p, first == std::string::npos ? std::string::npos : first - p);
    if (first == std::string::npos) return entry;
    entry.flag = std::atoi(line.c_str() + first + 1);
    size_t second = line.find(',', first + 1);
    if (second != std::string::npos) entry.target = line.substr(second + 1);
    while (!entry.target.empty() && entry.target.back() == ' ') entry.target.pop_back();
    return entry;
}

// Strip k (0 normal plate, 1 normal mask, 2 lit plate, 3 lit mask) of "sys_tree", which
// may hold its strips side by side or stacked.
const uint8_t* stripRow(const Image& sheet, int strip, int y) {
    // Side by side, strip 2 starts 3 * 136 * 2 = 816 bytes into the row, at three bytes per pixel;
    // stacked, it starts at row 60.
    if (sheet.width() >= 4 * PlateWidth) return sheet.row(y) + 3 * PlateWidth * strip;
    return sheet.row(PlateHeight * strip + y);
}

// Must hold before stripRow is used, which does not check the size of the sheet. With an unusable
// sheet the captions are drawn without plates.
bool sheetUsable(const Image& sheet) {
    return (sheet.width() >= 4 * PlateWidth && sheet.height() >= PlateHeight) ||
           (sheet.width() >= PlateWidth && sheet.height() >= 4 * PlateHeight);
}

void show(Engine& e, int x, int y, int width, int height) {
    e.platform.copyToPictureArea(e.ScreenBuffer.view(), {x, y, width, height}, x, y);
    e.pictureAreaChanged = true;
}

void drawRow(Engine& e, int level, int row, const TreeEntry& entry, Look look) {
    SelectionTreeState& t = treeState(e);
    int x = ColumnLeft + PlateWidth * level;
    int y = ColumnTop + PlateHeight * (t.offset[level] + row);
    if (x < 0 || y < 0 || x + PlateWidth > PictureWidth || y + PlateHeight > PictureHeight) return;
    // The scene is put back first, since a redraw would otherwise blend the plate over the
    // previous plate and caption.
    e.ScreenBuffer.copyFrom(e.SceneBuffer, {x, y, PlateWidth, PlateHeight}, x, y);
    if (sheetUsable(t.sheet)) {
        int plate = look == Look::Highlighted ? 2 : 0;
        std::array<uint8_t, 3 * PlateWidth> dimmed;
        for (int r = 0; r < PlateHeight; ++r) {
            uint8_t* out = e.ScreenBuffer.row(y + r) + 3 * x;
            const uint8_t* mask = stripRow(t.sheet, plate + 1, r);
            if (look == Look::Dimmed) {
                for (int i = 0; i < 3 * PlateWidth; ++i) dimmed[i] = static_cast<uint8_t>(mask[i] / 2);
                mask = dimmed.data();
            }
            // Where the mask is clear the scene stays exactly as it was around the plate.
            maskBlendRow(out, stripRow(t.sheet, plate, r), 3 * PlateWidth / 8, mask, out);
        }
    }
    TextStyle style;
    if (!e.settings.FontName.empty()) style.faceNameUtf8 = sjisToUtf8(e.settings.FontName);
    style.pixelHeight = 13;
    std::string caption = sjisToUtf8(entry.caption);
    drawText(e.ScreenBuffer, x + 22, y + 8, style, 0x000000, caption);
    drawText(e.ScreenBuffer, x + 21, y + 7, style, 0xFFFFFF, caption);
    show(e, x, y, PlateWidth, PlateHeight);
}

// The entries level L takes from entry `first` on, up to its nine rows.
int takeEntries(Engine& e, int level, int first, std::array<int32_t, TreeRows>* rows) {
    const std::vector<TreeEntry>& all = entries(e);
    int taken = 0;
    for (int i = std::max(first, 0); i < static_cast<int>(all.size()) && taken < TreeRows; ++i) {
        // A shallower entry ends the block of the parent. With depths 0, 1, 1, 0, level 1 from
        // entry 1 takes entries 1 and 2 and stops at 3.
        if (all[i].depth < level) break;
        // Deeper entries belong to a branch of this level and are passed over, which also hides
        // the children of an entry whose T flag is off.
        if (all[i].depth > level || !e.vars.T.test(all[i].flag)) continue;
        if (rows) (*rows)[taken] = i;
        ++taken;
    }
    return taken;
}

// Draws one column and records in `rows` which entry each row shows; unused rows hold -1, which
// entryInRow reports as no entry. `first` has to be passed by value, because enterEntry hands in
// rows[level][0], which the fill overwrites.
template <typename LookOf>
void layOut(Engine& e, int level, int first, LookOf lookOf) {
    if (level < 0 || level >= TreeLevels) return;
    auto& rows = treeState(e).rows[level];
    rows.fill(-1);
    if (first < 0) return;
    int taken = takeEntries(e, level, first, &rows);
    for (int k = 0; k < taken; ++k) drawRow(e, level, k, entries(e)[rows[k]], lookOf(k));
}

void layOutNormal(Engine& e, int level, int first) {
    layOut(e, level, first, [](int) { return Look::Normal; });
}

void clearColumn(Engine& e, int level, int height) {
    int x = ColumnLeft + PlateWidth * level;
    if (x + PlateWidth > PictureWidth) return;
    e.ScreenBuffer.copyFrom(e.SceneBuffer, {x, ColumnTop, PlateWidth, height}, x, ColumnTop);
    show(e, x, ColumnTop, PlateWidth, height);
}

// Both edges are excluded: column 0 covers x from 27 to 161, and x = 162 lies in no column.
bool inColumn(int level, int x) {
    return x > ColumnLeft + PlateWidth * level && x < ColumnLeft + PlateWidth * (level + 1);
}

bool inRowSpan(const SelectionTreeState& t, int level, int y) {
    int top = ColumnTop + PlateHeight * t.offset[level];
    return y > top && y < top + PlateHeight * TreeRows;
}

// Opens the children of a branch in the next column, or stores the target of a leaf in
// pendingTarget for pickTreeLeaf. A branch on the last level is lit like a leaf but leaves
// pendingTarget empty, so pickTreeLeaf ignores it.
void enterEntry(Engine& e, int row, int entry) {
    SelectionTreeState& t = treeState(e);
    int level = t.level;
    clearColumn(e, level + 1, PlateHeight * TreeRows);
    t.pendingTarget = entries(e)[entry].target;
    int shown = t.offset[level] + row;
    if (t.pendingTarget.empty() && level + 1 < TreeLevels) {
        // The count places the child column: a branch at shown row 4 with 3 children gives offset
        // 4 - 3 + 1 = 2, so they fill rows 2 to 4; at row 2 with 5 children they start at row 0.
        int children = takeEntries(e, level + 1, entry + 1, nullptr);
        // The child column's last row lines up with the branch unless it does not fit above.
        t.offset[level + 1] = shown < children ? 0 : shown - children + 1;
        layOutNormal(e, level + 1, entry + 1);
        layOut(e, level, t.rows[level][0], [&](int k) { return k == row ? Look::Normal : Look::Dimmed; });
        t.childOpen = true;
    } else {
        layOut(e, level, t.rows[level][0], [&](int k) { return k == row ? Look::Highlighted : Look::Normal; });
        t.childOpen = false;
    }
    t.lastHovered = entry;
}

void leaveEntries(Engine& e) {
    SelectionTreeState& t = treeState(e);
    t.pendingTarget.clear();
    t.lastHovered = -1;
    layOutNormal(e, t.level, 0);
}

int rowAt(const SelectionTreeState& t, int level, int y) {
    // The sign is tested before dividing, because -29 / 30 is 0 and a pointer just above the
    // column would hit row 0.
    int offsetY = y - PlateHeight * t.offset[level] - ColumnTop;
    return offsetY < 0 ? -1 : offsetY / PlateHeight;
}

int entryInRow(const SelectionTreeState& t, int level, int row) {
    return row >= 0 && row < TreeRows ? t.rows[level][row] : -1;
}

// Walks the tree depth first through takeEntries, so hidden entries and those beyond the row limit
// of a column are left out, just as on the screen.
void collectLeaves(Engine& e, int level, int first, std::vector<int>& leaves) {
    if (level >= TreeLevels) return;
    std::array<int32_t, TreeRows> rows{};
    int taken = takeEntries(e, level, first, &rows);
    for (int k = 0; k < taken; ++k) {
        if (!entries(e)[rows[k]].target.empty()) leaves.push_back(rows[k]);
        else collectLeaves(e, level + 1, rows[k] + 1, leaves);
    }
}

void collapseWhenIdle(Engine& e) {
    SelectionTreeState& t = treeState(e);
    if (!t.pendingTarget.empty() || t.childOpen || t.level == 0) return;
    t.level = 0;
    e.ScreenBuffer.copyFrom(e.SceneBuffer, {162, ColumnTop, PlateWidth, 270}, 162, ColumnTop);
    layOutNormal(e, 0, 0);
    show(e, 0, 0, PictureWidth, PictureHeight);
}

}  // namespace

void loadSelectionTrees(Engine& e) {
    SelectionTreeState& t = treeState(e);
    if (t.loaded) return;
    // Set before loading, so that missing data is not looked for again on later calls.
    t.loaded = true;
    if (!loadPicture(e.archives, "sys_tree", t.sheet)) t.sheet = Image();
    // Target 2 is the auxiliary buffer, so the main buffer and its position stay as they are.
    if (!LoadScript(e, "seltree", 2)) return;
    const ScriptState& s = e.script;
    // One tree exists from the start, because the loop below adds entries to trees.back().
    t.trees.assign(1, {});
    for (int32_t p = 0; p < s.AuxScriptSize;) {
        std::string line(reinterpret_cast<const char*>(&s.AuxScriptBuffer[p]));
        p += static_cast<int32_t>(line.size()) + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (line.empty()) continue;
        if (line == "ALLEND") break;
        if (line == "END") {
            if (static_cast<int>(t.trees.size()) >= MaxTrees) break;
            // "END" opens the next tree at once, so a final "END" before "ALLEND" leaves an empty
            // tree, which openSelectionTree refuses to show.
            t.trees.emplace_back();
        } else if (t.trees.back().size() < MaxEntries) {
            t.trees.back().push_back(parseEntry(line));
        }
    }
}

void openSelectionTree(Engine& e, const char* argument) {
    SelectionTreeState& t = treeState(e);
    // A tree that shows no row would open a choice that nothing can close: the script
    // goes on instead.
    const int tree = argument ? std::atoi(argument) : 0;
    if (tree < 0 || tree >= static_cast<int>(t.trees.size())) {
        scriptWarning(e, "missing selection tree " + std::to_string(tree));
        return;
    }
    const int previous = t.tree;
    // takeEntries reads the tree through t.tree, so the new index has to be set for the test and
    // put back when the tree has no row.
    t.tree = tree;
    if (takeEntries(e, 0, 0, nullptr) == 0) {
        t.tree = previous;
        scriptWarning(e, "selection tree " + std::to_string(tree) + " has nothing to pick");
        return;
    }
    e.vars.S[4] = 1;
    drawDayPanel(e, PanelShow::ToScreenAndArea);
    t.pendingTarget.clear();
    t.offset.fill(0);
    for (auto& rows : t.rows) rows.fill(-1);
    t.level = 0;
    t.lastHovered = -1;
    t.childOpen = false;
    layOutNormal(e, 0, 0);
    // Marks the tree as the active choice: reachableTreeLeaves tests for the same 6, and
    // pickTreeLeaf sets it back to 0.
    e.loop.SelectActive = 6;
}

// Handles, in this order, the current column, the open child column to its right and the column to
// its left; elsewhere the hovered entry is dropped. Moving to another column changes the level but
// enters no entry: that waits for a later call.
void hoverSelectionTree(Engine& e, int x, int y) {
    SelectionTreeState& t = treeState(e);
    int level = t.level;
    int row = rowAt(t, level, y);
    if (inColumn(level, x)) {
        int entry = inRowSpan(t, level, y) ? entryInRow(t, level, row) : -1;
        if (entry < 0) leaveEntries(e);
        else if (entry != t.lastHovered) enterEntry(e, row, entry);
    } else if (t.childOpen && level + 1 < TreeLevels && inColumn(level + 1, x)) {
        if (!inRowSpan(t, level + 1, y)) t.pendingTarget.clear();
        else if (entryInRow(t, level, row) >= 0) t.level = level + 1;
    } else if (level > 0 && x > PlateWidth * level - 110 && x < PlateWidth * level + 26) {
        // Reached when the pointer is over the column to the left: for level 1 the limits are 26
        // and 162, the edges of column 0.
        clearColumn(e, level + 1, 240);
        t.level = level - 1;
        t.pendingTarget.clear();
    } else {
        leaveEntries(e);
    }
    collapseWhenIdle(e);
}

void pickTreeLeaf(Engine& e) {
    SelectionTreeState& t = treeState(e);
    if (t.pendingTarget.empty()) return;
    PlaySoundUnlessSkipping(e, "SSE01");
    e.ScreenBuffer.copyFrom(e.SceneBuffer, {26, ColumnTop, 544, 270}, 26, ColumnTop);
    // The leaf's script is called as a script's own `call` would call it, but its label
    // is looked for only in that script once it is loaded: a leaf whose script is missing
    // must not send the running script to a label of the same name.
    std::string target = t.pendingTarget.substr(0, LineBufferSize - 8);
    t.pendingTarget.clear();
    size_t cut = target.find_first_of(" :", 1);
    std::string label = cut != std::string::npos && target[cut] == ':' ? target.substr(cut + 1) : "";
    // "*call " is six bytes long, which puts the name at byte 6, where commandCall reads it.
    std::string line = "*call " + target.substr(0, cut);
    std::vector<uint8_t> buffer(line.begin(), line.end());
    buffer.push_back(0);
    // commandCall returns EndRun either way; a raised CallDepth is the sign that the script was
    // loaded.
    int32_t depth = e.script.CallDepth;
    commandCall(e, buffer.data());
    if (e.script.CallDepth > depth && !label.empty() && !JumpToLabel(e, label))
        scriptWarning(e, "missing label '" + label + "'");
    e.platform.copyToPictureArea(e.SceneBuffer.view(), {26, ColumnTop, 544, 240}, 26, ColumnTop);
    e.pictureAreaChanged = true;
    e.loop.SelectActive = 0;
}

}  // namespace orv

namespace orv {

std::vector<int> reachableTreeLeaves(Engine& e) {
    std::vector<int> leaves;
    if (e.loop.SelectActive == 6) collectLeaves(e, 0, 0, leaves);
    return leaves;
}

// The T flags are not checked here. Picking a branch does nothing, as its target is empty.
void pickTreeEntry(Engine& e, int entry) {
    const std::vector<TreeEntry>& all = entries(e);
    if (entry < 0 || entry >= static_cast<int>(all.size())) return;
    treeState(e).pendingTarget = all[entry].target;
    pickTreeLeaf(e);
}

}  // namespace orv
