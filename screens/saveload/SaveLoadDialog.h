// The save/load dialog: the slots listed with their save time, details and comment, the
// selected slot's thumbnail, and the comment box. Entered from the toolbar, the menus,
// the S and L keys and the `save` and `load` commands (screens/saveload/SaveLoad.h);
// returns to the game where it was, or to the slot the player loaded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/DialogModel.h"
#include "screens/saveload/SaveLoadRules.h"

namespace orv {

struct Engine;

class SaveLoadDialog final : public DialogModel {
public:
    // What the player chose; the dialog is closed by then and the engine carries it out,
    // so that a load redraws the picture with no dialog in front of it.
    struct Choice {
        int slot = 0;
        std::string comment;  // Shift-JIS, at most 30 bytes: saved with the slot
    };

    // Lists the slot files as they are now and selects the remembered row.
    SaveLoadDialog(Engine& engine, SaveLoadMode mode);

    std::string title() const override;
    int width() const override { return 490; }
    int height() const override { return 410; }
    std::vector<DialogPage> pages() const override;
    int currentPage() const override { return 0; }
    void showPage(int) override {}
    std::string closeCaption() const override { return "閉じる"; }
    void change(std::string_view name, std::string_view value) override;
    void press(std::string_view name) override;
    void select(std::string_view name, int row) override;
    void activate(std::string_view name, int row) override;
    void sort(std::string_view name, int column) override;
    void close() override { closed_ = true; }
    bool closed() const override { return closed_; }
    // The engine's timer goes on behind the dialog, so that the music streams.
    void idle() override;

    const std::optional<Choice>& choice() const { return choice_; }
    // The rows in the order shown.
    const std::vector<SlotRow>& rows() const { return rows_; }
    int selectedRow() const { return selected_; }
    const std::string& comment() const { return comment_; }  // UTF-8, as the box shows it

private:
    const SlotRow* selectedSlot() const;
    void perform();
    void removeSlot();
    void storeComment();
    void reread(int row);
    void showSelection();

    Engine& e_;
    SaveLoadMode mode_;
    std::vector<SlotRow> rows_;
    int selected_ = -1;
    std::string comment_;
    DialogControl::Pixels thumbnail_;
    std::optional<Choice> choice_;
    bool closed_ = false;
};

}  // namespace orv
