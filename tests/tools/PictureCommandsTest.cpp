// encode-picture, picture and the build-game pictures stage, run through the built tool
// and in-process on small pictures made here.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "graphics/BmpWriter.h"
#include "graphics/JpegFixture.h"
#include "graphics/PictureDecoder.h"
#include "graphics/PictureLoader.h"
#include "platform/Files.h"
#include "support/TestGame.h"
#include "tools/PackedPictureEncoder.h"
#include "tools/PictureCommands.h"
#include "tools/ToolCommand.h"
#include "tools/ToolGame.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Fills three bytes a pixel, each cut to eight bits, so the values wrap on wider pictures: pixel
// (5, 2) holds 35, 10, 40, while x = 44 gives 308, stored as 52. The third byte changes every four
// pixels, which puts short runs beside the two gradients.
Image testPicture(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.row(y) + x * 3;
            p[0] = uint8_t(x * 7), p[1] = uint8_t(y * 5), p[2] = uint8_t((x / 4) * 40);
        }
    return image;
}

// Uses libpng's simplified API, which rejects an image whose version is not set. The pixels are
// handed over in blue, green, red order, and the row stride comes from the image. A failed ASSERT
// leaves just this helper, which must return void for it; the calling test carries on.
void writePng(const std::string& path, const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width());
    png.height = png_uint_32(image.height());
    png.format = PNG_FORMAT_BGR;
    ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, image.data(), image.bytesPerRow(), nullptr))
        << png.message;
}

// Copies the whole buffer so that two pictures compare with one EXPECT_EQ. Width and height are
// not part of the result.
Bytes imageBytes(const Image& image) { return Bytes(image.data(), image.data() + image.byteCount()); }

class PictureCommands : public ::testing::Test {
protected:
    test::TempDir temp;
    std::string path(const std::string& relative) const { return temp.path + "/" + relative; }

    // Takes the arguments by value because the program's own path has to go in front of them. The
    // result is the exit status, and the text the program printed lands in output.
    int tool(std::vector<std::string> arguments, std::string* output) const {
        arguments.insert(arguments.begin(), ORVANTE_TOOL_BIN);
        return test::runProgram(arguments, output);
    }
    // A game whose qv_gra.kvt and qv_gjp.kvt hold the given entries.
    std::string makeGame(const std::vector<tool::PackEntry>& packed, const std::vector<tool::PackEntry>& jpegs) const {
        std::string game = path("game");
        fs::create_directories(game);
        // An empty list leaves its archive out of the game folder altogether, instead of writing
        // one without entries.
        if (!packed.empty()) tool::writeArchive(game + "/qv_gra.kvt", IndexLayout::SizedName, 32, packed);
        if (!jpegs.empty()) tool::writeArchive(game + "/qv_gjp.kvt", IndexLayout::SizedName, 32, jpegs);
        return game;
    }
    std::vector<std::string> pictureArguments(const std::string& game, const std::string& name,
                                              const std::string& out) const {
        // The configuration directory lies inside the test's own temporary folder, and no helper
        // here creates it.
        return {"picture", "--game", game, "--config-dir", path("config"), name, out};
    }
};

TEST_F(PictureCommands, EncodePictureWritesAPackedPictureOfThePng) {
    Image source = testPicture(45, 13);
    writePng(path("in.png"), source);
    std::string output;
    ASSERT_EQ(tool({"encode-picture", path("in.png"), path("out.pic")}, &output), 0) << output;
    std::optional<Bytes> packed = readWholeFile(path("out.pic"));
    // The file is read back as an optional, so this has to hold before packed is dereferenced
    // below.
    ASSERT_TRUE(packed);
    Image decoded;
    // The tool encoded in its own process and the decoding happens in this one, so the round trip
    // goes through the bytes on disk. Equality is exact: the packed format loses nothing.
    PackedDecodeResult result = decodePackedPicture(packed->data(), packed->size(), decoded);
    ASSERT_EQ(result.status, PackedStatus::Decoded) << result.fault;
    EXPECT_EQ(imageBytes(decoded), imageBytes(source));
}

