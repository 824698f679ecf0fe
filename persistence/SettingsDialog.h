// The settings dialog "設定": five pages of controls over the settings store. Most
// changes are stored and act at once; the screen mode, the graphics mode and the text
// speed act when the dialog closes, and a changed text look is rebuilt then too.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Settings.h"
#include "platform/DialogModel.h"

namespace orv {

struct Engine;

class SettingsDialog final : public DialogModel {
public:
    static constexpr int PageCount = 5;
    static constexpr int BattlePage = SettingsDialogFirstPage;

    // Opens on `page`, every control showing the value in effect.
    SettingsDialog(Engine& engine, int page);

    std::string title() const override { return "設定"; }
    int width() const override { return 407; }
    int height() const override { return 336; }
    std::vector<DialogPage> pages() const override;
    int currentPage() const override { return page_; }
    void showPage(int index) override;
    std::string closeCaption() const override { return "閉じる"; }
    void change(std::string_view name, std::string_view value) override;
    void press(std::string_view name) override;
    void close() override { closed_ = true; }
    bool closed() const override { return closed_; }
    // The engine's 55 ms timer goes on while the dialog is open, so that the music
    // streams and fades; the script stays still, as the dialog holds the effect gate.
    void idle() override;

    // The value a control shows now (a slider's position, not the stored value).
    int value(std::string_view name) const;
    const std::string& fontName() const { return fontName_; }  // UTF-8
    const std::vector<std::string>& fonts() const { return fonts_; }
    bool textLookChanged() const { return textLookChanged_; }

private:
    void changeNumber(std::string_view name, int value);
    void changeFont(std::string_view nameUtf8);
    void restoreDefaultTint();

    Engine& e_;
    std::map<std::string, int, std::less<>> values_;
    std::string fontName_;
    std::vector<std::string> fonts_;
    int page_ = BattlePage;
    bool closed_ = false;
    bool textLookChanged_ = false;
};

// The faces offered in the font list: none of the vertical-writing ones (an at-sign
// first) and only those with a non-ASCII byte in their name, the Japanese-named faces.
std::vector<std::string> selectableFonts(const std::vector<std::string>& familiesUtf8);

// Runs the dialog on `engine`'s platform and applies what acts after it closes. The
// engine's effect gate is held meanwhile: clicks and keys meant for the game are
// dropped and the script stands still, while the timer goes on.
void runSettingsDialog(Engine& engine);
// What the dialog leaves for its closing: the text look when it changed, then the text
// speed, the graphics mode and the screen mode.
void applySettingsAfterDialog(Engine& engine, bool textLookChanged);

}  // namespace orv
