// End-to-end runs of the orvante program on the headless platform, on game directories
// built with orvante-tool from sources.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

std::string writeText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
    return path;
}

// Builds a game from script sources with `orvante-tool build-game` and sets it up.
struct BuiltGame {
    // `checked` false packs scripts that name what does not exist, for the fault tests.
    explicit BuiltGame(const std::map<std::string, std::string>& scripts, bool checked = true) {
        std::string source = root.path + "/src";
        std::filesystem::create_directories(source + "/scripts");
        for (const auto& [name, text] : scripts) writeText(source + "/scripts/" + name + ".txt", text);
        dir = root.path + "/game";
        config = root.path + "/config";
        std::string output;
        std::vector<std::string> build{ORVANTE_TOOL_BIN, "build-game", source, dir};
        if (!checked) build.push_back("--no-lint");
        EXPECT_EQ(runProgram(build, &output), 0) << output;
        EXPECT_EQ(runProgram({ORVANTE_TOOL_BIN, "setup", "--config-dir", config, "--cd-dir", dir + "/"}, &output), 0)
            << output;
    }
    nlohmann::json play(const std::string& input, int runMs) {
        std::string output;
        auto dump = playHeadless(dir, config, input, runMs, &output);
        EXPECT_TRUE(dump) << output;
        return dump ? nlohmann::json::parse(*dump) : nlohmann::json();
    }
    TempDir root;
    std::string dir;
    std::string config;
};

TEST(HeadlessRun, APageStandsInTheGridAndAClickAdvancesToTheNext) {
    BuiltGame game(Scripts{{"main", ">ミナ\n「一頁目」\n\\\n二頁目\n\\\n"}});
    nlohmann::json first = game.play("", 2000);
    EXPECT_EQ(first["TextWait"], 1);
    EXPECT_EQ(first["TextGrid"][0], "ミナ");
    EXPECT_EQ(first["TextGrid"][1], "「一頁目」");
    EXPECT_EQ(first["Backlog"], nlohmann::json({"ミナ", "「一頁目」", ""}));
    EXPECT_EQ(first["LoadedScriptName"], "MAIN");
    EXPECT_EQ(first["CurrentScriptName"], "main");

    nlohmann::json second = game.play("1000 click 400 300\n", 3000);
    EXPECT_EQ(second["TextWait"], 1);
    EXPECT_EQ(second["TextGrid"][1], "二頁目");
    EXPECT_EQ(second["Backlog"].size(), 5u);
}

TEST(HeadlessRun, TheDumpHoldsEveryKeyWithBanksByName) {
    BuiltGame game(Scripts{{"main", "!V001=5;S026=0;G0=2;F010=1;T0001=1;E999=1\n*call sub\n=\n"}, {"sub", "x\n=\n"}});
    nlohmann::json dump = game.play("", 1000);
    for (const char* key : {"EngineMode", "ScriptActive", "LoadedScriptName", "CurrentScriptName", "ScriptPos",
                            "LineStart", "NeedLine", "CallDepth", "CallStack", "TextWait", "WaitTicks",
                            "SleepPasses", "SelectActive", "Skipping", "WindowShown", "V", "S", "G", "F", "T", "E",
                            "StringVar", "TextGrid", "Backlog", "LoopEffectName", "LastVoiceName", "Log"})
        EXPECT_TRUE(dump.contains(key)) << key;
    EXPECT_EQ(dump["V"], nlohmann::json({{"V001", 5}}));
    EXPECT_EQ(dump["G"], nlohmann::json({{"G0", 2}}));
    EXPECT_EQ(dump["F"], nlohmann::json({"F010"}));
    EXPECT_EQ(dump["T"], nlohmann::json({"T0001"}));
    EXPECT_EQ(dump["E"], nlohmann::json({"E999"}));
    EXPECT_EQ(dump["CallDepth"], 1);
    EXPECT_EQ(dump["CallStack"][0]["name"], "main");
    EXPECT_EQ(dump["StringVar"].size(), 10u);
    EXPECT_EQ(dump["TextGrid"].size(), 20u);
}

TEST(HeadlessRun, ExitCodesForUsageAndTheInstanceLock) {
    BuiltGame game(Scripts{{"main", "=\n"}});
    std::string output;
    EXPECT_EQ(runProgram({ORVANTE_BIN, "--headless", "--run-ms", "x"}, &output), 2);
    EXPECT_NE(output.find("usage:"), std::string::npos);
    std::string badInput = writeText(game.root.path + "/bad.txt", "10 jump 1 2\n");
    EXPECT_EQ(runProgram({ORVANTE_BIN, "--headless", "--game", game.dir, "--input", badInput}, &output), 2);
    EXPECT_NE(output.find("line 1"), std::string::npos);
    // While one instance holds the settings store's lock, a second one ends at once.
    InstanceLock lock;
    ASSERT_TRUE(lock.acquire(game.config, "ORVANTEENGINE"));
    EXPECT_EQ(runProgram({ORVANTE_BIN, "--headless", "--game", game.dir, "--config-dir", game.config, "--run-ms",
                          "100000"}),
              1);
}

TEST(HeadlessRun, QuitQuestionFromTheCloseBox) {
    BuiltGame game(Scripts{{"main", "=\n"}});
    nlohmann::json dump = game.play("500 close\n600 answer ok\n", 60000);
    EXPECT_EQ(dump["Log"], nlohmann::json({"message 確認: ゲームを終了しますか？"}));
    EXPECT_LT(dump["VirtualTimeMs"].get<int>(), 1000);
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

TEST(HeadlessRun, WarnPrintsEachScriptErrorOnceWithItsLine) {
    BuiltGame game(Scripts{{"main", ":again\n*frob\n!V0A1=1\n[nosuch]x\n*go nowhere\n*call gone\n!V009=V009+1\n"
                                    "*if (V009<3) again\n=\n"}},
                   false);
    std::string output;
    int status = runProgram({ORVANTE_BIN, "--headless", "--warn", "--game", game.dir, "--config-dir", game.config,
                             "--run-ms", "2000"},
                            &output);
    EXPECT_EQ(status, 0);
    // The fixture has no system pictures either; only the script's own errors count here.
    std::string scriptErrors;
    for (size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        if (output.compare(start, 16, "orvante: script ") == 0) scriptErrors += output.substr(start, end + 1 - start);
    EXPECT_EQ(scriptErrors,
              "orvante: script MAIN:2: unknown command '*frob'\n"
              "orvante: script MAIN:3: bad variable index in 'V0A1=1'\n"
              "orvante: script MAIN:4: unknown tag '[nosuch]'\n"
              "orvante: script MAIN:5: missing label 'nowhere'\n"
              "orvante: script MAIN:6: missing script 'gone'\n");
    // Without --warn the same errors stay silent.
    EXPECT_EQ(runProgram({ORVANTE_BIN, "--headless", "--game", game.dir, "--config-dir", game.config, "--run-ms", "2000"},
                         &output),
              0);
    EXPECT_EQ(output, "");
}

}  // namespace
}  // namespace orv::test
