// The quick PNG reader against libpng: the same pixels wherever it reads a file, and
// every file it is not sure of left to libpng.
#include "tools/PlainPngReader.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace orv::test {
namespace {

using Bytes = std::vector<uint8_t>;

// PNG stores its integers with the highest byte first: 23 becomes 0, 0, 0, 23. The shift is signed
// so that the loop can end below zero.
void putBig(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data, hence the
// joined body. Clearing goodCrc flips the checksum's lowest bit, which is enough to make it wrong.
// The type must have four characters.
void putChunk(Bytes& out, const char* type, const Bytes& data, bool goodCrc = true) {
    putBig(out, uint32_t(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBig(out, libdeflate_crc32(0, body.data(), body.size()) ^ (goodCrc ? 0 : 1));
}

Bytes zlibOf(const Bytes& raw) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
    Bytes out(libdeflate_zlib_compress_bound(compressor, raw.size()));
    // The buffer starts at the worst-case size, so the compression cannot run out of room; the
    // resize then cuts it to the bytes really written.
    out.resize(libdeflate_zlib_compress(compressor, raw.data(), raw.size(), out.data(), out.size()));
    libdeflate_free_compressor(compressor);
    return out;
}

// RGB rows, each filtered with the type its row number gives (0..4 in turn).
Bytes filteredRows(int width, int height, int bytesPerPixel, int filterLimit = 5) {
    const size_t rowBytes = size_t(width) * bytesPerPixel;
    // The unfiltered rows are all made first, because the predictors work on original bytes, not
    // on filtered ones.
    std::vector<Bytes> rows(size_t(height), Bytes(rowBytes, 0));
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    uint32_t seed = 7;
    for (int y = 0; y < height; ++y)
        for (size_t i = 0; i < rowBytes; ++i) {
            seed = seed * 1103515245 + 12345;
            // Rows of a slope with noise (where the sums carry and wrap) and rows of
            // five levels (where the predictors' distances tie).
            const uint32_t noise = seed >> 16;
            rows[size_t(y)][i] = y % 7 < 4 ? uint8_t(int(i / 3) * 6 - y * 6 + (noise % 4 == 0 ? noise >> 4 : 0))
                                           : uint8_t(noise % 5 * 50);
        }
    Bytes raw;
    // PNG treats the row above the first one as zeros.
    const Bytes zeros(rowBytes, 0);
    for (int y = 0; y < height; ++y) {
        const Bytes& row = rows[size_t(y)];
        const Bytes& above = y > 0 ? rows[size_t(y) - 1] : zeros;
        // With a limit of 6, row 5 gets type 5, which PNG does not define; no branch below matches
        // it, so its bytes are stored unpredicted.
        const int type = y % filterLimit;
        raw.push_back(uint8_t(type));
        for (size_t i = 0; i < rowBytes; ++i) {
            // The left, upper and upper-left neighbours, one whole pixel apart. Left of the first
            // pixel they count as zero.
            const int a = i >= size_t(bytesPerPixel) ? row[i - bytesPerPixel] : 0, b = above[i],
                      c = i >= size_t(bytesPerPixel) ? above[i - bytesPerPixel] : 0;
            int predicted = 0;
            if (type == 1) predicted = a;
            if (type == 2) predicted = b;
            // The sum is taken as int and must not wrap at eight bits: 200 and 100 average to 150.
            if (type == 3) predicted = (a + b) >> 1;
            if (type == 4) {
                // The Paeth predictor picks the neighbour nearest to a + b - c, and ties go to a,
                // then b, then c. With a = 150, b = 0, c = 100, p is 50 and the distances are 100,
                // 50, 50, so b wins over c.
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            // The difference is kept modulo 256: 10 predicted as 20 is stored as 246, and adding
            // 20 again wraps back to 10.
            raw.push_back(uint8_t(row[i] - predicted));
        }
    }
    return raw;
}

// The defaults describe a file the quick reader accepts, and each case changes a little of it. In
// 35 rows every one of the five filters meets every one of the seven row patterns once.
struct PngParts {
    int width = 23, height = 35;
    uint8_t bitDepth = 8, colourType = 2, interlace = 0;
    std::vector<std::pair<std::string, Bytes>> beforeData;  // chunks after IHDR
    Bytes rawExtra;                                           // appended to the zlib stream
    // Divides the stream length, so it must be at least 1; a chunk in between needs two pieces or
    // more to appear.
    int idatPieces = 1;
    const char* between = nullptr;  // a chunk between the first two pieces
    const char* after = nullptr;    // a chunk after the last
    bool goodCrc = true, end = true;
    int filterLimit = 5;
};

Bytes makePng(const PngParts& parts) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBig(header, uint32_t(parts.width));
    putBig(header, uint32_t(parts.height));
    // Bit depth, colour type, compression, filter method and interlace complete the 13 header
    // bytes. Setting interlace changes this byte alone: the rows stay in plain order.
    header.insert(header.end(), {parts.bitDepth, parts.colourType, 0, 0, parts.interlace});
    putChunk(png, "IHDR", header);
    for (const auto& [type, data] : parts.beforeData) putChunk(png, type.c_str(), data);
    const int bytesPerPixel = parts.colourType == 2 ? 3 * parts.bitDepth / 8 : 1;
    Bytes stream = zlibOf(filteredRows(parts.width, parts.height, bytesPerPixel, parts.filterLimit));
    stream.insert(stream.end(), parts.rawExtra.begin(), parts.rawExtra.end());
    // The extra 1 keeps the step above zero and the count within idatPieces: 10 bytes in 4 pieces
    // go out as 3, 3, 3 and 1.
    const size_t piece = stream.size() / size_t(parts.idatPieces) + 1;
    for (size_t at = 0, n = 0; at < stream.size(); at += piece, ++n) {
        if (n == 1 && parts.between) putChunk(png, parts.between, Bytes{'a', 0, 'b'});
        // Damage to the checksum is limited to the IDAT chunks; the others keep a right one.
        putChunk(png, "IDAT", Bytes(stream.begin() + at, stream.begin() + std::min(stream.size(), at + piece)),
                 parts.goodCrc);
    }
    if (parts.after) putChunk(png, parts.after, Bytes{'a', 0, 'b'});
    if (parts.end) putChunk(png, "IEND", {});
    return png;
}

Bytes libpngPixels(const Bytes& file, int& width, int& height) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&png, file.data(), file.size())) << png.message;
    // Has to be set between the two calls: the first fills in the size from the header, and the
    // buffer size and the output both follow this format. The helper returns a value, so it uses
    // EXPECT, as ASSERT would need a void function.
    png.format = PNG_FORMAT_BGR;
    Bytes pixels(PNG_IMAGE_SIZE(png));
    EXPECT_TRUE(png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) << png.message;
    width = int(png.width), height = int(png.height);
    return pixels;
}

