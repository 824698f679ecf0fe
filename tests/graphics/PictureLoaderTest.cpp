// Picture lookup and loading through real archive files written to a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "graphics/JpegFixture.h"
#include "graphics/PictureDecoder.h"
#include "graphics/PictureLoader.h"
#include "tools/ToolGame.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A 2x1 packed picture of two literal pixels.
Bytes packedTwoPixels(uint8_t first, uint8_t second) {
    PackedPictureHeader header;
    header.packedLength = 7;
    header.width = 2;
    header.height = 1;
    Bytes file(PackedHeaderSize);
    writePackedHeader(header, file.data());
    for (uint8_t b : {uint8_t(0), first, first, first, second, second, second}) file.push_back(b);
    return file;
}

Bytes packedHeaderOnly(int width, int height) {
    PackedPictureHeader header;
    header.width = width;
    header.height = height;
    Bytes file(PackedHeaderSize);
    writePackedHeader(header, file.data());
    return file;
}


class PictureLoading : public ::testing::Test {
protected:
    fs::path folder;
    ArchiveSet archives;

    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("orvante-picture-loader-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void writeArchive(ArchiveIndex& index, const char* file, const std::vector<tool::PackEntry>& entries) {
        std::string path = (folder / file).string();
        tool::writeArchive(path, IndexLayout::SizedName, 32, entries);
        ASSERT_TRUE(index.load(path, IndexLayout::SizedName));
    }
};

Bytes imageBytes(const Image& image) { return Bytes(image.data(), image.data() + image.byteCount()); }

TEST_F(PictureLoading, SearchesTheJpegArchiveFirstThenTheNewestPackedArchive) {
    writeArchive(archives.gra[0], "qv_gra.kvt", {{"BG01", packedTwoPixels(1, 1)}, {"BG02", packedTwoPixels(2, 2)}});
    writeArchive(archives.gra[2], "qv_gra3.kvt", {{"BG02", packedTwoPixels(3, 3)}});
    Image target(200, 600);
    PictureResult result = loadPicture(archives, "bg02", target);  // lower case finds upper case
    ASSERT_TRUE(result) << result.fault;
    EXPECT_EQ(result.status, PictureStatus::Loaded);
    EXPECT_EQ(result.archivePath, (folder / "qv_gra3.kvt").string());
    EXPECT_EQ(target.width(), 2);
    EXPECT_EQ(imageBytes(target), Bytes(6, 3));
    ASSERT_TRUE(loadPicture(archives, "BG01", target));
    EXPECT_EQ(imageBytes(target), Bytes(6, 1));
    EXPECT_TRUE(pictureExists(archives, "bg01"));
    EXPECT_FALSE(pictureExists(archives, "BG03"));

    writeArchive(archives.gjp, "qv_gjp.kvt", {{"BG01", fixtures::makeJpeg(40, 8)}});
    result = loadPicture(archives, "BG01", target);
    ASSERT_TRUE(result) << result.fault;
    EXPECT_EQ(result.archivePath, (folder / "qv_gjp.kvt").string());
    EXPECT_EQ(target.width(), 40);
}

TEST_F(PictureLoading, MissingOrOversizedPicturesAreNotFoundAndLeaveTheTarget) {
    writeArchive(archives.gra[0], "qv_gra.kvt", {{"HUGE", packedHeaderOnly(65535, 65535)}});
    Image target(3, 3);
    target.fillAll(0x010203);
    const Bytes before = imageBytes(target);
    for (const char* name : {"NOPE", "HUGE"}) {
        PictureResult result = loadPicture(archives, name, target);
        EXPECT_FALSE(result) << name;
        EXPECT_EQ(result.status, PictureStatus::NotFound) << name;
        EXPECT_EQ(imageBytes(target), before) << name;
    }
}

TEST_F(PictureLoading, CutShortPicturesLoadAndRejectedOnesSayWhatIsWrong) {
    Bytes cut = packedTwoPixels(9, 9);
    cut.resize(cut.size() - 2);
    Bytes headerOnly = packedTwoPixels(9, 9);
    headerOnly.resize(10);
    // The header's packed length, not the entry size, says how much is read: each cut
    // entry is the last of its archive so that the file really ends there.
    writeArchive(archives.gra[0], "qv_gra.kvt", {{"CUT", cut}});
    writeArchive(archives.gra[1], "qv_gra2.kvt", {{"STUB", headerOnly}});
    writeArchive(archives.gjp, "qv_gjp.kvt", {{"BADJPEG", Bytes{0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3}}});
    Image target;
    PictureResult result = loadPicture(archives, "CUT", target);
    // Data that ends early is a picture as far as it goes, black after, and no fault.
    EXPECT_EQ(result.status, PictureStatus::Loaded) << result.fault;
    EXPECT_EQ(result.fault, "");
    EXPECT_EQ(imageBytes(target), (Bytes{9, 9, 9, 9, 0, 0}));
    result = loadPicture(archives, "BADJPEG", target);
    EXPECT_EQ(result.status, PictureStatus::Rejected);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.fault.empty());
    Image untouched(1, 1);
    result = loadPicture(archives, "STUB", untouched);
    EXPECT_EQ(result.status, PictureStatus::Rejected);
    EXPECT_EQ(untouched.width(), 1);
}

// One set of buffers read through a series that moves between archives and formats,
// from a longer entry to a shorter or cut one: each picture must come out as a load of
// its own gives it, nothing left over from the one before.
TEST_F(PictureLoading, ReusedBuffersLoadEachPictureAsAFreshLoadDoes) {
    Bytes cut = packedTwoPixels(9, 9);
    cut.resize(cut.size() - 2);
    writeArchive(archives.gra[0], "qv_gra.kvt", {{"ONE", packedTwoPixels(1, 2)}, {"CUT", cut}});
    writeArchive(archives.gra[2], "qv_gra3.kvt", {{"THREE", packedTwoPixels(3, 4)}});
    writeArchive(archives.gjp, "qv_gjp.kvt", {{"PHOTO", fixtures::makeJpeg(40, 8)}});
    PictureBuffers buffers;
    Image target;
    for (const char* name : {"ONE", "PHOTO", "THREE", "CUT", "ONE", "NOPE", "PHOTO", "THREE"}) {
        SCOPED_TRACE(name);
        Image fresh;
        const PictureResult expected = loadPicture(archives, name, fresh);
        const PictureResult result = loadPicture(archives, name, target, buffers);
        EXPECT_EQ(result.status, expected.status);
        EXPECT_EQ(result.archivePath, expected.archivePath);
        if (!expected) continue;
        EXPECT_EQ(std::pair(target.width(), target.height()), std::pair(fresh.width(), fresh.height()));
        EXPECT_EQ(imageBytes(target), imageBytes(fresh));
    }
    // A picture of the target's size decodes into the storage the target already has.
    const uint8_t* storage = target.data();
    ASSERT_TRUE(loadPicture(archives, "ONE", target, buffers));
    EXPECT_EQ(target.data(), storage);
    EXPECT_EQ(imageBytes(target), (Bytes{1, 1, 1, 2, 2, 2}));
}

TEST_F(PictureLoading, AnArchiveGoneSinceStartUpLoadsNothing) {
    writeArchive(archives.gra[0], "qv_gra.kvt", {{"BG01", packedTwoPixels(1, 1)}});
    fs::remove(folder / "qv_gra.kvt");
    Image target(1, 1);
    PictureResult result = loadPicture(archives, "BG01", target);
    EXPECT_EQ(result.status, PictureStatus::Unreadable);
    EXPECT_EQ(target.width(), 1);
}

}  // namespace
}  // namespace orv
