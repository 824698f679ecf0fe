#include "platform/sdl/VisibleArea.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORV_SSSE3 __attribute__((target("ssse3")))
#endif

namespace orv {

namespace {

constexpr int BytesPerPixel = 3;
constexpr int AreaBytesPerRow = PictureWidth * BytesPerPixel;

// The copy after clipping: where to read, where to write and how much.
struct ClippedCopy {
    int sourceX = 0;
    int sourceY = 0;
    int destX = 0;
    int destY = 0;
    int width = 0;
    int height = 0;
};

// Worked in 64 bits so that a huge rectangle or offset from a careless caller cannot
// wrap around into an in-bounds copy.
ClippedCopy clipCopy(const PixelView& source, Rect sourceRect, int destX, int destY)
{
    int64_t sx = sourceRect.x, sy = sourceRect.y;
    int64_t dx = destX, dy = destY;
    int64_t width = sourceRect.width, height = sourceRect.height;

    // Pixels before the source's start do not exist; skipping them keeps the rest at
    // the place it would have had.
    if (sx < 0) { dx -= sx; width += sx; sx = 0; }
    if (sy < 0) { dy -= sy; height += sy; sy = 0; }
    width = std::min<int64_t>(width, source.width - sx);
    height = std::min<int64_t>(height, source.height - sy);

    if (dx < 0) { sx -= dx; width += dx; dx = 0; }
    if (dy < 0) { sy -= dy; height += dy; dy = 0; }
    width = std::min<int64_t>(width, PictureWidth - dx);
    height = std::min<int64_t>(height, PictureHeight - dy);

    if (width <= 0 || height <= 0)
        return {};
    return {static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(dx),
            static_cast<int>(dy), static_cast<int>(width), static_cast<int>(height)};
}

// Where two runs of bytes known to differ first and last differ, eight bytes at a time:
// a wipe changes the middle of each row, and a byte at a time the scan from both ends
// would cost more than the upload.
size_t firstDifference(const uint8_t* a, const uint8_t* b, size_t length)
{
    size_t at = 0;
    for (uint64_t x, y; at + 8 <= length; at += 8) {
        std::memcpy(&x, a + at, 8);
        std::memcpy(&y, b + at, 8);
        if (x != y)
            break;
    }
    while (a[at] == b[at])
        ++at;
    return at;
}

size_t lastDifference(const uint8_t* a, const uint8_t* b, size_t length)
{
    size_t end = length;
    for (uint64_t x, y; end >= 8; end -= 8) {
        std::memcpy(&x, a + end - 8, 8);
        std::memcpy(&y, b + end - 8, 8);
        if (x != y)
            break;
    }
    while (a[end - 1] == b[end - 1])
        --end;
    return end - 1;
}

}  // namespace

VisibleArea::VisibleArea()
    : pixels_(static_cast<size_t>(AreaBytesPerRow) * PictureHeight, 0), shown_(pixels_.size(), 0) {}

void VisibleArea::copyFrom(const PixelView& source, Rect sourceRect, int destX, int destY)
{
    if (!source.pixels || source.width <= 0 || source.height <= 0)
        return;
    const ClippedCopy copy = clipCopy(source, sourceRect, destX, destY);
    if (copy.width == 0)
        return;

    const size_t rowBytes = static_cast<size_t>(copy.width) * BytesPerPixel;
    auto copyRow = [&](int row) {
        const uint8_t* from = source.row(copy.sourceY + row) + static_cast<size_t>(copy.sourceX) * BytesPerPixel;
        uint8_t* to = pixels_.data() + static_cast<size_t>(copy.destY + row) * AreaBytesPerRow
                      + static_cast<size_t>(copy.destX) * BytesPerPixel;
        std::memmove(to, from, rowBytes);
    };
    // When the source is this area moved downwards, rows copied top-down would be
    // overwritten before they are read.
    if (copy.destY > copy.sourceY) {
        for (int row = copy.height - 1; row >= 0; --row)
            copyRow(row);
    } else {
        for (int row = 0; row < copy.height; ++row)
            copyRow(row);
    }
    addDirty({copy.destX, copy.destY, copy.width, copy.height});
}

PixelView VisibleArea::view() const
{
    return {pixels_.data(), PictureWidth, PictureHeight, AreaBytesPerRow};
}

std::vector<Rect> VisibleArea::takeDirty()
{
    const std::vector<Rect> taken =
        whole_ ? std::vector<Rect>{Rect{0, 0, PictureWidth, PictureHeight}} : changedWithin(dirty_);
    dirty_ = {};
    whole_ = false;
    for (const Rect& band : taken) {
        for (int row = band.y; row < band.y + band.height; ++row) {
            const size_t at = static_cast<size_t>(row) * AreaBytesPerRow + static_cast<size_t>(band.x) * BytesPerPixel;
            std::memcpy(shown_.data() + at, pixels_.data() + at, static_cast<size_t>(band.width) * BytesPerPixel);
        }
    }
    return taken;
}

// The bands of rows inside `area` that hold pixels differing from shown_, each as
// narrow as its changes.
std::vector<Rect> VisibleArea::changedWithin(Rect area) const
{
    std::vector<Rect> bands;
    if (area.width <= 0 || area.height <= 0)
        return bands;
    const size_t rowBytes = static_cast<size_t>(area.width) * BytesPerPixel;
    auto offset = [&](int row) {
        return static_cast<size_t>(row) * AreaBytesPerRow + static_cast<size_t>(area.x) * BytesPerPixel;
    };
    int left = 0, right = 0, top = -1, bottom = 0;
    auto close = [&] {
        if (top >= 0)
            bands.push_back({area.x + left, top, right - left + 1, bottom - top + 1});
        top = -1;
    };
    // A few unchanged rows stay inside a band: rows changed every other one (blinds
    // closing) are better one upload than hundreds.
    constexpr int SplittingGap = 8;
    for (int row = area.y; row < area.y + area.height; ++row) {
        const uint8_t* now = pixels_.data() + offset(row);
        const uint8_t* before = shown_.data() + offset(row);
        if (std::memcmp(now, before, rowBytes) == 0) {
            if (row - bottom >= SplittingGap)
                close();
            continue;
        }
        const int first = static_cast<int>(firstDifference(now, before, rowBytes) / BytesPerPixel);
        const int last = static_cast<int>(lastDifference(now, before, rowBytes) / BytesPerPixel);
        if (top < 0) {
            top = row, left = first, right = last;
        } else {
            left = std::min(left, first), right = std::max(right, last);
        }
        bottom = row;
    }
    close();
    return bands;
}

namespace {

// One row of pixels as words 0xFFRRGGBB: in memory each pixel's three bytes and 0xFF.
void rowAsWords(const uint8_t* from, uint8_t* to, int width, int x = 0)
{
    for (from += x * BytesPerPixel; x < width; ++x, from += BytesPerPixel) {
        const uint32_t word = 0xFF000000u | uint32_t(from[2]) << 16 | uint32_t(from[1]) << 8 | from[0];
        std::memcpy(to + static_cast<size_t>(x) * 4, &word, 4);
    }
}

#ifdef ORV_SSSE3
// Four pixels a shuffle. A load reads 16 bytes for the 12 it uses, so the last pixels of
// a row, where those bytes could lie past the area, go one at a time.
ORV_SSSE3 void rowAsWordsSsse3(const uint8_t* from, uint8_t* to, int width)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 6 <= width; x += 4) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x * BytesPerPixel));
        const __m128i words = _mm_or_si128(_mm_shuffle_epi8(bytes, spread), opaque);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + static_cast<size_t>(x) * 4), words);
    }
    rowAsWords(from, to, width, x);
}