using Change = void (*)(PngParts&);

TEST(PlainPngReader, ReadsWhatLibpngReadsPixelForPixel) {
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"every filter in turn", [](PngParts&) {}},
        {"one pixel wide", [](PngParts& p) { p.width = 1, p.height = 9; }},
        {"two pixels wide", [](PngParts& p) { p.width = 2, p.height = 6; }},
        {"text first, data in pieces", [](PngParts& p) { p.beforeData = {{"tEXt", Bytes{'k', 0, 'v'}}}, p.idatPieces = 4; }},
        {"text after the data", [](PngParts& p) { p.idatPieces = 2, p.after = "tEXt"; }},
    };
    for (const auto& c : cases) {
        PngParts parts;
        c.change(parts);
        const Bytes file = makePng(parts);
        std::optional<Image> quick = tool::readPlainRgbPng(file);
        ASSERT_TRUE(quick) << c.what;
        int width = 0, height = 0;
        const Bytes expected = libpngPixels(file, width, height);
        // The sizes are compared on their own, because pictures of different shape can have
        // equally many bytes.
        EXPECT_EQ(quick->width(), width) << c.what;
        EXPECT_EQ(quick->height(), height) << c.what;
        EXPECT_EQ(Bytes(quick->data(), quick->data() + quick->byteCount()), expected) << c.what;
    }
}

TEST(PlainPngReader, LeavesToLibpngWhatItIsNotSureOf) {
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"a transparent colour", [](PngParts& p) { p.beforeData = {{"tRNS", Bytes{0, 1, 0, 2, 0, 3}}}; }},
        {"a gamma", [](PngParts& p) { p.beforeData = {{"gAMA", Bytes{0, 0, 0xB1, 0x8F}}}; }},
        {"a private chunk", [](PngParts& p) { p.beforeData = {{"prVt", Bytes{1}}}; }},
        {"grey", [](PngParts& p) { p.colourType = 0; }},
        {"16 bits a channel", [](PngParts& p) { p.bitDepth = 16; }},
        {"interlaced", [](PngParts& p) { p.interlace = 1; }},
        {"a damaged checksum", [](PngParts& p) { p.goodCrc = false; }},
        {"data split by another chunk", [](PngParts& p) { p.idatPieces = 3, p.between = "tEXt"; }},
        {"bytes after the compressed rows", [](PngParts& p) { p.rawExtra = {1, 2, 3}; }},
        {"no end", [](PngParts& p) { p.end = false; }},
        {"an unknown filter", [](PngParts& p) { p.filterLimit = 6; }},
        {"no picture", [](PngParts& p) { p.width = 0; }},
    };
    for (const auto& c : cases) {
        PngParts parts;
        c.change(parts);
        // An empty result is the reader's way to decline. Everything but the named change is as in
        // the accepted default, so the refusal comes from that change.
        EXPECT_FALSE(tool::readPlainRgbPng(makePng(parts))) << c.what;
    }

    const Bytes whole = makePng({});
    // Shows that the whole file is accepted, so the refusals below are due to the cuts.
    EXPECT_TRUE(tool::readPlainRgbPng(whole));
    // The cuts fall before the first byte, inside the 8-byte signature, inside the header chunk,
    // halfway, and one byte short of the closing checksum.
    for (size_t cut : {size_t(0), size_t(7), size_t(20), whole.size() / 2, whole.size() - 1})
        EXPECT_FALSE(tool::readPlainRgbPng(std::span(whole).first(cut))) << "cut at " << cut;
}

}  // namespace
}  // namespace orv::test
