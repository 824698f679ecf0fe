// Hand-made streams for both codecs: every code kind, the run lengths and their single-
// precision interpolation, the reset of the last 300 codes, stereo records, and damaged
// entries that must fail without touching memory outside the entry or the output.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "sound/SoundFixtures.h"
#include "sound/WadyDecoder.h"

namespace orv {
namespace {

using test::effectRecord;
using test::monoEffect;
using test::stereoEffectData;
using test::wadyEntry;
using test::wadyHeader;

// Decodes one mono effect record. The initial value is the first output sample and is not counted
// in `codeCount`, and `decodedSamples` sets the output size independently of the codes. On failure
// the result is empty, so the caller's comparison fails too.
std::vector<int16_t> decodeMono(int32_t codeCount, int16_t initial, const std::vector<uint8_t>& codes,
                                int32_t decodedSamples) {
    std::string error;
    auto sound = decodeEffect(monoEffect(decodedSamples, effectRecord(codeCount, initial, codes)), &error);
    EXPECT_TRUE(sound) << error;
    return sound ? sound->samples : std::vector<int16_t>{};
}

// `running` is the record's initial value, and `expected` the one sample that the code produces
// from it.
struct OneByteCase {
    const char* name;
    int16_t running;
    uint8_t code;
    int16_t expected;
};

// A one-byte code has bit 0 set, and the bits above it form a number. Below 64 it indexes the
// delta table, whose upper half subtracts: 0x43 is index 33 and takes away 4. From 64 up it sets
// the level to (v - 64) * 1024 in 16 bits: 0xBF is 95 and gives 31744, while 0xC1 is 96, whose
// 32768 wraps to -32768.
TEST(WadyDecoderTest, OneByteCodesSetOrMoveTheRunningValue) {
    const OneByteCase cases[] = {
        {"delta D[1] adds 4", 100, 0x03, 104},
        {"delta D[32] adds nothing", 100, 0x41, 100},
        {"delta D[31] adds 8000", 0, 0x3F, 8000},
        {"delta D[63] subtracts 8000", 0, 0x7F, -8000},
        {"absolute v=64 is silence", 12345, 0x81, 0},
        {"absolute v=95 is the loudest positive level", 0, 0xBF, 31744},
        {"absolute v=96 is the loudest negative level", 0, 0xC1, -32768},
        {"absolute v=127 is -1024", 500, 0xFF, -1024},
        {"a delta past 32767 wraps negative", 32767, 0x03, -32765},
        {"a delta below -32768 wraps positive", -32768, 0x43, 32764},
    };
    for (const auto& row : cases) {
        const auto samples = decodeMono(1, row.running, {row.code}, 2);
        EXPECT_EQ(samples, (std::vector<int16_t>{row.running, row.expected})) << row.name;
    }
}

// `low` and `high` are the two bytes of a run code in stream order. `expected` holds the samples
// of the run alone, without the initial value before it.
struct RunCase {
    const char* name;
    int16_t running;
    uint8_t low;
    uint8_t high;
    std::vector<int16_t> expected;
};

// A run code is a 16-bit word with bit 0 clear. Bits 1 to 3 pick the length and the upper twelve
// bits are the target. For 0x10 0x02 the word is 0x0210: length index 0 means 3 samples and the
// target is 528. From 104 the step is 424 / 3 = 141.33, so the samples are 245, 386 and 528, with
// fractions cut toward zero.
TEST(WadyDecoderTest, RunsInterpolateInSinglePrecision) {
    const RunCase cases[] = {
        {"T[0] rising by a third", 104, 0x10, 0x02, {245, 386, 528}},
        {"T[1] falling to a negative target", 528, 0xF2, 0xFF, {392, 256, 120, -16}},
        // Exact arithmetic would end on -32736; single precision ends just above it.
        {"single precision decides the last sample", -2000, 0x26, 0x80, {-7122, -12245, -17368, -22490, -27613, -32735}},
        {"T[2] to the same value", 32, 0x24, 0x00, {32, 32, 32, 32, 32}},
    };
    for (const auto& row : cases) {
        // A D[0] code after the run shows that the running value became the target.
        auto samples = decodeMono(2, row.running, {row.low, row.high, 0x01}, 1 + row.expected.size() + 1);
        // Fatal on purpose, as the iterators below would leave an empty vector if decoding had
        // failed.
        ASSERT_EQ(samples.size(), row.expected.size() + 2) << row.name;
        EXPECT_EQ(std::vector<int16_t>(samples.begin() + 1, samples.end() - 1), row.expected) << row.name;
        // After a run the decoder continues from the target itself, not from the last interpolated
        // sample. In the third row the run ends on -32735, yet the D[0] code repeats -32736.
        const auto target = static_cast<int16_t>((row.low | (row.high << 8)) & 0xFFF0);
        EXPECT_EQ(samples.back(), target) << row.name;
    }
}

TEST(WadyDecoderTest, RunLengthComesFromBitsOneToThreeOfTheWord) {
    for (int index = 0; index < 8; ++index) {
        // Bit 0 stays clear to mark a run, the index sits in bits 1 to 3, and the target is 0x1000
        // = 4096 for each length.
        const auto word = static_cast<uint16_t>(0x1000 | (index << 1));
        const int length = WadyRunLengths[index];
        // The run, then a D[0] code repeating the running value, then nothing.
        auto samples = decodeMono(2, 0, {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), 0x01}, length + 3);
        ASSERT_EQ(samples.size(), static_cast<size_t>(length + 3));
        // The tail of the output shows the exact length. A run one sample short would move the
        // D[0] sample to `length` and leave 0 at `length + 1`; a run one sample long would put
        // 4096 at `length + 2`.
        EXPECT_GT(samples[1], 0) << "run index " << index;
        // Single precision may leave the last interpolated sample one off the target, hence the
        // tolerance.
        EXPECT_NEAR(samples[length], 4096, 1) << "run index " << index;
        EXPECT_EQ(samples[length + 1], 4096) << "run index " << index << " did not span " << length << " samples";
        EXPECT_EQ(samples[length + 2], 0) << "run index " << index << " did not span " << length << " samples";
    }
}

// `lastCoded` is the sum of the steps since the last reset, so it shows where the reset took
// place.
struct ResetCase {
    const char* name;
    int32_t codeCount;
    int16_t firstCoded;  // the sample after the initial value
    int16_t lastCoded;
};

// The running value goes to zero when exactly 300 codes remain. With 301 codes the first still
// builds on 5000 and gives 5004, then the other 300 climb from 0 to 1200. The initial sample is
// written before any reset, so it is 5000 in each row. Streams under 300 codes, as in the other
// tests, never meet the reset.
TEST(WadyDecoderTest, TheLastThreeHundredCodesStartFromZero) {
    const ResetCase cases[] = {
        {"299 codes: no reset", 299, 5004, 5000 + 4 * 299},
        {"300 codes: reset before the first code", 300, 4, 4 * 300},
        {"301 codes: reset before the second code", 301, 5004, 4 * 300},
    };
    for (const auto& row : cases) {
        const std::vector<uint8_t> codes(static_cast<size_t>(row.codeCount), 0x03);  // +4 each
        auto samples = decodeMono(row.codeCount, 5000, codes, row.codeCount + 1);
        ASSERT_EQ(samples.size(), static_cast<size_t>(row.codeCount + 1)) << row.name;
        EXPECT_EQ(samples[0], 5000) << row.name;
        EXPECT_EQ(samples[1], row.firstCoded) << row.name;
        EXPECT_EQ(samples.back(), row.lastCoded) << row.name;
    }
}

// The left record is 11 bytes, so L is 11 - 4 + 7 = 14. The right channel has two codes and the
// left only one, so the left sample of the third frame stays 0.
TEST(WadyDecoderTest, StereoReadsTheRightRecordAtFiftySixPlusL) {
    // The left record claims one code but holds junk after it; L skips past the junk.
    auto left = effectRecord(1, 100, {0x03});
    auto right = effectRecord(2, -100, {0x43, 0x43});
    const size_t gap = 7;
    auto data = stereoEffectData(left, right, static_cast<uint32_t>(left.size() - 4 + gap), gap);
    auto sound = decodeEffect(wadyEntry(wadyHeader(2, 6), data));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->samples, (std::vector<int16_t>{100, -100, 104, -104, 0, -108}));
}

