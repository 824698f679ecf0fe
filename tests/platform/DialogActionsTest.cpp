// Automation and keys reaching a dialog model: names, captions, unnamed controls, the
// rest of the line as a value, and the list's keys.
#include <gtest/gtest.h>

#include "platform/DialogActions.h"

namespace orv::test {
namespace {

// A model that records every call it gets, as "verb name argument".
class RecordingDialog final : public DialogModel {
public:
    std::string title() const override { return "記録"; }
    int width() const override { return 100; }
    int height() const override { return 100; }
    // Builds the page anew on each call, so the list's value always follows selected, including a
    // change made by select.
    std::vector<DialogPage> pages() const override {
        DialogControl list;
        list.kind = DialogControl::Kind::List;
        list.name = "Slots";
        list.cells = {{"01"}, {"02"}, {"03"}};
        list.value = selected;
        DialogControl edit;
        edit.kind = DialogControl::Kind::TextEdit;
        edit.name = "Comment";
        DialogControl button;
        button.kind = DialogControl::Kind::Button;
        button.name = "Button2";
        button.caption = "削除";
        // Copies the button and then replaces its name and caption, so it differs otherwise only
        // in being disabled.
        DialogControl greyed = button;
        greyed.name = "Button3";
        greyed.caption = "登録";
        greyed.enabled = false;
        return {DialogPage{"", {list, edit, button, greyed}}};
    }
    int currentPage() const override { return 0; }
    void showPage(int index) override { calls.push_back("page " + std::to_string(index)); }
    std::string closeCaption() const override { return "閉じる"; }
    // The brackets make an empty value visible as [] and show where a value with spaces ends.
    void change(std::string_view name, std::string_view value) override {
        calls.push_back("change " + std::string(name) + " [" + std::string(value) + "]");
    }
    void press(std::string_view name) override { calls.push_back("press " + std::string(name)); }
    void select(std::string_view name, int row) override {
        selected = row;
        calls.push_back("select " + std::string(name) + " " + std::to_string(row));
    }
    void activate(std::string_view name, int row) override {
        calls.push_back("activate " + std::string(name) + " " + std::to_string(row));
    }
    void sort(std::string_view name, int column) override {
        calls.push_back("sort " + std::string(name) + " " + std::to_string(column));
    }
    void close() override { calls.push_back("close"); }
    // Stays false even after close, which is only recorded in calls.
    bool closed() const override { return false; }

    // Starts on the middle one of three rows, so both Up and Down have somewhere to go.
    int selected = 1;
    std::vector<std::string> calls;
};

// The result says whether the action was understood, not whether it did anything: pressing the
// greyed button returns true but reaches no handler. Edit1 means the first text field, so Edit2
// finds nothing here. List actions need no name, and "sort x" fails because x isn't a number.
TEST(DialogActions, AnActionReachesTheControlByNameCaptionOrItsUnnamedName) {
    const struct {
        const char* action;
        bool understood;
        const char* call;  // "" for none
    } cases[] = {
        {"press Button2", true, "press Button2"},
        {"press 削除", true, "press Button2"},
        {"PRESS 閉じる", true, "close"},
        {"close", true, "close"},
        {"press Missing", false, ""},
        {"press 登録", true, ""},  // greyed: takes nothing
        {"set Edit1 灯台 の 記録", true, "change Comment [灯台 の 記録]"},
        {"set Comment", true, "change Comment []"},
        {"set Edit2 x", false, ""},
        {"select 2", true, "select Slots 2"},
        {"open 0", true, "activate Slots 0"},
        {"sort 1", true, "sort Slots 1"},
        {"sort x", false, ""},
        {"page 3", true, "page 3"},
        {"wiggle 1", false, ""},
    };
    for (const auto& c : cases) {
        RecordingDialog dialog;
        EXPECT_EQ(performDialogAction(dialog, c.action), c.understood) << c.action;
        // An empty call string stands for no call at all, so it becomes an empty list and not a
        // list holding one empty string.
        const std::vector<std::string> expected = *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{};
        EXPECT_EQ(dialog.calls, expected) << c.action;
    }
    RecordingDialog dialog;
    EXPECT_EQ(findDialogControl(dialog, "List1"), "Slots");
}

// Up and Down stop at the ends but still select, so Up from row 0 selects row 0 again and Down
// from row 2 selects row 2. With nothing selected, -1, Down goes to row 0.
TEST(DialogActions, KeysMoveTheListSelectionActOnItAndClose) {
    const struct {
        Key key;
        int selected;
        const char* call;
    } cases[] = {
        {Key::Up, 1, "select Slots 0"},
        {Key::Up, 0, "select Slots 0"},  // the first row stays first
        {Key::Down, 1, "select Slots 2"},
        {Key::Down, 2, "select Slots 2"},
        {Key::Down, -1, "select Slots 0"},
        {Key::Enter, 2, "activate Slots 2"},
        {Key::Escape, 1, "close"},
    };
    for (const auto& c : cases) {
        RecordingDialog dialog;
        // Set before the key is sent, since the key handling reads the current row from the list
        // that pages builds.
        dialog.selected = c.selected;
        EXPECT_TRUE(performDialogKey(dialog, c.key));
        EXPECT_EQ(dialog.calls, std::vector<std::string>{c.call}) << "from row " << c.selected;
    }
    // A letter key is not the dialog's to handle: the function returns false and no method that
    // records has been called.
    RecordingDialog dialog;
    EXPECT_FALSE(performDialogKey(dialog, Key::Letter));
    EXPECT_TRUE(dialog.calls.empty());
}

}  // namespace
}  // namespace orv::test
