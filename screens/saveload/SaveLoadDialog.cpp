/*
 * Lets the player pick one save slot and records that pick, leaving the save or load itself to
 * whoever ran the dialog. The constructor reads a row for each slot, and pages() rebuilds the
 * controls from the members on every call, so a handler only has to change state. Handlers refer
 * to a row by its index in rows_, which sort() reorders, so selected_ and the row remembered in
 * the engine must move together. Deleting a slot and storing a comment act on the file at once and
 * then read that row again. Stored cells are Shift-JIS, while comment_ is UTF-8 and is converted
 * where it meets the file.
 */
#include "screens/saveload/SaveLoadDialog.h"

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "persistence/Persistence.h"
#include "persistence/SaveSlotFile.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

namespace orv {
namespace {

using Kind = DialogControl::Kind;

constexpr int ThumbnailBytes = ThumbnailWidth * ThumbnailHeight * 3;
constexpr int ThumbnailOffset = SlotFileSize - ThumbnailBytes;  // the thumbnail ends the file
constexpr int VisibleRows = 12;

// A missing file gives an empty row. A file that exists but whose header cannot be read gives an
// empty span, which slotRowFromFile turns into a damaged row.
SlotRow readSlotRow(int slot) {
    const std::string path = slotFileName(slot);
    const int64_t size = fileExists(path) ? fileSize(path) : -1;
    if (size < 0) return emptySlotRow(slot);
    const auto head = readFileRange(path, 0, SlotHeaderSize);
    return slotRowFromFile(slot, head ? std::span<const uint8_t>(*head) : std::span<const uint8_t>(), size);
}

}  // namespace

SaveLoadDialog::SaveLoadDialog(Engine& e, SaveLoadMode mode) : e_(e), mode_(mode) {
    const int count = slotRowCount(mode);
    for (int slot = 1; slot <= count; ++slot) rows_.push_back(readSlotRow(slot));
    std::vector<SlotRow> listed;
    // sortedRows returns indexes into rows_, so the rows are copied out in that order before rows_
    // is replaced.
    for (int index : sortedRows(rows_, e.saveLoad.sort)) listed.push_back(rows_[index]);
    rows_ = std::move(listed);
    // The two modes list different numbers of rows: row 98, the last of 99 when loading, becomes
    // row 97 of the 98 when saving.
    selected_ = clampRow(e.saveLoad.rememberedRow, count);
    e.saveLoad.rememberedRow = selected_;
    showSelection();
}

std::string SaveLoadDialog::title() const { return mode_ == SaveLoadMode::Save ? "セーブ" : "ロード"; }

std::vector<DialogPage> SaveLoadDialog::pages() const {
    DialogPage page;
    page.controls.push_back(dialogControl(Kind::Label, "Label1", title()));

    DialogControl list = dialogControl(Kind::List, "List1");
    list.columns = {{"スロット", 0}, {"更新日時", 120}, {"詳細", 150}, {"ユーザーコメント", 120}};
    for (const SlotRow& row : rows_) {
        std::vector<std::string> cells;
        for (const std::string& cell : row.cells) cells.push_back(sjisToUtf8(cell));
        list.cells.push_back(std::move(cells));
    }
    list.value = selected_;
    list.sortColumn = e_.saveLoad.sort.column;
    list.sortDescending = e_.saveLoad.sort.descending;
    list.visibleRows = VisibleRows;
    page.controls.push_back(std::move(list));

    DialogControl picture = dialogControl(Kind::Picture, "Picture1");
    picture.picture = thumbnail_;
    // Set even when thumbnail_ is empty, so the picture box keeps its size for a slot without a
    // thumbnail.
    picture.picture.width = ThumbnailWidth;
    picture.picture.height = ThumbnailHeight;
    picture.sameLine = true;
    page.controls.push_back(std::move(picture));

    const SlotRow* slot = selectedSlot();
    // Narrower than slot->used(), which also holds for a damaged slot: such a slot can be deleted
    // but takes no comment.
    const bool used = slot && slot->state == SlotRow::State::Used;
    DialogControl edit = dialogControl(Kind::TextEdit, "Edit1");
    edit.text = comment_;
    edit.maximum = SlotCommentLimit;
    page.controls.push_back(std::move(edit));

    DialogControl act = dialogControl(Kind::Button, "Button1", title());
    // An empty row leaves the button enabled in load mode too; perform() is what refuses it.
    act.enabled = slot != nullptr;
    page.controls.push_back(std::move(act));
    DialogControl remove = dialogControl(Kind::Button, "Button2", "削除");
    remove.enabled = slot && slot->used();
    remove.sameLine = true;
    page.controls.push_back(std::move(remove));
    DialogControl store = dialogControl(Kind::Button, "Button3", "コメント登録(最大全角15文字)");
    store.enabled = used;
    store.sameLine = true;
    page.controls.push_back(std::move(store));
    return {std::move(page)};
}

// The pointer goes into rows_ and is dead once rows_ is replaced, so take what is needed from it
// before reordering.
const SlotRow* SaveLoadDialog::selectedSlot() const {
    return selected_ >= 0 && selected_ < int(rows_.size()) ? &rows_[selected_] : nullptr;
}

void SaveLoadDialog::change(std::string_view name, std::string_view value) {
    // The text is limited as it is typed, so the box shows what the slot can hold; it is cut again
    // as Shift-JIS bytes when it is stored.
    if (name == "Edit1") comment_ = fitToShiftJis(value, SlotCommentLimit);
}

void SaveLoadDialog::press(std::string_view name) {
    if (name == "Button1") perform();
    else if (name == "Button2") removeSlot();
    else if (name == "Button3") storeComment();
}

void SaveLoadDialog::select(std::string_view name, int row) {
    // Only a change of row is a new selection: the comment typed for the row stays.
    if (name != "List1" || row < 0 || row >= int(rows_.size()) || row == selected_) return;
    selected_ = row;
    e_.saveLoad.rememberedRow = row;
    showSelection();
}

void SaveLoadDialog::activate(std::string_view name, int row) {
    if (name != "List1" || row < 0 || row >= int(rows_.size())) return;
    // Does nothing when the row is already selected, so a comment typed for it survives and
    // perform() saves with it.
    select(name, row);
    perform();
}

void SaveLoadDialog::sort(std::string_view name, int column) {
    if (name != "List1") return;
    e_.saveLoad.sort = nextSort(e_.saveLoad.sort, column);
    // The selection follows its slot to the row the slot moves to.
    const int slot = selectedSlot() ? selectedSlot()->slot : 0;
    std::vector<SlotRow> listed;
    for (int index : sortedRows(rows_, e_.saveLoad.sort)) listed.push_back(rows_[index]);
    rows_ = std::move(listed);
    for (int i = 0; i < int(rows_.size()); ++i)
        if (rows_[i].slot == slot) selected_ = e_.saveLoad.rememberedRow = i;
}

void SaveLoadDialog::idle() { runDueTimerTick(e_); }

// Every action names the slot of the row, never the row's place: after a sort they differ.
void SaveLoadDialog::perform() {
    const SlotRow* slot = selectedSlot();
    if (!slot) return;
    if (mode_ == SaveLoadMode::Load && !slot->used()) return;
    // The choice must be complete before close(), because the caller reads it once the dialog has
    // ended. A dialog closed any other way leaves it empty, which means nothing is to be done.
    choice_ = Choice{slot->slot, mode_ == SaveLoadMode::Save ? cutSlotComment(utf8ToSjis(comment_)) : std::string()};
    close();
}

void SaveLoadDialog::removeSlot() {
    const SlotRow* slot = selectedSlot();
    if (!slot || !slot->used()) return;
    removeFile(slotFileName(slot->slot));
    // The row is read back from disk rather than assumed empty, so it shows what is really there
    // after the removal.
    reread(selected_);
}

void SaveLoadDialog::storeComment() {
    const SlotRow* slot = selectedSlot();
    if (!slot || slot->state != SlotRow::State::Used) return;
    writeSlotComment(e_, slot->slot, cutSlotComment(utf8ToSjis(comment_)));
    // Replaces the typed text with the comment the file now holds.
    reread(selected_);
}

void SaveLoadDialog::reread(int row) {
    // The row keeps its place even if its new text would sort elsewhere; the order is only worked
    // out again by sort() or a new dialog.
    rows_[row] = readSlotRow(rows_[row].slot);
    showSelection();
}

void SaveLoadDialog::showSelection() {
    const SlotRow* slot = selectedSlot();
    // Cleared first, so that a slot without a readable thumbnail does not show the previous slot's
    // picture.
    thumbnail_ = {};
    if (!slot || slot->state != SlotRow::State::Used) {
        comment_.clear();
        return;
    }
    comment_ = sjisToUtf8(slot->cells[3]);
    const auto pixels = readFileRange(slotFileName(slot->slot), ThumbnailOffset, ThumbnailBytes);
    // A short read is dropped whole, since the pixel data must fill the full width and height.
    if (pixels && pixels->size() == size_t(ThumbnailBytes)) thumbnail_ = {*pixels, ThumbnailWidth, ThumbnailHeight};
}

}  // namespace orv
