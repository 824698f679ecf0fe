/*
 * Pins down the byte layout of the 48-byte WADY header, the errors for headers that cannot be
 * read, and the limits on playable formats. One header is serialized, checked byte by byte and
 * then parsed back from the same array. The byte checks matter because a round trip alone would
 * pass if writer and reader shared the same wrong offset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sound/WadyFormat.h"

namespace orv {
namespace {

// The data length consists of four different bytes, so a wrong byte order shows at offsets 12 and
// 15.
TEST(WadyFormatTest, HeaderFieldsSitAtTheirOffsets) {
    WadyHeader header;
    header.reserved = 0xAA;
    header.scale = 7;
    header.channels = 2;
    header.sampleRate = 44100;
    header.dataLength = 0x01020304;
    header.frameCount = 1000;
    header.decodedLength = 4000;
    header.loopStart = 88;
    header.loopLeft = -5;
    header.loopRight = 300;
    header.format = makeWadyPcmFormat(2, 44100);
    const auto bytes = serializeWadyHeader(header);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "WADY");
    EXPECT_EQ(bytes[5], 7);
    EXPECT_EQ(bytes[12], 0x04);
    EXPECT_EQ(bytes[15], 0x01);
    EXPECT_EQ(bytes[28], 0xFB);  // -5, low byte first
    EXPECT_EQ(bytes[29], 0xFF);
    EXPECT_EQ(bytes[34], 2);     // format block channels
    // 44100 frames of 2 channels and 2 bytes make 176400 bytes per second, a value that fits in
    // the three bytes read here.
    EXPECT_EQ(bytes[40] | (bytes[41] << 8) | (bytes[42] << 16), 176400);
    EXPECT_EQ(bytes[44], 4);
    EXPECT_EQ(bytes[46], 16);

    auto parsed = parseWadyHeader(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->reserved, 0xAA);
    EXPECT_EQ(parsed->channels, 2);
    EXPECT_EQ(parsed->sampleRate, 44100u);
    EXPECT_EQ(parsed->dataLength, 0x01020304);
    EXPECT_EQ(parsed->frameCount, 1000);
    EXPECT_EQ(parsed->decodedLength, 4000);
    EXPECT_EQ(parsed->loopStart, 88);
    EXPECT_EQ(parsed->loopLeft, -5);
    EXPECT_EQ(parsed->loopRight, 300);
    EXPECT_EQ(parsed->format.bytesPerSecond, 176400u);
    // The channel count is stored twice, in the header and in its format block. Both are 2 here,
    // so both queries must report stereo.
    EXPECT_TRUE(parsed->musicStereo());
    EXPECT_TRUE(parsed->effectStereo());
}

// A default header already serializes with its signature, so changing one letter to lower case is
// enough to have it refused. The exact messages are part of the check.
TEST(WadyFormatTest, ShortOrUnsignedHeadersAreRefused) {
    auto bytes = serializeWadyHeader(WadyHeader{});
    std::string error;
    EXPECT_FALSE(parseWadyHeader(std::span<const uint8_t>(bytes.data(), 47), &error));
    EXPECT_EQ(error, "shorter than the 48-byte WADY header");
    bytes[0] = 'w';
    EXPECT_FALSE(parseWadyHeader(bytes, &error));
    EXPECT_EQ(error, "no WADY signature");
}

TEST(WadyFormatTest, OnlyFormatsAPlatformBufferTakesArePlayable) {
    struct Case {
        const char* name;
        WadyPcmFormat format;
        bool playable;
    };
    // The depth is changed after the format is built, so the 8-bit row differs from the playable
    // mono one in that field alone.
    auto with = [](int channels, uint32_t rate, uint16_t bits) {
        WadyPcmFormat format = makeWadyPcmFormat(channels, rate);
        format.bitsPerSample = bits;
        return format;
    };
    const Case cases[] = {
        {"mono 22050", with(1, 22050, 16), true},
        {"stereo 44100", with(2, 44100, 16), true},
        {"8 bits", with(1, 22050, 8), false},
        {"no channels", with(0, 22050, 16), false},
        {"six channels", with(6, 48000, 16), false},
        {"rate zero", with(2, 0, 16), false},
        {"absurd rate", with(2, 10000000, 16), false},
    };
    // An empty message means that the format is playable.
    for (const auto& row : cases) EXPECT_EQ(checkPlayableFormat(row.format).empty(), row.playable) << row.name;
}

}  // namespace
}  // namespace orv
