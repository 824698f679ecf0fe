// Packed picture decoding: the header, the three stages and the whole picture.
//
// Index of this file:
//   - header
//   - LZ stage
//   - run-length stage
//   - delta stage
//   - whole picture
#include "graphics/PictureDecoder.h"

#include "graphics/DeltaKernels.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace orv {

// --- Header ------------------------------------------------------------------------

namespace {

uint32_t readUint32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
void putUint32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}

}  // namespace

PackedPictureHeader readPackedHeader(const uint8_t* bytes) {
    PackedPictureHeader header;
    header.flags = bytes[2];
    header.bytesPerPixel = bytes[3];
    header.packedLength = int32_t(readUint32(bytes + 4));
    header.lzLength = int32_t(readUint32(bytes + 8));
    header.width = bytes[12] | bytes[13] << 8;
    header.height = bytes[14] | bytes[15] << 8;
    return header;
}

void writePackedHeader(const PackedPictureHeader& header, uint8_t* bytes) {
    std::memset(bytes, 0, PackedHeaderSize);
    bytes[2] = header.flags;
    bytes[3] = header.bytesPerPixel;
    putUint32(bytes + 4, uint32_t(header.packedLength));
    putUint32(bytes + 8, uint32_t(header.lzLength));
    bytes[12] = uint8_t(header.width);
    bytes[13] = uint8_t(header.width >> 8);
    bytes[14] = uint8_t(header.height);
    bytes[15] = uint8_t(header.height >> 8);
}

const char* describeStageFault(StageFault fault) {
    switch (fault) {
    case StageFault::None: return "no fault";
    case StageFault::InputEnded: return "packed data ends early";
    case StageFault::ReferenceBeforeStart: return "a back reference reaches before the start of the picture";
    }
    return "unknown fault";
}

// --- LZ stage ------------------------------------------------------------------------

namespace {

// Copies of a fixed 16 bytes compile to one load and one store, where a memcpy of a
// variable size is a call; most codes are short, so the stage copies in such pieces
// whenever the output has room for the overshoot, which later bytes overwrite.
inline void copy16(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 16); }

// Copies `length` bytes from `distance` back; a distance shorter than the length repeats
// the pattern. `room` is how many bytes may be written at `to`.
inline void copyBackReference(uint8_t* to, size_t distance, size_t length, size_t room) {
    // A long repeat of a short pattern goes by the doubling copies below: 16-byte pieces
    // that each read the piece just written would wait on every store.
    const uint8_t* from = to - distance;
    if (length + 16 <= room && (distance >= 16 || length <= 64)) {
        // A repeat of a short pattern is also a repeat at any multiple of its distance;
        // once the first (lag - distance) bytes are in place, a lag of 16 or more lets
        // every 16-byte piece read only bytes written before it.
        const size_t lag = distance >= 16 ? distance : distance * ((15 + distance) / distance);
        size_t done = std::min(length, lag - distance);
        for (size_t i = 0; i < done; ++i) to[i] = from[i];
        for (; done < length; done += 16) copy16(to + done, from + done - (lag - distance));
        return;
    }
    if (distance == 1) {
        std::memset(to, *from, length);
        return;
    }
    // Pieces that double as the pattern grows; none reads bytes it writes.
    while (length > 0) {
        size_t piece = std::min(length, size_t(to - from));
        std::memcpy(to, from, piece);
        to += piece;
        length -= piece;
    }
}

struct LzPosition {
    size_t in = 0;
    size_t out = 0;
    unsigned flags = 0;
    unsigned itemsLeft = 0;
};

constexpr uint16_t longLength(unsigned e) { return e == 255 ? 4096 : e == 254 ? 1024 : e == 253 ? 256 : e + 3; }

// What a code byte c of a flagged item means, as numbers to combine with the bytes d
// and e after it: distance = high + ((d >> shift) & mask) + 1 and length = base +
// (d & lengthMask) + (longLength(e) & longMask).
struct CodeShape {
    uint16_t distanceHigh = 0;
    uint8_t distanceShift = 0;
    uint8_t distanceMask = 0;
    uint8_t lengthBase = 0;
    uint8_t lengthMask = 0;
    uint16_t longMask = 0;
    uint8_t advance = 1;     // input bytes the item takes, the code byte included
    bool fromInput = false;  // a literal run
};

