#include <gtest/gtest.h>

#include "engine/Input.h"
#include "persistence/GlobalData.h"
#include "persistence/Persistence.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "platform/headless/HeadlessPlatform.h"
#include "screens/Screens.h"
#include "screens/recollection/RecollectionScreen.h"
#include "script/ChoiceFixture.h"

namespace orv::test {
namespace {

// Two scenes visited by calls, then the screen; its close lets "main" go on. The "k_"
// copies played from a slot count in V011 and V012 that they ran in order.
Scripts recollectionScripts() {
    return {{"main", "*call s1\n*call s2\n*call s4\n*kaisou\n!V001=1\n=\n"},
            {"sys_flashbak", ":SETTING\nch1\nch2\n:CH1\n*Days\nFirst,s1\nSecond,s2\nThird,s3\n:CH2\nFourth,s4\n:END\n"},
            {"s4", "!V022=V022+1\n*vend\n"},
            {"s1", "!V020=V020+1\n*vend\n"},
            {"s2", "!V021=V021+1\n*vend\n"},
            {"s3", "*vend\n"},
            {"k_s1", "!V011=1\n*vend\n"},
            {"k_s2", "!V012=V011+1\n*vend\n"}};
}

PictureList recollectionPictures() {
    return {{"ss_kaiso", solidImage(800, 600, 0x303030)},
            {"ss_kaiso2", solidImage(800, 600, 0x707070)},
            {"ss_kaiso_p", solidImage(40, 368, 0x505050)}};
}

struct RecollectionRun {
    RecollectionRun() : game(recollectionScripts(), recollectionPictures()), run(game) { until(ModeRecollection); }
    Engine& e() { return *run.engine; }
    void until(int32_t mode) {
        for (int pass = 0; pass < 300 && e().loop.EngineMode != mode; ++pass) run.passes(1);
    }
    void click(int x, int y) {
        PBMouseMove(e(), x, y);
        PBMouseDown(e(), MouseButton::Left, x, y);
        PBMouseUp(e(), MouseButton::Left, x, y);
    }
    void drag(int fromX, int fromY, int toX, int toY) {
        PBMouseMove(e(), fromX, fromY);
        PBMouseDown(e(), MouseButton::Left, fromX, fromY);
        PBMouseMove(e(), toX, toY);
        PBMouseUp(e(), MouseButton::Left, toX, toY);
        run.passes(10);  // past the double-click window
    }
    // Names the current slot in the dialog its button opens, as a player types it.
    void nameSlot(const std::string& name) {
        const std::string now = std::to_string(e().platform.tickMs());
        const std::string input = now + " dialog set Edit1 " + name + "\n" + now + " dialog press BitBtn1\n";
        static_cast<HeadlessPlatform&>(e().platform).setInput(*parseInputScript(input, nullptr));
        click(500, 560);
    }
    const RecordSlot& slot0() { return e().progress.RecordSlots[0]; }
    ChoiceGame game;
    PlatformRun<> run;
};

TEST(Recollection, VisitedScenesAreListedFromTheFirstCell) {
    RecollectionRun run;
    Engine& e = run.e();
    ASSERT_EQ(e.loop.EngineMode, ModeRecollection);
    EXPECT_EQ(e.recollection.ListCells[0].header, 1);
    EXPECT_EQ(e.recollection.ListCells[4].entry, 2);
    EXPECT_EQ(e.recollection.ListCells[5].entry, 3);
    EXPECT_EQ(e.recollection.ListCells[6].entry, 0) << "never visited";
    EXPECT_FALSE(e.loop.controls.saveItem);
    EXPECT_FALSE(e.loop.controls.loadItem);
    PBMouseMove(e, 30, 155);
    EXPECT_EQ(e.recollection.Hovered, 5) << "the first scene's cell is hovered";
}

TEST(Recollection, ScenesDraggedIntoASlotAreKeptAndPlayedInTurn) {
    RecollectionRun run;
    Engine& e = run.e();
    run.drag(30, 155, 530, 80);   // "First" onto place 0
    run.drag(150, 155, 530, 200); // "Second" below it: appended
    EXPECT_EQ(run.slot0().entries[0], 2);
    EXPECT_EQ(run.slot0().entries[1], 3);
    run.drag(530, 80, 530, 80);  // a click on an entry moves nothing
    EXPECT_EQ(run.slot0().entries[0], 2);
    EXPECT_EQ(run.slot0().entries[1], 3);
    saveGlobalData(e);
    const auto file = readWholeFile(RecordSlotsFileName);
    ASSERT_TRUE(file && file->size() == size_t(RecordSlotsFileSize));
    EXPECT_EQ((*file)[0], 2);
    EXPECT_EQ((*file)[4], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data()) + 2000), "Record Slot 1");

