// End-to-end runs of the orvante program on the headless platform, on game directories
// built with orvante-tool from sources.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "persistence/GlobalData.h"
#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

// Replaces the file's content and hands the path back, so a call can stand where a path is wanted.
// The stream is a temporary that closes at the end of its statement, so the text is written out
// before a program started next reads it.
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
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // build is recorded with the tool's output and the test runs on.
        EXPECT_EQ(runProgram(build, &output), 0) << output;
        EXPECT_EQ(runProgram({ORVANTE_TOOL_BIN, "setup", "--config-dir", config, "--cd-dir", dir + "/"}, &output), 0)
            << output;
    }
    // Each call starts the program anew on the same game and config directories, so the story
    // begins again from `main`. `input` holds one timed action a line, such as `1000 click 400
    // 300` for a click at 1000 ms. Without a dump the test fails and a null value comes back.
    nlohmann::json play(const std::string& input, int runMs) {
        std::string output;
        auto dump = playHeadless(dir, config, input, runMs, &output);
        EXPECT_TRUE(dump) << output;
        return dump ? nlohmann::json::parse(*dump) : nlohmann::json();
    }
    // The sources, the game and the configuration all lie under this one directory.
    TempDir root;
    std::string dir;
    std::string config;
};

TEST(HeadlessRun, APageStandsInTheGridAndAClickAdvancesToTheNext) {
    // A lone backslash ends a page, so this script has two, and the engine waits for a click at
    // the end of each.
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
    // Three entries come from the first page, then the second page's line and its empty closing
    // entry: 3 + 2 = 5.
    EXPECT_EQ(second["Backlog"].size(), 5u);
}

TEST(HeadlessRun, TheDumpHoldsEveryKeyWithBanksByName) {
    // `sub` stops at its `=` without returning, so one call is still open when the dump is taken
    // and `main` is the entry on the stack.
    BuiltGame game(Scripts{{"main", "!V001=5;S026=0;G0=2;F010=1;T0001=1;E999=1\n*call sub\n=\n"}, {"sub", "x\n=\n"}});
    nlohmann::json dump = game.play("", 1000);
    for (const char* key : {"EngineMode", "ScriptActive", "LoadedScriptName", "CurrentScriptName", "ScriptPos",
                            "LineStart", "NeedLine", "CallDepth", "CallStack", "TextWait", "WaitTicks",
                            "SleepPasses", "SelectActive", "Skipping", "WindowShown", "V", "S", "G", "F", "T", "E",
                            "StringVar", "TextGrid", "Backlog", "LoopEffectName", "LastVoiceName", "Log"})
        EXPECT_TRUE(dump.contains(key)) << key;
    // Of the V bank only the variable that was set appears, under its name. The flag banks F, T
    // and E are arrays of the names that are set.
    EXPECT_EQ(dump["V"], nlohmann::json({{"V001", 5}}));
    EXPECT_EQ(dump["G"], nlohmann::json({{"G0", 2}}));
    EXPECT_EQ(dump["F"], nlohmann::json({"F010"}));
    EXPECT_EQ(dump["T"], nlohmann::json({"T0001"}));
    EXPECT_EQ(dump["E"], nlohmann::json({"E999"}));
    EXPECT_EQ(dump["CallDepth"], 1);
    EXPECT_EQ(dump["CallStack"][0]["name"], "main");
    // These two keep their full size however little of them is filled.
    EXPECT_EQ(dump["StringVar"].size(), 10u);
    EXPECT_EQ(dump["TextGrid"].size(), 20u);
}

