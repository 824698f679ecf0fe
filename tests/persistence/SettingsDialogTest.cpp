/*
 * Drives the settings dialog through its text actions, through timed headless input and through a
 * port that runs a loop of its own. A change goes through the dialog's control into the settings
 * store, and from there most values take effect in the engine at once, while a few wait until the
 * dialog closes. The tests therefore compare three places: the stored number, the value the engine
 * holds and the value the control shows. These can differ on purpose, since the tint sliders show
 * the negated number. Values that a test plants in the store have to be there before the engine
 * starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/MainLoop.h"
#include "engine/Startup.h"
#include "persistence/SettingsDialog.h"
#include "platform/DialogActions.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

// Returned for a key that isn't in the store; none of the expected stored values equals it, so a
// missing key can't pass for a stored one.
constexpr int Missing = -9999;

int stored(const Engine& e, const char* name) { return e.store.readInt(SettingsKey, SettingsSection, name, Missing); }

// Each case performs one action and then reads both the store and the engine. Font sizes are held
// to 14 to 22, so 30 gives 22 and 10 gives 14, and a tint slider at -255 stores 255. The
// upper-case SET shows that the verb's case doesn't matter.
TEST(SettingsDialog, AChangeIsStoredAsTheControlAllowsAndActsAtOnce) {
    struct Case {
        const char* action;
        const char* name;
        int storedValue;
        // A plain function pointer is enough because none of the lambdas captures anything.
        int (*inEffect)(const Engine&);
        int expectedInEffect;
    };
    const Case cases[] = {
        {"set RC_MODE 2", "RC_MODE", 2, [](const Engine& e) { return int(e.settings.RcMode); }, 2},
        {"SET FONTSIZE 30", "FONTSIZE", 22, [](const Engine& e) { return int(e.settings.FontSize); }, 22},
        {"set FONTSIZE 10", "FONTSIZE", 14, [](const Engine& e) { return int(e.settings.FontSize); }, 14},
        {"set TXBG_R -255", "TXBG_R", 255, [](const Engine& e) { return int(e.settings.TxbgR); }, 255},
        {"set HT2BO3 1", "HT2BO3", 1, [](const Engine& e) { return int(e.vars.S[92]); }, 1},
        {"set Vol2 -400", "Vol2", -400, [](const Engine& e) { return int(e.settings.Vol2); }, -400},
        // The overall volume belongs to the audio output and is never stored.
        {"set MasterVolume -500", "MasterVolume", Missing, [](const Engine& e) { return int(e.sound.MasterVolume); }, -500},
        // Deferred: stored now, in effect only once the dialog has closed.
        {"set Delay 1", "Delay", 1, [](const Engine& e) { return int(e.settings.TextSpeedFast); }, 0},
        {"set GMode 1", "GMode", 1, [](const Engine& e) { return int(e.settings.GMode); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // A new game for each case keeps a value stored by one from reaching the next.
        TestGame game(Scripts{{"main", "=\n"}});
        EngineRun run(game);
        SettingsDialog dialog(*run.engine, 0);
        ASSERT_TRUE(performDialogAction(dialog, c.action));
        EXPECT_EQ(stored(*run.engine, c.name), c.storedValue);
        EXPECT_EQ(c.inEffect(*run.engine), c.expectedInEffect);
    }
}

// The stored text passes through the engine's limits before the dialog shows it. A TXBG_R of 300
// is cut to 255 and shown as -255, and a Vol2 of -5000 becomes -3000.
TEST(SettingsDialog, AHandEditedValueShowsAsTheEngineHoldsIt) {
    struct Case {
        const char* name;
        const char* storedText;
        int shown;
    };
    const Case cases[] = {
        {"FONTSIZE", "40", 22},
        {"Vol2", "-5000", -3000},
        {"TXBG_R", "300", -255},  // the slider's position is the negated tint
        {"Seen", "2", 1},
        {"RC_MODE", "7", 7},      // a radio group keeps the stored number
    };
    TestGame game(Scripts{{"main", "=\n"}});
    // The store is filled before EngineRun is built, because the engine takes its settings from
    // there as it starts.
    SettingsStore store(game.configDir);
    for (const Case& c : cases) store.writeText(SettingsKey, SettingsSection, c.name, c.storedText);
    EngineRun run(game);
    SettingsDialog dialog(*run.engine, 0);
    for (const Case& c : cases) EXPECT_EQ(dialog.value(c.name), c.shown) << c.name << "=" << c.storedText;
    EXPECT_EQ(run.engine->settings.TxbgR, 255);
}

// Each input line starts with its time in milliseconds. Delay is set at 300 but acts only after
// the close at 600, so the checks follow a run of 1000 ms.
TEST(SettingsDialog, HeadlessRunDrivesTheDialogAndAppliesTheDeferredValuesAtClosing) {
    TestGame game(Scripts{{"main", "一頁目\n\\\n"}});
    EngineRun run(game,
                  "100 dialog menu SpeedButton2\n"
                  "200 dialog settings set RC_MODE 3\n"
                  "300 dialog settings set Delay 1\n"
                  "400 dialog settings set FontName IPA明朝\n"
                  "450 dialog settings set FONTAA 1\n"
                  "500 dialog settings page 2\n"
                  "600 dialog settings close\n");
    // Read before runMs, so the later value of 2 can only come from the page action in the input.
    EXPECT_EQ(run.engine->settings.DialogPage, SettingsDialog::BattlePage);
    run.runMs(1000);
    const Engine& e = *run.engine;
    EXPECT_EQ(e.settings.RcMode, 3);
    EXPECT_TRUE(e.settings.TextSpeedFast);
    EXPECT_EQ(stored(e, "Delay"), 1);
    EXPECT_EQ(e.store.readText(SettingsKey, SettingsSection, "FontName", ""), "IPA明朝");
    EXPECT_EQ(e.glyphs.font.faceNameUtf8, "IPA明朝");
    // The drawing method is stored and refills the cache, but glyphs stay anti-aliased.
    EXPECT_EQ(stored(e, "FONTAA"), 1);
    const GlyphCell* kana = e.glyphs.cache.find(0x82A0);  // あ, filled ahead again
    ASSERT_NE(kana, nullptr);
    // Coverage strictly between 0 and 255 occurs only with smoothed edges; plain black and white
    // drawing would give just the two end values.
    EXPECT_TRUE(std::any_of(kana->coverage.begin(), kana->coverage.end(), [](uint8_t v) { return v > 0 && v < 255; }));
    EXPECT_EQ(e.settings.DialogPage, 2);  // reopens on the page last shown
}

// The game directory as the current one for the object's life, as a run needs it.
struct InGameDirectory {
    // The initialiser saves the old directory before the body changes it; the other way round
    // there would be nothing to go back to.
    explicit InGameDirectory(const std::string& dir) : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InGameDirectory() { std::filesystem::current_path(previous); }
    std::filesystem::path previous;
};

// A port that shows the dialog in a loop of its own for 550 ms, then closes it.
class PortWithDialogLoop : public HeadlessPlatform {
public:
    // Makes 55 rounds of 10 ms. The engine's own loop doesn't run meanwhile, so idle is the call
    // through which the dialog can keep the timer going.
    bool runModalDialog(DialogModel& model) override {
        for (int ms = 0; ms < 550; ms += 10) {
            sleepMs(10);
            model.idle();
        }
        model.close();
        return true;
    }
};

// Starts the dialog in the middle of the script's %40 wait. The timer has to count on while the
// wait and the position in the line stay as they were.
TEST(SettingsDialog, TheTimerTicksWhileAPortShowsTheDialogAndTheScriptStandsStill) {
    TestGame game(Scripts{{"main", "あ%40い\n\\\n"}});
    PortWithDialogLoop port;
    InGameDirectory inGame(game.dir);
    EngineOptions options;
    options.configDir = game.configDir;
    options.seeded = true;
    Engine e(port, options);
    ASSERT_TRUE(FormCreate(e));
    // Runs passes until the wait has begun; the limit of 20 makes a script that never waits fail
    // at the next check instead of hanging.
    for (int pass = 0; pass < 20 && e.loop.WaitTicks == 0; ++pass) runPass(e);
    // More than 30 ticks must be left so that the 10 ticks of the dialog couldn't use up the wait
    // unnoticed.
    ASSERT_GT(e.loop.WaitTicks, 30);
    const int32_t waitBefore = e.loop.WaitTicks, ticksBefore = e.loop.TickCount;
    const int32_t lineBefore = e.script.LinePos;
    runSettingsDialog(e);
    EXPECT_EQ(e.loop.TickCount - ticksBefore, 10);  // 550 ms of 55 ms ticks
    EXPECT_EQ(e.loop.WaitTicks, waitBefore);
    EXPECT_EQ(e.script.LinePos, lineBefore);
    EXPECT_FALSE(e.loop.BusyEffect);
}

// Default writes the tint back as 0, 0, 0 and the strength as 120, which the slider shows as -120.
// R and B are never set here, so reading 0 and not Missing shows that their keys are in the store.
TEST(SettingsDialog, DefaultResetsTheTintAndTheSlidersShowTheNegatedValues) {
    TestGame game(Scripts{{"main", "=\n"}});
    EngineRun run(game);
    SettingsDialog dialog(*run.engine, 2);
    performDialogAction(dialog, "set TXBG_G -30");
    performDialogAction(dialog, "set TXBG_A -200");
    EXPECT_EQ(stored(*run.engine, "TXBG_A"), 200);
    performDialogAction(dialog, "press Default");
    for (const char* name : {"TXBG_R", "TXBG_G", "TXBG_B"}) EXPECT_EQ(stored(*run.engine, name), 0) << name;
    EXPECT_EQ(stored(*run.engine, "TXBG_A"), 120);
    EXPECT_EQ(dialog.value("TXBG_A"), -120);
    EXPECT_TRUE(dialog.textLookChanged());
    // A new opening shows what is in effect.
    SettingsDialog reopened(*run.engine, 0);
    EXPECT_EQ(reopened.value("TXBG_A"), -120);
    EXPECT_EQ(reopened.value("FONTSIZE"), 18);
    EXPECT_FALSE(reopened.textLookChanged());
}

// Hidden controls stay in the page's list with visible set to false. The font list drops names
// starting with @, faces without a Japanese name and empty names, and keeps the order of the rest.
TEST(SettingsDialog, PagesHoldTheHiddenControlsAndTheFontListKeepsJapaneseFaces) {
    TestGame game(Scripts{{"main", "=\n"}});
    EngineRun run(game);
    SettingsDialog dialog(*run.engine, 0);
    std::vector<DialogPage> pages = dialog.pages();
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(pages[4].caption, "戦闘設定");
    std::map<std::string, bool> visible;
    for (const DialogControl& c : pages[1].controls) visible[c.name] = c.visible;
    // at throws for an unknown name, so a control that was left out altogether fails here and
    // isn't mistaken for a hidden one.
    EXPECT_FALSE(visible.at("CV2"));
    EXPECT_FALSE(visible.at("SE4"));
    EXPECT_TRUE(visible.at("CV1"));
    EXPECT_EQ(selectableFonts({"@ＭＳ 明朝", "DejaVu Sans", "ＭＳ 明朝", "IPAゴシック", ""}),
              (std::vector<std::string>{"ＭＳ 明朝", "IPAゴシック"}));
}

}  // namespace
}  // namespace orv::test