TEST_F(PictureCommands, EncodePictureRefusesANonPngAndWritesNothing) {
    ASSERT_TRUE(writeFileAtomic(path("in.png"), Bytes{'n', 'o', 'p', 'e'}));
    std::string output;
    EXPECT_EQ(tool({"encode-picture", path("in.png"), path("out.pic")}, &output), 1);
    EXPECT_NE(output.find(path("in.png")), std::string::npos) << output;
    // One newline means one line of message: a refusal must not print a second line or a usage
    // text.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_FALSE(fileExists(path("out.pic")));
}

TEST_F(PictureCommands, PictureDecodesAsTheEngineDoes) {
    Image packedSource = testPicture(21, 9);
    std::string game = makeGame({{"BG01", tool::encodePackedPicture(packedSource.view())}},
                                {{"PHOTO", fixtures::makeJpeg(16, 8)}});
    std::string output;
    // The entry is stored as BG01 and asked for as bg01, so the lookup has to ignore case.
    ASSERT_EQ(tool(pictureArguments(game, "bg01", path("bg01.bmp")), &output), 0) << output;
    // The expected file can be built from the source picture because packing is lossless. A
    // missing file fails as well, since an empty optional equals no byte vector.
    EXPECT_EQ(readWholeFile(path("bg01.bmp")), encodeBmp24(packedSource.view()));

    ASSERT_EQ(tool(pictureArguments(game, "PHOTO", path("photo.bmp")), &output), 0) << output;
    // JPEG loses detail, so the source pixels cannot serve as the expectation. The same archive is
    // decoded in-process through loadPicture, and the tool's file must match that result.
    ArchiveSet archives;
    ASSERT_TRUE(archives.gjp.load(game + "/qv_gjp.kvt", IndexLayout::SizedName));
    Image photo;
    ASSERT_TRUE(loadPicture(archives, "PHOTO", photo));
    EXPECT_EQ(readWholeFile(path("photo.bmp")), encodeBmp24(photo.view()));
}

TEST_F(PictureCommands, PictureWritesACutShortPictureAsFarAsItsDataGoes) {
    Bytes cut = tool::encodePackedPicture(testPicture(30, 30).view());
    cut.resize(cut.size() / 2);
    std::string game = makeGame({{"CUT", cut}}, {});
    std::string output;
    ASSERT_EQ(tool(pictureArguments(game, "CUT", path("cut.bmp")), &output), 0) << output;
    // A picture cut short counts as a success without even a warning in the output.
    EXPECT_EQ(output, "");
    Image expected;
    // The returned status is left aside: what matters is the picture the decoder leaves behind for
    // the same cut bytes.
    decodePackedPicture(cut.data(), cut.size(), expected);
    EXPECT_EQ(readWholeFile(path("cut.bmp")), encodeBmp24(expected.view()));
}

TEST_F(PictureCommands, PictureWritesNothingForAMissingOrBadPicture) {
    // A back reference before the first byte: no encoder writes that.
    Bytes broken(PackedHeaderSize);
    PackedPictureHeader header;
    // Matches the four bytes appended below, so the length in the header agrees with the data and
    // the fault lies in the data itself.
    header.packedLength = 4;
    header.width = 2;
    header.height = 1;
    writePackedHeader(header, broken.data());
    broken.insert(broken.end(), {0x40, 7, 0x80, 0x20});
    std::string game = makeGame({{"BROKEN", broken}}, {{"BADJPEG", Bytes{0xFF, 0xD8, 0xFF, 0xD9}}});
    // A name found nowhere must be repeated in the message; a damaged entry must be reported with
    // the archive that holds it.
    const struct {
        const char* name;
        const char* mentioned;
    } cases[] = {{"NOPE", "NOPE"}, {"BROKEN", "qv_gra.kvt"}, {"BADJPEG", "qv_gjp.kvt"}};
    for (const auto& c : cases) {
        std::string output;
        // EXPECT lets the remaining cases run after a failure. They share one output path, so a
        // file left by an earlier case would show up in the later ones too.
        EXPECT_EQ(tool(pictureArguments(game, c.name, path("out.bmp")), &output), 1) << c.name;
        EXPECT_NE(output.find(c.mentioned), std::string::npos) << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_FALSE(fileExists(path("out.bmp"))) << c.name;
    }
}

