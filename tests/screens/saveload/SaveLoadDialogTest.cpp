// The save/load dialog driven as a player drives it, headless: saving with comments,
// sorting, deleting and loading by the slot a row shows, and the edge cases of its list.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/Input.h"
#include "engine/StateDump.h"
#include "persistence/Persistence.h"
#include "persistence/SaveSlotFile.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "screens/saveload/SaveLoadDialog.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

// Four pages of one line each, every page ended by a lone backslash that waits for a click. The
// text in row 1 is therefore enough to tell where the story stands.
const char* const Story = "!V000=2\n一頁目\n\\\n二頁目\n\\\n三頁目\n\\\n四頁目\n\\\n";

int count(const Engine& e, const std::string& entry) { return int(std::count(e.Log.begin(), e.Log.end(), entry)); }

// Reads the comment from the slot file itself, not from a dialog, up to its first 0 byte. A file
// that cannot be read gives "(none)", which keeps it apart from a slot whose comment is empty.
std::string commentOf(int slot) {
    auto head = readFileRange(slotFileName(slot), SlotCommentOffset, 32);
    if (!head) return "(none)";
    return sjisToUtf8(std::string(head->begin(), std::find(head->begin(), head->end(), uint8_t(0))));
}

// The time is the first 19 bytes of the file, as in "2026/05/02 10:00:00", so the string must have
// that full length. Only those bytes change and the file keeps its size.
void setSaveTime(int slot, const char* time) {
    auto bytes = readWholeFile(slotFileName(slot));
    ASSERT_TRUE(bytes);
    std::memcpy(bytes->data(), time, 19);
    ASSERT_TRUE(writeFileAtomic(slotFileName(slot), *bytes));
}

// What a load must bring back of the moment the slot was saved.
nlohmann::json resumable(const Engine& e) {
    nlohmann::json dump = nlohmann::json::parse(stateDumpJson(e));
    // Clocks, the log and the dialog's title differ between the moment of saving and the moment
    // after a load even when the load is perfect, so they are left out of the comparison.
    for (const char* moving : {"Log", "TickCount", "VirtualTimeMs", "TransitionTimes", "TransitionWorstFrames", "DialogTitle"}) dump.erase(moving);
    return dump;
}

TEST(SaveLoadDialog, SavesSortsDeletesAndLoadsByTheSlotEachRowShows) {
    TestGame game(Scripts{{"main", Story}});
    // The number before each input line is its time in milliseconds, and the runMs calls below
    // stop between those times. Rows count from 0 and slots from 1, so in the unsorted list row 2
    // is slot 3, row 5 is slot 6 and row 11 is slot 12.
    EngineRun run(game,
                  "1000 key S\n1100 dialog select 2\n1200 dialog set Edit1 三番の記録\n1300 dialog press セーブ\n"
                  "2000 click 400 300\n"
                  "2500 key S\n2600 dialog select 5\n2700 dialog set Edit1 開いて保存\n2800 dialog open 5\n"
                  "3000 key S\n3100 dialog select 11\n3200 dialog set Edit1 十二番\n3300 dialog press Button1\n"
                  "4000 click 400 300\n"
                  // Slot 3 now reads as the later save: descending by time it comes first.
                  "5000 key L\n5100 dialog sort 1\n5200 dialog sort 1\n5300 dialog select 0\n5400 dialog press 削除\n"
                  "5500 dialog open 1\n");
    Engine& e = *run.engine;
    run.runMs(1500);
    EXPECT_EQ(count(e, "dialog セーブ"), 1);
    EXPECT_EQ(commentOf(3), "三番の記録");
    EXPECT_EQ(run.row(1), "一頁目");
    run.runMs(2000);
    ASSERT_EQ(run.row(1), "二頁目");
    // Taken at about 3500 ms, after slot 12 was saved and before the click at 4000 turns the page,
    // so it describes the very state that slot holds.
    const nlohmann::json atSave = resumable(e);
    EXPECT_EQ(commentOf(12), "十二番");
    EXPECT_EQ(commentOf(6), "開いて保存") << "a double click on the row keeps the comment typed for it";
    EXPECT_TRUE(e.script.ScriptActive) << "the script goes on after the dialog";
    // The files are changed before the dialog opens again at 5000. Sorted by time in descending
    // order, the saved slots then come as 3, 12, 6, which is neither their number order nor the
    // order they were saved in.
    setSaveTime(3, "2026/05/02 10:00:00");
    setSaveTime(12, "2026/05/01 09:00:00");
    setSaveTime(6, "2026/04/01 08:00:00");
    run.runMs(1000);
    // The story has moved on by a page since the save. Without this step, finding the second page
    // again at the end would not prove that anything was loaded.
    ASSERT_EQ(run.row(1), "三頁目");
    run.runMs(1000);
    EXPECT_FALSE(fileExists(slotFileName(3))) << "row 0 held slot 3 after the sort";
    EXPECT_EQ(e.saveLoad.sort.column, 1);
    EXPECT_TRUE(e.saveLoad.sort.descending);
    EXPECT_EQ(run.row(1), "二頁目") << "row 1 held slot 12";
    EXPECT_EQ(resumable(e), atSave);
    EXPECT_EQ(count(e, "dialog ロード"), 1);
    EXPECT_EQ(count(e, "transition 7"), 1) << "the loaded scene is presented once the dialog is gone";
}

