// The small dialog that names a record slot: one edit field, OK and Cancel. OK keeps at
// most 30 bytes of the text (cut at a character boundary); Cancel keeps the old name.
#pragma once

#include <string>

#include "platform/DialogModel.h"

namespace orv {

class SlotNameDialog final : public DialogModel {
public:
    // `name` is Shift-JIS.
    explicit SlotNameDialog(const std::string& name);

    std::string title() const override { return "回想スロット"; }
    int width() const override { return 360; }
    int height() const override { return 120; }
    std::vector<DialogPage> pages() const override;
    int currentPage() const override { return 0; }
    void showPage(int) override {}
    std::string closeCaption() const override { return "閉じる"; }
    void change(std::string_view name, std::string_view value) override;
    void press(std::string_view name) override;
    void close() override;
    bool closed() const override { return closed_; }

    // The slot's name after the dialog closed (Shift-JIS).
    std::string result() const;

private:
    std::string remembered_;  // UTF-8
    std::string text_;        // UTF-8
    bool closed_ = false;
};

}  // namespace orv