struct CodeTables {
    CodeShape shapes[256];
    uint16_t longLengths[256];
    constexpr CodeTables() : shapes(), longLengths() {
        for (unsigned c = 0; c < 256; ++c) {
            CodeShape& s = shapes[c];
            longLengths[c] = longLength(c);
            if (c >= 0xC0) {
                s.distanceHigh = uint16_t((c & 0x3F) << 8), s.distanceMask = 0xFF, s.longMask = 0xFFFF, s.advance = 3;
            } else if (c >= 0x80) {
                s.distanceHigh = uint16_t((c & 0x3F) << 4), s.distanceShift = 4, s.distanceMask = 0x0F;
                s.lengthBase = 3, s.lengthMask = 0x0F, s.advance = 2;
            } else if ((c & 3) == 3) {
                s.lengthBase = uint8_t((c >> 2) + 9), s.advance = uint8_t(1 + (c >> 2) + 9), s.fromInput = true;
            } else {
                s.distanceHigh = uint16_t(c >> 2), s.lengthBase = uint8_t((c & 3) + 2);
            }
        }
    }
};
constexpr CodeTables Codes;

// One flagged item of the bulk loop: every item becomes one copy of at least 32 bytes
// (the overshoot is overwritten later), from the input or from the output, its source
// and length found through the tables rather than through branches, which would
// mispredict at every change of code kind. Returns false at a reference before the
// first byte, leaving `in` past the code.
inline bool decodeBulkItem(const uint8_t* input, size_t& in, uint8_t* output, size_t& out, size_t outputLength,
                           bool coded) {
    const unsigned c = input[in], d = input[in + 1], e = input[in + 2];
    const CodeShape& shape = Codes.shapes[c];
    const size_t distance = shape.distanceHigh + ((d >> shape.distanceShift) & shape.distanceMask) + 1;
    const size_t length = coded ? shape.lengthBase + (d & shape.lengthMask) + (Codes.longLengths[e] & shape.longMask) : 1;
    const size_t advance = coded ? shape.advance : 1;
    const bool fromInput = shape.fromInput || !coded;
    if (!fromInput && (distance > out || distance < 16)) {
        if (distance > out) {
            in += advance;
            return false;
        }
        // Grainy pictures are full of short references to the last few pixels; those
        // that do not overlap what they write are one small fixed copy.
        uint8_t* to = output + out;
        if (distance >= 8 && length <= 8)
            std::memcpy(to, to - distance, 8);
        else if (distance >= 4 && length <= 4)
            std::memcpy(to, to - distance, 4);
        else
            copyBackReference(to, distance, length, outputLength - out);
    } else {
        const uint8_t* from = fromInput ? input + in + (coded ? 1 : 0) : output + out - distance;
        copy16(output + out, from);
        copy16(output + out + 16, from + 16);
        for (size_t i = 32; i < length; i += 16) copy16(output + out + i, from + i);
    }
    in += advance;
    out += length;
    return true;
}

// The bulk of a picture, eight items (one flag byte) at a time while the input holds
// the longest eight items and the output has room for eight longest codes plus the
// overshoot, so that no item needs a bounds check. Returns false at a reference before
// the first byte.
bool decodeLzBulk(const uint8_t* input, size_t inputLength, uint8_t* output, size_t outputLength,
                  LzPosition& at) {
    constexpr size_t GroupInput = 1 + 8 * (1 + 40) + 32, GroupOutput = 8 * 4096 + 32;
    if (at.itemsLeft != 0 || inputLength < GroupInput || outputLength < GroupOutput) return true;
    const size_t inputEnd = inputLength - GroupInput, outputEnd = outputLength - GroupOutput;
    size_t in = at.in, out = at.out;
    while (in <= inputEnd && out <= outputEnd) {
        unsigned flags = input[in++];
        for (unsigned item = 0; item < 8; ++item, flags <<= 1) {
            if ((flags & 0x80) == 0) {
                // The literals up to the next coded item go out in one copy: pictures
                // with grain are mostly literals, and one copy each would dominate.
                const unsigned literals = std::min(8 - item, unsigned(flags & 0xFF ? __builtin_clz(flags & 0xFF) - 24 : 8));
                copy16(output + out, input + in);
                in += literals;
                out += literals;
                item += literals - 1;
                flags <<= literals - 1;
                continue;
            }
            if (!decodeBulkItem(input, in, output, out, outputLength, true)) {
                at = {in, out, (flags << 1) & 0xFF, 7 - item};
                return false;
            }
        }
    }
    at = {in, out, 0, 0};
    return true;
}

}  // namespace

