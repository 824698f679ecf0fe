#include "tools/PlainPngReader.h"

#include <libdeflate.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORV_SSSE3 __attribute__((target("ssse3")))
#endif

#include "graphics/DeltaKernels.h"
#include "graphics/PictureDecoder.h"

namespace orv::tool {
namespace {

constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t Channels = 3;
constexpr uint32_t LargestChunk = 0x7FFFFFFF;

uint32_t bigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Chunks that change nothing in the pixels. Any other one (a palette, transparency,
// gamma, a colour profile, an unknown chunk) is for libpng to weigh.
bool harmless(std::string_view type) {
    for (std::string_view known : {"tEXt", "zTXt", "iTXt", "tIME", "pHYs"})
        if (type == known) return true;
    return false;
}

struct Header {
    uint32_t width = 0, height = 0;
};

std::optional<Header> plainHeader(const uint8_t* data, uint32_t length) {
    if (length != 13) return std::nullopt;
    Header header{bigEndian(data), bigEndian(data + 4)};
    const bool plainRgb = data[8] == 8 && data[9] == 2 && data[10] == 0 && data[11] == 0 && data[12] == 0;
    if (!plainRgb || header.width == 0 || header.height == 0 || header.width > 65535 || header.height > 65535 ||
        uint64_t(header.width) * header.height * Channels > MaxPictureBytes)
        return std::nullopt;
    return header;
}

uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes one row's filter in place; `above` is the row before, already undone (zeros
// for the first). False for a filter type that does not exist.
bool unfilter(uint8_t type, uint8_t* row, const uint8_t* above, size_t bytes) {
    switch (type) {
    case 0: return true;
    case 1:  // the packed pictures' delta stage, undone as the engine undoes it
        activeDeltaKernels().undoDelta(row, bytes);
        return true;
    case 2:
        for (size_t i = 0; i < bytes; ++i) row[i] = uint8_t(row[i] + above[i]);
        return true;
    case 3:
        for (size_t i = 0; i < Channels && i < bytes; ++i) row[i] = uint8_t(row[i] + (above[i] >> 1));
        for (size_t i = Channels; i < bytes; ++i) row[i] = uint8_t(row[i] + ((row[i - Channels] + above[i]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < Channels && i < bytes; ++i) row[i] = uint8_t(row[i] + above[i]);
        for (size_t i = Channels; i < bytes; ++i)
            row[i] = uint8_t(row[i] + paeth(row[i - Channels], above[i], above[i - Channels]));
        return true;
    default: return false;
    }
}

void rgbToBgrPlain(const uint8_t* from, uint8_t* to, size_t pixels, size_t x = 0) {
    for (x *= Channels; x < pixels * Channels; x += Channels) {
        to[x] = from[x + 2];
        to[x + 1] = from[x + 1];
        to[x + 2] = from[x];
    }
}

#ifdef ORV_SSSE3
// Five pixels a shuffle, read and written 16 bytes at a time: the last pixels of a row,
// where those bytes could lie past it, go one at a time.
ORV_SSSE3 void rgbToBgrSsse3(const uint8_t* from, uint8_t* to, size_t pixels) {
    const __m128i swap = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    size_t x = 0;
    for (; x + 6 <= pixels; x += 5) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x * Channels));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x * Channels), _mm_shuffle_epi8(bytes, swap));
    }
    rgbToBgrPlain(from, to, pixels, x);
}
#endif

void rgbToBgr(const uint8_t* from, uint8_t* to, size_t pixels) {
#ifdef ORV_SSSE3
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) return rgbToBgrSsse3(from, to, pixels);
#endif
    rgbToBgrPlain(from, to, pixels);
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

std::optional<Image> readPlainRgbPng(std::span<const uint8_t> file) {
    if (file.size() < sizeof Signature || std::memcmp(file.data(), Signature, sizeof Signature) != 0) return std::nullopt;
    std::optional<Header> header;
    std::vector<uint8_t> compressed;
    bool idatSeen = false, idatEnded = false, ended = false;
    for (size_t at = sizeof Signature; !ended;) {
        if (file.size() - at < 12) return std::nullopt;
        const uint32_t length = bigEndian(file.data() + at);
        if (length > LargestChunk || file.size() - at - 12 < length) return std::nullopt;
        const uint8_t* type = file.data() + at + 4;
        const uint8_t* data = type + 4;
        if (libdeflate_crc32(0, type, size_t(length) + 4) != bigEndian(data + length)) return std::nullopt;
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        if (!header) {
            if (name != "IHDR" || !(header = plainHeader(data, length))) return std::nullopt;
        } else if (name == "IDAT") {
            if (idatEnded) return std::nullopt;  // image data in more than one stretch
            idatSeen = true;
            compressed.insert(compressed.end(), data, data + length);
        } else if (name == "IEND") {
            ended = true;
        } else if (harmless(name)) {
            idatEnded = idatSeen;
        } else {
            return std::nullopt;
        }
        at += size_t(length) + 12;
    }
    if (!idatSeen) return std::nullopt;

    const size_t rowBytes = size_t(header->width) * Channels;
    // Every byte is written by the inflater before it is read (anything short is refused).
    const size_t filteredSize = (rowBytes + 1) * header->height;
    const std::unique_ptr<uint8_t[]> filtered = std::make_unique_for_overwrite<uint8_t[]>(filteredSize);
    std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(libdeflate_alloc_decompressor());
    if (!inflater) return std::nullopt;
    size_t consumed = 0;
    // Exactly the rows, and all of the data: anything else is libpng's to judge.
    if (libdeflate_zlib_decompress_ex(inflater.get(), compressed.data(), compressed.size(), filtered.get(),
                                      filteredSize, &consumed, nullptr) != LIBDEFLATE_SUCCESS ||
        consumed != compressed.size())
        return std::nullopt;

    Image image(int(header->width), int(header->height));
    const std::vector<uint8_t> zeros(rowBytes, 0);
    const uint8_t* above = zeros.data();
    for (uint32_t y = 0; y < header->height; ++y) {
        uint8_t* row = filtered.get() + y * (rowBytes + 1);
        if (!unfilter(row[0], row + 1, above, rowBytes)) return std::nullopt;
        rgbToBgr(row + 1, image.row(int(y)), header->width);
        above = row + 1;
    }
    return image;
}

}  // namespace orv::tool
