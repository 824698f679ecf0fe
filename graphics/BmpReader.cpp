/*
 * Decodes an uncompressed 8-, 24- or 32-bit bitmap held in memory into a picture of three bytes
 * per pixel, blue first. All header checks run before any pixel is read: they fill a Layout, and
 * the row decoder then relies on its offsets and stride without checking them again. Faults travel
 * as strings, an empty one meaning success. The caller's picture is replaced only once every row
 * has been decoded, so a failure leaves it as it was.
 */
#include "graphics/BmpReader.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

namespace orv {
namespace {

constexpr size_t FileHeaderSize = 14;
constexpr uint32_t CompressionNone = 0;
constexpr uint32_t CompressionBitFields = 3;

// BMP fields are little-endian and need not be aligned, so they are put together byte by byte.
// Nothing is checked here: the caller must know that at + 4 lies within the file.
uint32_t u32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t u16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
int32_t i32(std::span<const uint8_t> b, size_t at) { return int32_t(u32(b, at)); }

BmpResult fail(std::string fault) { return {false, std::move(fault)}; }

struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    size_t pixelOffset = 0;
    size_t rowStride = 0;
    std::array<uint32_t, 256> palette{};  // 0x00RRGGBB as stored: blue in the low byte
    int paletteSize = 0;
};

bool knownInfoHeader(uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

// 32-bit pictures may name their channel masks; only the usual blue-green-red order
// reads the same as an uncompressed one.
std::string checkBitFields(std::span<const uint8_t> file, uint32_t infoSize) {
    // The masks start at byte 54. Behind a 40-byte header they are extra data and the file needs
    // 66 bytes; the longer headers contain them, and readLayout has already checked that the
    // header fits.
    const size_t masks = FileHeaderSize + 40;
    if (infoSize == 40 && file.size() < masks + 12) return "channel masks cut short";
    if (u32(file, masks) != 0xFF0000 || u32(file, masks + 4) != 0xFF00 || u32(file, masks + 8) != 0xFF)
        return "channel masks other than blue, green, red are not supported";
    return {};
}

std::string readPalette(std::span<const uint8_t> file, uint32_t infoSize, uint32_t coloursUsed, Layout& layout) {
    // The limit comes before the conversion to int and also keeps the loop below inside the
    // 256-entry array.
    if (coloursUsed > 256) return "palette of " + std::to_string(coloursUsed) + " colours (at most 256)";
    // A count of 0 stands for the full palette of 256 colours.
    layout.paletteSize = coloursUsed == 0 ? 256 : int(coloursUsed);
    const size_t start = FileHeaderSize + infoSize;
    const size_t end = start + 4 * size_t(layout.paletteSize);
    // The palette must also end before the pixels begin. With a 40-byte header and 256 colours
    // that means a pixel offset of at least 14 + 40 + 1,024 = 1,078.
    if (end > file.size() || end > layout.pixelOffset) return "palette cut short";
    for (int i = 0; i < layout.paletteSize; ++i) layout.palette[size_t(i)] = u32(file, start + 4 * size_t(i)) & 0xFFFFFF;
    return {};
}

std::string readLayout(std::span<const uint8_t> file, Layout& layout) {
    // These 54 bytes cover each fixed field read below, the last being the colour count at 46.
    if (file.size() < FileHeaderSize + 40) return "too short for a bitmap header";
    if (file[0] != 'B' || file[1] != 'M') return "not a BMP file";
    const uint32_t infoSize = u32(file, 14);
    if (!knownInfoHeader(infoSize)) return "header of " + std::to_string(infoSize) + " bytes is not supported";
    if (FileHeaderSize + infoSize > file.size()) return "header cut short";
    const int32_t width = i32(file, 18), height = i32(file, 22);
    layout.bitsPerPixel = u16(file, 28);
    const uint32_t compression = u32(file, 30);
    layout.pixelOffset = u32(file, 10);
    if (u16(file, 26) != 1) return "plane count is not 1";
    // A negative height marks rows stored top down. INT32_MIN is refused because its positive
    // counterpart does not fit an int.
    if (width <= 0 || height == 0 || height == INT32_MIN) return "picture size " + std::to_string(width) + "x" + std::to_string(height);
    const int64_t rows = std::llabs(int64_t(height));
    // The product is taken in 64 bits, and the limit also bounds the memory decodeBmp allocates
    // later.
    if (int64_t(width) * rows > BmpMaxPixels) return "picture too large";
    layout.width = width;
    layout.height = int(rows);
    layout.topDown = height < 0;
    const int bits = layout.bitsPerPixel;
    if (bits != 8 && bits != 24 && bits != 32) return std::to_string(bits) + "-bit pixels are not supported";
    if (compression == CompressionBitFields && bits == 32) {
        if (std::string fault = checkBitFields(file, infoSize); !fault.empty()) return fault;
    } else if (compression != CompressionNone) {
        return "compression " + std::to_string(compression) + " is not supported";
    }
    if (layout.pixelOffset < FileHeaderSize + infoSize) return "pixel data overlaps the header";
    if (bits == 8) {
        if (std::string fault = readPalette(file, infoSize, u32(file, 46), layout); !fault.empty()) return fault;
    }
    // Stored rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 15 bytes, and (120
    // + 31) / 32 × 4 gives 16.
    layout.rowStride = (size_t(width) * size_t(bits) + 31) / 32 * 4;
    // The last row's padding may be left off; its pixels may not.
    const size_t lastRowBytes = (size_t(width) * size_t(bits) + 7) / 8;
    // For a 5x2 picture of 24 bits this is 16 + 15 = 31 bytes.
    const uint64_t needed = uint64_t(layout.rowStride) * uint64_t(layout.height - 1) + lastRowBytes;
    // The offset is compared first, because the unsigned subtraction would wrap if it lay beyond
    // the end of the file.
    if (layout.pixelOffset > file.size() || file.size() - layout.pixelOffset < needed) return "pixel data cut short";
    return {};
}

// One stored row into one picture row; false when an index lies past the palette.
bool decodeRow(const Layout& layout, const uint8_t* stored, uint8_t* out) {
    const int width = layout.width;
    if (layout.bitsPerPixel == 8) {
        for (int x = 0; x < width; ++x) {
            const uint8_t index = stored[x];
            // A palette may have fewer than 256 colours, so an index can be too large, and this
            // shows only while decoding.
            if (index >= layout.paletteSize) return false;
            const uint32_t colour = layout.palette[index];
            out[3 * x] = uint8_t(colour);
            out[3 * x + 1] = uint8_t(colour >> 8);
            out[3 * x + 2] = uint8_t(colour >> 16);
        }
        return true;
    }
    // The step is 3 or 4 bytes; the fourth byte of a 32-bit pixel is skipped.
    const int step = layout.bitsPerPixel / 8;
    for (int x = 0; x < width; ++x) {
        out[3 * x] = stored[step * x];
        out[3 * x + 1] = stored[step * x + 1];
        out[3 * x + 2] = stored[step * x + 2];
    }
    return true;
}

}  // namespace

BmpResult decodeBmp(std::span<const uint8_t> file, Image& picture) {
    Layout layout;
    if (std::string fault = readLayout(file, layout); !fault.empty()) return fail(fault);
    Image decoded(layout.width, layout.height);
    for (int y = 0; y < layout.height; ++y) {
        // Rows are normally stored bottom up, so in a picture 3 rows high the top row comes from
        // stored row 2.
        const int storedRow = layout.topDown ? y : layout.height - 1 - y;
        const uint8_t* stored = file.data() + layout.pixelOffset + size_t(storedRow) * layout.rowStride;
        if (!decodeRow(layout, stored, decoded.row(y))) return fail("colour index past the palette");
    }
    picture = std::move(decoded);
    return {true, {}};
}

}  // namespace orv