bool hasSsse3()
{
    static const bool supported = __builtin_cpu_supports("ssse3");
    return supported;
}
#endif

}  // namespace

void VisibleArea::copyAsWords(Rect area, uint8_t* to, int pitch) const
{
    for (int row = 0; row < area.height; ++row) {
        const uint8_t* from = pixels_.data() + static_cast<size_t>(area.y + row) * AreaBytesPerRow
                              + static_cast<size_t>(area.x) * BytesPerPixel;
        uint8_t* line = to + static_cast<size_t>(row) * static_cast<size_t>(pitch);
#ifdef ORV_SSSE3
        if (hasSsse3()) {
            rowAsWordsSsse3(from, line, area.width);
            continue;
        }
#endif
        rowAsWords(from, line, area.width);
    }
}

void VisibleArea::markAllDirty()
{
    whole_ = true;
}

void VisibleArea::addDirty(Rect changed)
{
    if (dirty_.width <= 0 || dirty_.height <= 0) {
        dirty_ = changed;
        return;
    }
    const int left = std::min(dirty_.x, changed.x);
    const int top = std::min(dirty_.y, changed.y);
    const int right = std::max(dirty_.x + dirty_.width, changed.x + changed.width);
    const int bottom = std::max(dirty_.y + dirty_.height, changed.y + changed.height);
    dirty_ = {left, top, right - left, bottom - top};
}

}  // namespace orv