TEST(SaveLoadDialog, KeysReachTheOpenDialogAndADialogLineWithoutOneIsIgnored) {
    TestGame game(Scripts{{"main", Story}});
    // From row 0 the keys lead to rows 1, 2, 1 and 2, so Enter saves slot 3. The second dialog
    // starts at the remembered row 2, and one Down brings it to row 3, which Escape leaves
    // remembered but unsaved.
    EngineRun run(game,
                  "500 dialog press セーブ\n"
                  "1000 key S\n1100 key Down\n1200 key Down\n1300 key Up\n1400 key Down\n1500 key Enter\n"
                  "2000 key S\n2100 key Down\n2200 key Escape\n");
    const Engine& e = *run.engine;
    run.runMs(1800);
    EXPECT_EQ(count(e, "dialog セーブ"), 1);
    EXPECT_TRUE(fileExists(slotFileName(3))) << "Enter saved into the row the keys moved to";
    EXPECT_FALSE(fileExists(slotFileName(1))) << "the line before the dialog opened did nothing";
    run.runMs(1000);
    // The log gets its entry when a dialog opens, so the second one counts although nothing was
    // saved from it.
    EXPECT_EQ(count(e, "dialog セーブ"), 2);
    EXPECT_EQ(e.saveLoad.rememberedRow, 3);
    EXPECT_FALSE(fileExists(slotFileName(4))) << "Escape closes without saving";
    EXPECT_EQ(nlohmann::json::parse(stateDumpJson(e))["DialogTitle"], "");
    EXPECT_EQ(run.row(1), "一頁目") << "no key meant for the dialog reached the page";
}

// An engine at the first page with a dialog model made in the test, for the list's rules.
struct DialogRun {
    DialogRun() : game(Scripts{{"main", Story}}), run(game) { run.untilTextWait(); }
    Engine& e() { return *run.engine; }
    // Must stay declared before run, which is built from it: members are constructed in the order
    // of declaration and destroyed in the reverse, so the game outlives the engine that uses it.
    TestGame game;
    EngineRun run;
};

TEST(SaveLoadDialog, WithNoSavesEveryRowIsUnusedAndLoadDoesNothing) {
    DialogRun r;
    SaveLoadDialog load(r.e(), SaveLoadMode::Load);
    ASSERT_EQ(load.rows().size(), 99u);
    for (const SlotRow& row : load.rows()) EXPECT_EQ(row.cells[1], utf8ToSjis(" 未登録")) << row.slot;
    // Both ways to confirm, the button and a double click on a row, are tried on unused rows.
    // Neither may close the dialog or leave a choice behind.
    load.press("Button1");
    load.activate("List1", 4);
    EXPECT_FALSE(load.closed());
    EXPECT_FALSE(load.choice());
    // The save list is one row shorter because it leaves out slot 99, which belongs to the quick
    // save.
    EXPECT_EQ(SaveLoadDialog(r.e(), SaveLoadMode::Save).rows().size(), 98u);
}

