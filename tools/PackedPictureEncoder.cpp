// Packed picture encoding.
//
// Index of this file:
//   - LZ stage: the code writer, the match finder, the greedy parse
//   - run-length stage
//   - delta stage
//   - whole picture
#include "tools/PackedPictureEncoder.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "graphics/PictureDecoder.h"
#include "tools/ParallelWork.h"
#include "tools/ToolCommand.h"

namespace orv::tool {

// --- LZ stage ------------------------------------------------------------------------

namespace {

enum class CodeKind { Short, Medium, Long };

struct LzCode {
    CodeKind kind = CodeKind::Long;
    size_t distance = 0;
    size_t length = 0;
    int savedBits = 0;  // against sending the same bytes as 9-bit literals
};

constexpr size_t MaxDistance = 16384;
constexpr size_t MaxLength = 4096;

// Flag bytes go before the eight items they govern, as the decoder reads them.
class LzWriter {
public:
    std::vector<uint8_t> bytes;

    void literals(const uint8_t* data, size_t count) {
        while (count >= 9) {
            size_t run = std::min<size_t>(count, 40);
            beginItem(true);
            bytes.push_back(uint8_t(((run - 9) << 2) | 3));
            bytes.insert(bytes.end(), data, data + run);
            data += run;
            count -= run;
        }
        for (size_t i = 0; i < count; ++i) {
            beginItem(false);
            bytes.push_back(data[i]);
        }
    }

    void reference(const LzCode& code) {
        beginItem(true);
        const size_t d = code.distance - 1;
        switch (code.kind) {
        case CodeKind::Short: bytes.push_back(uint8_t((d << 2) | (code.length - 2))); break;
        case CodeKind::Medium:
            bytes.push_back(uint8_t(0x80 | (d >> 4)));
            bytes.push_back(uint8_t(((d & 0x0F) << 4) | (code.length - 3)));
            break;
        case CodeKind::Long: {
            const size_t e = code.length == 4096 ? 255 : code.length == 1024 ? 254 : code.length == 256 ? 253
                                                                                                       : code.length - 3;
            bytes.push_back(uint8_t(0xC0 | (d >> 8)));
            bytes.push_back(uint8_t(d & 0xFF));
            bytes.push_back(uint8_t(e));
            break;
        }
        }
    }

private:
    size_t flagAt_ = 0;
    int itemsInFlag_ = 8;

    void beginItem(bool coded) {
        if (itemsInFlag_ == 8) {
            flagAt_ = bytes.size();
            bytes.push_back(0);
            itemsInFlag_ = 0;
        }
        if (coded) bytes[flagAt_] |= uint8_t(0x80 >> itemsInFlag_);
        ++itemsInFlag_;
    }
};

// The cheapest code that covers a match of `available` bytes at `distance`.
LzCode bestCodeFor(size_t distance, size_t available) {
    LzCode best;
    auto consider = [&](CodeKind kind, size_t length, int bits) {
        int saved = int(length) * 9 - bits;
        if (saved > best.savedBits) best = {kind, distance, length, saved};
    };
    if (distance <= 32 && available >= 2) consider(CodeKind::Short, std::min<size_t>(available, 4), 9);
    if (distance <= 1024 && available >= 3) consider(CodeKind::Medium, std::min<size_t>(available, 18), 17);
    if (available >= 3) {
        size_t length = available >= 4096 ? 4096 : available >= 1024 ? 1024 : available >= 256 ? 256 : available;
        consider(CodeKind::Long, length, 25);
    }
    return best;
}

size_t commonLength(const uint8_t* a, const uint8_t* b, size_t limit) {
    size_t n = 0;
    while (n + 8 <= limit) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) return n + size_t(__builtin_ctzll(x ^ y) / 8);
        n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// Hash chains over 3-byte prefixes, plus a direct look at the last 32 bytes for the
// 2-byte matches that short references can still use.
class MatchFinder {
public:
    MatchFinder(const uint8_t* data, size_t length)
        : data_(data), length_(length), head_(size_t(1) << HashBits, -1), previous_(ChainSize, -1) {}

    void insert(size_t position) {
        if (position + 3 > length_) return;
        uint32_t hash = hashAt(position);
        previous_[position & (ChainSize - 1)] = head_[hash];
        head_[hash] = int32_t(position);
    }

    // Needs every position before `position` inserted (and perhaps `position` itself).
    // Of equally good codes the nearest short one wins, then the chain's first.
    LzCode best(size_t position) const {
        const size_t limit = std::min(MaxLength, length_ - position);
        if (limit < 2) return {};
        LzCode chained = limit >= 3 ? chainedBest(position, limit) : LzCode{};
        if (chained.savedBits > MaxShortSaving) return chained;
        LzCode near = nearBest(position, limit);
        return chained.savedBits > near.savedBits ? chained : near;
    }

private:
    // What a short reference can save at most: four bytes in nine bits.
    static constexpr int MaxShortSaving = 4 * 9 - 9;

