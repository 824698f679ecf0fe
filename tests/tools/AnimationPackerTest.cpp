// The build-game stage that makes the animation archive from animations/NAME/ folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "archive/ArchiveIndex.h"
#include "graphics/AnimationEntry.h"
#include "platform/Files.h"
#include "support/TestGame.h"
#include "tools/AnimationPacker.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// A file stream does not make folders, so the parents come first. The stream is a temporary, which
// closes the file before the function returns and the tool reads it.
void write(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
void write(const std::string& path, const std::string& text) { write(path, std::vector<uint8_t>(text.begin(), text.end())); }

// One flat colour is enough, since no test here looks at the pixels.
std::vector<uint8_t> jpeg(int width, int height) {
    Image image(width, height);
    image.fillAll(0x4080C0);
    return tool::encodeJpeg(image.view());
}

// Puts a one-page main script beside what the test has already written under src, then builds src
// into game. Returns the tool's exit status and leaves its messages in output.
int buildGame(const std::string& root, std::string* output) {
    write(root + "/src/scripts/main.txt", "Text.\n\\\n");
    return runProgram({ORVANTE_TOOL_BIN, "build-game", root + "/src", root + "/game"}, output);
}

TEST(AnimationPacker, MakesAnEntryOfFramesKindsOffsetsAndPeriod) {
    TempDir root;
    const std::string folder = root.path + "/src/animations/beam/";
    write(folder + "000.jpg", jpeg(64, 48));
    write(folder + "001.JPG", jpeg(16, 16));
    write(folder + "003.jpg", jpeg(64, 48));
    // A leading number names the frame that the line describes. Frame 2 has no picture because it
    // holds; frames 0 and 3 have pictures but no line, and so become key frames.
    write(folder + "frames.txt", "# the beam\nperiod 40\nsize 32 24\n1 partial 10 -20\n2 hold\n");
    std::string output;
    ASSERT_EQ(buildGame(root.path, &output), 0) << output;

    ArchiveIndex index;
    ASSERT_TRUE(index.load(root.path + "/game/qv_anim.kvt", IndexLayout::SizedName));
    ASSERT_EQ(index.count(), 1);
    // The entry takes its name from the folder beam, in capitals.
    EXPECT_EQ(index.entry(0).name, "BEAM");
    auto bytes = readFileRange(root.path + "/game/qv_anim.kvt", index.entry(0).offset, index.entry(0).size);
    ASSERT_TRUE(bytes);
    std::optional<AnimationEntry> entry = readAnimationEntry(*bytes, int64_t(bytes->size()), true);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->periodMs, 40);
    // The size line decides here, not the 64x48 of the first picture.
    EXPECT_EQ(std::pair(entry->width, entry->height), std::pair(32, 24));
    ASSERT_EQ(entry->frames.size(), 4u);
    const int16_t kinds[] = {KeyFrame, PartialFrame, HoldFrame, KeyFrame};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(entry->frames[i].kind, kinds[i]) << i;
    EXPECT_EQ(entry->frames[1].dx, 10);
    EXPECT_EQ(entry->frames[1].dy, -20);
    EXPECT_EQ(entry->soundSize, 0u);
}

TEST(AnimationPacker, NamesTheFileOfEachFault) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;  // text files; frames are JPEG pictures
        const char* problem;
    };
    // The third source has a line for frame 4 but only 000.jpg, so frame 1 is the first one found
    // without a picture.
    for (const Case& c : {Case{"a bad line", {{"frames.txt", "speed 3\n"}}, "frames.txt: line 1: unknown line 'speed'"},
                          Case{"a zero period", {{"frames.txt", "period 0\n"}}, "frames.txt: line 1: expected a period above 0 ms"},
                          Case{"a missing frame", {{"frames.txt", "4 key\n"}}, "frame 1 has no picture file"},
                          Case{"a damaged picture", {{"001.jpg", "not a picture"}}, "001.jpg: not a whole JPEG picture"}}) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so an archive from an earlier case cannot upset the check
        // for its absence.
        TempDir root;
        const std::string folder = root.path + "/src/animations/beam/";
        write(folder + "000.jpg", jpeg(8, 8));
        for (const auto& [file, text] : c.files) write(folder + file, text);
        std::string output;
        EXPECT_EQ(buildGame(root.path, &output), 1);
        EXPECT_NE(output.find(c.problem), std::string::npos) << output;
        // A fault must also keep the animation archive from being written.
        EXPECT_FALSE(fs::exists(root.path + "/game/qv_anim.kvt"));
    }
}

}  // namespace
}  // namespace orv::test
