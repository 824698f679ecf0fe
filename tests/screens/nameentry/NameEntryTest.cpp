// Name entry: which names are taken, what OK and デフォルト store, and `setname` in a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/SettingsStore.h"
#include "screens/nameentry/NameEntry.h"
#include "sound/SoundGame.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

TEST(NameEntry, OnlyWholeFullWidthNamesOfOneToFourCharacters) {
    struct Case {
        const char* name;
        std::string sjisName;
        bool accepted;
    };
    // Names are judged as Shift-JIS bytes, two to a character, which makes 2 to 8 bytes. An even
    // length is not enough: "AミナB" has 6 bytes and half-width "ｱｲ" has 2, yet neither splits into
    // valid pairs. A trail byte must also be in range, which 0x20 and 0x7F are not.
    const Case cases[] = {
        {"two characters", sjis("カイ"), true},
        {"four characters, 8 bytes", sjis("灯台守り"), true},
        {"five characters", sjis("あいうえお"), false},
        {"empty", "", false},
        {"a half-width letter first", sjis("Aミナ"), false},
        {"half-width letters in pairs, even length", sjis("AミナB"), false},
        {"half-width katakana", sjis("ｱｲ"), false},
        {"a lead byte without its trail", "\x83", false},
        {"a lead byte with no valid trail", "\x83\x20", false},
        {"a trail byte 0x7F", "\x83\x7F", false},
    };
    for (const Case& c : cases) EXPECT_EQ(acceptableName(c.sjisName), c.accepted) << c.name;
}

// An engine that has made one pass over an empty script, ready for a dialog to be opened on it.
// The game must be declared before the run, because members are built in that order and the run is
// constructed from the game. The stored names are read through a separate store on the same
// directory, so they show what was really saved and not the engine's own copy.
struct DialogRun {
    DialogRun() : game(Scripts{{"main", "=\n"}}), run(game) { run.passes(1); }
    std::string stored(const char* name) {
        return SettingsStore(game.configDir).readText(SettingsKey, SettingsSection, name, "(none)");
    }
    TestGame game;
    EngineRun run;
};

TEST(NameEntry, RefusedNamesKeepTheDialogOpenAndStoreNothing) {
    struct Case {
        const char* name;
        const char* first;
        const char* second;  // nullptr: left as it was
    };
    // The last case has a valid second name beside a bad first one: both fields are checked before
    // either is stored.
    const Case cases[] = {
        {"five characters", "あいうえお", nullptr},
        {"empty", "", nullptr},
        {"a half-width letter", "Aミナ", nullptr},
        {"a character Shift-JIS lacks", "カ😀", nullptr},
        {"a good second name does not get stored alone", "AB", "灯台"},
    };
    for (const Case& c : cases) {
        DialogRun d;
        Engine& e = *d.run.engine;
        NameEntryDialog dialog(e);
        EXPECT_EQ(dialog.firstName(), "ミナ");
        dialog.change("Edit1", c.first);
        if (c.second) dialog.change("Edit2", c.second);
        // A refusal has to leave three places as they were: the script's variables, the settings
        // store and the field itself, which drops the typed text.
        dialog.press("Button1");
        EXPECT_FALSE(dialog.closed()) << c.name;
        EXPECT_EQ(dialog.firstName(), "ミナ") << c.name << ": the field shows the stored name again";
        EXPECT_EQ(e.script.StringVar[0], sjis("ミナ")) << c.name;
        EXPECT_EQ(e.script.StringVar[1], sjis("灯守")) << c.name;
        EXPECT_EQ(d.stored("PlayerName"), "(none)") << c.name;
        EXPECT_EQ(d.stored("PlayerName2"), "(none)") << c.name;
    }
}

TEST(NameEntry, OkStoresBothNamesAndAHiddenSecondNameThatFailsIsItsDefault) {
    DialogRun d;
    Engine& e = *d.run.engine;
    // Set behind the dialog's back, and the second field is never edited here. OK must still not
    // save the bad value: it puts the default 灯守 into the variable and the store, and accepts the
    // first name normally.
    e.script.StringVar[1] = "X";  // not a name the field could hold
    NameEntryDialog dialog(e);
    dialog.change("Edit1", "カイ");
    dialog.press("Button1");
    EXPECT_TRUE(dialog.closed());
    EXPECT_EQ(e.script.StringVar[0], sjis("カイ"));
    EXPECT_EQ(e.script.StringVar[1], sjis("灯守"));
    EXPECT_EQ(e.settings.PlayerName, sjis("カイ"));
    EXPECT_EQ(d.stored("PlayerName"), "カイ");
    EXPECT_EQ(d.stored("PlayerName2"), "灯守");
}

