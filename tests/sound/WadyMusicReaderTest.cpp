// Music streams of a few frames per second, so that each one-second block is a handful
// of samples that can be worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "sound/SoundFixtures.h"
#include "sound/WadyMusicReader.h"

namespace orv {
namespace {

// `loopStart` is an offset in bytes of data, not in frames, and `loopLeft` and `loopRight` are the
// running values put back when the track wraps. At the default rate of 4, a mono block has four
// samples.
struct Track {
    int channels = 1;
    uint32_t rate = 4;
    uint8_t scale = 1;
    std::vector<uint8_t> data;
    int32_t loopStart = 0;
    int16_t loopLeft = 0;
    int16_t loopRight = 0;

    std::vector<uint8_t> entry() const {
        // Each data byte decodes to one sample, so the data size serves as the sample count.
        WadyHeader header = test::wadyHeader(channels, static_cast<int32_t>(data.size()), rate);
        header.scale = scale;
        header.loopStart = loopStart;
        header.loopLeft = loopLeft;
        header.loopRight = loopRight;
        return test::wadyEntry(header, data);
    }
};

// Decodes `count` blocks in a row with one reader, which keeps its position and running values
// between calls. `headerPosition` is where the header starts in `bytes`, and everything after it
// is given as the entry size.
std::vector<std::vector<int16_t>> blocks(const std::vector<uint8_t>& bytes, int64_t headerPosition, int count) {
    MemoryMusicSource source(bytes);
    WadyMusicReader reader;
    std::string error;
    EXPECT_TRUE(reader.open(source, headerPosition, static_cast<int64_t>(bytes.size()) - headerPosition, &error))
        << error;
    std::vector<std::vector<int16_t>> out;
    for (int i = 0; i < count; ++i) {
        out.emplace_back(reader.blockSamples());
        reader.decodeBlock(out.back());
    }
    return out;
}

using Blocks = std::vector<std::vector<int16_t>>;

// The eight bytes fill two blocks exactly. The third starts again at byte 1 with the value 1000,
// so the first step gives 1006. Seven steps later, at 1042, the data ends once more and the last
// sample is 1006 again.
TEST(WadyMusicReaderTest, DataEndingOnABlockBoundaryWrapsWithTheLoopValues) {
    Track track;
    track.data = {0x81, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03};
    track.loopStart = 1;
    track.loopLeft = 1000;
    EXPECT_EQ(blocks(track.entry(), 0, 4), (Blocks{{512, 518, 524, 530},
                                                   {536, 542, 548, 554},
                                                   {1006, 1012, 1018, 1024},
                                                   {1030, 1036, 1042, 1006}}));
}

// Six bytes against blocks of four put the wrap in the middle of the second block. Three blocks
// are 12 samples, two full passes.
TEST(WadyMusicReaderTest, LoopStartZeroWithZeroValuesRestartsTheTrack) {
    Track track;
    track.data = {0x81, 0x03, 0x43, 0x90, 0x3F, 0x7F};
    const Blocks rendered = blocks(track.entry(), 0, 3);
    std::vector<int16_t> flat;
    for (const auto& block : rendered) flat.insert(flat.end(), block.begin(), block.end());
    EXPECT_EQ(flat, (std::vector<int16_t>{512, 518, 512, 8192, 9192, 8192, 512, 518, 512, 8192, 9192, 8192}))
        << "expected the six samples of the data twice";
}

// The loop is the single byte at offset 4, a step of +6. After 518 each further sample wraps first
// and gives 100 + 6 = 106, three times within one block.
TEST(WadyMusicReaderTest, ALoopShorterThanABlockWrapsAsOftenAsNeeded) {
    Track track;
    track.data = {0x81, 0x81, 0x81, 0x81, 0x03};
    track.loopStart = 4;
    track.loopLeft = 100;
    EXPECT_EQ(blocks(track.entry(), 0, 2), (Blocks{{512, 512, 512, 512}, {518, 106, 106, 106}}));
}

// Rate 2 in stereo makes blocks of two frames, and the data has three. The wrap therefore comes
// inside the second block, where left restarts from 10 and right from 20, giving 16 and 14.
TEST(WadyMusicReaderTest, StereoStreamsFromAHeaderInsideALargerFile) {
    Track track;
    track.channels = 2;
    track.rate = 2;
    track.data = {0x81, 0x82, 0x03, 0x43, 0x03, 0x43};
    track.loopStart = 2;  // frame 1
    track.loopLeft = 10;
    track.loopRight = 20;
    std::vector<uint8_t> file(10, 0xAB);
    const auto entry = track.entry();
    file.insert(file.end(), entry.begin(), entry.end());
    // The size passed to open includes these five bytes, so only the data length in the header
    // stops the reader before them.
    file.insert(file.end(), 5, 0xCD);  // the next entry's bytes are never read
    EXPECT_EQ(blocks(file, 10, 3), (Blocks{{512, 1024, 518, 1018}, {524, 1012, 16, 14}, {22, 8, 16, 14}}));
}

TEST(WadyMusicReaderTest, MissingBytesDecodeAsZeroBytes) {
    Track track;
    track.data = {0x81, 0x03, 0x03, 0x03};
    auto entry = track.entry();
    // The header still promises four data bytes. The two lost ones read as 0x00, a step of
    // nothing, so 518 repeats.
    entry.resize(entry.size() - 2);  // the file ends early; the entry size is not known
    MemoryMusicSource source(entry);
    WadyMusicReader reader;
    // The size -1 means unknown. With the real size the header would be refused for data past the
    // entry.
    ASSERT_TRUE(reader.open(source, 0, -1));
    std::vector<int16_t> block(reader.blockSamples());
    reader.decodeBlock(block);
    EXPECT_EQ(block, (std::vector<int16_t>{512, 518, 518, 518}));
}

// The rows patch serialized bytes, since wadyEntry would overwrite a wrong data length. Offset 6
// holds the channels, 8 to 11 the rate, 12 the low byte of the data length, 24 that of the loop
// start and 46 the bits per sample. Setting byte 27 to 0x80 turns on the sign bit of the loop
// start. A loop start of 4 equals the data size, so the loop would contain no byte.
TEST(WadyMusicReaderTest, UnstreamableHeadersAreRefused) {
    struct Case {
        const char* name;
        void (*change)(std::vector<uint8_t>& entry);
    };
    const Case cases[] = {
        {"three channels", [](std::vector<uint8_t>& e) { e[6] = 3; }},
        {"block rate zero", [](std::vector<uint8_t>& e) { e[8] = e[9] = e[10] = e[11] = 0; }},
        {"unplayable format", [](std::vector<uint8_t>& e) { e[46] = 8; }},
        {"no sample data", [](std::vector<uint8_t>& e) { e[12] = 0; }},
        {"data past the entry", [](std::vector<uint8_t>& e) { e[12] = 200; }},
        {"loop start at the data end", [](std::vector<uint8_t>& e) { e[24] = 4; }},
        {"negative loop start", [](std::vector<uint8_t>& e) { e[27] = 0x80; }},
        {"wrong signature", [](std::vector<uint8_t>& e) { e[0] = 'V'; }},
        {"header cut short", [](std::vector<uint8_t>& e) { e.resize(40); }},
    };
    for (const auto& row : cases) {
        Track track;
        track.data = {0x81, 0x03, 0x03, 0x03};
        // The entry is built anew for each row, so the damage does not add up.
        auto entry = track.entry();
        row.change(entry);
        MemoryMusicSource source(entry);
        WadyMusicReader reader;
        std::string error;
        EXPECT_FALSE(reader.open(source, 0, static_cast<int64_t>(entry.size()), &error)) << row.name;
        EXPECT_FALSE(error.empty()) << row.name;
    }
}

}  // namespace
}  // namespace orv
