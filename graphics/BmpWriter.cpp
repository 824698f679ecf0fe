/*
 * Builds the complete BMP in memory, storing header fields low byte first whatever the host's byte
 * order, and only then hands the bytes to the file writer.
 */
#include "graphics/BmpWriter.h"

#include <cstring>

#include "platform/Files.h"

namespace orv {

namespace {

void put16(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}
void put32(uint8_t* p, uint32_t value) {
    // The narrowing casts in put16 drop the upper half, so the value needs no mask here.
    put16(p, value);
    put16(p + 2, value >> 16);
}

constexpr size_t FileHeaderSize = 14;
constexpr size_t InfoHeaderSize = 40;

}  // namespace

std::vector<uint8_t> encodeBmp24(const PixelView& picture) {
    // Negative sizes count as 0, since converting them to size_t would wrap to a huge allocation.
    const size_t width = picture.width > 0 ? size_t(picture.width) : 0;
    const size_t height = picture.height > 0 ? size_t(picture.height) : 0;
    // Rounds up to a multiple of 4: width 5 gives 15 + 3 = 18, masked to 16, so one padding byte.
    const size_t stride = (width * 3 + 3) & ~size_t(3);
    const size_t offset = FileHeaderSize + InfoHeaderSize;
    // The zero fill supplies the row padding and the header fields not set below, such as
    // compression at 30, where 0 means uncompressed.
    std::vector<uint8_t> file(offset + stride * height, 0);
    uint8_t* p = file.data();
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, uint32_t(file.size()));
    put32(p + 10, uint32_t(offset));
    put32(p + 14, InfoHeaderSize);
    put32(p + 18, uint32_t(width));
    put32(p + 22, uint32_t(height));  // positive: rows stored bottom-up
    put16(p + 26, 1);                 // planes
    put16(p + 28, 24);                // bits per pixel
    put32(p + 34, uint32_t(stride * height));
    put32(p + 38, 2835);  // 72 dots per inch
    put32(p + 42, 2835);
    // Pixels are blue, green, red in memory already, as BMP stores them.
    for (size_t y = 0; y < height; ++y)
        std::memcpy(p + offset + (height - 1 - y) * stride, picture.row(int(y)), width * 3);
    return file;
}

bool writeBmp24(const std::string& path, const PixelView& picture) {
    return writeFileAtomic(path, encodeBmp24(picture));
}

}  // namespace orv