StageResult decodeLzStage(const uint8_t* input, size_t inputLength, uint8_t* output, size_t outputLength) {
    LzPosition at;
    const bool sound = decodeLzBulk(input, inputLength, output, outputLength, at);
    size_t in = at.in, out = at.out;
    unsigned flags = at.flags, itemsLeft = at.itemsLeft;
    auto stop = [&](StageFault fault) { return StageResult{in, out, fault}; };
    if (!sound) return stop(StageFault::ReferenceBeforeStart);
    while (out < outputLength) {
        if (itemsLeft == 0) {
            if (in >= inputLength) return stop(StageFault::InputEnded);
            flags = input[in++];
            itemsLeft = 8;
        }
        const bool coded = (flags & 0x80) != 0;
        flags <<= 1;
        --itemsLeft;
        if (in >= inputLength) return stop(StageFault::InputEnded);
        const unsigned c = input[in++];
        if (!coded) {
            output[out++] = uint8_t(c);
            continue;
        }
        size_t distance, length;
        if (c < 0x80) {
            if ((c & 3) == 3) {
                const size_t wanted = (c >> 2) + 9;
                const size_t count = std::min({wanted, inputLength - in, outputLength - out});
                std::memcpy(output + out, input + in, count);
                in += count;
                out += count;
                if (count < wanted && out < outputLength) return stop(StageFault::InputEnded);
                continue;
            }
            distance = (c >> 2) + 1;
            length = (c & 3) + 2;
        } else if (c < 0xC0) {
            if (in >= inputLength) return stop(StageFault::InputEnded);
            const unsigned d = input[in++];
            distance = ((c & 0x3F) << 4) + (d >> 4) + 1;
            length = (d & 0x0F) + 3;
        } else {
            if (inputLength - in < 2) {
                in = inputLength;
                return stop(StageFault::InputEnded);
            }
            const unsigned d = input[in], e = input[in + 1];
            in += 2;
            distance = ((c & 0x3F) << 8) + d + 1;
            length = longLength(e);
        }
        if (distance > out) return stop(StageFault::ReferenceBeforeStart);
        const size_t room = outputLength - out;
        length = std::min(length, room);
        copyBackReference(output + out, distance, length, room);
        out += length;
    }
    return stop(StageFault::None);
}

// --- Run-length stage ----------------------------------------------------------------

namespace {

// The longest literal block, and a whole number of units of every size (1 to 4) that
// is also a whole number of 16-byte pieces.
constexpr size_t LongestLiteralBlock = 128;
constexpr size_t PatternBytes = 48;

// Writes `units` copies of the `unit` bytes at `value`: the unit is laid out once as a
// 48-byte pattern, which then goes out in fixed-size copies rather than one call a unit.
inline void fillUnits(uint8_t* to, const uint8_t* value, size_t unit, size_t units) {
    const size_t length = units * unit;
    if (unit == 1) {
        std::memset(to, *value, length);
        return;
    }
    uint8_t pattern[PatternBytes + 4];  // the last unit laid out may reach past the pattern
    for (size_t i = 0; i < PatternBytes; i += unit) std::memcpy(pattern + i, value, 4);
    size_t done = 0;
    for (; done + PatternBytes <= length; done += PatternBytes) std::memcpy(to + done, pattern, PatternBytes);
    std::memcpy(to + done, pattern, length - done);
}

}  // namespace

StageResult decodeRunLengthStage(const uint8_t* input, size_t inputLength, uint8_t* output, size_t outputLength) {
    size_t in = 0, out = 0;
    auto stop = [&](StageFault fault) { return StageResult{in, out, fault}; };
    while (out < outputLength) {
        if (in >= inputLength) return stop(StageFault::InputEnded);
        const unsigned c = input[in++];
        if (c < 0x80) {
            const size_t wanted = c + 1;
            if (inputLength - in >= LongestLiteralBlock && outputLength - out >= LongestLiteralBlock) {
                // Room for the longest block on both sides: 16-byte pieces, the overshoot
                // overwritten by what follows.
                for (size_t i = 0; i < wanted; i += 16) copy16(output + out + i, input + in + i);
                in += wanted;
                out += wanted;
                continue;
            }
            const size_t count = std::min({wanted, inputLength - in, outputLength - out});
            std::memcpy(output + out, input + in, count);
            in += count;
            out += count;
            if (count < wanted && out < outputLength) return stop(StageFault::InputEnded);
            continue;
        }
        const size_t unit = ((c >> 5) & 3) + 1;
        if (inputLength - in < 1 + unit) {
            in = inputLength;
            return stop(StageFault::InputEnded);
        }
        const size_t count = ((c & 0x1F) << 8) + input[in] + 1;
        uint8_t value[4] = {};
        std::memcpy(value, input + in + 1, unit);
        in += 1 + unit;
        // A run that would pass the end is cut to the whole units that still fit.
        const size_t units = std::min(count, (outputLength - out) / unit);
        fillUnits(output + out, value, unit, units);
        out += units * unit;
    }
    return stop(StageFault::None);
}

