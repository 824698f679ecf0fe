// orvante: plays one game from the archive files of a game directory.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/MainLoop.h"
#include "engine/Settings.h"
#include "engine/StateDump.h"
#include "engine/Startup.h"
#include "graphics/BmpWriter.h"
#include "platform/Files.h"
#include "platform/GameLocation.h"
#include "platform/InstanceLock.h"
#include "platform/TerminationSignal.h"
#include "platform/headless/HeadlessPlatform.h"
#ifdef ORVANTE_HAVE_SDL
#include "platform/sdl/SdlPlatform.h"
#endif

namespace {

// The options as typed. An empty string or a zero runMs means the option was not given; main makes
// the paths absolute where they are needed later.
struct CommandLine {
    std::string gameDir;
    std::string configDir;
    bool headless = false;
    std::string inputFile;
    uint32_t runMs = 0;
    std::string dumpState;
    std::string screenshot;
    std::string framesDir;
    // Optional, so that `--seed 0` counts as a seed and differs from giving none.
    std::optional<uint32_t> seed;
    bool warn = false;
};

// The game to play when none is named. The installed demo is read-only, so the player
// plays it from a folder of their own, and a first start stands in for the installer
// that records the installation folder; every other game is played where it lies.
std::string defaultGameDirectory(const std::string& configDir) {
    orv::DefaultGame game = orv::findDefaultGame(orv::executableDirectory(), ORVANTE_DEMO_DIR);
    if (!game.installed) return game.directory;
    orv::SettingsStore store(configDir);
    // Written only while the entry is missing, so a folder already recorded is kept.
    if (store.readText(orv::SettingsKey, orv::SettingsSection, "CDDir", "NULL") == "NULL")
        store.writeText(orv::SettingsKey, orv::SettingsSection, "CDDir", game.directory + "/");
    std::string playDir = orv::defaultPlayDirectory();
    if (auto error = orv::preparePlayDirectory(game.directory, playDir)) {
        std::fprintf(stderr, "orvante: %s; playing without saves\n", error->c_str());
        return game.directory;
    }
    return playDir;
}

// Prints the message with the usage line and returns exit code 2, which main passes on; failures
// after the command line is accepted, such as a lock or window problem, return 1.
int usageError(const std::string& message) {
    std::fprintf(stderr, "orvante: %s\nusage: orvante [--game DIR] [--config-dir DIR] [--headless] [--input FILE] "
                         "[--run-ms N] [--dump-state FILE] [--screenshot FILE] [--frames DIR] [--seed N] [--warn]\n",
                 message.c_str());
    return 2;
}

// Resolves against the current directory, so it must run before main changes to the game
// directory. An empty path stays empty, because main takes that as "not asked for".
std::string absolute(const std::string& path) {
    return path.empty() ? path : std::filesystem::absolute(path).string();
}

}  // namespace

