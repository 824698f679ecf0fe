// The demo's lighthouse week played by pointer: the picks of each day change the five
// people's numbers, and the numbers at the week's end decide how it closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/DemoPlayer.h"

namespace orv::test {
namespace {

// The demo with "main" patched to start at the week.
struct WeekCopy {
    WeekCopy() : game(Scripts{{"main", ""}}, Scripts{{"main", "*chain week\n"}}) {
        for (const auto& entry : std::filesystem::directory_iterator(ORVANTE_DEMO_GAME))
            if (entry.is_regular_file() && entry.path().filename() != "qv_data2.kvt")
                std::filesystem::copy_file(entry.path(), std::filesystem::path(game.dir) / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
    }
    TestGame game;
};

constexpr int Watch = 0, Rest = 2;

// Clicks the pages along until the training screen opens; false when it does not.
bool reachTraining(Player& player) {
    for (int step = 0; step < 100; ++step) {
        player.run.runMs(250);
        if (player.e().loop.EngineMode == ModeTraining) return true;
        if (player.e().loop.TextWait != WaitNone) player.click(NeutralX, NeutralY);
    }
    return false;
}

TEST(DemoWeek, ThePicksOfTheWeekDecideItsEnding) {
    struct Case {
        const char* name;
        std::vector<int> days;  // everyone's pick, day by day
        int skillOfMina;
        int ending;
    } cases[] = {
        {"watch every day", {Watch, Watch, Watch, Watch, Watch, Watch, Watch}, 120 + 7 * 30, 1},
        {"watch and rest in turn", {Watch, Rest, Watch, Rest, Watch, Rest, Watch}, 120 + 4 * 30, 2},
        {"rest on the third and sixth day", {Watch, Watch, Rest, Watch, Watch, Rest, Watch}, 120 + 5 * 30, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeekCopy week;
        Player player(week.game);
        Engine& e = player.e();
        for (size_t day = 0; day < c.days.size(); ++day) {
            ASSERT_TRUE(reachTraining(player)) << "no training screen on day " << day + 1;
            EXPECT_EQ(e.vars.V[0], static_cast<int>(day) + 1);
            for (int j = 0; j < 5; ++j) player.click(160 * j + 80, 435 + 40 * c.days[day] + 16);
            for (int j = 0; j < 5; ++j) EXPECT_EQ(e.vars.V[800 + j], c.days[day]);
            player.click(TrainingConfirmX, TrainingConfirmY);
            EXPECT_EQ(e.loop.EngineMode, ModeScript);
        }
        ASSERT_TRUE(player.reach(ClickMap)) << "no title after the week";
        EXPECT_EQ(e.vars.V[102], c.skillOfMina);
        EXPECT_EQ(e.vars.V[21], c.ending);
        EXPECT_EQ(e.vars.S[4], 0) << "the panels are put away with the week";
    }
}

}  // namespace
}  // namespace orv::test
