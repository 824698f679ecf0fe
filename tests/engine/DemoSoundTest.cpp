// The demo game played headless from its title through the night of the storm: every
// kind of sound the story asks for starts, in story order.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/DemoPlayer.h"

namespace orv::test {
namespace {

// `wanted` appears in `log` in this order, other entries between them allowed.
testing::AssertionResult inOrder(const nlohmann::json& log, const std::vector<std::string>& wanted) {
    size_t next = 0;
    for (const auto& entry : log)
        if (next < wanted.size() && entry == wanted[next]) ++next;
    if (next == wanted.size()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "missing \"" << wanted[next] << "\" (in order) in " << log.dump();
}

TEST(DemoSound, TheStormyNightPlaysMusicVoicesEffectsAndTheRainLoop) {
    if (!std::filesystem::exists(std::string(ORVANTE_DEMO_GAME) + "/qv_ogg1.kvt"))
        GTEST_SKIP() << "the demo was built without voices (espeak-ng or oggenc missing)";
    DemoCopy demo;
    Player player(demo.game);
    playPath(player, StormHeld);
    if (HasFatalFailure()) return;
    const nlohmann::json state = player.dump();
    EXPECT_TRUE(inOrder(state["Log"], {"music 1", "play voice V0001", "play se WAVE", "play voice V0002",
                                       "play se DOOR", "play se THUNDER", "play voice V0019", "play loop RAIN",
                                       "play voice V0006", "play voice V0008", "play voice V0024"}));
    // The storm is over by the last page: the rain was stopped, the last voice is kept.
    EXPECT_EQ(state["LoopEffectName"], "");
    EXPECT_EQ(state["LastVoiceName"], "V0024");
}

}  // namespace
}  // namespace orv::test
