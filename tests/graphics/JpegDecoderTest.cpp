/*
 * Feeds small pictures from makeJpeg through decodeJpeg and checks the status, the fault text and
 * the target image together. Tests that need broken input locate a segment with findMarker, then
 * cut the data or patch bytes at fixed offsets from it. The outcomes differ in what becomes of the
 * target: a decoded or damaged picture gives it the new size, while data refused before a size is
 * accepted leaves the old one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/JpegDecoder.h"
#include "graphics/JpegFixture.h"

namespace orv {
namespace {

using Bytes = std::vector<uint8_t>;

using fixtures::makeJpeg;

// Returns the index of the 0xFF byte, or the size of the data when the pair is absent, so the
// tests that patch bytes first compare their offset with the size.
size_t findMarker(const Bytes& bytes, uint8_t marker) {
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == marker) return i;
    return bytes.size();
}

TEST(JpegDecoder, DecodesToBlueGreenRedAtFullSize) {
    Bytes jpeg = makeJpeg(32, 16, false);
    Image target(200, 600);
    JpegDecodeResult result = decodeJpeg(jpeg.data(), jpeg.size(), target);
    ASSERT_EQ(result.status, JpegStatus::Decoded) << result.fault;
    ASSERT_EQ(target.width(), 32);
    ASSERT_EQ(target.height(), 16);
    // Columns 4 and 28 lie well inside the two 16-column halves, and the limits below leave room
    // for lossy coding.
    const uint8_t* left = target.row(8) + 4 * 3;
    const uint8_t* right = target.row(8) + 28 * 3;
    EXPECT_LT(left[0], 30);   // blue
    EXPECT_GT(left[2], 225);  // red
    EXPECT_GT(right[0], 225);
    EXPECT_LT(right[2], 30);
}

TEST(JpegDecoder, CutShortDataIsDamagedButStillAPicture) {
    Bytes jpeg = makeJpeg(64, 64, false);
    jpeg.resize(findMarker(jpeg, 0xDA) + 40);
    Image target;
    JpegDecodeResult result = decodeJpeg(jpeg.data(), jpeg.size(), target);
    EXPECT_EQ(result.status, JpegStatus::Damaged);
    EXPECT_FALSE(result.fault.empty());
    EXPECT_EQ(target.width(), 64);
}

TEST(JpegDecoder, RejectedDataReturnsInsteadOfEndingTheProcess) {
    // Not a JPEG at all: refused before any size is known, the target stays as it was.
    Image target(5, 5);
    Bytes garbage{'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
    JpegDecodeResult result = decodeJpeg(garbage.data(), garbage.size(), target);
    EXPECT_EQ(result.status, JpegStatus::Rejected);
    EXPECT_FALSE(result.fault.empty());
    EXPECT_EQ(target.width(), 5);
    result = decodeJpeg(garbage.data(), 0, target);
    EXPECT_EQ(result.status, JpegStatus::Rejected);

    // A progressive picture whose first (DC) scan claims coefficients up to 5: the
    // library refuses it after reading the size, which the target then has.
    Bytes jpeg = makeJpeg(24, 40, true);
    size_t scan = findMarker(jpeg, 0xDA);
    ASSERT_LT(scan + 12, jpeg.size());
    // Offset 12 below counts the marker (2), the length (2), the component count (1), two bytes
    // for each of three components (6) and Ss (1).
    ASSERT_EQ(jpeg[scan + 4], 3) << "a scan of all three components";
    jpeg[scan + 12] = 5;  // Se
    result = decodeJpeg(jpeg.data(), jpeg.size(), target);
    EXPECT_EQ(result.status, JpegStatus::Rejected);
    EXPECT_FALSE(result.fault.empty());
    EXPECT_EQ(target.width(), 24);
    EXPECT_EQ(target.height(), 40);
}

TEST(JpegDecoder, RefusesAPictureLargerThan64MiB) {
    Bytes jpeg = makeJpeg(16, 16, false);
    size_t frame = findMarker(jpeg, 0xC0);
    ASSERT_LT(frame + 8, jpeg.size());
    // 0xFDE8 is 65000, so at three bytes per pixel the picture would need about 12.7 GB.
    for (size_t i : {frame + 5, frame + 7}) {  // height and width, big-endian
        jpeg[i] = 0xFD;
        jpeg[i + 1] = 0xE8;
    }
    Image target(3, 3);
    JpegDecodeResult result = decodeJpeg(jpeg.data(), jpeg.size(), target);
    EXPECT_EQ(result.status, JpegStatus::TooLarge);
    EXPECT_EQ(target.width(), 3);
}

}  // namespace
}  // namespace orv
