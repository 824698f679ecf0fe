// The vector kernels against the plain reference on random data, and the row and
// whole-image routines against their formulas.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/Blend.h"
#include "graphics/BlendKernels.h"

namespace orv {
namespace {

// One draw is used for each byte, so the vectors that follow under the same seed depend on the
// counts asked for earlier.
std::vector<uint8_t> randomBytes(size_t count, std::mt19937& random) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) b = uint8_t(random());
    return bytes;
}

// Mask bytes with the shapes that matter: whole zero groups, lone non-zero bytes,
// full coverage and soft values.
std::vector<uint8_t> randomMask(size_t count, std::mt19937& random) {
    std::vector<uint8_t> mask(count);
    for (size_t group = 0; group * 8 < count; ++group) {
        // Values 3 and 4 both reach the default branch, so about two groups in five are soft.
        int shape = int(random() % 5);
        // The last group may be shorter than 8 bytes, and the minimum keeps the writes inside the
        // vector.
        for (size_t i = group * 8; i < std::min(count, group * 8 + 8); ++i) {
            switch (shape) {
            case 0: mask[i] = 0; break;
            // The position is drawn anew for each byte, so a group may end up with no non-zero
            // byte, one or several. The value is 1 to 255, so a chosen byte is never zero.
            case 1: mask[i] = (i % 8 == random() % 8) ? uint8_t(1 + random() % 255) : 0; break;
            case 2: mask[i] = 255; break;
            default: mask[i] = uint8_t(random()); break;
            }
        }
    }
    return mask;
}

std::vector<const BlendKernels*> vectorKernels() {
    std::vector<const BlendKernels*> kernels{&sse2BlendKernels()};
    // The AVX2 table comes as a pointer that may be null; then only the SSE2 kernels are compared.
    if (avx2BlendKernels()) kernels.push_back(avx2BlendKernels());
    return kernels;
}

// Lengths around every vector width, and every start offset within a 32-byte block, so
// that each tail and each misalignment is reached.
constexpr size_t Lengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 63, 64, 65, 96, 100, 2399, 2400};

TEST(BlendKernels, VectorVersionsMatchTheReferenceAtEveryLengthAndAlignment) {
    std::mt19937 random(7);
    const BlendKernels& reference = scalarBlendKernels();
    for (const BlendKernels* kernels : vectorKernels()) {
        for (size_t length : Lengths) {
            for (size_t offset = 0; offset < 32; ++offset) {
                SCOPED_TRACE(std::string(kernels->name) + " length " + std::to_string(length) + " offset " +
                             std::to_string(offset));
                // The 64 spare bytes hold the largest offset, 31, and leave at least 33 bytes
                // after the range worked on.
                auto a = randomBytes(length + 64, random), b = randomBytes(length + 64, random);
                auto mask = randomMask(length + 64, random);
                // Levels run from 0 to 256 inclusive, because the weight is out of 256 and both
                // ends are valid.
                const int level = int(random() % 257);
                // Both outputs start with the same filler and are compared whole, so a kernel that
                // writes before the offset or past the length fails as well.
                std::vector<uint8_t> expected(length + 64, 0xAA), actual(length + 64, 0xAA);
                // Mask shapes are laid out from the start of the vector. At an offset that is not
                // a multiple of 8 a kernel's group spans two shapes, which yields groups that are
                // only partly clear.
                const uint8_t *pa = a.data() + offset, *pb = b.data() + offset, *pm = mask.data() + offset;

                reference.blendLevel(pa, pb, length, level, expected.data() + offset);
                kernels->blendLevel(pa, pb, length, level, actual.data() + offset);
                ASSERT_EQ(expected, actual) << "blendLevel at level " << level;

                reference.maskBlendBytes(pa, pb, pm, length, expected.data() + offset);
                kernels->maskBlendBytes(pa, pb, pm, length, actual.data() + offset);
                ASSERT_EQ(expected, actual) << "maskBlendBytes";

                // The length is now a count of groups. The `length % 8` bytes after the last group
                // must keep the previous kernel's output, which is the same in both vectors.
                reference.maskBlendGroups(pa, pb, pm, length / 8, expected.data() + offset);
                kernels->maskBlendGroups(pa, pb, pm, length / 8, actual.data() + offset);
                ASSERT_EQ(expected, actual) << "maskBlendGroups";

                reference.scale(pa, length, level, expected.data() + offset);
                kernels->scale(pa, length, level, actual.data() + offset);
                ASSERT_EQ(expected, actual) << "scale at level " << level;
            }
        }
    }
}

