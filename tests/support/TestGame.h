// Small game directories built by the tests, and engine runs on the headless platform.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace orv::test {

// A fresh directory under the system's temporary folder, removed with the object.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
};

// A game directory whose qv_data.kvt holds the given scripts (UTF-8 text by name), with a
// config directory whose installation value is set.
using Scripts = std::map<std::string, std::string>;

struct TestGame {
    explicit TestGame(const std::map<std::string, std::string>& scripts,
                      const std::map<std::string, std::string>& patchScripts = {});
    TempDir root;
    std::string dir;
    std::string configDir;
};

// An engine started in-process on the headless platform, in the game's directory.
struct EngineRun {
    explicit EngineRun(const TestGame& game, const std::string& input = "", uint32_t seed = 1);
    ~EngineRun();

    // Runs loop turns until the virtual clock reaches `ms` from now, or the window closes.
    void runMs(uint32_t ms);
    // Runs exactly `count` loop turns.
    void passes(int count);
    // Runs turns until the script waits for text (or `limitMs` passes).
    void untilTextWait(uint32_t limitMs = 60000);

    // Row `row` of the page in UTF-8, its zero bytes left out.
    std::string row(int row) const;
    std::vector<std::string> backlog() const;

    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;
    std::string previousDirectory;
};

// The UTF-8 text in Shift-JIS, as engine state holds text.
std::string sjis(const std::string& utf8);

// Plays `gameDir` with the orvante program on the headless platform, fed `input` (the
// input file's text), for `runMs` virtual milliseconds; the state dump's JSON text, or
// nothing when the run failed (its output then goes to `output`).
std::optional<std::string> playHeadless(const std::string& gameDir, const std::string& configDir,
                                        const std::string& input, int runMs, std::string* output = nullptr);

// Runs a program and returns its exit status; its output goes to `output` when given.
int runProgram(const std::vector<std::string>& arguments, std::string* output = nullptr);

}  // namespace orv::test
