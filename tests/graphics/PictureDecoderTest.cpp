// The packed picture stages on hand-made streams, cut-short and broken streams, and the
// header checks.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics/DeltaKernels.h"
#include "graphics/PictureDecoder.h"

namespace orv {
namespace {

using Bytes = std::vector<uint8_t>;

// The pattern may be cut at the end: count is the number of bytes, not of repetitions.
Bytes repeated(const std::string& pattern, size_t count) {
    Bytes out;
    while (out.size() < count) out.push_back(uint8_t(pattern[out.size() % pattern.size()]));
    return out;
}

// Values wrap after 255, so counting(40, 241) runs from 241 to 255 and on from 0 to 24.
Bytes counting(size_t count, uint8_t first = 1) {
    Bytes out(count);
    for (size_t i = 0; i < count; ++i) out[i] = uint8_t(first + i);
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

struct LzCase {
    const char* name;
    Bytes stream;
    Bytes expected;  // also the output length
};

// A flag byte precedes each group of up to eight items, highest bit first, and a set bit marks a
// coded item. In the short reference case 0x20 marks the third item, and its code 0x06 means
// distance (6 >> 2) + 1 = 2 and length (6 & 3) + 2 = 4, which turns AB into six bytes. The medium
// code 0x80 0x2F means distance 2 + 1 = 3 and length 15 + 3 = 18.
TEST(PackedLzStage, DecodesEveryCodeKind) {
    Bytes seventeen = counting(17);
    Bytes seventeenThenCopy = seventeen;
    // The code 0x81 0x0F means distance (1 << 4) + 0 + 1 = 17, which needs bits from both bytes,
    // and length 18. The last byte copied is therefore one this same copy has produced.
    for (int i = 0; i < 18; ++i) seventeenThenCopy.push_back(seventeenThenCopy[seventeenThenCopy.size() - 17]);
    Bytes farCopy = join({counting(40), counting(40, 41), counting(40, 81), counting(40, 121), counting(40, 161),
                          counting(40, 201), counting(40, 241)});  // 280 distinct-ish bytes
    Bytes farExpected = farCopy;
    // The code 0xC1 0x02 0x00 means distance 256 + 2 + 1 = 259 and length 0 + 3. A distance above
    // 256 proves that the low bits of the first byte are used.
    for (int i = 0; i < 3; ++i) farExpected.push_back(farExpected[farExpected.size() - 259]);

    const LzCase cases[] = {
        {"literals", {0x00, 'a', 'b', 'c'}, {'a', 'b', 'c'}},
        {"flag bytes every eight items", join({{0x00}, counting(8), {0x00}, {9}}), counting(9)},
        {"shortest literal run", join({{0x80, 0x03}, counting(9)}), counting(9)},
        {"longest literal run", join({{0x80, 0x7F}, counting(40)}), counting(40)},
        {"short reference repeats a pattern", {0x20, 'A', 'B', 0x06}, repeated("AB", 6)},
        {"medium reference", {0x10, 'x', 'y', 'z', 0x80, 0x2F}, repeated("xyz", 21)},
        {"medium reference across both bytes", join({{0xC0, 0x23}, seventeen, {0x81, 0x0F}}), seventeenThenCopy},
        {"long reference of 4096 at distance 1", {0x40, 'q', 0xC0, 0x00, 0xFF}, repeated("q", 4097)},
        {"long reference of 1024", {0x40, 'q', 0xC0, 0x00, 0xFE}, repeated("q", 1025)},
        {"long reference of 256, not 259", {0x40, 'q', 0xC0, 0x00, 0xFD}, repeated("q", 257)},
        {"long reference of 255", {0x40, 'q', 0xC0, 0x00, 0xFC}, repeated("q", 256)},
        {"long reference far back",
         join({{0xFF, 0x7F}, counting(40), {0x7F}, counting(40, 41), {0x7F}, counting(40, 81), {0x7F},
               counting(40, 121), {0x7F}, counting(40, 161), {0x7F}, counting(40, 201), {0x7F}, counting(40, 241),
               {0xC1, 0x02, 0x00}}),
         farExpected},
    };
    for (const LzCase& c : cases) {
        // The filler makes a byte the stage left unwritten visible in the comparison.
        Bytes out(c.expected.size(), 0xEE);
        StageResult result = decodeLzStage(c.stream.data(), c.stream.size(), out.data(), out.size());
        EXPECT_EQ(result.fault, StageFault::None) << c.name;
        EXPECT_EQ(result.produced, c.expected.size()) << c.name;
        EXPECT_EQ(result.consumed, c.stream.size()) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

// 32 is the greatest distance a code below 0x80 can give, since its distance field has five bits
// and counts from 1. The 33 literals make sure that the copied bytes start at the second one and
// not at the first.
TEST(PackedLzStage, ShortReferenceReachesThirtyTwoBack) {
    // A run of 33 literals (c = 0x63), then distance 32, length 4: c = (31 << 2) | 2.
    Bytes stream = join({{0xC0, 0x63}, counting(33), {0x7E}});
    Bytes expected = counting(33);
    for (int i = 0; i < 4; ++i) expected.push_back(expected[expected.size() - 32]);
    Bytes out(expected.size());
    StageResult result = decodeLzStage(stream.data(), stream.size(), out.data(), out.size());
    EXPECT_EQ(result.fault, StageFault::None);
    EXPECT_EQ(out, expected);
}

// The end of the output inside a code is a normal end: the rest of the code is dropped without a
// fault.
TEST(PackedLzStage, StopsAtTheOutputLengthInsideACode) {
    // A 4096-byte reference into a 10-byte output, and a 40-byte run into 5 bytes.
    Bytes stream{0x40, 'q', 0xC0, 0x00, 0xFF};
    Bytes out(10);
    StageResult result = decodeLzStage(stream.data(), stream.size(), out.data(), out.size());
    EXPECT_EQ(result.fault, StageFault::None);
    EXPECT_EQ(out, repeated("q", 10));
    Bytes run = join({{0x80, 0x7F}, counting(40)});
    Bytes five(5);
    result = decodeLzStage(run.data(), run.size(), five.data(), five.size());
    EXPECT_EQ(result.fault, StageFault::None);
    EXPECT_EQ(five, counting(5));
}

TEST(PackedLzStage, RefusesAReferenceBeforeTheFirstByte) {
    Bytes out(8, 0);
    // The first stream refers one byte back when nothing has been produced. The other two refer
    // two bytes back after a single literal, once with a short code and once with a long one.
    for (Bytes stream : {Bytes{0x80, 0x00}, Bytes{0x40, 'a', 0x04}, Bytes{0x40, 'a', 0xC0, 0x01, 0x00}}) {
        StageResult result = decodeLzStage(stream.data(), stream.size(), out.data(), out.size());
        EXPECT_EQ(result.fault, StageFault::ReferenceBeforeStart);
        EXPECT_LE(result.produced, 1u);
    }
}

TEST(PackedLzStage, EveryCutShortStreamStopsWithinItsInput) {
    // Every code kind in one stream; each prefix must decode a prefix of the output and
    // report the early end. Each prefix is copied to its own exact-size buffer so that a
    // read past it is caught. (Past `produced` the stage may leave scratch bytes; the
    // whole-picture decoder clears them.)
    Bytes stream = join({{0xF0, 0x03}, counting(9), {0x06, 0x80, 0x2F, 0xC0, 0x00, 0xFD, 0x00}, {'z'}});
    Bytes full(9 + 4 + 18 + 256 + 1 + 1);
    StageResult whole = decodeLzStage(stream.data(), stream.size(), full.data(), full.size());
    ASSERT_EQ(whole.fault, StageFault::None);
    ASSERT_EQ(whole.produced, full.size());
    for (size_t cut = 0; cut < stream.size(); ++cut) {
        auto prefix = std::make_unique<uint8_t[]>(cut + 1);
        std::copy(stream.begin(), stream.begin() + cut, prefix.get());
        Bytes out(full.size(), 0);
        StageResult result = decodeLzStage(prefix.get(), cut, out.data(), out.size());
        // Even the cut that loses only the z must report the early end, because one byte of output
        // is still owed.
        EXPECT_EQ(result.fault, StageFault::InputEnded) << "cut at " << cut;
        EXPECT_LE(result.consumed, cut);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + result.produced, full.begin())) << "cut at " << cut;
    }
}

// The LZ codes read the plain way, one byte at a time, for comparing long streams.
StageResult referenceLz(const Bytes& in, Bytes& out) {
    size_t i = 0, o = 0;
    unsigned flags = 0, left = 0;
    while (o < out.size()) {
        // The next flag byte is read only when another item is needed, so a stream whose output is
        // full after eight items needs no flag byte behind them.
        if (left == 0) {
            if (i >= in.size()) return {i, o, StageFault::InputEnded};
            flags = in[i++], left = 8;
        }
        bool coded = flags & 0x80;
        flags <<= 1, --left;
        if (i >= in.size()) return {i, o, StageFault::InputEnded};
        unsigned c = in[i++];
        size_t distance, length;
        if (!coded) {
            out[o++] = uint8_t(c);
            continue;
        }
        // The low bits 3 mark a literal run rather than a reference, which is why a short
        // reference has only the lengths 2 to 4.
        if (c < 0x80 && (c & 3) == 3) {
            for (size_t n = 0; n < (c >> 2) + 9 && o < out.size(); ++n) {
                if (i >= in.size()) return {i, o, StageFault::InputEnded};
                out[o++] = in[i++];
            }
            continue;
        }
        if (c < 0x80) {
            distance = (c >> 2) + 1, length = (c & 3) + 2;
        } else if (c < 0xC0) {
            // When the operand bytes are not all there, the whole input counts as consumed and
            // nothing of the reference is written.
            if (i + 1 > in.size()) return {in.size(), o, StageFault::InputEnded};
            distance = ((c & 0x3F) << 4) + (in[i] >> 4) + 1, length = (in[i] & 15) + 3, i += 1;
        } else {
            if (i + 2 > in.size()) return {in.size(), o, StageFault::InputEnded};
            unsigned e = in[i + 1];
            distance = ((c & 0x3F) << 8) + in[i] + 1, i += 2;
            // The top three values stand for fixed lengths: 255 for 4096, 254 for 1024 and 253 for
            // 256. The largest length from the plain rule is 252 + 3 = 255.
            length = e == 255 ? 4096 : e == 254 ? 1024 : e == 253 ? 256 : e + 3;
        }
        // A distance equal to o reaches exactly the first byte and is still valid.
        if (distance > o) return {i, o, StageFault::ReferenceBeforeStart};
        // The copy must go forward one byte at a time: when the distance is shorter than the
        // length it reads bytes it has just written, and that is how a distance of 1 repeats a
        // single byte.
        for (size_t n = 0; n < length && o < out.size(); ++n, ++o) out[o] = out[o - distance];
    }
    return {i, o, StageFault::None};
}

// A long stream of random codes of every kind, each reference within what is produced.
Bytes randomLzStream(std::mt19937& random, size_t items, size_t& produced) {
    Bytes stream;
    size_t flagAt = 0;
    produced = 0;
    for (size_t item = 0; item < items; ++item) {
        // The place of the flag byte is kept as an index because the vector may move its storage
        // as it grows. The byte starts at 0 and gains a bit for each coded item that follows.
        if (item % 8 == 0) flagAt = stream.size(), stream.push_back(0);
        // A long code can reach back (0x3F << 8) + 255 + 1 = 16384 bytes. References are therefore
        // held off until that much has been produced, and from then on no random distance can
        // reach before the start.
        unsigned kind = produced < 16384 ? random() % 3 : random() % 6;
        if (kind == 0) {
            stream.push_back(uint8_t(random()));
            produced += 1;
            continue;
        }
        stream[flagAt] |= uint8_t(0x80 >> (item % 8));
        if (kind <= 2) {
            size_t n = 9 + random() % 32;
            // The inverse of (c >> 2) + 9: a run of 9 gives 0x03 and a run of 40 gives 0x7F.
            stream.push_back(uint8_t(((n - 9) << 2) | 3));
            for (size_t k = 0; k < n; ++k) stream.push_back(uint8_t(random()));
            produced += n;
        } else if (kind == 3) {
            unsigned c = random() % 0x80;
            // Low bits of 3 would turn the code into a literal run whose bytes are not in the
            // stream, so they become 2.
            if ((c & 3) == 3) c &= ~1u;
            stream.push_back(uint8_t(c));
            produced += (c & 3) + 2;
        } else if (kind == 4) {
            unsigned c = 0x80 + random() % 0x40, d = random() % 256;
            stream.push_back(uint8_t(c)), stream.push_back(uint8_t(d));
            produced += (d & 15) + 3;
        } else {
            unsigned c = 0xC0 + random() % 0x40, d = random() % 256, e = random() % 256;
            stream.push_back(uint8_t(c)), stream.push_back(uint8_t(d)), stream.push_back(uint8_t(e));
            produced += e == 255 ? 4096 : e == 254 ? 1024 : e == 253 ? 256 : e + 3;
        }
    }
    return stream;
}

TEST(PackedLzStage, LongStreamsMatchAPlainReadingWholeCutShortAndBroken) {
    // Long enough for the unchecked bulk loop, with the output ending inside a code.
    std::mt19937 random(17);
    for (int round = 0; round < 6; ++round) {
        size_t produced = 0;
        Bytes stream = randomLzStream(random, 20000, produced);
        // Odd rounds drop the last 7 bytes of output, so decoding has to stop before the whole
        // stream has been written out.
        const size_t outputLength = round % 2 ? produced - 7 : produced;
        Bytes expected(outputLength, 0), actual(outputLength, 0);
        StageResult want = referenceLz(stream, expected);
        StageResult got = decodeLzStage(stream.data(), stream.size(), actual.data(), actual.size());
        ASSERT_EQ(want.fault, StageFault::None);
        ASSERT_EQ(got.fault, StageFault::None);
        ASSERT_EQ(actual, expected) << "round " << round;

        // The cut falls between one third and five sixths of the stream, so the input always ends
        // before the output is full.
        size_t cut = stream.size() / 3 + random() % (stream.size() / 2);
        // The copy is exactly as long as the input, so a read past the cut leaves the allocation
        // instead of finding the rest of the stream.
        auto prefix = std::make_unique<uint8_t[]>(cut);
        std::copy(stream.begin(), stream.begin() + cut, prefix.get());
        Bytes partial(outputLength, 0);
        got = decodeLzStage(prefix.get(), cut, partial.data(), partial.size());
        EXPECT_EQ(got.fault, StageFault::InputEnded) << "cut at " << cut;
        EXPECT_LE(got.consumed, cut);
        EXPECT_TRUE(std::equal(partial.begin(), partial.begin() + got.produced, expected.begin()));
    }
    // A far reference early in a long output reaches before the start.
    size_t produced = 0;
    Bytes stream = randomLzStream(random, 20000, produced);
    // Eight literals, then a flag byte and a long code with distance 16384 when only 8 bytes
    // exist. The valid stream behind it keeps the end of the input far away.
    Bytes broken{0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x80, 0xFF, 0xFF, 0x00};
    broken.insert(broken.end(), stream.begin(), stream.end());
    // The output is longer than the 8 literals by more than the whole valid stream yields, so the
    // bad reference is met far from the output's end as well.
    Bytes out(produced + 9, 0), reference(produced + 9, 0);
    StageResult got = decodeLzStage(broken.data(), broken.size(), out.data(), out.size());
    EXPECT_EQ(got.fault, StageFault::ReferenceBeforeStart);
    EXPECT_EQ(got.produced, 8u);
    EXPECT_EQ(referenceLz(broken, reference).fault, StageFault::ReferenceBeforeStart);
}

struct RunCase {
    const char* name;
    Bytes stream;
    Bytes expected;
};

// A code below 0x80 is followed by that many literals plus one. Otherwise bits 5 and 6 give the
// unit size less one, and the low five bits with the next byte give the count less one. For 0xDF
// 0xFF the unit is 2 + 1 = 3 bytes and the count 31 * 256 + 255 + 1 = 8192, the largest possible.
TEST(PackedRunLengthStage, DecodesLiteralsAndRunsOfEveryUnit) {
    const RunCase cases[] = {
        {"one literal", {0x00, 7}, {7}},
        {"longest literal block", join({{0x7F}, counting(128)}), counting(128)},
        {"byte run", {0x80, 0x04, 9}, repeated("\x09", 5)},
        {"one 2-byte unit", {0xA0, 0x00, 'a', 'b'}, repeated("ab", 2)},
        {"256 four-byte units", {0xE0, 0xFF, 'w', 'x', 'y', 'z'}, repeated("wxyz", 1024)},
        {"8192 three-byte units", {0xDF, 0xFF, 'r', 'g', 'b'}, repeated("rgb", 3 * 8192)},
        {"run then literals", {0xC0, 0x01, 1, 2, 3, 0x01, 8, 9}, {1, 2, 3, 1, 2, 3, 8, 9}},
    };
    for (const RunCase& c : cases) {
        Bytes out(c.expected.size(), 0xEE);
        StageResult result = decodeRunLengthStage(c.stream.data(), c.stream.size(), out.data(), out.size());
        EXPECT_EQ(result.fault, StageFault::None) << c.name;
        EXPECT_EQ(result.consumed, c.stream.size()) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(PackedRunLengthStage, ShortensARunToTheWholeUnitsThatFit) {
    // Ten 3-byte units into 8 bytes: two units fit, the last 2 bytes come from a literal.
    Bytes stream{0xC0, 0x09, 1, 2, 3, 0x01, 8, 9};
    Bytes out(8, 0);
    StageResult result = decodeRunLengthStage(stream.data(), stream.size(), out.data(), out.size());
    EXPECT_EQ(result.fault, StageFault::None);
    EXPECT_EQ(out, (Bytes{1, 2, 3, 1, 2, 3, 8, 9}));
}

TEST(PackedRunLengthStage, EveryCutShortStreamStopsWithinItsInput) {
    // Three literals, two units of four bytes and three units of one byte, so 3 + 8 + 3 bytes come
    // out.
    Bytes stream{0x02, 1, 2, 3, 0xE0, 0x01, 4, 5, 6, 7, 0x80, 0x02, 8};
    Bytes full(3 + 8 + 3);
    ASSERT_EQ(decodeRunLengthStage(stream.data(), stream.size(), full.data(), full.size()).fault, StageFault::None);
    for (size_t cut = 0; cut < stream.size(); ++cut) {
        auto prefix = std::make_unique<uint8_t[]>(cut + 1);
        // Only the bytes before the cut are copied, so the decoder cannot find the right
        // continuation by reading on.
        std::copy(stream.begin(), stream.begin() + cut, prefix.get());
        Bytes out(full.size(), 0);
        StageResult result = decodeRunLengthStage(prefix.get(), cut, out.data(), out.size());
        EXPECT_EQ(result.fault, StageFault::InputEnded) << "cut at " << cut;
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + result.produced, full.begin())) << "cut at " << cut;
    }
}

// Each byte is added to the one three places before it, modulo 256: 250 + 11 gives 5 and 255 + 33
// gives 32. The stage is told no width, so a row's first pixel continues from the last pixel of
// the row before. The tenth byte belongs to an incomplete pixel and is summed all the same.
TEST(PackedDeltaStage, SumsEachChannelAcrossRowEnds) {
    Bytes pixels{10, 20, 30, 1, 2, 3, 250, 0, 255, 1};
    decodeDeltaStage(pixels.data(), pixels.size());
    EXPECT_EQ(pixels, (Bytes{10, 20, 30, 11, 22, 33, 5, 22, 32, 6}));
}

TEST(PackedDeltaStage, VectorVersionsMatchThePlainOneOnRandomData) {
    // The AVX2 kernels come as a pointer that is null where they cannot be used, so they join the
    // comparison only when present.
    std::vector<const DeltaKernels*> kernels{&sse2DeltaKernels()};
    if (avx2DeltaKernels()) kernels.push_back(avx2DeltaKernels());
    std::mt19937 random(11);
    // Lengths around each vector width and a whole picture, at every start offset
    // within a 32-byte block.
    for (size_t length : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(15), size_t(16), size_t(17), size_t(31),
                          size_t(32), size_t(33), size_t(47), size_t(48), size_t(100), size_t(800 * 600 * 3)}) {
        // The whole-picture length tries only the offsets 0, 7, 14, 21 and 28, which keeps 1.4
        // million bytes per pass affordable.
        for (size_t offset = 0; offset < 32; offset += length > 1000 ? 7 : 1) {
            // The 64 spare bytes leave room for the largest offset, 31, and for at least 33 bytes
            // behind the data. Whole buffers are compared below, so a kernel that writes before or
            // after its range fails too.
            Bytes input(length + 64);
            for (uint8_t& b : input) b = uint8_t(random());
            Bytes expected = input;
            scalarDeltaKernels().undoDelta(expected.data() + offset, length);
            for (const DeltaKernels* k : kernels) {
                Bytes actual = input;
                k->undoDelta(actual.data() + offset, length);
                ASSERT_EQ(actual, expected) << k->name << " length " << length << " offset " << offset;
            }
        }
    }
}

// The run-length stage read one byte at a time, as plainly as it is described.
StageResult referenceRunLength(const Bytes& input, Bytes& output) {
    size_t in = 0, out = 0;
    while (out < output.size()) {
        if (in >= input.size()) return {in, out, StageFault::InputEnded};
        const unsigned c = input[in++];
        if (c < 0x80) {
            for (unsigned i = 0; i <= c; ++i) {
                if (in >= input.size()) return {in, out, StageFault::InputEnded};
                // Literals that no longer fit are still read and counted as consumed, so a block
                // cut short by the input reports the early end even when the output is already
                // full.
                if (out < output.size()) output[out++] = input[in];
                ++in;
            }
            continue;
        }
        const size_t unit = ((c >> 5) & 3) + 1;
        // The count byte and the whole unit must be present, otherwise nothing of the run is
        // written and all input counts as consumed.
        if (input.size() - in < 1 + unit) return {input.size(), out, StageFault::InputEnded};
        const size_t count = ((c & 0x1F) << 8) + input[in] + 1;
        const size_t value = in + 1;
        in += 1 + unit;
        // Only whole units are written. If fewer bytes than a unit remain, the outer loop goes on
        // with the next code to fill them.
        for (size_t n = 0; n < count && out + unit <= output.size(); ++n)
            for (size_t b = 0; b < unit; ++b) output[out++] = input[value + b];
    }
    return {in, out, StageFault::None};
}

TEST(PackedRunLengthStage, LongStreamsMatchAPlainReadingWholeAndCutShort) {
    // Literal blocks of every length and runs of every unit, long enough for the copies
    // that run ahead of the block's end.
    std::mt19937 random(19);
    Bytes stream;
    size_t produced = 0;
    while (produced < 60000) {
        if (random() % 2) {
            const unsigned count = random() % 128;
            stream.push_back(uint8_t(count));
            for (unsigned i = 0; i <= count; ++i) stream.push_back(uint8_t(random()));
            produced += count + 1;
        } else {
            // Both values are stored less one, so unit 0 to 3 means 1 to 4 bytes. Three runs in
            // four stay short, with at most 40 units, and the others may use the full 13 bits of
            // the count.
            const unsigned unit = random() % 4, count = random() % (random() % 4 ? 40 : 8192);
            // The shifts bind tighter than the bars: the unit goes to bits 5 and 6, and the upper
            // five bits of the count fill the rest. The next byte takes the lower eight.
            stream.push_back(uint8_t(0x80 | unit << 5 | count >> 8));
            stream.push_back(uint8_t(count));
            for (unsigned i = 0; i <= unit; ++i) stream.push_back(uint8_t(random()));
            produced += (count + 1) * (unit + 1);
        }
    }
    // The output ends with the stream, a few bytes before it, and near its middle; each length is
    // tried with the whole input and with about a third of it.
    for (size_t outputLength : {produced, produced - 5, produced / 2 + 3}) {
        for (size_t inputLength : {stream.size(), stream.size() / 3 + 1}) {
            Bytes input(stream.begin(), stream.begin() + inputLength);
            Bytes expected(outputLength, 0), actual(outputLength, 0);
            StageResult want = referenceRunLength(input, expected);
            StageResult got = decodeRunLengthStage(input.data(), input.size(), actual.data(), actual.size());
            // Which fault is right depends on the pair of lengths, so it is taken from the plain
            // reading instead of being fixed here.
            EXPECT_EQ(got.fault, want.fault) << outputLength << " from " << inputLength;
            EXPECT_EQ(got.produced, want.produced) << outputLength << " from " << inputLength;
            EXPECT_TRUE(std::equal(actual.begin(), actual.begin() + got.produced, expected.begin()))
                << outputLength << " from " << inputLength;
        }
    }
}

// Builds a whole file: the header and the packed bytes behind it, with the packed length always
// true. Tests that need a wrong length patch the bytes afterwards. lzLength is the size of the LZ
// stage's output and matters when the run-length stage follows.
Bytes packedPicture(uint8_t flags, int width, int height, const Bytes& packed, int32_t lzLength = 0,
                    uint8_t bytesPerPixel = 3) {
    PackedPictureHeader header;
    header.flags = flags;
    header.bytesPerPixel = bytesPerPixel;
    header.packedLength = int32_t(packed.size());
    header.lzLength = lzLength;
    header.width = width;
    header.height = height;
    Bytes file(PackedHeaderSize);
    writePackedHeader(header, file.data());
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

Bytes imageBytes(const Image& image) { return Bytes(image.data(), image.data() + image.byteCount()); }

TEST(PackedPicture, DeltaOfZeroDifferencesFillsWithTheFirstPixel) {
    // The first pixel, then zero differences from a distance-1 reference of 4096 that
    // stops at the picture's end; the target (made 200x600) becomes the picture's 30x20.
    Bytes packed{0x08, 0x11, 0x22, 0x33, 0x00, 0xC0, 0x00, 0xFF};
    Image target(200, 600);
    // The temporary file lives until the end of this statement, so its data pointer stays valid
    // for the whole call.
    PackedDecodeResult result = decodePackedPicture(packedPicture(PackedDeltaFlag, 30, 20, packed).data(),
                                                    PackedHeaderSize + packed.size(), target);
    EXPECT_EQ(result.status, PackedStatus::Decoded) << result.fault;
    ASSERT_EQ(target.width(), 30);
    ASSERT_EQ(target.height(), 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ((Bytes{target.row(y)[x * 3], target.row(y)[x * 3 + 1], target.row(y)[x * 3 + 2]}),
                      (Bytes{0x11, 0x22, 0x33}))
                << x << "," << y;
}

TEST(PackedPicture, RunsAllThreeStagesInOrder) {
    // Run-length output of 6 bytes: a run of two 3-byte units (1, 2, 3); the delta
    // stage then gives (1, 2, 3), (2, 4, 6).
    Bytes runLength{0xC0, 0x01, 1, 2, 3};
    // A flag byte of 0 makes the five run-length bytes plain literals for the LZ stage, whose
    // output length is therefore 5.
    Bytes packed = join({{0x00}, runLength});
    Image target;
    Bytes file = packedPicture(PackedRunLengthFlag | PackedDeltaFlag, 2, 1, packed, int32_t(runLength.size()));
    PackedDecodeResult result = decodePackedPicture(file.data(), file.size(), target);
    EXPECT_EQ(result.status, PackedStatus::Decoded) << result.fault;
    EXPECT_EQ(imageBytes(target), (Bytes{1, 2, 3, 2, 4, 6}));
}

struct ShortDataCase {
    const char* name;
    uint8_t flags;
    Bytes packed;
    // The header's length for the LZ stage's output, 0 where no run-length stage follows.
    int32_t lzLength;
    Bytes expected;  // a 2x1 picture
};

// Each stage works on what the one before it delivered and the missing bytes count as 0. In the
// delta case the data is 1, 2, 3, 1 and two zeros, so the second pixel becomes 1 + 1, 0 + 2 and 0
// + 3. A run whose value is incomplete writes nothing, while a literal block keeps the bytes it
// has.
TEST(PackedPicture, DataThatEndsEarlyGivesWhatItHoldsAndNoFault) {
    const ShortDataCase cases[] = {
        {"LZ data ends early", 0, {0x00, 9, 8, 7, 6}, 0, {9, 8, 7, 6, 0, 0}},
        {"LZ length ends inside a literal block", PackedRunLengthFlag, {0x00, 0x05, 1, 2, 3}, 4, {1, 2, 3, 0, 0, 0}},
        {"LZ length ends inside a run code", PackedRunLengthFlag, {0x00, 0x01, 1, 2, 0xC0}, 4, {1, 2, 0, 0, 0, 0}},
        {"LZ length ends inside a run's value", PackedRunLengthFlag, {0x00, 0xC0, 0x01, 5, 6}, 4, {0, 0, 0, 0, 0, 0}},
        {"run-length codes end early", PackedRunLengthFlag, {0x00, 0x80, 0x01, 4}, 3, {4, 4, 0, 0, 0, 0}},
        {"delta over data that ends early", PackedDeltaFlag, {0x00, 1, 2, 3, 1}, 0, {1, 2, 3, 2, 2, 3}},
    };
    for (const ShortDataCase& c : cases) {
        Image target(2, 1);
        // White makes a byte that the decoder failed to clear differ from the expected 0.
        target.fillAll(0xFFFFFF);
        Bytes file = packedPicture(c.flags, 2, 1, c.packed, c.lzLength);
        PackedDecodeResult result = decodePackedPicture(file.data(), file.size(), target);
        EXPECT_EQ(result.status, PackedStatus::Decoded) << c.name;
        EXPECT_EQ(result.fault, "") << c.name;
        EXPECT_EQ(imageBytes(target), c.expected) << c.name;
    }
}

TEST(PackedPicture, HeaderLengthBoundsTheDataRead) {
    // The packed length says 3 bytes although 5 follow: the last two are not used.
    Bytes file = packedPicture(0, 1, 1, {0x00, 1, 2, 3, 4});
    // The packed length is stored low byte first from offset 4. The three bytes that count are the
    // flag byte and the literals 1 and 2, so the third channel stays 0.
    file[4] = 3;
    Image target;
    PackedDecodeResult result = decodePackedPicture(file.data(), file.size(), target);
    EXPECT_EQ(result.status, PackedStatus::Decoded);
    EXPECT_EQ(imageBytes(target), (Bytes{1, 2, 0}));
}

TEST(PackedPicture, AReferenceBeforeTheStartIsDamage) {
    // After one literal the code 0x80 0x20 asks for distance 2 + 1 = 3. The literal is kept and
    // the rest of the picture is 0.
    Bytes file = packedPicture(0, 2, 1, {0x40, 7, 0x80, 0x20});
    Image target;
    PackedDecodeResult result = decodePackedPicture(file.data(), file.size(), target);
    EXPECT_EQ(result.status, PackedStatus::Damaged);
    EXPECT_NE(result.fault.find("before the start"), std::string::npos) << result.fault;
    EXPECT_EQ(imageBytes(target), (Bytes{7, 0, 0, 0, 0, 0}));
}

// The four bytes are laid down one after another and not widened to a pixel each: they fill the
// first pixel and one byte of the second, and the other 8 of the 12 bytes are 0.
TEST(PackedPicture, OtherPixelSizesStillFillThreeByteRows) {
    // One byte per pixel: the pixel data is 4 bytes, shown as 3-byte pixels.
    Image target;
    Bytes file = packedPicture(0, 2, 2, {0x00, 1, 2, 3, 4}, 0, 1);
    PackedDecodeResult result = decodePackedPicture(file.data(), file.size(), target);
    EXPECT_EQ(result.status, PackedStatus::Decoded) << result.fault;
    EXPECT_EQ(imageBytes(target), (Bytes{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}));
}

struct HeaderCase {
    const char* name;
    Bytes file;
    PackedStatus expected;
};

// The limit is 67108864 bytes. 4096 x 5462 x 3 is 67117056 and just over it. 4096 x 4096 would fit
// at three bytes per pixel with 50331648, but not at the 255 its header gives, so the header's
// pixel size counts as well. For 65535 x 65535 the product no longer fits in 32 bits.
TEST(PackedPicture, RefusesBadOrHugeHeadersWithoutTouchingTheTarget) {
    Bytes negativePacked = packedPicture(0, 1, 1, {});
    // Byte 7 is the highest byte of the packed length, so this sets its sign bit.
    negativePacked[7] = 0x80;
    Bytes negativeLz = packedPicture(PackedRunLengthFlag, 1, 1, {}, -5);
    const HeaderCase cases[] = {
        {"no header", {0, 0, 0}, PackedStatus::BadHeader},
        {"header cut short", Bytes(15, 0), PackedStatus::BadHeader},
        {"negative packed length", negativePacked, PackedStatus::BadHeader},
        {"negative LZ length", negativeLz, PackedStatus::BadHeader},
        {"65535 x 65535", packedPicture(0, 65535, 65535, {}), PackedStatus::TooLarge},
        {"just over 64 MiB", packedPicture(0, 4096, 5462, {}), PackedStatus::TooLarge},
        {"LZ length over 64 MiB", packedPicture(PackedRunLengthFlag, 1, 1, {}, 0x7FFFFFFF), PackedStatus::TooLarge},
        {"large pixel size", packedPicture(0, 4096, 4096, {}, 0, 255), PackedStatus::TooLarge},
    };
    for (const HeaderCase& c : cases) {
        Image target(3, 2);
        target.fillAll(0x123456);
        // The size and the pixels are both compared afterwards, since a target remade at the same
        // size would pass a check of the width alone.
        Bytes before = imageBytes(target);
        PackedDecodeResult result = decodePackedPicture(c.file.data(), c.file.size(), target);
        EXPECT_EQ(result.status, c.expected) << c.name;
        EXPECT_FALSE(result.fault.empty()) << c.name;
        EXPECT_EQ(target.width(), 3) << c.name;
        EXPECT_EQ(imageBytes(target), before) << c.name;
    }
    // 4096 x 5461 x 3 is just under 64 MiB and still accepted.
    EXPECT_EQ(checkPackedHeader(readPackedHeader(packedPicture(0, 4096, 5461, {}).data())).status,
              PackedStatus::Decoded);
}

}  // namespace
}  // namespace orv
