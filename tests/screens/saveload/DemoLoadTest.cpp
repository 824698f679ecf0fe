// The demo's title offers ロード: it opens the load dialog, and a slot loaded from it
// resumes the story where it was saved; closing the dialog leaves the title as it was.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/DemoPlayer.h"
#include "persistence/Persistence.h"

namespace orv::test {
namespace {

// The typewriter's count of the page is not kept in a slot: the page is whole by then.
nlohmann::json resumable(Player& player) {
    nlohmann::json dump = player.dump();
    for (const char* moving : {"Log", "TickCount", "VirtualTimeMs", "TransitionTimes", "TransitionWorstFrames", "DialogTitle", "PageCharCount"})
        dump.erase(moving);
    return dump;
}

TEST(DemoLoad, TheTitlesLoadOpensTheDialogAndResumesTheSavedPage) {
    DemoCopy demo;
    nlohmann::json saved;
    {
        Player player(demo.game);
        ASSERT_TRUE(player.reach(ClickMap));
        player.click(StartX, StartY);
        ASSERT_TRUE(player.reach(List));
        ASSERT_TRUE(saveGame(player.e(), 5, true));
        saved = resumable(player);
    }
    // Long after the title has come up, the dialog is driven: first closed, then the
    // title's ロード again and slot 5 opened from its row.
    Player player(demo.game, "60000 dialog close\n90000 dialog open 4\n");
    ASSERT_TRUE(player.reach(ClickMap));
    player.click(StartX, LoadY);
    player.run.runMs(61000 - player.run.platform.tickMs());
    EXPECT_EQ(player.dump()["DialogTitle"], "");
    ASSERT_TRUE(player.reach(ClickMap)) << "closing the dialog leaves the title";
    EXPECT_EQ(player.dump()["LoadedScriptName"], "TITLE");
    player.click(StartX, LoadY);
    player.run.runMs(91000 - player.run.platform.tickMs());
    const auto& log = player.e().Log;
    EXPECT_EQ(std::count(log.begin(), log.end(), "dialog ロード"), 2);
    EXPECT_EQ(resumable(player), saved);
}

}  // namespace
}  // namespace orv::test
