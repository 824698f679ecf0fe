// The quick buttons in whole runs of the program, driven by input files: each by the
// pointer and by its F-key, with the refusals.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>

#include "support/TestGame.h"

namespace orv::test {
namespace {

// Three pages; the first is marked, so with "Seen" on (the default) it is new text.
constexpr const char* Story = "*mark 7\n一頁目\n\\\n二頁目\n\\\n三頁目\n\\\n";
// Two clicks bring the third page, so that two pages stand in the rewind.
constexpr const char* ToThirdPage = "500 click 400 300\n1000 click 400 300\n";

struct Case {
    const char* name;
    const char* setup;  // script lines before the story
    std::string input;
    std::function<void(const nlohmann::json&, const std::string& gameDir)> check;
};

TEST(QuickBarRun, TheButtonsActByPointerAndByKey) {
    auto page = [](const char* text) {
        return [text](const nlohmann::json& dump, const std::string&) { EXPECT_EQ(dump["TextGrid"][1], text); };
    };
    auto quickSaved = [](bool saved) {
        return [saved](const nlohmann::json&, const std::string& dir) {
            EXPECT_EQ(std::filesystem::exists(dir + "/save/save99.dat"), saved);
        };
    };
    auto autoSpeed = [](int speed) {
        return [speed](const nlohmann::json& dump, const std::string&) { EXPECT_EQ(dump["S"].value("S026", 0), speed); };
    };
    auto mode = [](int engineMode) {
        return [engineMode](const nlohmann::json& dump, const std::string&) { EXPECT_EQ(dump["EngineMode"], engineMode); };
    };
    const Case cases[] = {
        {"auto by pointer", "", "500 move 20 500\n600 click 20 500\n", autoSpeed(3)},
        {"auto by F2", "", "500 key F2\n", autoSpeed(3)},
        {"quick save by pointer", "", "500 move 780 546\n600 click 780 546\n", quickSaved(true)},
        {"quick save by F4", "", "500 key F4\n", quickSaved(true)},
        {"no quick save with S000 1, pointer", "!S000=1\n", "500 move 780 546\n600 click 780 546\n", quickSaved(false)},
        {"no quick save with S000 1, F4", "!S000=1\n", "500 key F4\n", quickSaved(false)},
        {"the refused click advances the text", "!S000=1\n", "500 move 780 546\n600 click 780 546\n", page("二頁目")},
        {"page rewind by pointer", "", std::string(ToThirdPage) + "1500 move 30 578\n1600 click 30 578\n", mode(9)},
        {"page rewind by F8", "", std::string(ToThirdPage) + "1500 key F8\n", mode(9)},
        {"rewind and back by pointer", "",
         std::string(ToThirdPage) + "1500 key F8\n1600 move 400 300\n1700 click 400 300\n", mode(0)},
        {"the window hides by F3", "", "500 key F3\n", mode(1)},
        {"skip refused on new text: the click reads on", "", "500 move 30 465\n600 click 30 465\n", page("二頁目")},
        {"skip refused on new text: F1 does nothing", "", "500 key F1\n",
         [](const nlohmann::json& dump, const std::string&) {
             EXPECT_EQ(dump["Skipping"], false);
             EXPECT_EQ(dump["TextGrid"][1], "一頁目");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game(Scripts{{"main", std::string("!S028=1\n") + c.setup + Story}});
        std::string output;
        const auto dump = playHeadless(game.dir, game.configDir, c.input, 2500, &output);
        ASSERT_TRUE(dump) << output;
        c.check(nlohmann::json::parse(*dump), game.dir);
    }
}

}  // namespace
}  // namespace orv::test
