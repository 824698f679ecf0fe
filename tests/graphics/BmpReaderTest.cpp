// The BMP reader: the pixel layouts it reads, and the damaged or unsupported files it
// refuses with a reason and without touching the target.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/BmpReader.h"
#include "graphics/BmpWriter.h"

namespace orv::test {
namespace {

// Stores the value low byte first, as BMP fields are. It overwrites bytes in place and never grows
// the vector, so the field must already exist.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A file with a 40-byte info header. `rows` are the stored rows in file order, each
// padded here to four bytes; `extra` (palette or channel masks) sits before the pixels.
struct BmpFields {
    // The order of the fields matters, because the tests fill this struct by position.
    int width = 2;
    int height = 2;  // negative: top-down
    int bits = 24;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    std::vector<uint8_t> extra;
    // For a positive height the first row listed is the bottom one of the picture.
    std::vector<std::vector<uint8_t>> rows;
};

std::vector<uint8_t> makeBmp(const BmpFields& s) {
    // Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, hence 3
    // words or 12 bytes.
    const size_t stride = (size_t(s.width) * size_t(s.bits) + 31) / 32 * 4;
    // The 14-byte file header and the 40-byte info header, zeroed so that fields not set below
    // read as 0.
    std::vector<uint8_t> file(54, 0);
    file[0] = 'B';
    file[1] = 'M';
    file.insert(file.end(), s.extra.begin(), s.extra.end());
    // Written after the extra bytes are in and before any row is, so the file's size at this
    // moment is the offset of the pixels: 54, or 66 with a 12-byte palette.
    put32(file, 10, uint32_t(file.size()));
    put32(file, 14, 40);
    put32(file, 18, uint32_t(s.width));
    // A negative height is stored as its two's complement bit pattern, which marks the rows as
    // top-down.
    put32(file, 22, uint32_t(s.height));
    put16(file, 26, 1);
    put16(file, 28, uint32_t(s.bits));
    put32(file, 30, s.compression);
    put32(file, 46, s.coloursUsed);
    for (std::vector<uint8_t> row : s.rows) {
        // Rows are padded but never cut; one longer than the stride would push the following rows
        // out of place.
        row.resize(std::max(row.size(), stride), 0);
        file.insert(file.end(), row.begin(), row.end());
    }
    // The total size is known only once the rows are in.
    put32(file, 2, uint32_t(file.size()));
    return file;
}

// A picture's pixels as colour values (red in the low byte, so stored bytes b, g, r read
// 0xbbggrr), row after row from the top.
std::vector<uint32_t> colours(const Image& image) {
    std::vector<uint32_t> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const uint8_t* p = image.row(y) + 3 * x;
            out.push_back(uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16);
        }
    return out;
}

// Each entry takes four bytes in the order blue, green, red and one unused.
const std::vector<uint8_t> ThreeColourPalette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};  // red, green, blue
// Three little-endian 32-bit masks in the order red, green, blue: 0x00FF0000, 0x0000FF00 and
// 0x000000FF. The bytes equal those of the palette above, but they are read differently.
const std::vector<uint8_t> StandardMasks = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};

TEST(BmpReader, ReadsEachSupportedLayout) {
    struct Case {
        const char* name;
        BmpFields fields;
        int width, height;
        std::vector<uint32_t> expected;  // from the top
    };
    // With a positive height the expected colours start with the row stored last. In the 24-bit
    // bottom-up case the second stored row supplies 0xFF0000 and 0x010203, which come first.
    const Case cases[] = {
        {"24-bit bottom-up", {2, 2, 24, 0, 0, {}, {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 1, 2, 3}}},
         2, 2, {0xFF0000, 0x010203, 0x0000FF, 0x00FF00}},
        {"24-bit top-down, odd width padded", {3, -1, 24, 0, 0, {}, {{1, 2, 3, 4, 5, 6, 7, 8, 9}}},
         3, 1, {0x010203, 0x040506, 0x070809}},
        {"32-bit, alpha ignored", {1, 2, 32, 0, 0, {}, {{1, 2, 3, 200}, {4, 5, 6, 0}}},
         1, 2, {0x040506, 0x010203}},
        {"32-bit with the usual channel masks", {1, 1, 32, 3, 0, StandardMasks, {{9, 8, 7, 0}}},
         1, 1, {0x090807}},
        {"8-bit paletted, top-down", {3, -2, 8, 0, 3, ThreeColourPalette, {{0, 1, 2}, {2, 2, 0}}},
         3, 2, {0x0000FF, 0x00FF00, 0xFF0000, 0xFF0000, 0xFF0000, 0x0000FF}},
    };
    for (const Case& c : cases) {
        Image picture;
        BmpResult result = decodeBmp(makeBmp(c.fields), picture);
        ASSERT_TRUE(result) << c.name << ": " << result.fault;
        EXPECT_EQ(picture.width(), c.width) << c.name;
        EXPECT_EQ(picture.height(), c.height) << c.name;
        EXPECT_EQ(colours(picture), c.expected) << c.name;
    }
}