int main(int argc, char** argv) {
    // First of all, so that no signal finds the program without its handler.
    orv::installTerminationHandlers();
    CLI::App app{"orvante: plays a visual-novel game"};
    CommandLine options;
    uint32_t seed = 0;
    app.add_option("--game", options.gameDir, "the game directory");
    app.add_option("--config-dir", options.configDir, "where the settings store lives");
    app.add_flag("--headless", options.headless, "run without a window on a virtual clock");
    app.add_option("--input", options.inputFile, "timed input events, one a line");
    app.add_option("--run-ms", options.runMs, "stop after this many (virtual) milliseconds");
    app.add_option("--dump-state", options.dumpState, "write the engine state as JSON at exit");
    app.add_option("--screenshot", options.screenshot, "write the picture area as a BMP at exit");
    app.add_option("--frames", options.framesDir, "write every refresh as a numbered BMP (headless)");
    auto* seedOption = app.add_option("--seed", seed, "seed the random generator");
    app.add_flag("--warn", options.warn, "print script errors to stderr");
    app.set_version_flag("--version", "orvante " ORVANTE_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& help) {
        // Help and version requests arrive as exceptions of a type derived from ParseError, so
        // this handler has to come first; otherwise they would end as usage errors.
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        return usageError(error.what());
    }
    // The option object tests true only when `--seed` was on the command line, which the plain
    // number cannot tell.
    if (*seedOption) options.seed = seed;

    std::string configDir = options.configDir.empty() ? orv::SettingsStore::defaultConfigDir() : absolute(options.configDir);
    std::string dumpPath = absolute(options.dumpState), shotPath = absolute(options.screenshot);
    std::string framesDir = absolute(options.framesDir);
    // Left as given, unlike the other paths: it is used once, by the chdir below, while the
    // starting directory is still current.
    std::string gameDir = options.gameDir.empty() ? defaultGameDirectory(configDir) : options.gameDir;

    std::unique_ptr<orv::Platform> platform;
    if (options.headless) {
        // Kept under its concrete type until input, run limit and frames directory are set, then
        // handed over as a plain Platform.
        auto headless = std::make_unique<orv::HeadlessPlatform>();
        if (!options.inputFile.empty()) {
            // Read before the change of directory, so a relative name is still looked up where the
            // program was started.
            auto text = orv::readWholeFile(options.inputFile);
            if (!text) return usageError("cannot read the input file " + options.inputFile);
            std::string error;
            auto script = orv::parseInputScript(std::string(text->begin(), text->end()), &error);
            if (!script) return usageError(options.inputFile + ": " + error);
            headless->setInput(std::move(*script));
        }
        headless->setRunLimitMs(options.runMs);
        if (!framesDir.empty()) {
            orv::makeDirectories(framesDir);
            headless->setFramesDirectory(framesDir);
        }
        platform = std::move(headless);
    } else {
#ifdef ORVANTE_HAVE_SDL
        platform = orv::createSdlPlatform();
#else
        return usageError("this build has no window; use --headless");
#endif
    }

    // Declared before the engine, so it is destroyed after it and covers the whole run, including
    // the dump and the screenshot.
    orv::InstanceLock lock;
    std::string lockProblem;
    switch (lock.acquire(configDir, "ORVANTEENGINE", &lockProblem)) {
    case orv::LockResult::Taken: break;
    case orv::LockResult::HeldElsewhere: return 1;  // another copy runs: leave silently
    case orv::LockResult::Failed: std::fprintf(stderr, "orvante: %s\n", lockProblem.c_str()); return 1;
    }
    // The engine opens game files by relative name, such as the qv_data.kvt check at start-up, so
    // this has to come before FormCreate.
    if (chdir(gameDir.c_str()) != 0) return usageError("cannot enter the game directory " + gameDir);

    orv::EngineOptions engineOptions;
    engineOptions.configDir = configDir;
    engineOptions.warn = options.warn;
    engineOptions.seeded = options.seed.has_value();
    // The 0 is only a filler: with seeded false the engine seeds from the clock instead.
    engineOptions.seed = options.seed.value_or(0);
    // Just one side enforces the limit. With `--run-ms 5000` a headless platform gets 5000 and the
    // engine 0; with a window the engine gets 5000.
    engineOptions.runLimitMs = options.headless ? 0 : options.runMs;
    // The engine is given a reference to the platform, which is declared earlier and therefore
    // destroyed later.
    auto engine = std::make_unique<orv::Engine>(*platform, engineOptions);
    // False only when no window opens. A failed installation check still returns true, and the
    // main loop then closes the window.
    if (!orv::FormCreate(*engine)) {
        std::fprintf(stderr, "orvante: cannot open the main window\n");
        return 1;
    }
    orv::runMainLoop(*engine);

    // Written after the loop has ended, so it shows the state left at closing. A failed write is
    // reported, but the exit code stays 0.
    if (!dumpPath.empty() && !orv::writeStateDump(*engine, dumpPath))
        std::fprintf(stderr, "orvante: cannot write %s\n", dumpPath.c_str());
    if (!shotPath.empty() && !orv::writeBmp24(shotPath, platform->pictureArea()))
        std::fprintf(stderr, "orvante: cannot write %s\n", shotPath.c_str());
    return 0;
}