TEST(WadyDecoderTest, OutputSizeComesFromTheHeader) {
    // A 256-sample run into a 3-sample output keeps only what fits; a longer output
    // than the codes fill stays silent at the end.
    EXPECT_EQ(decodeMono(1, 7, {0x0E, 0x10}, 3), (std::vector<int16_t>{7, 22, 38}));
    EXPECT_EQ(decodeMono(1, 7, {0x03}, 4), (std::vector<int16_t>{7, 11, 0, 0}));
    // With no codes at all the initial value is still written, and the rest of the output stays
    // silent.
    auto sound = decodeEffect(monoEffect(2, effectRecord(0, 9, {})));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->sampleRate, 22050);
    EXPECT_EQ(sound->samples, (std::vector<int16_t>{9, 0}));
}

struct MusicCase {
    const char* name;
    uint8_t scale;
    std::vector<uint8_t> bytes;
    std::vector<int16_t> expected;
};

// In the music codec bit 7 marks an absolute level, the low seven bits times 512 in 16 bits: 0x85
// gives 5 * 512 = 2560 and 0xC0 wraps to -32768. Other bytes are steps multiplied by the scale,
// and bit 6 makes them negative: 0x3F is +1000, so scale 3 moves 2560 to 5560. Each row opens with
// an absolute byte, so its result does not depend on the starting state.
TEST(WadyDecoderTest, MusicBytesSetOrStepTheValue) {
    const MusicCase cases[] = {
        {"absolute then a step up and down", 1, {0x85, 0x03, 0x43}, {2560, 2566, 2560}},
        {"0x80 is silence, 0xC0 the lowest level", 1, {0x80, 0xC0, 0xFF}, {0, -32768, -512}},
        {"the scale multiplies steps", 3, {0x85, 0x3F, 0x7F}, {2560, 5560, 2560}},
        {"steps wrap to 16 bits", 1, {0xBF, 0x3F}, {32256, -32280}},
    };
    for (const auto& row : cases) {
        MusicDecoderState state;
        std::vector<int16_t> out(row.bytes.size());
        EXPECT_EQ(decodeMusicPiece(row.bytes, row.bytes.size(), false, row.scale, state, out), row.bytes.size());
        EXPECT_EQ(out, row.expected) << row.name;
        EXPECT_EQ(state.left, row.expected.back()) << row.name;
    }
}

