// The build-game stage that copies the source tree's files/ into the game directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends and zero bytes exactly as given.
void write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A missing file reads as a marker text, so a comparison fails and shows why.
std::string read(const std::string& path) {
    auto bytes = readWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(missing)");
}

// Builds `root`/src into `root`/game; the exit status, with orvante-tool's output.
int buildGame(const std::string& root, std::string* output) {
    write(root + "/src/scripts/main.txt", "Text.\n\\\n");
    return runProgram({ORVANTE_TOOL_BIN, "build-game", root + "/src", root + "/game"}, output);
}

TEST(GameFilesPacker, CopiesEveryPlainFileAsItIsBesideTheArchives) {
    TempDir root;
    // The length of 12 is needed because the third byte is zero and would end a plain literal.
    const std::string picture("BM\0\x01\xff binary", 12);
    write(root.path + "/src/files/panic.bmp", picture);
    write(root.path + "/src/files/readme.txt", "hello\r\n");
    std::string output;
    ASSERT_EQ(buildGame(root.path, &output), 0) << output;
    EXPECT_EQ(read(root.path + "/game/panic.bmp"), picture);
    EXPECT_EQ(read(root.path + "/game/readme.txt"), "hello\r\n");
    // Copying the plain files must not replace the normal building of archives.
    EXPECT_TRUE(fs::exists(root.path + "/game/qv_data.kvt"));
}

TEST(GameFilesPacker, ASourceWithoutTheFolderWritesOnlyArchives) {
    TempDir root;
    std::string output;
    ASSERT_EQ(buildGame(root.path, &output), 0) << output;
    // With no files/ folder, everything in the game directory must be an archive.
    for (const auto& entry : fs::directory_iterator(root.path + "/game"))
        EXPECT_EQ(entry.path().extension(), ".kvt") << entry.path();
}

TEST(GameFilesPacker, RefusesArchiveNamesAndFolders) {
    struct Case {
        const char* path;  // under files/
        const char* problem;
    };
    // The first two cases differ in case, and both are refused. The third puts a file in a folder,
    // and the message names the folder, not the file.
    for (const Case& c : {Case{"QV_DATA.KVT", "QV_DATA.KVT: a plain file may not have an archive's name"},
                          Case{"qv_gra.kvt", "qv_gra.kvt: a plain file may not have an archive's name"},
                          Case{"deeper/panic.bmp", "deeper: folders inside files/ are not copied"}}) {
        TempDir root;
        write(root.path + "/src/files/" + c.path, "x");
        std::string output;
        EXPECT_EQ(buildGame(root.path, &output), 1) << c.path;
        EXPECT_NE(output.find(c.problem), std::string::npos) << output;
        // One line end means one message: the fault is reported once, with nothing after it.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
}

}  // namespace
}  // namespace orv::test
