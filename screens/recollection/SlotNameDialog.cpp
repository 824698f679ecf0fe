/*
 * Holds the text being edited while a dialog is open and hands back the slot's name. The field
 * works in UTF-8 and the slot in Shift-JIS, so the text is converted on the way in and out. pages
 * gives the controls, change takes the typing, and press or close ends the dialog; result is read
 * after that.
 */
#include "screens/recollection/SlotNameDialog.h"

#include "graphics/Composition.h"
#include "platform/TextCodec.h"

namespace orv {
namespace {

constexpr int NameByteLimit = 30;

}  // namespace

SlotNameDialog::SlotNameDialog(const std::string& name) : remembered_(sjisToUtf8(name)), text_(remembered_) {}

std::vector<DialogPage> SlotNameDialog::pages() const {
    DialogPage page;
    page.controls.push_back(dialogControl(DialogControl::Kind::Label, "Label1", "回想スロットに名前を付けます（全角１５文字まで）"));
    DialogControl edit = dialogControl(DialogControl::Kind::TextEdit, "Edit1", "");
    edit.text = text_;
    edit.maximum = 36;
    page.controls.push_back(std::move(edit));
    page.controls.push_back(dialogControl(DialogControl::Kind::Button, "BitBtn1", "OK"));
    DialogControl cancel = dialogControl(DialogControl::Kind::Button, "BitBtn2", "キャンセル");
    cancel.sameLine = true;
    page.controls.push_back(std::move(cancel));
    return {page};
}

void SlotNameDialog::change(std::string_view name, std::string_view value) {
    if (name == "Edit1") text_ = std::string(value);
}

void SlotNameDialog::press(std::string_view name) {
    if (name == "BitBtn1") {
        // 30 bytes, never half a two-byte character.
        text_ = sjisToUtf8(fitField(utf8ToSjis(text_), NameByteLimit + 1));
        closed_ = true;
    } else if (name == "BitBtn2") {
        close();
    }
}

void SlotNameDialog::close() {
    // Cancel comes here as well, so result then gives the name the dialog started with.
    text_ = remembered_;
    closed_ = true;
}

std::string SlotNameDialog::result() const { return utf8ToSjis(text_); }

}  // namespace orv
