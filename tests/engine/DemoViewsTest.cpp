// The views a player opens in the middle of the demo give the story back as it was.
#include <gtest/gtest.h>

#include "engine/DemoPlayer.h"
#include "engine/Input.h"

namespace orv::test {
namespace {

// Each view is opened and closed through the input handlers alone, and the final pick shows that
// the choice still answers.
TEST(DemoViews, TheLampRoomStillTakesAPickAfterTheWindowTheBacklogAndTheRewind) {
    DemoCopy demo;
    Player player(demo.game);
    ASSERT_TRUE(player.reach(ClickMap));
    player.click(StartX, StartY);
    player.pickFromList(2, 2);
    player.run.runMs(3000);
    Engine& e = player.e();
    FormKeyPress(e, Key::Letter, 'w');
    player.run.passes(3);
    player.click(400, 300);
    FormKeyPress(e, Key::Backspace, 0);
    player.run.passes(3);
    EXPECT_TRUE(e.loop.BacklogOpen);
    PBMouseDown(e, MouseButton::Right, 400, 300);
    player.run.passes(3);
    EXPECT_FALSE(e.loop.BacklogOpen);
    // Two notches one way and two the other cancel out, so the engine must be back in ModeScript
    // afterwards.
    FormMouseWheel(e, 1);
    FormMouseWheel(e, 1);
    player.run.passes(3);
    FormMouseWheel(e, -1);
    FormMouseWheel(e, -1);
    player.run.passes(3);
    EXPECT_EQ(e.loop.EngineMode, ModeScript);
    // reach clicks away a page that may still wait, and fails if another kind of choice opens
    // before the map.
    ASSERT_TRUE(player.reach(ClickMap)) << "no lamp room";
    EXPECT_EQ(player.dump()["LoadedScriptName"], "LAMP");
    player.click(OilCan.x, OilCan.y);
    player.run.runMs(500);
    EXPECT_EQ(e.loop.SelectActive, 0) << "the pick did not take";
}

}  // namespace
}  // namespace orv::test