TEST(BlendKernels, VectorVersionsMatchTheReferenceInPlace) {
    std::mt19937 random(11);
    const BlendKernels& reference = scalarBlendKernels();
    for (const BlendKernels* kernels : vectorKernels()) {
        SCOPED_TRACE(kernels->name);
        // 1003 is 125 groups of 8 and 3 bytes over: the group kernel must leave those 3 alone,
        // while the level kernel below must blend them.
        auto a = randomBytes(1003, random), b = randomBytes(1003, random), mask = randomMask(1003, random);
        auto expected = a, actual = a;
        // The output is also the first input, so a kernel must not read a byte again after storing
        // over it.
        reference.maskBlendGroups(expected.data(), b.data(), mask.data(), 125, expected.data());
        kernels->maskBlendGroups(actual.data(), b.data(), mask.data(), 125, actual.data());
        EXPECT_EQ(expected, actual);
        // Now the output doubles as the second input, the other way the buffers can overlap.
        reference.blendLevel(a.data(), expected.data(), 1003, 77, expected.data());
        kernels->blendLevel(a.data(), actual.data(), 1003, 77, actual.data());
        EXPECT_EQ(expected, actual);
    }
}

TEST(BlendKernels, ReferenceFollowsTheFormulas) {
    const BlendKernels& k = scalarBlendKernels();
    uint8_t a[8] = {255, 0, 10, 200, 255, 255, 1, 128}, b[8] = {0, 255, 20, 100, 255, 0, 3, 128};
    uint8_t out[8];
    k.blendLevel(a, b, 8, 64, out);
    // The level weights the second input and the rest of 256 the first: byte 0 is (0 * 64 + 255 *
    // 192) >> 8 = 191.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], (b[i] * 64 + a[i] * 192) >> 8) << i;
    uint8_t mask[8] = {0, 0, 0, 1, 0, 0, 0, 0};
    k.maskBlendGroups(a, b, mask, 1, out);
    // One mask byte of 1 makes the whole group blend: mask-0 bytes become (a × 255) >> 8.
    EXPECT_EQ(out[0], 254);
    // The byte under mask 1 gives (200 * 254 + 100) >> 8 = 198.
    EXPECT_EQ(out[3], (200 * 254 + 100) >> 8);
    uint8_t clear[8] = {};
    // `out` still holds the earlier blend, so this passes only if a clear group copies the first
    // input to the output instead of skipping the write.
    k.maskBlendGroups(a, b, clear, 1, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(a, a + 8));
}

TEST(BlendRows, LevelRoutinesWeightTheSecondRowByTheLevel) {
    std::mt19937 random(3);
    auto a = randomBytes(48, random), b = randomBytes(48, random);
    std::vector<uint8_t> stored(48), given(48);
    // Both ends are exact: level 0 gives the first row and level 256 the second, with no loss from
    // the shift.
    for (int level : {0, 1, 128, 255, 256}) {
        // `blendRowsAtLevel` takes no level of its own and uses the one stored here, so this call
        // has to come first in each round.
        setBlendLevel(level);
        // The count is in groups of 8 bytes: 6 groups make the 48 bytes compared below.
        blendRowsAtLevel(a.data(), b.data(), 6, stored.data());
        blendRowsLevel(a.data(), b.data(), 6, level, given.data());
        for (size_t i = 0; i < 48; ++i) {
            ASSERT_EQ(stored[i], (b[i] * level + a[i] * (256 - level)) >> 8) << "level " << level << " byte " << i;
            ASSERT_EQ(given[i], stored[i]);
        }
    }
}

