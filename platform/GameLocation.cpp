#include "platform/GameLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Files.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

// The archive every game holds; a folder without it is no game.
constexpr const char* GameMarker = "qv_data.kvt";
// The installed demo, relative to the prefix the executable's bin/ folder lies in.
constexpr const char* InstalledDemo = "share/orvante/demo-game";

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string executableDirectory() {
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : path.parent_path().string();
}

DefaultGame findDefaultGame(const std::string& executableDir, const std::string& builtDemo) {
    if (fileExists(executableDir + "/" + GameMarker)) return {executableDir, false};
    std::string installed = (fs::path(executableDir).parent_path() / InstalledDemo).lexically_normal().string();
    if (fileExists(installed + "/" + GameMarker)) return {installed, true};
    return {builtDemo, false};
}

std::string defaultPlayDirectory() {
    std::string data = environmentText("XDG_DATA_HOME");
    if (data.empty()) {
        std::string home = environmentText("HOME");
        if (home.empty()) {
            if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) home = user->pw_dir;
        }
        if (home.empty()) return {};
        data = home + "/.local/share";
    }
    return data + "/orvante/demo-game";
}

std::optional<std::string> preparePlayDirectory(const std::string& gameDir, const std::string& playDir) {
    std::error_code error;
    if (playDir.empty()) return "no home folder to keep the saves in";
    fs::create_directories(playDir, error);
    if (error) return playDir + ": cannot create the folder (" + error.message() + ")";
    // Links left from an earlier installation that no longer has their file go first.
    for (fs::directory_iterator it(playDir, error), end; !error && it != end; it.increment(error)) {
        std::error_code status;
        if (it->is_symlink(status) && !fs::exists(it->path(), status)) fs::remove(it->path(), status);
    }
    for (fs::directory_iterator it(gameDir, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const fs::path link = fs::path(playDir) / it->path().filename();
        std::error_code status;
        const fs::file_status present = fs::symlink_status(link, status);
        if (fs::exists(present) && !fs::is_symlink(present)) continue;  // the player's own file
        if (fs::is_symlink(present)) fs::remove(link, status);
        fs::create_symlink(fs::absolute(it->path()), link, status);
        // A second start at the same moment may have made the same link first.
        std::error_code again;
        if (status && !fs::is_symlink(fs::symlink_status(link, again)))
            return link.string() + ": cannot link the game's file (" + status.message() + ")";
    }
    if (error) return gameDir + ": cannot read the game folder (" + error.message() + ")";
    return std::nullopt;
}

}  // namespace orv
