// Save slots: a round trip through a running game, what a save records, quick save, the
// last-saved slot, and refusing damaged slot files without touching the game.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/Input.h"
#include "graphics/SceneFixture.h"
#include "persistence/Persistence.h"
#include "persistence/SaveSlotFile.h"
#include "platform/Files.h"
#include "sound/SoundGame.h"
#include "text/Backlog.h"

namespace orv::test {
namespace {

// The two colours differ so that a pixel read at 10, 10 tells which background is showing.
constexpr uint32_t FirstBackground = 0x2040C0;
constexpr uint32_t SecondBackground = 0x30A010;
// Byte offset in a slot file of the integers the damage cases overwrite. Field n starts 4 * n
// bytes further on, so field 21 lies at 17570 + 84 = 17654.
constexpr size_t EngineRecordOffset = 17570;
// Byte offset of the stored names. The damage cases add 270 or 300 to reach a single name field.
constexpr size_t NamesOffset = 33874;

// Pages one and two share a background, music and loop; page three changes all of them, and V001
// and F010 as well. A load from page three back to page two therefore has something to restore in
// each of these areas.
const char* const StoryScript =
    "*gra AONE 0\n*music 1\n*seloop Loop1\n!V001=5;F010=1\n>ミナ\n一頁目\n\\\n二頁目\n\\\n"
    "*gra ATWO 0\n*music 2\n*seoff\n!V001=9;F010=0\n>灯守\n三頁目\n\\\n";

// A story of three pages over two backgrounds, with music and a looping effect.
struct SlotGame {
    SlotGame() : game(Scripts{{"main", StoryScript}}) {
        packPictures(game, {{"AONE", solidImage(PictureWidth, PictureHeight, FirstBackground)},
                            {"ATWO", solidImage(PictureWidth, PictureHeight, SecondBackground)}});
        const std::vector<uint8_t> effect = effectEntry(levelSound(3000, 8000, 200));
        // The script asks for "Loop1" while the archive entry, and the log line the round trip
        // expects, say LOOP1, so the name has to match whatever its case.
        writeSoundArchive(game, "qv_se2.kvt", {{"LOOP1", effect}});
        const std::vector<uint8_t> music = tool::encodeMusic(levelSound(100, 8000, 4500), 0, "music");
        // Both pieces hold the same sound data; the test tells them apart by the number in the
        // log, as in "music 1".
        writeSoundArchive(game, "qv_bgm.kvt", {{"M01", music}, {"M02", music}});
    }
    TestGame game;
};

// The game started and standing at its second page.
struct SlotRun {
    // The first wait stops at page one and nextPage moves on to page two, so every test using
    // SlotRun starts with "二頁目" on the screen.
    SlotRun() : run(slots.game) {
        run.untilTextWait();
        nextPage();
    }
    Engine& e() { return *run.engine; }
    void nextPage() {
        advanceText(e());
        run.untilTextWait();
    }
    // A file that can't be read gives an empty vector, so a size check should come before any
    // indexing.
    std::vector<uint8_t> slotBytes(int slot) { return readWholeFile(slotFileName(slot)).value_or(std::vector<uint8_t>{}); }
    // Searches from index from onwards. Passing the log size taken before an action leaves out
    // equal entries that the story wrote earlier; from must not exceed the size of the log.
    bool logged(const std::string& entry, size_t from = 0) const {
        const auto& log = run.engine->Log;
        return std::find(log.begin() + from, log.end(), entry) != log.end();
    }
    // Must stay declared before run: members are built in this order, and run is constructed from
    // slots.game.
    SlotGame slots;
    EngineRun run;
};

// Writes four bytes, lowest first, without a bounds check. 500 is 0x1F4 and becomes F4 01 00 00.
// The cast to unsigned keeps the shifts well defined for negative values.
void putInteger(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// Shift-JIS text as bytes, which JSON holds whatever they are.
std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// What a load may change, in one comparable value.
nlohmann::json fingerprint(const Engine& e) {
    const ScriptState& s = e.script;
    nlohmann::json backlog = nlohmann::json::array();
    // Lines go in as byte arrays because the JSON library throws when it dumps a string that isn't
    // valid UTF-8, and a failed comparison prints these values.
    for (const std::string& line : backlogLines(e)) backlog.push_back(bytesOf(line));
    return {{"pos", {s.ScriptPos, s.LineStart, s.LinePos, s.NeedLine, s.ScriptActive, s.CallDepth}},
            {"names", {bytesOf(s.LoadedScriptName), bytesOf(s.CurrentScriptName), bytesOf(s.SpeakerName),
                       bytesOf(e.scene.CurrentBackgroundName), bytesOf(e.sound.LoopEffectName)}},
            {"V", e.vars.V},
            {"S", e.vars.S},
            {"F", e.vars.F.bytes},
            {"grid", e.text.characters},
            {"backlog", backlog},
            {"loop", {e.loop.EngineMode, e.loop.TextWait, e.loop.BusyEffect, e.loop.Skipping}},
            {"pages", e.backlog.PageCounter}};
}

// Takes a fingerprint at page two, saves, moves to page three and loads. The fingerprint covers
// script, variables and text, while pixels and log entries show that picture and sound were really
// brought back and not just their names.
TEST(SaveSlots, ARoundTripResumesTheSavedPageWithItsSceneAndSounds) {
    SlotRun run;
    Engine& e = run.e();
    const nlohmann::json saved = fingerprint(e);
    ASSERT_EQ(run.run.row(1), "二頁目");
    ASSERT_TRUE(saveGame(e, 3, true));
    EXPECT_EQ(run.slotBytes(3).size(), size_t(SlotFileSize));

    run.nextPage();
    ASSERT_EQ(run.run.row(1), "三頁目");
    ASSERT_EQ(e.scene.CurrentBackgroundName, "ATWO");
    // Music 1 and the loop were already logged when page one started, so only entries after this
    // point can prove that the load started them again.
    const size_t logBefore = e.Log.size();
    ASSERT_TRUE(loadGame(e, 3, true));

    EXPECT_EQ(fingerprint(e), saved);
    EXPECT_EQ(run.run.row(1), "二頁目");
    EXPECT_EQ(colourAt(e.BackgroundBuffer, 10, 10), FirstBackground);
    // The buffer alone would not show that the restored picture also reached the window, so both
    // are read.
    EXPECT_EQ(colourAt(run.run.platform.pictureArea(), 10, 10), FirstBackground);
    EXPECT_TRUE(run.logged("music 1", logBefore)) << "the saved music starts again";
    EXPECT_TRUE(run.logged("play loop LOOP1", logBefore)) << "the saved loop starts again";
    EXPECT_TRUE(run.logged("transition 7", logBefore));

    run.nextPage();
    EXPECT_EQ(run.run.row(1), "三頁目") << "the story goes on from the loaded page";
}

// The position to resume from depends on what was pending. With ScriptPos 120 and LineStart 100, a
// plain save stores 120; an active choice stores 100, or the mark 42 when S[10] holds one; the
// training map stores 100 and is recorded as script mode.
TEST(SaveSlots, TheResumePositionReplaysAPendingChoiceOrTheTrainingMap) {
    struct Case {
        const char* name;
        int32_t selectActive, sceneMark, mode;
        int32_t resume, storedMode;
    } cases[] = {
        {"no choice", 0, 0, ModeScript, 120, ModeScript},
        {"a choice without a mark", 1, 0, ModeScript, 100, ModeScript},
        {"a choice after a scene mark", 2, 42, ModeScript, 42, ModeScript},
        {"the training map", 0, 0, ModeTraining, 100, ModeScript},
    };
    SlotRun run;
    Engine& e = run.e();
    for (const Case& k : cases) {
        // The candidates 120, 100 and 42 all differ, so the stored number shows which was picked.
        // Every field is set again for each case, as all of them share a single engine.
        e.script.ScriptPos = 120;
        e.script.LineStart = 100;
        e.loop.SelectActive = k.selectActive;
        e.vars.S[10] = k.sceneMark;
        e.loop.EngineMode = k.mode;
        ASSERT_TRUE(saveGame(e, 4, true)) << k.name;
        auto slot = decodeSlot(run.slotBytes(4), nullptr);
        ASSERT_TRUE(slot) << k.name;
        EXPECT_EQ(slot->record[RecResumePos], k.resume) << k.name;
        EXPECT_EQ(slot->record[RecEngineMode], k.storedMode) << k.name;
        EXPECT_EQ(slot->record[RecLineStart], 100) << k.name;
    }
}

// Checks the layout byte for byte with a fixed time, then checks a real save only at places that
// don't depend on the clock. Time and details fill the first 96 bytes, the comment follows, and
// the rest is zero.
TEST(SaveSlots, TheHeaderCarriesTheTimeTheDayAndTheMap) {
    struct Case {
        const char* name;
        int32_t day;
        bool map;
        std::string details;  // Shift-JIS after the time
    } cases[] = {
        {"no day", 0, false, ""},
        {"day 12", 12, false, "12\x93\xFA\x96\xDA"},
        {"the map", 3, true, "3\x93\xFA\x96\xDA(Map)"},
    };
    for (const Case& k : cases) {
        auto header = buildSlotHeader({2024, 3, 5, 7, 8, 9}, k.day, k.map, "memo");
        // The time takes 19 characters and the two spaces follow even when there are no details,
        // so details start at byte 21.
        std::string expected = "2024/03/05 07:08:09  " + k.details;
        expected.resize(96, '\0');
        expected += "memo";
        expected.resize(SlotHeaderSize, '\0');
        EXPECT_EQ(std::string(header.begin(), header.end()), expected) << k.name;
    }
    // A real save's header has the same layout, whatever the clock says.
    SlotRun run;
    // V[0] supplies the day that the header of a real save shows.
    run.e().vars.V[0] = 12;
    ASSERT_TRUE(saveGame(run.e(), 5, true));
    const std::vector<uint8_t> bytes = run.slotBytes(5);
    const std::string text(bytes.begin(), bytes.begin() + 32);
    for (size_t at : {4u, 7u}) EXPECT_EQ(text[at], '/');
    for (size_t at : {13u, 16u}) EXPECT_EQ(text[at], ':');
    // Two spaces, two digits and two double-byte characters make 8 bytes from 19 on, which puts
    // the terminating zero at 27.
    EXPECT_EQ(text.substr(19, 8), "  12\x93\xFA\x96\xDA");
    EXPECT_EQ(text[27], '\0');
}

// Slot 7 is saved first so that there is a known last slot for the quick save to leave alone.
TEST(SaveSlots, QuickSaveWritesItsCommentAndKeepsTheLastSavedSlot) {
    SlotRun run;
    Engine& e = run.e();
    ASSERT_TRUE(saveGame(e, 7, true));
    quickSave(e);
    const std::vector<uint8_t> bytes = run.slotBytes(QuickSaveSlot);
    ASSERT_EQ(bytes.size(), size_t(SlotFileSize));
    // Reads up to the first zero byte, so this also requires the stored comment to be terminated
    // right after its text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[SlotCommentOffset])), "Quick Save");
    EXPECT_EQ(e.settings.LastSaveSlot, 7);
    EXPECT_EQ(e.vars.S[26], 0) << "a save that is not quiet turns auto mode off";
}

TEST(SaveSlots, OnlySlotsUpToSixtyBecomeTheLastSavedSlot) {
    struct Case {
        int slot;
        int32_t last;
    } cases[] = {{1, 1}, {60, 60}, {61, 9}, {99, 9}};
    SlotRun run;
    Engine& e = run.e();
    for (const Case& k : cases) {
        // Saving updates both the setting in memory and its stored copy, so both are put back to 9
        // before each case. An unchanged 9 after slots 61 and 99 then means that neither was
        // touched.
        e.settings.LastSaveSlot = 9;
        e.store.writeInt(SettingsKey, SettingsSection, "LastSaveSlot", 9);
        ASSERT_TRUE(saveGame(e, k.slot, true)) << k.slot;
        EXPECT_EQ(e.settings.LastSaveSlot, k.last) << k.slot;
        EXPECT_EQ(e.store.readInt(SettingsKey, SettingsSection, "LastSaveSlot", 0), k.last) << k.slot;
    }
}

// Each case breaks a single thing in a good slot and expects the load to fail before it changes
// the game. A missing file fails too, but without a message.
TEST(SaveSlots, ADamagedSlotIsRefusedAndTheGameGoesOnUnchanged) {
    using Damage = std::function<void(std::vector<uint8_t>&)>;
    // strncpy fills exactly 30 bytes: "NOSUCH" is padded with zeros, while the 30-letter text
    // leaves no room for a terminator.
    auto name = [](size_t field, const char* text) {
        return [=](std::vector<uint8_t>& b) { std::strncpy(reinterpret_cast<char*>(&b[NamesOffset + field]), text, 30); };
    };
    struct Case {
        const char* name;
        Damage damage;
        bool refused;  // a message; otherwise the slot is simply not there
    } cases[] = {
        {"a short file", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }, true},
        {"call depth 12", [](std::vector<uint8_t>& b) { putInteger(b, EngineRecordOffset, 12); }, true},
        {"backlog count 500", [](std::vector<uint8_t>& b) { putInteger(b, EngineRecordOffset + 4 * 21, 500); }, true},
        {"a resume position past the script",
         [](std::vector<uint8_t>& b) { putInteger(b, EngineRecordOffset + 4 * 26, 1 << 20); }, true},
        {"an unterminated name", name(270, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"), true},
        {"a script that does not exist", name(300, "NOSUCH"), true},
        {"an unknown engine mode", [](std::vector<uint8_t>& b) { putInteger(b, EngineRecordOffset + 4 * 14, 2); }, true},
        {"no file", nullptr, false},
    };
    SlotRun run;
    Engine& e = run.e();
    ASSERT_TRUE(saveGame(e, 8, true));
    const std::vector<uint8_t> good = run.slotBytes(8);
    // Moves on from the saved page so that a load which applied part of the slot before refusing
    // it would show in the fingerprint.
    run.nextPage();
    const nlohmann::json before = fingerprint(e);
    for (const Case& k : cases) {
        // A fresh copy each time keeps the damage of one case out of the next.
        std::vector<uint8_t> bytes = good;
        // An empty std::function, made from nullptr, tests false and selects the case without a
        // file.
        if (k.damage) {
            k.damage(bytes);
            ASSERT_TRUE(writeFileAtomic(slotFileName(8), bytes));
        } else {
            removeFile(slotFileName(8));
        }
        const size_t logBefore = e.Log.size();
        EXPECT_FALSE(loadGame(e, 8, false)) << k.name;
        EXPECT_EQ(fingerprint(e), before) << k.name;
        // Exactly one new entry is allowed, and it must be the error message; the length check
        // comes first, so back() is never called on an empty log.
        const bool messaged = e.Log.size() == logBefore + 1 && e.Log.back().starts_with("message Error!: ");
        EXPECT_EQ(messaged, k.refused) << k.name;
        if (k.refused) EXPECT_TRUE(e.Log.back().find("save/save08.dat") != std::string::npos) << e.Log.back();
    }
}

// The first case is the control: without the load the second page stays and no "transition 7" is
// logged, so in the second case that entry must come from the quick load.
TEST(SaveSlots, QuickSaveThenQuickLoadFromTheMenuShowsTheSavedPageAgain) {
    // Q at the first page and a click to the second; then the menu's quick load and "はい".
    const std::string advance = "1000 key Q\n4000 click 400 300\n";
    struct Case {
        const char* name;
        std::string input;
        const char* page;
        bool loaded;
    } cases[] = {
        {"saved and advanced", advance, "二頁目", false},
        {"quick-loaded", advance + "6000 dialog menu N5\n7000 click 320 205\n", "一頁目", true},
    };
    for (const Case& k : cases) {
        SlotGame slots;
        auto dump = playHeadless(slots.game.dir, slots.game.configDir, k.input, 10000);
        ASSERT_TRUE(dump) << k.name;
        nlohmann::json state = nlohmann::json::parse(*dump);
        EXPECT_EQ(state["TextGrid"][1], k.page) << k.name;
        EXPECT_EQ(state["TextWait"], 1) << k.name;
        const auto& log = state["Log"];
        EXPECT_EQ(std::find(log.begin(), log.end(), "transition 7") != log.end(), k.loaded) << log.dump();
        // slotFileName gives a path relative to the game directory, so the directory is put in
        // front here.
        EXPECT_TRUE(fileExists(slots.game.dir + "/" + slotFileName(QuickSaveSlot))) << k.name;
    }
}

}  // namespace
}  // namespace orv::test