TEST(SaveLoadDialog, TheQuickSaveSlotIsListedToLoadOnlyWithItsComment) {
    DialogRun r;
    quickSave(r.e());
    SaveLoadDialog load(r.e(), SaveLoadMode::Load);
    EXPECT_EQ(load.rows().back().slot, 99);
    EXPECT_EQ(load.rows().back().cells[3], "Quick Save");
    // Row 98 is slot 99. Selecting it also fills the comment box, and the row is remembered from
    // here on for the dialog made below.
    load.select("List1", 98);
    EXPECT_EQ(load.comment(), "Quick Save");
    const std::vector<DialogPage> pages = load.pages();
    // The thumbnail is found by its position, third on the first page, so a control inserted
    // before it breaks this test. Its picture has three bytes for each pixel.
    const DialogControl& thumbnail = pages[0].controls[2];
    EXPECT_EQ(thumbnail.kind, DialogControl::Kind::Picture);
    EXPECT_EQ(thumbnail.picture.bytes.size(), size_t(ThumbnailWidth * ThumbnailHeight * 3));
    // The row remembered in the longer list stays inside the shorter one.
    SaveLoadDialog save(r.e(), SaveLoadMode::Save);
    // Row 98 was remembered, but the save list ends at row 97, which is slot 98.
    EXPECT_EQ(save.selectedRow(), 97);
    EXPECT_EQ(save.rows().back().slot, 98);
}

TEST(SaveLoadDialog, ACommentOfTwentyCharactersIsStoredAsFifteen) {
    DialogRun r;
    // The slot is saved first, so that there is a file for the comment to be written into.
    ASSERT_TRUE(saveGame(r.e(), 4, true));
    SaveLoadDialog dialog(r.e(), SaveLoadMode::Save);
    dialog.select("List1", 3);
    dialog.change("Edit1", "一二三四五六七八九十一二三四五六七八九十");
    dialog.press("コメント登録(最大全角15文字)");  // a caption is a name only for automation
    EXPECT_EQ(commentOf(4), "") << "the model takes names, not captions";
    dialog.press("Button3");
    // Twenty full-width characters take 40 bytes in Shift-JIS and the comment holds 30, which is
    // 15 characters. The file, the edit box and the row in the list must all show the same cut
    // text.
    EXPECT_EQ(commentOf(4), "一二三四五六七八九十一二三四五");
    EXPECT_EQ(dialog.comment(), "一二三四五六七八九十一二三四五");
    EXPECT_EQ(sjisToUtf8(dialog.rows()[3].cells[3]), "一二三四五六七八九十一二三四五");
}

TEST(SaveLoadDialog, DeletingASlotAndSavingOnTheSameRowWritesItAgain) {
    TestGame game(Scripts{{"main", Story}});
    // The second dialog selects no row before it deletes: it relies on row 5 being remembered from
    // the first, and the file of slot 6 disappearing shows that it was.
    EngineRun run(game,
                  "1000 key S\n1100 dialog select 5\n1200 dialog press セーブ\n"
                  "2000 key S\n2100 dialog press 削除\n2200 dialog press 閉じる\n");
    run.runMs(1500);
    EXPECT_TRUE(fileExists(slotFileName(6)));
    run.runMs(1000);
    EXPECT_FALSE(fileExists(slotFileName(6)));
    EXPECT_EQ(run.engine->saveLoad.rememberedRow, 5);
    SaveLoadDialog dialog(*run.engine, SaveLoadMode::Save);
    EXPECT_EQ(dialog.rows()[5].cells[1], utf8ToSjis(" 未登録"));
    // Nothing is selected here either, so the choice of slot 6 comes from the remembered row 5. A
    // row that has just become unused is still one to save into.
    dialog.press("Button1");
    ASSERT_TRUE(dialog.choice());
    EXPECT_EQ(dialog.choice()->slot, 6);
}

