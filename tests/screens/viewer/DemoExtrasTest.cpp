// The demo's extras as a new player meets them: one ending played, then おまけ and 回想
// from the title.
#include <gtest/gtest.h>

#include "engine/DemoPlayer.h"
#include "screens/Screens.h"

namespace orv::test {
namespace {

const Path CalmNight{"calm night", 1, {Lens, OilCan, Logbook}, 1, 138, 138, 0, 0, 1, {"F014", "F015", "F016"}};
constexpr int ExtrasX = 310, ExtrasY = 462, RecollectionY = 528;

// Clicks the page along until the engine is in `mode`.
bool reachMode(Player& player, int32_t mode) {
    // Gives up after 400 steps of 250 ms, which is 100 seconds of running time. The mode is
    // checked before the click, so no stray click lands on the screen that was just reached.
    for (int step = 0; step < 400; ++step) {
        player.run.runMs(250);
        if (player.e().loop.EngineMode == mode) return true;
        if (player.e().loop.TextWait != WaitNone) player.click(NeutralX, NeutralY);
    }
    return false;
}

TEST(DemoExtras, AfterOneEndingItsPicturesAndSceneAreOpenAndTheOthersCovered) {
    DemoCopy demo;
    Player player(demo.game);
    playPath(player, CalmNight);
    // A failed ASSERT inside playPath leaves only playPath, so the test has to stop itself here.
    if (HasFatalFailure()) return;
    Engine& e = player.e();
    player.click(ExtrasX, ExtrasY);
    ASSERT_TRUE(reachMode(player, ModeViewer));
    EXPECT_EQ(e.viewer.ViewName, "VIEW_1");
    const auto& gallery = e.viewer.EntryState[0];
    // Entries count from 1, so element 0 is skipped. A 3 is a picture that is open and a 1 is one
    // still covered.
    EXPECT_EQ(std::vector<int>(gallery.begin() + 1, gallery.begin() + 7), (std::vector<int>{3, 3, 3, 3, 3, 1}))
        << "dusk, night, lamp and room seen, and dawn through the week after the night; the tower not";
    EXPECT_FALSE(e.loop.controls.saveItem);

    player.click(600, 26);  // the endings
    EXPECT_EQ(e.viewer.ViewName, "VIEW_2");
    const auto& endings = e.viewer.EntryState[0];
    EXPECT_EQ(std::vector<int>(endings.begin() + 1, endings.begin() + 4), (std::vector<int>{3, 1, 1}));
    player.click(160, 255);
    // A replay started from the viewer has origin 1, one from the recollection has 2, and 0 means
    // that none is running.
    EXPECT_EQ(e.script.ReplayOrigin, 1);
    ASSERT_TRUE(reachMode(player, ModeViewer)) << "the replayed ending comes back";
    EXPECT_EQ(e.script.ReplayOrigin, 0);
    EXPECT_EQ(e.viewer.ViewName, "VIEW_2");

    player.click(710, 26);  // the music room
    player.click(160, 255);
    EXPECT_EQ(e.vars.S[3], 1);
    player.click(700, 555);  // EXIT
    ASSERT_TRUE(player.reach(ClickMap)) << "back on the title";
    EXPECT_EQ(e.script.LoadedScriptName, "TITLE");
}

TEST(DemoExtras, TheRecollectionListsTheVisitedScenesAndPlaysASlot) {
    DemoCopy demo;
    Player player(demo.game);
    playPath(player, CalmNight);
    if (HasFatalFailure()) return;
    Engine& e = player.e();
    player.click(ExtrasX, RecollectionY);
    ASSERT_TRUE(reachMode(player, ModeRecollection));
    // These must stop the test: if both cells were 0, the comparison with the slot's empty places
    // below would succeed without any scene having been dropped.
    ASSERT_NE(e.recollection.ListCells[4].entry, 0) << "the cape at dusk";
    ASSERT_NE(e.recollection.ListCells[5].entry, 0) << "the grandfather's room";
    // Cells are 120 pixels apart and places 26, so the scenes go from x 30 and 150 to y 80 and
    // 106, which are places 0 and 1.
    for (int scene = 0; scene < 2; ++scene) {
        const int x = 30 + 120 * scene;
        PBMouseMove(e, x, 155);
        PBMouseDown(e, MouseButton::Left, x, 155);
        PBMouseMove(e, 530, 80 + 26 * scene);
        PBMouseUp(e, MouseButton::Left, 530, 80 + 26 * scene);
        // Lets the double-click time pass, so that the next press starts a new drag and does not
        // play a scene.
        player.run.passes(10);
    }
    EXPECT_EQ(e.progress.RecordSlots[0].entries[0], e.recollection.ListCells[4].entry);
    EXPECT_EQ(e.progress.RecordSlots[0].entries[1], e.recollection.ListCells[5].entry);
    player.click(740, 560);
    EXPECT_EQ(e.script.ReplayOrigin, 2);
    player.run.runMs(500);
    EXPECT_EQ(e.script.LoadedScriptName, "CAPE");
    menuCommand(e, "N1");  // on to the next scene
    player.run.runMs(500);
    EXPECT_EQ(e.script.LoadedScriptName, "ROOM");
    // No time is run after this command, so the replay has to end and the screen has to be back
    // within the call itself.
    menuCommand(e, "N2");
    EXPECT_EQ(e.loop.EngineMode, ModeRecollection);
    EXPECT_EQ(e.script.ReplayOrigin, 0);
    player.click(700, 10);
    ASSERT_TRUE(player.reach(ClickMap)) << "back on the title";
}

}  // namespace
}  // namespace orv::test