TEST(NameEntry, NamesInTheStoreThatFailFallBackToTheDefaults) {
    struct Case {
        const char* stored;
        const char* first;
    };
    const Case cases[] = {{"灯台守り", "灯台守り"}, {"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむ", "ミナ"},
                          {"カイB", "ミナ"}, {"", "ミナ"}};
    for (const Case& c : cases) {
        TestGame game(Scripts{{"main", "=\n"}});
        // Has to be written before the run is constructed, since the names are checked right after
        // that, without a single pass.
        SettingsStore(game.configDir).writeText(SettingsKey, SettingsSection, "PlayerName", c.stored);
        EngineRun run(game);
        EXPECT_EQ(run.engine->script.StringVar[0], sjis(c.first)) << c.stored;
        // S006 is 1 only when the name in use differs from the default, so a stored name that is
        // rejected leaves it at 0.
        EXPECT_EQ(run.engine->vars.S[6], std::string(c.first) == "ミナ" ? 0 : 1) << c.stored;
    }
}

// `setname` at the start of a story, a line with ＄０, and a voice with an X take.
struct SetnameGame {
    // Both voice entries hold the same sound, so only the name the engine records tells which take
    // was chosen. Without an encoder there is no voice and no archive is written, but the script
    // still runs.
    SetnameGame() : game(Scripts{{"main", "*setname\n*voice V001\n＄０です\n=\n"}}) {
        voice = oggVoice(testTone(1, 22050, 2205, 12000.0));
        if (voice) writeSoundArchive(game, "qv_ogg1.kvt", {{"V001", *voice}, {"V001X", *voice}});
    }
    TestGame game;
    std::optional<std::vector<uint8_t>> voice;
};

TEST(NameEntry, SetnameInARun) {
    struct Case {
        const char* name;
        const char* input;
        const char* row;
        int renamed;  // S006
        const char* storedName;
    };
    // The times are milliseconds of the run's clock. In the second case the dialog survives both
    // the refused name and the Escape key, as the edit at 500 still reaches it. In the third,
    // デフォルト replaces the typed カイト, and the OK after it saves ミナ and brings S006 back to 0.
    const Case cases[] = {
        {"a new name", "200 dialog set Edit1 カイト\n300 dialog press ＯＫ\n", "カイトです", 1, "カイト"},
        {"refused, then accepted", "200 dialog set Edit1 あいうえお\n300 dialog press ＯＫ\n400 key Escape\n"
                                   "500 dialog set Edit1 ナギ\n600 dialog press Button1\n", "ナギです", 1, "ナギ"},
        {"the defaults", "200 dialog set Edit1 カイト\n300 dialog press デフォルト\n400 dialog press ＯＫ\n", "ミナです", 0, "ミナ"},
    };
    const SetnameGame fixture;
    for (const Case& c : cases) {
        // Each run saves its own name into the shared configuration directory, so the starting
        // name is put back before the next one.
        SettingsStore(fixture.game.configDir).writeText(SettingsKey, SettingsSection, "PlayerName", "ユウ");
        EngineRun run(fixture.game, c.input);
        EXPECT_EQ(run.engine->vars.S[6], 1) << c.name << ": the stored name differs from the default";
        // By the time the run waits at the text line, the dialog has closed and the voice line has
        // been passed, so the row, the flag and the voice name are all settled.
        run.untilTextWait();
        Engine& e = *run.engine;
        EXPECT_EQ(run.row(1), c.row) << c.name;
        EXPECT_EQ(e.vars.S[6], c.renamed) << c.name;
        EXPECT_EQ(SettingsStore(fixture.game.configDir).readText(SettingsKey, SettingsSection, "PlayerName", ""),
                  c.storedName)
            << c.name;
        EXPECT_EQ(std::count(e.Log.begin(), e.Log.end(), "dialog 名前の変更"), 1) << c.name;
        EXPECT_FALSE(e.loop.BusyEffect) << c.name;
        // A renamed player gets the X take and the default name the plain one.
        if (fixture.voice)
            EXPECT_EQ(e.script.LastVoiceName, c.renamed ? "V001X" : "V001") << c.name;
    }
    // Comes last so that the checks which need no voice have run before the test is reported as
    // skipped.
    if (!fixture.voice) GTEST_SKIP() << NoOggencMessage;
}

}  // namespace
}  // namespace orv::test