// --- Delta stage ---------------------------------------------------------------------

void decodeDeltaStage(uint8_t* pixels, size_t length) { activeDeltaKernels().undoDelta(pixels, length); }

// --- Whole picture -------------------------------------------------------------------

namespace {

// Blackens what a stage did not produce (an empty picture may have no buffer at all).
void clearAfter(uint8_t* buffer, size_t produced, size_t length) {
    if (produced < length) std::memset(buffer + produced, 0, length - produced);
}

// Data that ends early is how a picture may be stored: what it gives is the picture,
// the rest stays black, and nothing is said. Only a code no encoder writes is damage.
bool damages(const StageResult& stage) { return stage.fault != StageFault::None && stage.fault != StageFault::InputEnded; }

PackedDecodeResult damaged(const StageResult& stage, const char* stageName) {
    return {PackedStatus::Damaged, std::string(stageName) + " stage: " + describeStageFault(stage.fault)};
}

// Runs the LZ and run-length stages into `pixels` (pixelLength bytes, the whole buffer
// zeroed past what the stages produce).
PackedDecodeResult runStages(const PackedPictureHeader& header, const uint8_t* packed, size_t packedLength,
                             uint8_t* pixels, size_t pixelLength) {
    if (!header.hasRunLengthStage()) {
        StageResult lz = decodeLzStage(packed, packedLength, pixels, pixelLength);
        clearAfter(pixels, lz.produced, pixelLength);
        return damages(lz) ? damaged(lz, "LZ") : PackedDecodeResult{};
    }
    const size_t lzLength = size_t(header.lzLength);
    std::unique_ptr<uint8_t[]> lzOutput(new uint8_t[std::max<size_t>(lzLength, 1)]);
    StageResult lz = decodeLzStage(packed, packedLength, lzOutput.get(), lzLength);
    clearAfter(lzOutput.get(), lz.produced, lzLength);
    StageResult runs = decodeRunLengthStage(lzOutput.get(), lzLength, pixels, pixelLength);
    clearAfter(pixels, runs.produced, pixelLength);
    if (damages(lz)) return damaged(lz, "LZ");
    if (damages(runs)) return damaged(runs, "run-length");
    return {};
}

}  // namespace

PackedDecodeResult checkPackedHeader(const PackedPictureHeader& header) {
    if (header.packedLength < 0) return {PackedStatus::BadHeader, "packed length is negative"};
    if (header.hasRunLengthStage() && header.lzLength < 0) return {PackedStatus::BadHeader, "LZ length is negative"};
    const uint64_t shown = uint64_t(header.width) * uint64_t(header.height) * 3;
    if (shown > MaxPictureBytes || header.pixelDataLength() > MaxPictureBytes ||
        uint64_t(header.lzOutputLength()) > MaxPictureBytes) {
        return {PackedStatus::TooLarge, "picture of " + std::to_string(header.width) + "x" +
                                            std::to_string(header.height) + " is larger than 64 MiB"};
    }
    return {};
}

PackedDecodeResult decodePackedPicture(const uint8_t* bytes, size_t length, Image& target) {
    if (length < PackedHeaderSize) return {PackedStatus::BadHeader, "picture header is cut short"};
    const PackedPictureHeader header = readPackedHeader(bytes);
    PackedDecodeResult check = checkPackedHeader(header);
    if (check.status != PackedStatus::Decoded) return check;
    const uint8_t* packed = bytes + PackedHeaderSize;
    const size_t packedLength = std::min(length - PackedHeaderSize, size_t(header.packedLength));

    if (target.width() != header.width || target.height() != header.height) target.resize(header.width, header.height);
    const size_t pixelLength = size_t(header.pixelDataLength());
    PackedDecodeResult result;
    if (header.bytesPerPixel == 3) {
        // The target's rows are contiguous, so the stages can write straight into it.
        result = runStages(header, packed, packedLength, target.data(), pixelLength);
        if (header.hasDeltaStage()) decodeDeltaStage(target.data(), pixelLength);
    } else {
        // Another pixel size still shows as 3-byte rows taken from the pixel data; the
        // buffer covers the rows even when the data is shorter.
        std::unique_ptr<uint8_t[]> pixels(new uint8_t[std::max<size_t>(std::max(pixelLength, target.byteCount()), 1)]());
        result = runStages(header, packed, packedLength, pixels.get(), pixelLength);
        if (header.hasDeltaStage()) decodeDeltaStage(pixels.get(), pixelLength);
        if (target.byteCount() > 0) std::memcpy(target.data(), pixels.get(), target.byteCount());
    }
    return result;
}

}  // namespace orv
