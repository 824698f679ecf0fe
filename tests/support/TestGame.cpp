/*
 * Builds throwaway game directories for the tests and drives the engine over them, either inside
 * the test process or as a separate program. Scripts are encoded and packed into archives under a
 * temporary root, and an engine then starts with that directory as its working directory and is
 * stepped one loop turn at a time. The working directory belongs to the whole process, so a run
 * must end before the game it uses is destroyed. The separate-program path passes input and state
 * through files and hands back the dump as text.
 */
#include "support/TestGame.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/MainLoop.h"
#include "engine/Startup.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "script/Script.h"
#include "tools/ScriptEncoding.h"
#include "tools/ToolGame.h"

namespace orv::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvante-test-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable buffer with its own
    // terminating zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    path = mkdtemp(buffer.data());
}

TempDir::~TempDir() {
    // The error_code overload reports failure through its argument, so a failed removal does not
    // throw out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

namespace {

std::vector<tool::PackEntry> encodeAll(const std::map<std::string, std::string>& scripts) {
    std::vector<tool::PackEntry> entries;
    for (const auto& [name, text] : scripts) entries.push_back({name, tool::encodeScriptText(text, name)});
    return entries;
}

}  // namespace

TestGame::TestGame(const std::map<std::string, std::string>& scripts,
                   const std::map<std::string, std::string>& patchScripts) {
    dir = root.path + "/game";
    configDir = root.path + "/config";
    std::filesystem::create_directories(dir);
    tool::writeArchive(dir + "/qv_data.kvt", IndexLayout::ShortName, 16, encodeAll(scripts));
    // Without patch scripts there is no second archive at all, rather than an empty one.
    if (!patchScripts.empty())
        tool::writeArchive(dir + "/qv_data2.kvt", IndexLayout::ShortName, 16, encodeAll(patchScripts));
    SettingsStore(configDir).writeText("Software\\VORNHALDE", "KORDAVEN", "CDDir", dir + "/");
}

namespace {

// The directory the test program started in; runs return there when they end.
const std::string& startDirectory() {
    // Captured on the first call only, which has to come before any run changes directory. A run
    // started while another is alive therefore still returns to the real starting directory.
    static const std::string directory = std::filesystem::current_path().string();
    return directory;
}

}  // namespace

EngineRun::EngineRun(const TestGame& game, const std::string& input, uint32_t seed) {
    previousDirectory = startDirectory();
    std::filesystem::current_path(game.dir);
    std::string error;
    auto script = parseInputScript(input, &error);
    // A parse error does not stop the run: it is printed and the engine starts without the
    // scripted input.
    if (script) platform.setInput(std::move(*script));
    else std::fprintf(stderr, "bad test input: %s\n", error.c_str());
    EngineOptions options;
    options.configDir = game.configDir;
    options.seeded = true;
    options.seed = seed;
    engine = std::make_unique<Engine>(platform, options);
    FormCreate(*engine);
}

EngineRun::~EngineRun() {
    std::error_code ignored;
    // Leaves the game directory before its TempDir removes it.
    std::filesystem::current_path(previousDirectory, ignored);
}

void EngineRun::runMs(uint32_t ms) {
    // The signed difference keeps the comparison right when the tick counter wraps: from
    // 0xFFFFFFF0, 32 ms gives a deadline of 0x10, and the first difference is -32.
    uint32_t deadline = platform.tickMs() + ms;
    while (!engine->loop.WindowClosed && static_cast<int32_t>(platform.tickMs() - deadline) < 0) runPass(*engine);
}

void EngineRun::passes(int count) {
    for (int i = 0; i < count && !engine->loop.WindowClosed; ++i) runPass(*engine);
}

void EngineRun::untilTextWait(uint32_t limitMs) {
    uint32_t deadline = platform.tickMs() + limitMs;
    while (!engine->loop.WindowClosed && engine->loop.TextWait == WaitNone &&
           static_cast<int32_t>(platform.tickMs() - deadline) < 0)
        runPass(*engine);
}

std::string EngineRun::row(int index) const {
    std::string bytes;
    for (uint8_t b : engine->text.characters[index])
        if (b != 0) bytes += static_cast<char>(b);
    return sjisToUtf8(bytes);
}

std::vector<std::string> EngineRun::backlog() const {
    std::vector<std::string> lines;
    for (const std::string& line : backlogLines(*engine)) lines.push_back(sjisToUtf8(line));
    return lines;
}

std::string sjis(const std::string& utf8) { return utf8ToSjis(utf8); }

std::optional<std::string> playHeadless(const std::string& gameDir, const std::string& configDir,
                                        const std::string& input, int runMs, std::string* output) {
    TempDir work;
    const std::string inputPath = work.path + "/input.txt", dump = work.path + "/dump.json";
    { std::ofstream(inputPath) << input; }
    std::string text;
    // The input stream's own block has closed it by now, so the program reads the complete text.
    int status = runProgram({ORVANTE_BIN, "--headless", "--game", gameDir, "--config-dir", configDir, "--input",
                             inputPath, "--run-ms", std::to_string(runMs), "--dump-state", dump, "--seed", "7"},
                            &text);
    // Copied before the status check, so a failed run still leaves its output for the test's
    // message.
    if (output) *output = text;
    if (status != 0) return std::nullopt;
    auto bytes = readWholeFile(dump);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

int runProgram(const std::vector<std::string>& arguments, std::string* output) {
    std::string command;
    for (const std::string& argument : arguments) {
        command += "'";
        // A quote inside an argument closes the quoted string, adds an escaped quote and reopens
        // it: it's becomes 'it'\''s'.
        for (char c : argument) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += "' ";
    }
    command += "2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 4096> buffer;
    std::string text;
    // The pipe is drained to its end before pclose waits, so a program with much output cannot
    // block on a full pipe.
    size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) text.append(buffer.data(), got);
    int status = pclose(pipe);
    if (output) *output = text;
    // A program ended by a signal has no exit status and gives -1, as does a failed popen.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace orv::test
