// Runs the built orvante-tool on small archives made in a temporary directory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "tools/ToolCommand.h"
#include "tools/ToolGame.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// What one run of the tool left behind; status stays -1 unless an exit status was obtained.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Gives each test a temporary directory of its own, removed with all its contents afterwards. The
// helpers take paths relative to it, and run() keeps the tool's captured output there too.
class ArchiveCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orv-archivecmd-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so the pattern has to be a
        // writable string and not a literal.
        dir_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& relative) const { return (dir_ / relative).string(); }

    void writeText(const std::string& relative, const std::string& text) const {
        fs::create_directories(fs::path(path(relative)).parent_path());
        // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test
        // runs on.
        ASSERT_TRUE(writeFileAtomic(path(relative), std::vector<uint8_t>(text.begin(), text.end())));
    }
    std::string readText(const std::string& relative) const {
        auto bytes = readWholeFile(path(relative));
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(no file)");
    }
    // Each entry holds a single byte, as the tests using this look only at names and positions.
    // The order of names is the order of the index, which find reports counting from 0.
    void writeArchive(const std::string& relative, IndexLayout layout, const std::vector<std::string>& names) const {
        fs::create_directories(fs::path(path(relative)).parent_path());
        std::vector<tool::PackEntry> entries;
        for (const std::string& name : names) entries.push_back({name, {'d'}});
        tool::writeArchive(path(relative), layout, 32, entries);
    }

    // Arguments are joined with blanks: the temporary paths hold none.
    ToolRun run(const std::string& arguments) const {
        // Both output streams go to files that the next run overwrites, so they are read back
        // before returning. Input comes from /dev/null, so the tool cannot wait for a terminal.
        std::string command = std::string(ORVANTE_TOOL_BIN) + " " + arguments + " >" + path("stdout") + " 2>" +
                              path("stderr") + " </dev/null";
        int raw = std::system(command.c_str());
        // system() returns a wait status, not an exit code; -1 stands for a command that did not
        // exit normally and matches no expected status.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readText("stdout"), readText("stderr")};
    }

    fs::path dir_;
};

TEST_F(ArchiveCommandsTest, PackedFilesListAndExtractAsTheyWent) {
    writeText("src/Intro.txt", "hello");
    writeText("art/bg01.png", "xyz");
    ToolRun pack = run("pack --layout sized --name-width 16 " + path("out.kvt") + " " + path("src/Intro.txt") +
                       " " + path("art/bg01.png"));
    ASSERT_EQ(pack.status, 0) << pack.err;
    // 8 header bytes and two entries of 16 + 8 bytes come before the data.
    ToolRun list = run("list " + path("out.kvt"));
    EXPECT_EQ(list.status, 0) << list.err;
    // Entry names are the file names in capitals, without folder or extension. The data starts at
    // 8 + 2 * 24 = 56, and the 5 bytes of hello put BG01 at 61.
    EXPECT_EQ(list.out, "INTRO\t56\t5\nBG01\t61\t3\n");
    // The name is given in small letters although the index holds BG01, so the lookup must ignore
    // case.
    ToolRun extract = run("extract " + path("out.kvt") + " bg01 " + path("bg01.bin"));
    EXPECT_EQ(extract.status, 0) << extract.err;
    EXPECT_EQ(readText("bg01.bin"), "xyz");

    // Data archives take the short-name layout, which list picks from the file name.
    ASSERT_EQ(run("pack --layout short " + path("qv_data.kvt") + " " + path("src/Intro.txt")).status, 0);
    // Offset 28 fits a 4-byte count and one entry of 16 + 8 bytes: the short layout needs no width
    // field.
    EXPECT_EQ(run("list " + path("qv_data.kvt")).out, "INTRO\t28\t5\n");
}