    // The last 32 bytes, looked at directly for the 2-byte matches short references use.
    LzCode nearBest(size_t position, size_t limit) const {
        LzCode best;
        const uint8_t first = data_[position], second = data_[position + 1];
        for (size_t distance = 1; distance <= std::min<size_t>(32, position); ++distance) {
            // Most places match in fewer than the two bytes a code needs.
            const uint8_t* from = data_ + position - distance;
            if (from[0] != first || from[1] != second) continue;
            size_t length = commonLength(from, data_ + position, std::min<size_t>(limit, 4));
            LzCode code = bestCodeFor(distance, length);
            if (code.savedBits > best.savedBits) best = code;
        }
        return best;
    }

    LzCode chainedBest(size_t position, size_t limit) const {
        LzCode best;
        // The chain runs from near to far, and no code gets better with distance: a
        // farther candidate is only worth comparing if it matches beyond the longest yet.
        size_t longest = 0;
        int32_t candidate = head_[hashAt(position)];
        for (int depth = 0; candidate >= 0 && depth < MaxDepth; ++depth) {
            size_t from = size_t(candidate);
            candidate = previous_[from & (ChainSize - 1)];
            if (from >= position) continue;
            size_t distance = position - from;
            if (distance > MaxDistance || longest == limit) break;
            if (data_[from + longest] != data_[position + longest]) continue;
            size_t length = commonLength(data_ + from, data_ + position, limit);
            longest = std::max(longest, length);
            LzCode code = bestCodeFor(distance, length);
            if (code.savedBits > best.savedBits) best = code;
            if (length >= GoodEnough) break;
        }
        return best;
    }

    static constexpr int HashBits = 16;
    static constexpr size_t ChainSize = 32768;  // more than MaxDistance: no live link is overwritten
    static constexpr int MaxDepth = 48;
    static constexpr size_t GoodEnough = 1024;

    const uint8_t* data_;
    size_t length_;
    std::vector<int32_t> head_;
    std::vector<int32_t> previous_;

    uint32_t hashAt(size_t p) const {
        uint32_t v = data_[p] | data_[p + 1] << 8 | data_[p + 2] << 16;
        return (v * 2654435761u) >> (32 - HashBits);
    }
};

}  // namespace

std::vector<uint8_t> encodeLzStage(const uint8_t* data, size_t length) {
    LzWriter writer;
    MatchFinder finder(data, length);
    size_t inserted = 0;
    auto insertThrough = [&](size_t end) {
        for (; inserted <= end && inserted < length; ++inserted) finder.insert(inserted);
    };
    size_t position = 0, literalStart = 0;
    insertThrough(0);
    LzCode here = finder.best(0);
    while (position < length) {
        // One step of lookahead: a better code one byte later is worth a literal now.
        insertThrough(position + 1);
        LzCode next = position + 1 < length ? finder.best(position + 1) : LzCode{};
        if (here.savedBits <= 0 || next.savedBits > here.savedBits) {
            ++position;
            here = next;
            continue;
        }
        writer.literals(data + literalStart, position - literalStart);
        writer.reference(here);
        position += here.length;
        literalStart = position;
        if (position < length) {
            insertThrough(position);
            here = finder.best(position);
        }
    }
    writer.literals(data + literalStart, length - literalStart);
    return std::move(writer.bytes);
}

// --- Run-length stage ----------------------------------------------------------------

namespace {

constexpr size_t MaxRunCount = 8192;

struct Run {
    size_t unit = 0;
    size_t count = 0;
    long saved = 0;  // bytes saved against literals
};

Run bestRunAt(const uint8_t* data, size_t length, size_t position) {
    Run best;
    for (size_t unit = 1; unit <= 4 && position + 2 * unit <= length; ++unit) {
        if (data[position] != data[position + unit]) continue;
        // The units repeat for as long as the data matches itself `unit` bytes later.
        const size_t limit = std::min(length - position - unit, (MaxRunCount - 1) * unit);
        const size_t count = (unit + commonLength(data + position, data + position + unit, limit)) / unit;
        long saved = long(count * unit) - long(2 + unit);
        if (count >= 2 && saved > best.saved) best = {unit, count, saved};
        // Four or more equal bytes end a longer unit's run where they end, and one-byte
        // units save the most there, unless the run stopped at the longest count.
        if (unit == 1 && count >= 4 && count < MaxRunCount) break;
    }
    return best;
}

void putLiteralBlocks(std::vector<uint8_t>& out, const uint8_t* data, size_t count) {
    while (count > 0) {
        size_t block = std::min<size_t>(count, 128);
        out.push_back(uint8_t(block - 1));
        out.insert(out.end(), data, data + block);
        data += block;
        count -= block;
    }
}

}  // namespace

std::vector<uint8_t> encodeRunLengthStage(const uint8_t* data, size_t length) {
    std::vector<uint8_t> out;
    out.reserve(length + length / 128 + 16);
    size_t position = 0, literalStart = 0;
    while (position < length) {
        Run run = bestRunAt(data, length, position);
        // A run must save more than the literal block it interrupts costs to restart.
        if (run.saved < 2) {
            ++position;
            continue;
        }
        putLiteralBlocks(out, data + literalStart, position - literalStart);
        const size_t c = run.count - 1;
        out.push_back(uint8_t(0x80 | ((run.unit - 1) << 5) | (c >> 8)));
        out.push_back(uint8_t(c & 0xFF));
        out.insert(out.end(), data + position, data + position + run.unit);
        position += run.count * run.unit;
        literalStart = position;
    }
    putLiteralBlocks(out, data + literalStart, length - literalStart);
    return out;
}

// --- Delta stage ---------------------------------------------------------------------

std::vector<uint8_t> encodeDeltaStage(const uint8_t* pixels, size_t length) {
    std::vector<uint8_t> delta(length);
    const size_t head = std::min<size_t>(3, length);
    std::copy_n(pixels, head, delta.begin());
    size_t i = head;
#ifdef __SSE2__
    for (; i + 16 <= length; i += 16) {
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i - 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(delta.data() + i), _mm_sub_epi8(now, before));
    }
#endif
    for (; i < length; ++i) delta[i] = uint8_t(pixels[i] - pixels[i - 3]);
    return delta;
}

