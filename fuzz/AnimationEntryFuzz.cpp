// Feeds arbitrary bytes to the animation entry reader as an entry's header, tables and
// data. The frame count, period, sizes and every frame's offset and size are first
// folded into range, so that most inputs pass the checks and reach the JPEG decoder,
// the quick form's enlargement and the frame loop's stepping behind them.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/Animation.h"
#include "graphics/AnimationEntry.h"
#include "graphics/JpegDecoder.h"

namespace {

uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void write32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 24) return 0;
    std::vector<uint8_t> entry(data, data + std::min<size_t>(size, 1 << 20));
    const bool quick = entry[0] & 0x80;
    const bool keepRaw = (entry[1] & 0x0F) == 0;  // one input in sixteen tests the checks themselves
    if (!keepRaw) {
        const uint32_t count = entry[0] % 12 + 1;
        const size_t tables = orv::animationTableBytes(int32_t(count));
        if (entry.size() < tables + 1) entry.resize(tables + 1);
        write32(entry, 0, count);
        write32(entry, 4, read32(entry, 4) % 100 + 1);
        write32(entry, 8, read32(entry, 8) % 64 + 2);
        write32(entry, 12, read32(entry, 12) % 64 + 2);
        const uint32_t room = uint32_t(entry.size() - tables);
        if (read32(entry, 16) % 4 != 0) write32(entry, 16, 0);
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t& kind = entry[24 + 2 * i];
            kind %= 3;
            entry[24 + 2 * i + 1] = 0;
            const size_t offsetAt = 24 + 6 * count + 4 * i, sizeAt = 24 + 10 * count + 4 * i;
            const uint32_t offset = read32(entry, offsetAt) % room;
            write32(entry, offsetAt, uint32_t(tables) + offset);
            write32(entry, sizeAt, read32(entry, sizeAt) % (room - offset) + 1);
        }
    }
    std::optional<orv::AnimationEntry> parsed = orv::readAnimationEntry(entry, int64_t(entry.size()), quick);
    if (!parsed) return 0;
    // The frame size is checked, and used, by the quick form only.
    orv::Image decoded, frame, enlarged;
    if (quick) {
        frame.resize(parsed->width, parsed->height);
        enlarged.resize(2 * parsed->width, 2 * parsed->height);
    }
    const int count = int(parsed->frames.size());
    for (int i = 0; i < count; ++i) {
        const orv::AnimationFrame& f = parsed->frames[size_t(i)];
        if (f.size != 0) orv::decodeJpeg(entry.data() + f.offset, f.size, decoded);
        if (quick && !decoded.empty()) {
            frame.copyFrom(decoded, {0, 0, decoded.width(), decoded.height()}, f.dx, f.dy);
            orv::enlargeFrame(frame, enlarged);
        }
        orv::catchUpFrame(parsed->frames, i, int(data[size - 1]) % (count + 1));
        orv::nextFrameStep(i, int64_t(int8_t(data[i % size])) * 7, parsed->periodMs);
    }
    return 0;
}
