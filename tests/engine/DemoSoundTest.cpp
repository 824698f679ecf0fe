// The demo game played through headless, clicked from its first page to its last: every
// kind of sound the story asks for starts, in story order.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "support/TestGame.h"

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

TEST(DemoSound, ClickingThroughTheDemoPlaysMusicVoicesEffectsAndTheRainLoop) {
    const std::string game = ORVANTE_DEMO_GAME;
    if (!std::filesystem::exists(game + "/qv_ogg1.kvt"))
        GTEST_SKIP() << "the demo was built without voices (espeak-ng or oggenc missing)";
    TempDir root;
    const std::string config = root.path + "/config";
    std::string output;
    ASSERT_EQ(runProgram({ORVANTE_TOOL_BIN, "setup", "--config-dir", config, "--cd-dir", game + "/"}, &output), 0)
        << output;
    // Far more clicks than the story has pages, so the run ends on its last page.
    std::string input;
    for (int click = 1; click <= 40; ++click) input += std::to_string(click * 2500) + " click 400 300\n";
    auto bytes = playHeadless(game, config, input, 110000, &output);
    ASSERT_TRUE(bytes) << output;
    const nlohmann::json state = nlohmann::json::parse(*bytes);

    EXPECT_TRUE(inOrder(state["Log"], {"music 1", "play voice V0001", "play se WAVE", "play voice V0002",
                                       "play se THUNDER", "play loop RAIN", "play voice V0006", "play voice V0008"}));
    // The storm is over by the last page: the rain was stopped, the last voice is kept.
    EXPECT_EQ(state["LoopEffectName"], "");
    EXPECT_EQ(state["LastVoiceName"], "V0008");
    const auto& backlog = state["Backlog"];
    EXPECT_NE(std::find(backlog.begin(), backlog.end(), "――第一話　おわり――"), backlog.end());
}

}  // namespace
}  // namespace orv::test