// The stage as build-game finds it (this test calls tool::packPictures, which links it in).
const tool::RegisteredPacker* picturePacker() {
    // Walks the registry by reference, because the address of the entry found is handed back. Null
    // means that no stage of that name is registered.
    for (const tool::RegisteredPacker& packer : tool::registeredPackers())
        if (std::string(packer.name) == "pictures") return &packer;
    return nullptr;
}

TEST_F(PictureCommands, BuildStagePacksPngAndJpegPictures) {
    fs::create_directories(path("src/pictures"));
    fs::create_directories(path("out"));
    Image background = testPicture(40, 30);
    writePng(path("src/pictures/bg01.png"), background);
    fs::copy_file(path("src/pictures/bg01.png"), path("src/pictures/bg02.png"));  // encoded once, stored twice
    Bytes jpeg = fixtures::makeJpeg(16, 16);
    ASSERT_TRUE(writeFileAtomic(path("src/pictures/ev01.jpg"), jpeg));
    // Neither a PNG nor a JPEG: it must be passed over without a problem and without an entry,
    // which the empty problem list and the entry counts below confirm.
    ASSERT_TRUE(writeFileAtomic(path("src/pictures/notes.txt"), Bytes{'x'}));
    std::vector<std::string> problems;
    ASSERT_NE(picturePacker(), nullptr);
    EXPECT_EQ(picturePacker()->order, 20);
    picturePacker()->pack({path("src"), path("out"), &problems});
    // The message calls front() on the list, which is fine because it is evaluated just when the
    // assertion fails, and then the list has an element.
    ASSERT_TRUE(problems.empty()) << problems.front();

    ArchiveSet archives;
    ASSERT_TRUE(archives.gra[0].load(path("out/qv_gra.kvt"), IndexLayout::SizedName));
    ASSERT_TRUE(archives.gjp.load(path("out/qv_gjp.kvt"), IndexLayout::SizedName));
    EXPECT_EQ(archives.gra[0].nameWidth(), 32);
    // Has to stop the test on a wrong count, since entries 0 and 1 are read next. Entry names are
    // the file names in upper case without their extension: bg01.png becomes BG01.
    ASSERT_EQ(archives.gra[0].count(), 2);
    EXPECT_EQ(archives.gra[0].entry(0).name, "BG01");
    EXPECT_EQ(archives.gra[0].entry(1).name, "BG02");
    ASSERT_EQ(archives.gjp.count(), 1);
    // The JPEG goes into the archive byte for byte, without being decoded and encoded again.
    EXPECT_EQ(readEntry(archives.find(SearchList::Picture, "EV01")), jpeg);
    Image loaded;
    for (const char* name : {"BG01", "BG02"}) {
        ASSERT_TRUE(loadPicture(archives, name, loaded)) << name;
        EXPECT_EQ(imageBytes(loaded), imageBytes(background)) << name;
    }
}

TEST_F(PictureCommands, BuildStageReportsBadPicturesAndSkipsAMissingFolder) {
    std::vector<std::string> problems;
    fs::create_directories(path("empty-src"));
    tool::packPictures({path("empty-src"), path("out"), &problems});
    EXPECT_TRUE(problems.empty());
    // Must be checked before the second half creates this folder: a source without pictures leaves
    // no output folder behind.
    EXPECT_FALSE(fs::exists(path("out")));

    fs::create_directories(path("src/pictures"));
    fs::create_directories(path("out"));
    ASSERT_TRUE(writeFileAtomic(path("src/pictures/broken.png"), Bytes{1, 2, 3}));
    ASSERT_TRUE(writeFileAtomic(path("src/pictures/broken2.jpg"), Bytes{0xFF, 0xD8, 0xFF}));
    // The same bytes as broken.png. Identical files share their encoding, yet a failure has to be
    // reported for each file name.
    ASSERT_TRUE(writeFileAtomic(path("src/pictures/broken3.png"), Bytes{1, 2, 3}));
    tool::packPictures({path("src"), path("out"), &problems});
    // The list is reused from the first half, where it stayed empty, so all three problems come
    // from this run. They are expected in file name order.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("broken.png"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("broken2.jpg"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("broken3.png"), std::string::npos) << "each copy under its own name: " << problems[2];
    EXPECT_FALSE(fileExists(path("out/qv_gra.kvt")));
}

}  // namespace
}  // namespace orv