// --- Whole picture -------------------------------------------------------------------

namespace {

constexpr size_t SmallPictureBytes = 64 * 1024;

std::vector<uint8_t> pixelData(const PixelView& picture) {
    if (picture.width > 65535 || picture.height > 65535)
        throw ToolError("picture of " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                        " is wider or higher than 65535 pixels");
    const size_t rowBytes = size_t(std::max(picture.width, 0)) * 3;
    const size_t rows = size_t(std::max(picture.height, 0));
    if (rowBytes * rows > MaxPictureBytes) throw ToolError("picture is larger than 64 MiB");
    // Rows that follow each other are taken in one copy, with no zeroing first.
    if (rows == 0 || rowBytes == 0) return {};
    if (size_t(picture.bytesPerRow) == rowBytes) return std::vector<uint8_t>(picture.pixels, picture.pixels + rowBytes * rows);
    std::vector<uint8_t> pixels(rowBytes * rows);
    for (size_t y = 0; y < rows; ++y) std::memcpy(pixels.data() + y * rowBytes, picture.row(int(y)), rowBytes);
    return pixels;
}

std::vector<uint8_t> assemble(const PixelView& picture, PackedStages stages, const std::vector<uint8_t>& lzInput) {
    std::vector<uint8_t> packed = encodeLzStage(lzInput.data(), lzInput.size());
    PackedPictureHeader header;
    header.flags = uint8_t((stages.runLength ? PackedRunLengthFlag : 0) | (stages.delta ? PackedDeltaFlag : 0));
    header.bytesPerPixel = 3;
    header.packedLength = int32_t(packed.size());
    header.lzLength = int32_t(lzInput.size());
    header.width = picture.width;
    header.height = picture.height;
    std::vector<uint8_t> file(PackedHeaderSize);
    writePackedHeader(header, file.data());
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

std::vector<uint8_t> lzInputFor(const std::vector<uint8_t>& pixels, PackedStages stages) {
    if (!stages.delta) return stages.runLength ? encodeRunLengthStage(pixels.data(), pixels.size()) : pixels;
    std::vector<uint8_t> delta = encodeDeltaStage(pixels.data(), pixels.size());
    return stages.runLength ? encodeRunLengthStage(delta.data(), delta.size()) : delta;
}

}  // namespace

std::vector<uint8_t> encodePackedPicture(const PixelView& picture, PackedStages stages) {
    return assemble(picture, stages, lzInputFor(pixelData(picture), stages));
}

std::vector<uint8_t> encodePackedPicture(const PixelView& picture) {
    const std::vector<uint8_t> pixels = pixelData(picture);
    // With the run-length stage first, then without it where that might do better: LZ
    // alone has only beaten it on small pictures and on pictures with few runs, and it
    // costs the most time on the large ones.
    constexpr PackedStages Choices[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    std::vector<std::vector<uint8_t>> inputs(std::size(Choices));
    auto runLengthInputs = makeInParallel<std::vector<uint8_t>>(2, [&](size_t i) { return lzInputFor(pixels, Choices[i]); });
    for (size_t i = 0; i < 2; ++i) inputs[i] = std::move(*runLengthInputs[i].result);
    const bool fewRuns = std::max(inputs[0].size(), inputs[1].size()) > pixels.size() / 2;
    const size_t tried = pixels.size() <= SmallPictureBytes || fewRuns ? 4 : 2;
    auto candidates = makeInParallel<std::vector<uint8_t>>(tried, [&](size_t i) {
        return assemble(picture, Choices[i], i < 2 ? inputs[i] : lzInputFor(pixels, Choices[i]));
    });
    // The smallest wins; of equal sizes the one with fewer stages, whichever finished first.
    constexpr size_t Preference[] = {2, 0, 3, 1};
    std::vector<uint8_t> best;
    for (size_t i : Preference)
        if (i < tried && (best.empty() || candidates[i].result->size() < best.size())) best = std::move(*candidates[i].result);
    return best;
}

}  // namespace orv::tool
