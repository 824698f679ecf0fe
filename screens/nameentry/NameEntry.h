// Name entry: `setname` opens "名前の変更", where the player types the hero's name in
// full-width characters. Returns to the script with the names in StringVar 0 and 1, in
// the settings store, and S006 telling whether they differ from the defaults.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/DialogModel.h"

namespace orv {

struct Engine;

// A name the engine's text can hold whole: 1 to 8 bytes of two-byte Shift-JIS characters
// only, each a valid lead byte followed by a valid trail byte.
bool acceptableName(std::string_view sjis);
// S006: 0 when both names are the defaults, else 1.
int renamedRegister(std::string_view first, std::string_view second);

class NameEntryDialog final : public DialogModel {
public:
    // Fills the fields from StringVar 0 and 1.
    explicit NameEntryDialog(Engine& engine);

    std::string title() const override { return "名前の変更"; }
    int width() const override { return 300; }
    int height() const override { return 100; }
    std::vector<DialogPage> pages() const override;
    int currentPage() const override { return 0; }
    void showPage(int) override {}
    // The dialog has no close button: only an acceptable OK ends it.
    std::string closeCaption() const override { return {}; }
    void change(std::string_view name, std::string_view value) override;
    void press(std::string_view name) override;
    void close() override { closed_ = true; }
    bool closed() const override { return closed_; }
    void idle() override;

    const std::string& firstName() const { return first_; }    // UTF-8, as the field shows it
    const std::string& secondName() const { return second_; }

private:
    void accept();

    Engine& e_;
    std::string first_;
    std::string second_;
    bool closed_ = false;
};

}  // namespace orv
