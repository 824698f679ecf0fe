/*
 * Turns slot files into displayable rows and orders them, without touching the disk or the dialog.
 * The caller supplies the header bytes and file size, and slotRowFromFile checks both before any
 * field is cut out. Sorting yields indexes rather than moved rows, so the caller decides how to
 * rearrange its own list.
 */
#include "screens/saveload/SaveLoadRules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <numeric>

#include "persistence/SaveSlotFile.h"
#include "platform/TextCodec.h"

namespace orv {
namespace {

constexpr size_t TimeBytes = 19;
constexpr size_t DetailsOffset = 20, DetailsBytes = 75;  // bytes 20..94
// Two bytes more than the longest comment, which leaves room for the NUL the field must hold.
constexpr size_t CommentBytes = 32;

std::string slotCaption(int slot) {
    char caption[16];
    std::snprintf(caption, sizeof caption, "%02d", slot);
    return caption;
}

// The text of a field up to its first NUL; nothing when the field holds no NUL and must
// (`terminated`), or when its bytes are not Shift-JIS.
std::optional<std::string> fieldText(std::span<const uint8_t> head, size_t offset, size_t size, bool terminated) {
    // The field must lie inside `head`, as subspan does not check; slotRowFromFile makes sure of a
    // full header first.
    std::span<const uint8_t> field = head.subspan(offset, size);
    auto end = std::find(field.begin(), field.end(), uint8_t(0));
    if (terminated && end == field.end()) return std::nullopt;
    std::string text(field.begin(), end);
    bool ok = true;
    // Converted only for the verdict in `ok`; the text returned stays Shift-JIS.
    sjisToUtf8(text, &ok);
    if (!ok) return std::nullopt;
    return text;
}

SlotRow damagedRow(int slot) {
    SlotRow row{slot, SlotRow::State::Damaged, {slotCaption(slot), utf8ToSjis(" 破損"), " ", " "}};
    return row;
}

int compareText(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        // The cast keeps Shift-JIS bytes of 0x80 and above from reaching tolower as negative
        // values.
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // With an equal common part the shorter text comes first: "ab" sorts before "ABC".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

int slotRowCount(SaveLoadMode mode) { return mode == SaveLoadMode::Save ? SlotCount - 1 : SlotCount; }

SlotRow emptySlotRow(int slot) {
    return {slot, SlotRow::State::Empty, {slotCaption(slot), utf8ToSjis(" 未登録"), " ", " "}};
}

SlotRow slotRowFromFile(int slot, std::span<const uint8_t> head, int64_t fileSize) {
    if (fileSize < 0) return emptySlotRow(slot);
    if (fileSize != SlotFileSize || head.size() < size_t(SlotHeaderSize)) return damagedRow(slot);
    // The time may fill all 19 bytes with no NUL, so it alone is not required to be terminated.
    const auto time = fieldText(head, 0, TimeBytes, false);
    const auto details = fieldText(head, DetailsOffset, DetailsBytes, true);
    const auto comment = fieldText(head, SlotCommentOffset, CommentBytes, true);
    if (!time || !details || !comment) return damagedRow(slot);
    return {slot, SlotRow::State::Used, {slotCaption(slot), *time, *details, *comment}};
}

SaveLoadSort nextSort(SaveLoadSort sort, int column) {
    if (column < 0 || column >= SaveLoadColumns) return sort;
    if (sort.column == column) return {column, !sort.descending};
    return {column, false};
}

std::vector<int> sortedRows(const std::vector<SlotRow>& rows, SaveLoadSort sort) {
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Puts the rows in slot order first, whatever order they were shown in. The stable sort below
    // then keeps that order among equal texts, in descending sorts too, since both directions
    // compare strictly.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rows[a].slot < rows[b].slot; });
    if (sort.column < 0 || sort.column >= SaveLoadColumns) return order;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int order = compareText(rows[a].cells[sort.column], rows[b].cells[sort.column]);
        return sort.descending ? order > 0 : order < 0;
    });
    return order;
}

// With no rows the result is -1, meaning no selection; std::clamp must not be called with an upper
// bound below its lower one.
int clampRow(int row, int count) { return count <= 0 ? -1 : std::clamp(row, 0, count - 1); }

std::string cutSlotComment(std::string_view sjis) {
    // With a limit of 30, 29 single-byte characters followed by a two-byte one are cut to 29
    // bytes, not through the middle of the last character.
    return std::string(sjis.substr(0, shiftJisPrefixLength(sjis, SlotCommentLimit)));
}

}  // namespace orv