TEST(BlendRows, MaskBlendRowKeepsClearGroupsAndBlendsTheRest) {
    uint8_t a[24], b[24], mask[24] = {}, out[24];
    for (int i = 0; i < 24; ++i) {
        a[i] = 255;
        b[i] = 255;
    }
    // Byte 9 lies in the group of bytes 8 to 15, so byte 8 is blended too although its own mask is
    // 0.
    mask[9] = 1;           // the second group blends entirely
    for (int i = 16; i < 24; ++i) mask[i] = 255;  // the third is fully covered
    maskBlendRow(a, b, 3, mask, out);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], 255) << "clear group byte " << i;
    EXPECT_EQ(out[8], 254);   // (255 × 255) >> 8
    EXPECT_EQ(out[9], 254);   // (255 × 254 + 255 × 1) >> 8
    EXPECT_EQ(out[16], 254);  // (255 × 0 + 255 × 255) >> 8
}

TEST(BlendImages, WholeImageRoutinesFollowTheirFormulas) {
    std::mt19937 random(5);
    // A row has 13 * 3 = 39 bytes of pixels, which is not a multiple of 8, so the routines also
    // have to handle bytes beyond whole groups.
    Image a(13, 7), b(13, 7), mask(13, 7), out(13, 7);
    for (Image* image : {&a, &b, &mask})
        for (size_t i = 0; i < image->byteCount(); ++i) image->data()[i] = uint8_t(random());
    for (int level : {0, 100, 256}) {
        // Here the level weights the first image, the reverse of the row routines, where it
        // weights the second.
        blendImages(a, b, level, out);
        for (size_t i = 0; i < out.byteCount(); ++i)
            ASSERT_EQ(out.data()[i], (a.data()[i] * level + b.data()[i] * (256 - level)) >> 8) << level;
        scaleImage(a, out, level);
        for (size_t i = 0; i < out.byteCount(); ++i) ASSERT_EQ(out.data()[i], (a.data()[i] * level) >> 8);
    }
    // At level 256 the result must equal the first image byte for byte.
    blendImages(a, b, 256, out);
    EXPECT_EQ(std::vector<uint8_t>(out.data(), out.data() + out.byteCount()),
              std::vector<uint8_t>(a.data(), a.data() + a.byteCount()));
    maskBlendImages(a, b, mask, out);
    for (size_t i = 0; i < out.byteCount(); ++i) {
        unsigned m = mask.data()[i];
        // A byte with mask 0 is darkened wherever it stands, 255 to 254 for instance; a run of
        // zero mask bytes is not kept as it would be in `maskBlendRow`.
        ASSERT_EQ(out.data()[i], (a.data()[i] * (255 - m) + b.data()[i] * m) >> 8) << "no group rule, byte " << i;
    }
}

TEST(BlendImages, BlendTileTouchesOnlyItsTileClippedToTheImage) {
    Image previous(100, 70), screen(100, 70), work(100, 70);
    previous.fillAll(0xC8C8C8);
    screen.fillAll(0x646464);
    work.fillAll(0x010101);
    blendTile(previous, screen, 40, 30, 64, work);  // reaches 20 columns and 20 rows past the edges
    // The earlier image has weight 64 and the screen 192, giving 32000 >> 8 = 125.
    const int blended = (200 * 64 + 100 * 192) >> 8;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x) {
            // The tile is cut off at the right and bottom edges, so being past its left and top
            // edges is enough to be inside. Pixels elsewhere must keep the filler value 1.
            bool inside = x >= 40 && y >= 30;
            ASSERT_EQ(work.row(y)[x * 3], inside ? blended : 1) << x << "," << y;
        }
}

}  // namespace
}  // namespace orv