TEST_F(ArchiveCommandsTest, BadInputsNameTheFileAndExitOne) {
    // The length is passed because the text holds zero bytes, which would otherwise end it. The
    // first four bytes are the count, -1 as a signed number.
    writeText("damaged.kvt", std::string("\xff\xff\xff\xff\x20\0\0\0", 8));
    // Names of 15 and 16 characters, one on each side of the short layout's limit.
    writeText("abcdefghijklmno.txt", "1");
    writeText("abcdefghijklmnop.txt", "1");
    writeArchive("good.kvt", IndexLayout::SizedName, {"ONE"});
    struct Case {
        std::string arguments;
        std::string message;
        // A file that the failed command must not leave behind; empty when the command writes
        // none.
        std::string unwritten;
    };
    const std::vector<Case> cases = {
        {"list " + path("damaged.kvt"), path("damaged.kvt") + ": negative entry count", ""},
        {"list " + path("missing.kvt"), path("missing.kvt") + ": cannot be opened", ""},
        {"extract " + path("good.kvt") + " two " + path("two.bin"), path("good.kvt") + ": no entry named two",
         "two.bin"},
        {"pack --layout short " + path("short.kvt") + " " + path("abcdefghijklmnop.txt"),
         path("short.kvt") + ": abcdefghijklmnop: entry name is longer than 15 characters", "short.kvt"},
        {"pack --layout sized --name-width 4 " + path("sized.kvt") + " " + path("abcdefghijklmno.txt"),
         "longer than 3 characters", "sized.kvt"},
        {"pack --layout sized " + path("gone.kvt") + " " + path("nothing.txt"), path("nothing.txt") + ": cannot be read",
         "gone.kvt"},
    };
    for (const Case& c : cases) {
        ToolRun result = run(c.arguments);
        EXPECT_EQ(result.status, 1) << c.arguments;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << "\nstderr: " << result.err;
        if (!c.unwritten.empty()) {
            EXPECT_FALSE(fs::exists(path(c.unwritten))) << c.arguments;
        }
    }
    // Exactly 15 characters still fit, so the refusal above is not off by one.
    EXPECT_EQ(run("pack --layout short " + path("short.kvt") + " " + path("abcdefghijklmno.txt")).status, 0);
}

TEST_F(ArchiveCommandsTest, FindAnswersAsTheEngineLooksUp) {
    writeArchive("game/qv_data.kvt", IndexLayout::ShortName, {"start", "main"});
    writeArchive("game/qv_bgm.kvt", IndexLayout::SizedName, {"M01", "M05"});
    writeArchive("cd/qv_gra.kvt", IndexLayout::SizedName, {"BG01"});
    writeArchive("cd/qv_gra2.kvt", IndexLayout::SizedName, {"BG02"});
    // The closing slash matters: find prints this directory directly before the archive name.
    std::string cd = path("cd") + "/";
    ToolRun setup = run("setup --config-dir " + path("config") + " --cd-dir " + cd);
    ASSERT_EQ(setup.status, 0) << setup.err;
    // The later find runs learn the CD directory from this file, through the same --config-dir.
    EXPECT_EQ(readText("config/Software/VORNHALDE.ini"), "[KORDAVEN]\nCDDir=" + cd + "\n");

    std::string game = "find --game " + path("game") + " --config-dir " + path("config") + " ";
    struct Case {
        std::string query;
        int status;
        std::string out;
    };
    // An archive in the game directory is printed by name alone, one from the CD with its
    // directory. The number is the entry's position: main is second in qv_data.kvt, hence 1, and
    // music 5 is looked up as M05. The sound and anim queries show that a script's name does not
    // answer for another kind.
    const std::vector<Case> cases = {
        {"script Main", 0, "qv_data.kvt\t1\n"},
        {"picture bg01", 0, cd + "qv_gra.kvt\t0\n"},
        {"picture bg02", 1, ""},  // qv_gra2.kvt is never taken from the installation medium
        {"music 5", 0, "qv_bgm.kvt\t1\n"},
        {"music 2", 1, ""},
        {"sound main", 1, ""},
        {"anim main", 1, ""},
    };
    for (const Case& c : cases) {
        ToolRun result = run(game + c.query);
        EXPECT_EQ(result.status, c.status) << c.query << "\nstderr: " << result.err;
        EXPECT_EQ(result.out, c.out) << c.query;
    }
    ToolRun bad = run(game + "music five");
    EXPECT_EQ(bad.status, 1);
    // Status 1 also means not found, so the message is what marks a malformed number.
    EXPECT_NE(bad.err.find("five: not a music number"), std::string::npos) << bad.err;
}

TEST(ArchiveBuildTest, IndexPrecedesDataInEntryOrder) {
    std::vector<uint8_t> bytes = tool::buildArchive(IndexLayout::SizedName, 4, {{"AB", {1, 2}}, {"C", {3}}});
    const std::vector<uint8_t> expected = {2, 0, 0, 0, 4, 0, 0, 0,                     // count, width
                                           'A', 'B', 0, 0, 32, 0, 0, 0, 2, 0, 0, 0,    // AB at 32, 2 bytes
                                           'C', 0, 0, 0, 34, 0, 0, 0, 1, 0, 0, 0,      // C at 34, 1 byte
                                           1, 2, 3};
    EXPECT_EQ(bytes, expected);
    // A width of 4 leaves room for 3 characters and the closing 0 byte, so ABCD is refused, as are
    // a width of 0 and an empty name.
    EXPECT_THROW(tool::buildArchive(IndexLayout::SizedName, 4, {{"ABCD", {}}}), tool::ToolError);
    EXPECT_THROW(tool::buildArchive(IndexLayout::SizedName, 0, {}), tool::ToolError);
    EXPECT_THROW(tool::buildArchive(IndexLayout::ShortName, 16, {{"", {}}}), tool::ToolError);
}

}  // namespace
}  // namespace orv