// Decoding in pieces must equal decoding in one go, because the running values live in the
// caller's state. The pieces begin at frames 0, 1, 6 and 16.
TEST(WadyDecoderTest, MusicPiecesContinueFromTheCallersValues) {
    std::vector<uint8_t> bytes(64);
    // Every third byte is absolute and the rest are steps. At each later piece boundary at least
    // one channel starts with a step, so a lost state would change the output.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 3 == 0 ? 0x90 + i : i * 5 % 128);
    MusicDecoderState whole;
    std::vector<int16_t> expected(bytes.size());
    decodeMusicPiece(bytes, 32, true, 2, whole, expected);

    MusicDecoderState state;
    std::vector<int16_t> pieces(bytes.size());
    size_t frame = 0;
    for (size_t size : {1u, 5u, 10u, 16u}) {
        std::span<const uint8_t> in(bytes.data() + 2 * frame, 2 * size);
        // One byte gives one sample, so input and output share the offset 2 * frame. The argument
        // uses the value of `frame` from before the addition.
        frame += decodeMusicPiece(in, size, true, 2, state, std::span<int16_t>(pieces).subspan(2 * (frame)));
    }
    EXPECT_EQ(frame, 32u);
    EXPECT_EQ(pieces, expected);
    EXPECT_EQ(state.left, whole.left);
    EXPECT_EQ(state.right, whole.right);
    // Left and right keep values of their own.
    MusicDecoderState split;
    std::vector<int16_t> two(4);
    const uint8_t steps[] = {0x81, 0x90, 0x03, 0x43};
    decodeMusicPiece(steps, 2, true, 1, split, two);
    EXPECT_EQ(two, (std::vector<int16_t>{512, 8192, 518, 8186}));
}

TEST(WadyDecoderTest, MusicPiecesStopWhereDataOrOutputEnd) {
    const std::vector<uint8_t> bytes = {0x81, 0x82, 0x83, 0x84, 0x85};
    MusicDecoderState state;
    std::vector<int16_t> out(3, 77);
    // Ten frames are asked for, but the output has room for three. The return value is the number
    // of frames decoded, not bytes.
    EXPECT_EQ(decodeMusicPiece(bytes, 10, false, 1, state, out), 3u);
    EXPECT_EQ(out, (std::vector<int16_t>{512, 1024, 1536}));
    std::vector<int16_t> wide(10, 77);
    EXPECT_EQ(decodeMusicPiece(bytes, 10, true, 1, state, wide), 2u);  // the odd fifth byte is no frame
    // The fill value 77 shows that nothing was written after the last whole frame.
    EXPECT_EQ(wide[4], 77);
}

// The steps 0x01 and 0x41 are +2 and -2. Scale 4 turns them into 8, so left goes from 512 to 520
// and right from 1024 to 1016.
TEST(WadyDecoderTest, AnimationSoundsDecodeTheMusicCodecWhole) {
    WadyHeader header = wadyHeader(2, 4, 11025);
    header.scale = 4;
    auto sound = decodeAnimationSound(wadyEntry(header, {0x81, 0x82, 0x01, 0x41}));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->sampleRate, 11025);
    EXPECT_EQ(sound->samples, (std::vector<int16_t>{512, 1024, 520, 1016}));
}