TEST(BmpReader, ReadsWhatTheEnginesWriterWrites) {
    Image source(5, 3);
    // The factors 1 to 3 cause no carry between bytes (0x30 * 3 = 0x90), so each row has a plain
    // colour of its own and a swapped row order shows.
    for (int y = 0; y < 3; ++y) source.fill({0, y, 5, 1}, uint32_t(0x102030 * (y + 1)));
    // A different last column makes a mirrored row or a wrong stride visible; 5 pixels are 15
    // bytes, so each stored row also has a padding byte.
    source.fill({4, 0, 1, 3}, 0xABCDEF);
    Image picture;
    ASSERT_TRUE(decodeBmp(encodeBmp24(source.view()), picture));
    EXPECT_EQ(colours(picture), colours(source));
}

TEST(BmpReader, RefusesDamagedAndUnsupportedFilesAndKeepsTheTarget) {
    const std::vector<uint8_t> good = makeBmp({2, 2, 24, 0, 0, {}, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}});
    // Copies the valid file and alters the copy, so each case built this way departs from a
    // readable file only in the bytes its lambda sets.
    auto changed = [&](auto change) {
        std::vector<uint8_t> file = good;
        change(file);
        return file;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::string fault;
    };
    // Some files break several rules, so the expected text also fixes the order of the checks. The
    // 257-colour file has no palette bytes at all, yet the count is reported, and the huge one is
    // refused for its size before its pixels are found missing.
    const Case cases[] = {
        {"empty", {}, "too short for a bitmap header"},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 40), "too short for a bitmap header"},
        {"not BM", changed([](auto& f) { f[0] = 'X'; }), "not a BMP file"},
        {"core header", changed([](auto& f) { put32(f, 14, 12); }), "header of 12 bytes is not supported"},
        {"16-bit", changed([](auto& f) { put16(f, 28, 16); }), "16-bit pixels are not supported"},
        {"1-bit", changed([](auto& f) { put16(f, 28, 1); }), "1-bit pixels are not supported"},
        {"run-length", changed([](auto& f) { put32(f, 30, 1); }), "compression 1 is not supported"},
        {"two planes", changed([](auto& f) { put16(f, 26, 2); }), "plane count is not 1"},
        {"zero width", changed([](auto& f) { put32(f, 18, 0); }), "picture size 0x2"},
        {"negative width", changed([](auto& f) { put32(f, 18, uint32_t(-2)); }), "picture size -2x2"},
        {"zero height", changed([](auto& f) { put32(f, 22, 0); }), "picture size 2x0"},
        {"smallest height", changed([](auto& f) { put32(f, 22, 0x80000000u); }), "picture size 2x-2147483648"},
        {"huge", changed([](auto& f) { put32(f, 18, 100000); put32(f, 22, 100000); }), "picture too large"},
        {"pixels cut", std::vector<uint8_t>(good.begin(), good.end() - 9), "pixel data cut short"},
        {"offset past the end", changed([](auto& f) { put32(f, 10, 100000); }), "pixel data cut short"},
        {"offset inside the header", changed([](auto& f) { put32(f, 10, 20); }), "pixel data overlaps the header"},
        {"odd channel masks", makeBmp({1, 1, 32, 3, 0, {0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 0}, {{1, 2, 3, 4}}}),
         "channel masks other than blue, green, red are not supported"},
        {"palette too big", makeBmp({1, 1, 8, 0, 257, {}, {{0}}}), "palette of 257 colours (at most 256)"},
        {"palette cut", makeBmp({1, 1, 8, 0, 3, {0, 0, 255, 0}, {{0}}}), "palette cut short"},
        {"index past the palette", makeBmp({2, 1, 8, 0, 3, ThreeColourPalette, {{1, 3}}}), "colour index past the palette"},
    };
    for (const Case& c : cases) {
        // The target starts as one pixel of a known colour, so a refused file that had resized or
        // overwritten it would show in the last check.
        Image picture(1, 1);
        picture.fillAll(0x123456);
        BmpResult result = decodeBmp(c.file, picture);
        EXPECT_FALSE(result) << c.name;
        // The whole message is compared, so rewording a fault in the reader means changing it here
        // too.
        EXPECT_EQ(result.fault, c.fault) << c.name;
        EXPECT_EQ(colours(picture), std::vector<uint32_t>{0x123456}) << c.name;
    }
}

TEST(BmpReader, LeftOffPaddingOfTheLastRowIsAccepted) {
    std::vector<uint8_t> file = makeBmp({1, 2, 24, 0, 0, {}, {{1, 2, 3}, {4, 5, 6}}});
    // One 24-bit pixel is 3 bytes and the stored row 4, so all the pixel bytes are still there.
    // Losing 9 bytes, as in the test above, cuts into real pixels.
    file.pop_back();  // the last row's one byte of padding
    Image picture;
    ASSERT_TRUE(decodeBmp(file, picture));
    EXPECT_EQ(colours(picture), (std::vector<uint32_t>{0x040506, 0x010203}));
}

}  // namespace
}  // namespace orv::test