TEST(SaveLoadDialog, ADamagedSlotIsListedAsDamagedAndRefusedOnLoad) {
    DialogRun r;
    ASSERT_TRUE(saveGame(r.e(), 2, true));
    ASSERT_TRUE(saveGame(r.e(), 5, true));
    makeDirectories("save");
    // Fifty bytes are far short of a slot file, so row 6 has to be listed as damaged.
    ASSERT_TRUE(writeFileAtomic(slotFileName(7), std::vector<uint8_t>(50, 0xFF)));
    // A slot saved in another mode would resume a screen that is not there.
    auto bytes = readWholeFile(slotFileName(5));
    const int32_t viewer = ModeViewer;
    // RecEngineMode counts 32-bit values from byte 17570, hence the factor of 4. The file keeps
    // its size and only the stored mode changes.
    std::memcpy(bytes->data() + 17570 + 4 * RecEngineMode, &viewer, 4);
    ASSERT_TRUE(writeFileAtomic(slotFileName(5), *bytes));
    SaveLoadDialog dialog(r.e(), SaveLoadMode::Load);
    EXPECT_EQ(dialog.rows()[6].state, SlotRow::State::Damaged);
    EXPECT_EQ(dialog.rows()[6].cells[1], utf8ToSjis(" 破損"));
    EXPECT_EQ(dialog.rows()[1].state, SlotRow::State::Used);
    // The length is kept so that the message checked below is known to come from this load and not
    // from something logged earlier.
    const size_t logBefore = r.e().Log.size();
    EXPECT_FALSE(loadGame(r.e(), 5, true));
    ASSERT_GT(r.e().Log.size(), logBefore);
    EXPECT_TRUE(r.e().Log.back().starts_with("message Error!: ")) << r.e().Log.back();
}

TEST(SaveLoadDialog, SavingIsRefusedOutsideTheScriptModeAndDuringReplays) {
    // The mode alone does not decide: both replays run in ModeScript and are refused because of
    // their ReplayOrigin. The training map is the one other mode here that allows saving.
    const struct {
        const char* name;
        int32_t mode, replay;
        bool allowed;
    } cases[] = {
        {"script", ModeScript, 0, true},
        {"training map", ModeTraining, 0, true},
        {"end roll", ModeEndRoll, 0, false},
        {"viewer", ModeViewer, 0, false},
        {"recollection", ModeRecollection, 0, false},
        {"viewer replay", ModeScript, 1, false},
        {"recollection replay", ModeScript, 2, false},
    };
    for (const auto& c : cases) {
        // Each case gets its own game, so a quick save file or a log entry from an allowed case
        // cannot show up in a refused one.
        DialogRun r;
        Engine& e = r.e();
        e.loop.EngineMode = c.mode;
        e.script.ReplayOrigin = c.replay;
        // The question itself, a direct save, the quick save and the save screen are four separate
        // ways in, and all of them have to give the same answer.
        EXPECT_EQ(savingAllowed(e), c.allowed) << c.name;
        EXPECT_EQ(saveGame(e, 9, true), c.allowed) << c.name;
        quickSave(e);
        EXPECT_EQ(fileExists(slotFileName(QuickSaveSlot)), c.allowed) << c.name;
        openSaveScreen(e);
        EXPECT_EQ(count(e, "dialog セーブ"), c.allowed ? 1 : 0) << c.name;
    }
}

TEST(SaveLoadDialog, AFailedSaveTellsThePlayerAndWritesNoComment) {
    TestGame game(Scripts{{"main", Story}});
    // A folder where the slot file should be: the slot cannot be written.
    std::filesystem::create_directories(std::filesystem::path(game.dir) / slotFileName(4));
    EngineRun run(game, "1000 key S\n1100 dialog select 3\n1200 dialog set Edit1 記録\n1300 dialog press Button1\n");
    run.runMs(2000);
    const Engine& e = *run.engine;
    ASSERT_FALSE(e.Log.empty());
    // The whole log is searched because the script goes on after the message and may add entries
    // behind it.
    EXPECT_TRUE(std::any_of(e.Log.begin(), e.Log.end(), [](const std::string& entry) {
        return entry.starts_with("message Error!: ") && entry.find("save04") != std::string::npos;
    })) << nlohmann::json(e.Log).dump();
    EXPECT_TRUE(e.script.ScriptActive);
    // A folder of that name must not count as a file.
    EXPECT_FALSE(fileExists(slotFileName(4)));
    // Quick save says so as well, instead of its notice.
    std::filesystem::create_directories(slotFileName(QuickSaveSlot));
    quickSave(*run.engine);
    // Here the last entry is enough, since no time runs between the quick save and the check. Had
    // the usual notice followed the error, this would fail.
    EXPECT_TRUE(e.Log.back().starts_with("message Error!: ") && e.Log.back().find("save99") != std::string::npos)
        << e.Log.back();
}

}  // namespace
}  // namespace orv::test