struct DamagedCase {
    const char* name;
    std::vector<uint8_t> entry;
};

// Builds an entry whose header `change` has altered. wadyEntry sets the data length afterwards, so
// `change` cannot damage that field. The parameter is a plain function pointer, so it takes only
// lambdas without captures.
std::vector<uint8_t> withHeader(void (*change)(WadyHeader&), const std::vector<uint8_t>& data,
                                int channels = 1, int32_t samples = 4) {
    WadyHeader header = wadyHeader(channels, samples);
    change(header);
    return wadyEntry(header, data);
}

TEST(WadyDecoderTest, DamagedEffectEntriesFailCleanly) {
    // Two one-byte codes make a valid record of 12 bytes, so each row fails through its own
    // damage.
    auto good = effectRecord(2, 0, {0x03, 0x03});
    auto noChange = [](WadyHeader&) {};
    auto cut = [](std::vector<uint8_t> bytes, size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    auto misnamed = monoEffect(4, good);
    // Byte 3 is the last letter of the signature.
    misnamed[3] = 'X';
    const DamagedCase cases[] = {
        {"no bytes", {}},
        {"a header cut short", cut(monoEffect(4, good), 47)},
        {"a wrong signature", misnamed},
        {"8-bit PCM", withHeader([](WadyHeader& h) { h.format.bitsPerSample = 8; }, good)},
        {"three channels", withHeader([](WadyHeader& h) { h.format.channels = 3; }, good)},
        {"rate zero", withHeader([](WadyHeader& h) { h.format.sampleRate = 0; }, good)},
        {"negative decoded length", withHeader([](WadyHeader& h) { h.decodedLength = -2; }, good)},
        {"decoded length past what data can fill", withHeader([](WadyHeader& h) { h.decodedLength = 0x7FFFFFF0; }, good)},
        {"record header cut short", withHeader(noChange, {1, 2, 3, 4, 5})},
        {"code count past the data", withHeader(noChange, effectRecord(10, 0, {0x03, 0x03}))},
        {"a run code cut in half", withHeader(noChange, effectRecord(2, 0, {0x03, 0x10}))},
        {"stereo without room for L", withHeader(noChange, {1, 2}, 2)},
        {"stereo L negative", withHeader(noChange, stereoEffectData(good, good, 0xFFFFFFF0), 2)},
        {"stereo L past the entry", withHeader(noChange, stereoEffectData(good, good, 4000), 2)},
        {"stereo right record cut short", withHeader(noChange, cut(stereoEffectData(good, good, 8), 4 + 12 + 5), 2)},
    };
    for (const auto& row : cases) {
        std::string error;
        EXPECT_FALSE(decodeEffect(row.entry, &error)) << row.name;
        EXPECT_FALSE(error.empty()) << row.name;
        // Cut to 47 bytes, one short of the header, each entry must fail here too. Uncut, one with
        // a bad effect record might still be a valid animation sound. The minimum stops `cut` from
        // lengthening the shorter entries.
        EXPECT_FALSE(decodeAnimationSound(cut(row.entry, std::min<size_t>(row.entry.size(), 47)))) << row.name;
    }
}

// This codec needs one byte per sample: four bytes cannot hold 5 mono frames, nor 3 stereo frames,
// which take 6.
TEST(WadyDecoderTest, DamagedAnimationSoundsFailCleanly) {
    const std::vector<uint8_t> data = {0x81, 0x82, 0x83, 0x84};
    const DamagedCase cases[] = {
        {"frame count past the data", withHeader([](WadyHeader& h) { h.frameCount = 5; }, data)},
        {"stereo frames past the data", withHeader([](WadyHeader& h) { h.frameCount = 3; }, data, 2, 4)},
        {"negative frame count", withHeader([](WadyHeader& h) { h.frameCount = -1; }, data)},
        {"decoded length past the data", withHeader([](WadyHeader& h) { h.decodedLength = 1 << 30; }, data)},
        {"unplayable format", withHeader([](WadyHeader& h) { h.format.bitsPerSample = 24; }, data)},
    };
    for (const auto& row : cases) {
        std::string error;
        EXPECT_FALSE(decodeAnimationSound(row.entry, &error)) << row.name;
        EXPECT_FALSE(error.empty()) << row.name;
    }
}

}  // namespace
}  // namespace orv
