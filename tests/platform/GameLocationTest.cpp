/*
 * Exercises the choice of the default game directory and the preparation of a separate play folder
 * for a game. Both work on a scratch tree that writeText fills and readText checks; reading
 * follows symlinks, so a linked file shows the game's own text. The play-folder test depends on
 * its order: the first preparation makes the links, then game and folder change, and the second
 * preparation has to reconcile them. An empty result from preparePlayDirectory means success,
 * otherwise it holds the error message.
 */
#include "platform/GameLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestGame.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Makes the parent directories first, since an ofstream creates a file but not its directory.
void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GameLocation, TheDefaultGameIsTheProgramsOwnThenTheInstalledDemoThenTheBuiltOne) {
    test::TempDir root;
    const fs::path prefix = fs::path(root.path) / "usr";
    const std::string bin = (prefix / "bin").string(), demo = (prefix / "share/orvante/demo-game").string();
    fs::create_directories(bin);

    // No directory holds a qv_data.kvt yet, so the built path comes back just as it was given.
    DefaultGame built = findDefaultGame(bin, "/built/demo");
    EXPECT_EQ(built.directory, "/built/demo");
    EXPECT_FALSE(built.installed);

    // qv_data.kvt is what makes a directory count as a game. The demo is looked up from the bin
    // directory, at ../share/orvante/demo-game.
    writeText(fs::path(demo) / "qv_data.kvt", "x");
    DefaultGame installed = findDefaultGame(bin, "/built/demo");
    EXPECT_EQ(installed.directory, demo);
    EXPECT_TRUE(installed.installed);

    // The demo stays in place, so this shows that the program's own directory wins over it.
    writeText(fs::path(bin) / "qv_data.kvt", "x");
    DefaultGame own = findDefaultGame(bin, "/built/demo");
    EXPECT_EQ(own.directory, bin);
    EXPECT_FALSE(own.installed);
}

// The player's folder links the installed files, keeps what the player wrote there and
// follows the installation when it changes.
TEST(GameLocation, ThePlayFolderLinksTheGameAndKeepsThePlayersFiles) {
    test::TempDir root;
    const fs::path game = fs::path(root.path) / "game", play = fs::path(root.path) / "home/play";
    writeText(game / "qv_data.kvt", "scripts");
    writeText(game / "qv_gra.kvt", "pictures");
    writeText(game / "panic.bmp", "panic");
    ASSERT_FALSE(preparePlayDirectory(game.string(), play.string()));
    EXPECT_TRUE(fs::is_symlink(play / "qv_data.kvt"));
    EXPECT_EQ(readText(play / "qv_gra.kvt"), "pictures");
    EXPECT_EQ(readText(play / "panic.bmp"), "panic");

    writeText(play / "save0.dat", "progress");
    writeText(play / "save/save01.dat", "slot");
    fs::remove(game / "qv_gra.kvt");
    writeText(game / "qv_bgm.kvt", "music");
    // The link has to go first: opening it for writing would follow it and change the game's
    // panic.bmp.
    fs::remove(play / "panic.bmp");
    writeText(play / "panic.bmp", "the player's own");
    ASSERT_FALSE(preparePlayDirectory(game.string(), play.string()));
    // symlink_status looks at the link itself. A plain exists follows it and would report a
    // dangling link as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(play / "qv_gra.kvt"))) << "a link to a removed file goes";
    EXPECT_EQ(readText(play / "qv_bgm.kvt"), "music");
    EXPECT_EQ(readText(play / "panic.bmp"), "the player's own");
    EXPECT_EQ(readText(play / "save0.dat"), "progress");
    EXPECT_EQ(readText(play / "save/save01.dat"), "slot");
    EXPECT_FALSE(fs::exists(game / "save0.dat")) << "nothing is written into the installation";
}

TEST(GameLocation, APlayFolderThatCannotBeMadeIsAnError) {
    test::TempDir root;
    // A regular file stands where a parent directory is needed, so creating the folder fails
    // whatever rights the test runs with.
    writeText(fs::path(root.path) / "file", "x");
    auto error = preparePlayDirectory(root.path, root.path + "/file/play");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(root.path + "/file/play"), std::string::npos) << *error;
    EXPECT_TRUE(preparePlayDirectory(root.path, ""));
}

}  // namespace
}  // namespace orv