TEST(HeadlessRun, ExitCodesForUsageAndTheInstanceLock) {
    BuiltGame game(Scripts{{"main", "=\n"}});
    std::string output;
    EXPECT_EQ(runProgram({ORVANTE_BIN, "--headless", "--run-ms", "x"}, &output), 2);
    EXPECT_NE(output.find("usage:"), std::string::npos);
    // `jump` is no action the input script knows, so the program refuses the file with the usage
    // exit code and names the line.
    std::string badInput = writeText(game.root.path + "/bad.txt", "10 jump 1 2\n");
    EXPECT_EQ(runProgram({ORVANTE_BIN, "--headless", "--game", game.dir, "--input", badInput}, &output), 2);
    EXPECT_NE(output.find("line 1"), std::string::npos);
    // While one instance holds the settings store's lock, a second one ends at once,
    // silently.
    InstanceLock lock;
    // The test process itself plays the first instance. The directory and the name must be the
    // ones the program locks, or the two would not meet.
    ASSERT_EQ(lock.acquire(game.config, "ORVANTEENGINE"), LockResult::Taken);
    EXPECT_EQ(runProgram({ORVANTE_BIN, "--headless", "--game", game.dir, "--config-dir", game.config, "--run-ms",
                          "100000"},
                         &output),
              1);
    EXPECT_EQ(output, "");
    // A lock file that cannot be made is no other copy: the player is told why.
    const std::string notADirectory = writeText(game.root.path + "/plain-file", "x");
    // The parent here is a plain file, so the directory cannot be made and the system reports
    // ENOTDIR. The path differs from the locked one above, so the held lock plays no part.
    EXPECT_EQ(runProgram({ORVANTE_BIN, "--headless", "--game", game.dir, "--config-dir", notADirectory + "/config",
                          "--run-ms", "1000"},
                         &output),
              1);
    EXPECT_EQ(output, "orvante: cannot create the lock file " + notADirectory + "/config/ORVANTEENGINE.lock: " +
                          std::strerror(ENOTDIR) + "\n");
}

TEST(HeadlessRun, QuitQuestionFromTheCloseBox) {
    BuiltGame game(Scripts{{"main", "=\n"}});
    nlohmann::json dump = game.play("500 close\n600 answer ok\n", 60000);
    EXPECT_EQ(dump["Log"], nlohmann::json({"message 確認: ゲームを終了しますか？"}));
    // The run could go on for 60000 ms; ending before 1000 shows that the answer at 600 closed it.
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
    // Walks the output line by line, keeping the newlines, and collects the lines that begin with
    // the 16 characters of the prefix.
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

namespace orv::test {
namespace {

// A termination signal ends a run at once, without the quit question, through the
// normal shutdown: exit code 0, the global data written, the state dump taken.
TEST(HeadlessRun, ATerminationSignalClosesAtOnceAndWritesTheGlobalData) {
    BuiltGame game(Scripts{{"main", "一頁目\n\\\n"}});
    const std::string save0 = game.dir + "/" + GlobalDataFileName;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signalNumber));
        // A file left by the round before would pass for this run's start-up write, and the wait
        // below would end too soon.
        std::filesystem::remove(save0);
        const std::string dump = game.root.path + "/dump.json";
        // No end of its own: only the signal can end this run.
        std::vector<std::string> arguments{ORVANTE_BIN, "--headless", "--game", game.dir, "--config-dir",
                                           game.config, "--dump-state", dump};
        // posix_spawn takes a null-terminated array of writable char pointers. They point into the
        // strings of `arguments`, which must stay unchanged until the call.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, ORVANTE_BIN, nullptr, nullptr, argv.data(), environ), 0);
        // Start-up writes "save0.dat"; once it stands, the run is under way.
        for (int tries = 0; tries < 6000 && !fileExists(save0); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The wait gives up after 6000 tries of 10 ms, about a minute, so a failed start ends here
        // instead of hanging.
        ASSERT_TRUE(fileExists(save0));
        // Removed again so that only a write made after this point, while closing, can bring it
        // back.
        std::filesystem::remove(save0);
        ASSERT_EQ(kill(pid, signalNumber), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // WIFEXITED is false when a signal's default action killed the process, so this tells a
        // handled signal from an unhandled one.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(fileExists(save0)) << "the close wrote the global data";
        auto text = readWholeFile(dump);
        ASSERT_TRUE(text);
        nlohmann::json state = nlohmann::json::parse(std::string(text->begin(), text->end()));
        // rfind from position 0 gives 0 only for an entry that starts with `message `, the form in
        // which the quit question is logged.
        for (const auto& entry : state["Log"])
            EXPECT_NE(entry.get<std::string>().rfind("message ", 0), 0u) << "no message box: " << entry;
    }
}

}  // namespace
}  // namespace orv::test
