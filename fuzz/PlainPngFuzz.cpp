// The quick PNG reader against libpng on arbitrary files: whatever the quick reader
// decodes, libpng must decode to the same pixels. Two kinds of input, by the first byte:
// a PNG file whose chunk checksums are put right here (else nearly every change stops
// at one), or filtered rows that are compressed here into a well-formed file with a few
// chunk choices, so that the row filters see every kind of data past the checksums.
#include <libdeflate.h>
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/PlainPngReader.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t bigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

void putBig(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void putChunk(Bytes& out, const char* type, const uint8_t* data, size_t length) {
    putBig(out, uint32_t(length));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + length);
    putBig(out, libdeflate_crc32(0, out.data() + start, length + 4));
}

void fixChecksums(Bytes& file) {
    for (size_t at = 8; file.size() >= 12 && at <= file.size() - 12;) {
        const uint32_t length = bigEndian(file.data() + at);
        if (length > file.size() - at - 12) break;
        const uint32_t crc = libdeflate_crc32(0, file.data() + at + 4, size_t(length) + 4);
        for (int i = 0; i < 4; ++i) file[at + 8 + length + i] = uint8_t(crc >> (24 - 8 * i));
        at += size_t(length) + 12;
    }
}

// Input: width-1 (1 byte), height-1 (1 byte), chunk choices (1 byte), then the filtered
// rows (repeated to fill).
Bytes synthesise(const uint8_t* data, size_t size) {
    if (size < 4) return {};
    const uint32_t width = data[0] % 64 + 1, height = data[1] % 64 + 1;
    const uint8_t choices = data[2];
    const uint8_t* rows = data + 3;
    const size_t rowsGiven = size - 3;
    Bytes raw((width * 3 + 1) * height);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = rows[i % rowsGiven];
    for (size_t y = 0; y < height; ++y) raw[y * (width * 3 + 1)] %= (choices & 1) ? 6 : 5;
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    Bytes stream(libdeflate_zlib_compress_bound(compressor, raw.size()));
    stream.resize(libdeflate_zlib_compress(compressor, raw.data(), raw.size(), stream.data(), stream.size()));
    libdeflate_free_compressor(compressor);

    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBig(header, width);
    putBig(header, height);
    header.insert(header.end(), {8, uint8_t((choices & 2) ? 6 : 2), 0, 0, uint8_t((choices >> 2) & 1)});
    putChunk(file, "IHDR", header.data(), header.size());
    static const uint8_t Text[] = {'k', 0, 'v'}, Gamma[] = {0, 0, 0xB1, 0x8F};
    if (choices & 8) putChunk(file, "tEXt", Text, sizeof Text);
    if (choices & 16) putChunk(file, "gAMA", Gamma, sizeof Gamma);
    const size_t half = (choices & 32) ? stream.size() / 2 : stream.size();
    putChunk(file, "IDAT", stream.data(), half);
    if (choices & 64) putChunk(file, "tEXt", Text, sizeof Text);
    if (half < stream.size()) putChunk(file, "IDAT", stream.data() + half, stream.size() - half);
    if (!(choices & 128)) putChunk(file, "IEND", nullptr, 0);
    return file;
}

void compareWithLibpng(const Bytes& file) {
    std::optional<orv::Image> quick = orv::tool::readPlainRgbPng(file);
    if (!quick) return;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) abort();
    png.format = PNG_FORMAT_BGR;
    if (int(png.width) != quick->width() || int(png.height) != quick->height()) abort();
    Bytes pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) abort();
    if (pixels.size() != quick->byteCount() || std::memcmp(pixels.data(), quick->data(), pixels.size()) != 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (data[0] & 1) {
        compareWithLibpng(synthesise(data + 1, size - 1));
    } else {
        Bytes file(data + 1, data + size);
        // Big pictures take the paths small ones take, only slower.
        if (file.size() >= 24 && uint64_t(bigEndian(file.data() + 16)) * bigEndian(file.data() + 20) > (1u << 20)) return 0;
        fixChecksums(file);
        compareWithLibpng(file);
    }
    return 0;
}