    run.click(740, 560);  // play
    EXPECT_EQ(e.script.ReplayOrigin, 2);
    EXPECT_EQ(e.script.CurrentScriptName, "K_S1");
    run.until(ModeRecollection);
    EXPECT_EQ(e.vars.V[11], 1);
    EXPECT_EQ(e.vars.V[12], 2) << "the second scene after the first";
    EXPECT_EQ(e.script.ReplayOrigin, 0);
    EXPECT_EQ(e.script.CurrentScriptName, "main");
    EXPECT_EQ(e.vars.S[3], 1) << "the screen's music";
    EXPECT_TRUE(e.recollection.open);

    run.click(700, 10);  // close
    run.run.passes(5);
    EXPECT_EQ(e.loop.EngineMode, ModeScript);
    EXPECT_EQ(e.vars.V[1], 1);
}

// Wherever in its cell the scene is grabbed, letting go with the pointer over the slot
// list puts it there; a scene let go outside the list is forgotten.
TEST(Recollection, AGrabAnywhereInTheCellDropsWhereThePointerIs) {
    struct Case {
        int grabX, dropX, dropY;
        int32_t stored;
    };
    for (const Case& c : {Case{30, 515, 80, 2}, Case{140, 515, 80, 2}, Case{140, 700, 300, 2}, Case{30, 440, 80, 0},
                          Case{140, 300, 300, 0}}) {
        RecollectionRun run;
        run.drag(c.grabX, 155, c.dropX, c.dropY);
        EXPECT_EQ(run.slot0().entries[0], c.stored) << c.grabX << " to " << c.dropX << "," << c.dropY;
        EXPECT_EQ(run.slot0().entries[1], 0);
    }
}

TEST(Recollection, ADoubleClickPlaysOneSceneAndReturns) {
    RecollectionRun run;
    Engine& e = run.e();
    const int32_t visits = e.vars.V[20];
    run.click(30, 155);
    run.click(30, 155);
    EXPECT_EQ(e.script.ReplayOrigin, 2);
    EXPECT_EQ(e.script.CurrentScriptName, "S1");
    run.until(ModeRecollection);
    EXPECT_EQ(e.vars.V[20], visits + 1);
    EXPECT_EQ(run.slot0().entries[0], 0) << "the clicks put nothing into the slot";
}

TEST(Recollection, TheFirstCellOfAChapterWithoutHeadersCanBeHoveredAndPlayed) {
    RecollectionRun run;
    Engine& e = run.e();
    run.click(300, 30);  // the second chapter
    EXPECT_EQ(e.recollection.Chapter, 1);
    EXPECT_EQ(e.recollection.ListCells[0].entry, 6);
    PBMouseMove(e, 30, 143);
    EXPECT_EQ(e.recollection.Hovered, 1);
    const int32_t visits = e.vars.V[22];
    run.click(30, 143);
    run.click(30, 143);
    EXPECT_EQ(e.script.CurrentScriptName, "S4");
    run.until(ModeRecollection);
    EXPECT_EQ(e.vars.V[22], visits + 1);
    EXPECT_EQ(e.recollection.Chapter, 1) << "the screen comes back at the chapter it showed";
}

TEST(Recollection, ClearAndSlotTabs) {
    RecollectionRun run;
    Engine& e = run.e();
    run.drag(30, 155, 530, 80);
    run.click(540, 470);  // the second slot
    EXPECT_EQ(e.recollection.Slot, 1);
    run.drag(150, 155, 530, 80);
    EXPECT_EQ(e.progress.RecordSlots[1].entries[0], 3);
    run.click(580, 560);  // clear
    EXPECT_EQ(e.progress.RecordSlots[1].entries[0], 0);
    EXPECT_EQ(e.progress.RecordSlots[0].entries[0], 2);
}

// The name's area is restored before each name is drawn: what shows is the screen's own
// picture with the new name alone, in the buffer and in the window.
TEST(Recollection, AShorterSlotNameLeavesNothingOfTheLongerOne) {
    RecollectionRun run;
    Engine& e = run.e();
    for (const char* name : {"とても長い名前の記録です", "ゆう"}) run.nameSlot(name);
    ASSERT_EQ(std::string(run.slot0().name.data()), utf8ToSjis("ゆう"));
    Image expected = solidImage(800, 600, 0x303030);
    drawText(expected, 428, 108, recollection::faceStyle(22), recollection::White, "ゆう");
    EXPECT_TRUE(sameRect(e.ScreenBuffer.view(), 420, 100, 360, 40, expected.view(), 420, 100));
    EXPECT_TRUE(sameRect(e.platform.pictureArea(), 420, 100, 360, 40, expected.view(), 420, 100));
}

}  // namespace
}  // namespace orv::test
