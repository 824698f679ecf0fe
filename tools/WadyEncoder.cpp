// Index of this file:
//   - nearest-code search over the codec tables
//   - effect codec: runs where interpolation is close, single codes elsewhere
//   - music codec: one code per sample, the scale chosen by trial
#include "tools/WadyEncoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "sound/WadyDecoder.h"
#include "sound/WadyFormat.h"
#include "tools/ParallelWork.h"
#include "tools/ToolCommand.h"

namespace orv::tool {
namespace {

// --- Nearest codes -------------------------------------------------------------------

struct StepCode {
    int step;
    uint8_t code;
};

// A codec's steps by size, with the place of the first step of at least q for every q
// between the smallest step and the largest, so that a search is one look-up.
struct StepTable {
    std::vector<StepCode> steps;
    int lowest = 0, highest = 0;
    std::vector<uint8_t> firstAtLeast;  // [q - lowest]

    size_t placeOf(int q) const {
        if (q <= lowest) return 0;
        if (q > highest) return steps.size();
        return firstAtLeast[size_t(q - lowest)];
    }
};

template <size_t N>
StepTable sortedSteps(const std::array<int16_t, N>& table, uint8_t (*codeOf)(int index)) {
    static_assert(N <= 255);
    StepTable sorted;
    for (int i = 0; i < static_cast<int>(N); ++i) sorted.steps.push_back({table[i], codeOf(i)});
    std::sort(sorted.steps.begin(), sorted.steps.end(), [](const StepCode& a, const StepCode& b) { return a.step < b.step; });
    sorted.lowest = sorted.steps.front().step;
    sorted.highest = sorted.steps.back().step;
    size_t place = 0;
    for (int q = sorted.lowest; q <= sorted.highest; ++q) {
        while (sorted.steps[place].step < q) ++place;
        sorted.firstAtLeast.push_back(static_cast<uint8_t>(place));
    }
    return sorted;
}

const StepTable& effectDeltas() {
    static const auto steps =
        sortedSteps(WadyEffectDeltas, [](int index) { return static_cast<uint8_t>((index << 1) | 1); });
    return steps;
}

const StepTable& musicDeltas() {
    static const auto steps = sortedSteps(WadyMusicSteps, [](int index) { return static_cast<uint8_t>(index); });
    return steps;
}

// Tries the table steps on both sides of `target - value`, judged by the value they
// really produce (a step past the 16-bit range wraps and loses).
template <typename Apply>
void tryNearestSteps(const StepTable& table, int value, int target, int scale, Apply apply) {
    // The first step that scaled reaches the difference is the first of at least its
    // quotient rounded up.
    const int diff = target - value;
    const int quotient = diff >= 0 ? (diff + scale - 1) / scale : -(-diff / scale);
    const size_t at = table.placeOf(quotient);
    if (at < table.steps.size()) apply(table.steps[at].code);
    if (at > 0) apply(table.steps[at - 1].code);
}

struct Choice {
    uint8_t code = 0;
    int16_t value = 0;
    int error = std::numeric_limits<int>::max();
    void consider(uint8_t candidate, int16_t result, int target) {
        const int miss = std::abs(result - target);
        if (miss < error) *this = {candidate, result, miss};
    }
};

// `value` / `unit` rounded half away from zero, held within [lowest, highest].
int nearestMultiple(int value, int unit, int lowest, int highest) {
    const int magnitude = (std::abs(value) + unit / 2) / unit;
    return std::clamp(value < 0 ? -magnitude : magnitude, lowest, highest);
}

// --- Effect codec --------------------------------------------------------------------

Choice bestEffectByte(int16_t running, int16_t target) {
    Choice best;
    const int level = nearestMultiple(target, 1024, -32, 31);
    const auto absolute = static_cast<uint8_t>(0x81 | ((level & 63) << 1));
    best.consider(absolute, applyEffectByte(running, absolute), target);
    tryNearestSteps(effectDeltas(), running, target, 1, [&](uint8_t code) {
        best.consider(code, applyEffectByte(running, code), target);
    });
    return best;
}

// A run code for samples[at, at + length) when interpolating from `running` stays
// within the tolerance of every sample; 0 when it does not.
uint16_t fittingRun(std::span<const int16_t> samples, size_t at, int lengthIndex, int16_t running) {
    const int length = WadyRunLengths[lengthIndex];
    const int last = samples[at + length - 1];
    const auto target = static_cast<int16_t>(nearestMultiple(last, 16, -2048, 2047) * 16);
    const int16_t* sample = samples.data() + at;
    const bool fits = forEachEffectRunSample(running, target, length, [&](int16_t played) {
        return std::abs(played - *sample++) <= EffectRunTolerance;
    });
    if (!fits) return 0;
    return static_cast<uint16_t>((static_cast<uint16_t>(target) & 0xFFF0) | (lengthIndex << 1));
}

struct RecordWriter {
    std::vector<uint8_t> codes;
    int32_t count = 0;
    void single(uint8_t code) {
        codes.push_back(code);
        ++count;
    }
    void run(uint16_t word) {
        codes.push_back(static_cast<uint8_t>(word));
        codes.push_back(static_cast<uint8_t>(word >> 8));
        ++count;
    }
};

// One channel record. The decoder restarts the last 300 codes from 0, so the last 300
// samples are written as exactly 300 single codes starting from 0; before them runs
// are used wherever they fit.
std::vector<uint8_t> encodeEffectRecord(std::span<const int16_t> samples) {
    RecordWriter writer;
    const int16_t initial = samples.empty() ? 0 : samples[0];
    int16_t running = initial;
    const size_t total = samples.size();
    const size_t tailStart = total > WadyEffectResetCodes ? total - WadyEffectResetCodes : total;
    size_t at = 1;
    while (at < tailStart) {
        uint16_t word = 0;
        for (int index = static_cast<int>(WadyRunLengths.size()) - 1; index >= 0 && word == 0; --index)
            if (at + WadyRunLengths[index] <= tailStart) word = fittingRun(samples, at, index, running);
        if (word != 0) {
            const EffectRun run = effectRunOf(word);
            writer.run(word);
            running = run.target;
            at += run.length;
            continue;
        }
        const Choice choice = bestEffectByte(running, samples[at]);
        writer.single(choice.code);
        running = choice.value;
        ++at;
    }
    if (tailStart < total && at <= tailStart) running = 0;
    for (at = std::max<size_t>(at, tailStart); at < total; ++at) {
        const Choice choice = bestEffectByte(running, samples[at]);
        writer.single(choice.code);
        running = choice.value;
    }

    std::vector<uint8_t> record(10);
    const auto codeBytes = static_cast<uint32_t>(writer.codes.size());
    for (int i = 0; i < 4; ++i) record[i] = static_cast<uint8_t>(codeBytes >> (8 * i));  // not read by the decoder
    for (int i = 0; i < 4; ++i) record[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(writer.count) >> (8 * i));
    record[8] = static_cast<uint8_t>(initial);
    record[9] = static_cast<uint8_t>(static_cast<uint16_t>(initial) >> 8);
    record.insert(record.end(), writer.codes.begin(), writer.codes.end());
    return record;
}

std::vector<int16_t> channelOf(const PcmSound& sound, int channel) {
    std::vector<int16_t> out;
    out.reserve(sound.samples.size() / sound.channels);
    for (size_t i = static_cast<size_t>(channel); i < sound.samples.size(); i += sound.channels)
        out.push_back(sound.samples[i]);
    return out;
}

WadyHeader headerFor(const PcmSound& sound, const std::string& sourceName) {
    const size_t frames = sound.samples.size() / sound.channels;
    if (sound.channels != 1 && sound.channels != 2) throw ToolError(sourceName + ": only mono and stereo sounds encode");
    if (sound.samples.size() * 2 > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw ToolError(sourceName + ": sound too long for a WADY entry");
    WadyHeader header;
    header.channels = static_cast<uint16_t>(sound.channels);
    header.sampleRate = static_cast<uint32_t>(sound.sampleRate);
    header.frameCount = static_cast<int32_t>(frames);
    header.decodedLength = static_cast<int32_t>(frames * sound.channels * 2);
    header.format = makeWadyPcmFormat(sound.channels, header.sampleRate);
    return header;
}

std::vector<uint8_t> assemble(const WadyHeader& header, const std::vector<uint8_t>& data) {
    const auto head = serializeWadyHeader(header);
    std::vector<uint8_t> out(head.begin(), head.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// --- Music codec ---------------------------------------------------------------------

Choice bestMusicByte(int16_t value, int16_t target, uint8_t scale) {
    Choice best;
    const int level = nearestMultiple(target, 512, -64, 63);
    const auto absolute = static_cast<uint8_t>(128 | (level & 127));
    best.consider(absolute, applyMusicByte(value, absolute, scale), target);
    tryNearestSteps(musicDeltas(), value, target, scale, [&](uint8_t code) {
        best.consider(code, applyMusicByte(value, code, scale), target);
    });
    return best;
}

// Squared error of encoding a sample of the sound's windows at `scale`, enough to rank
// scales without encoding a long track many times over.
double musicTrialError(const PcmSound& sound, uint8_t scale) {
    constexpr size_t WindowFrames = 2048;
    constexpr size_t Windows = 16;
    const size_t frames = sound.samples.size() / sound.channels;
    const size_t stride = std::max<size_t>(WindowFrames, frames / Windows);
    double error = 0;
    for (size_t start = 0; start < frames; start += stride) {
        int16_t values[2] = {0, 0};
        for (size_t f = start; f < std::min(frames, start + WindowFrames); ++f)
            for (int c = 0; c < sound.channels; ++c) {
                const int16_t target = sound.samples[f * sound.channels + c];
                const Choice choice = bestMusicByte(values[c], target, scale);
                values[c] = choice.value;
                error += static_cast<double>(choice.error) * choice.error;
            }
    }
    return error;
}

uint8_t chooseMusicScale(const PcmSound& sound) {
    constexpr uint8_t Candidates[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 64};
    auto errors = makeInParallel<double>(std::size(Candidates),
                                         [&](size_t i) { return musicTrialError(sound, Candidates[i]); });
    uint8_t best = 1;
    double bestError = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < std::size(Candidates); ++i) {
        if (*errors[i].result < bestError) {
            best = Candidates[i];
            bestError = *errors[i].result;
        }
    }
    return best;
}

}  // namespace

std::vector<uint8_t> encodeEffect(const PcmSound& sound, const std::string& sourceName) {
    WadyHeader header = headerFor(sound, sourceName);
    std::vector<uint8_t> data;
    if (sound.channels == 1) {
        data = encodeEffectRecord(sound.samples);
    } else {
        const auto left = encodeEffectRecord(channelOf(sound, 0));
        const auto right = encodeEffectRecord(channelOf(sound, 1));
        // The right record starts at 56 + L, right after the left one (which starts at 52).
        const auto span = static_cast<uint32_t>(left.size() - 4);
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(span >> (8 * i)));
        data.insert(data.end(), left.begin(), left.end());
        data.insert(data.end(), right.begin(), right.end());
    }
    if (data.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - WadyHeaderSize)
        throw ToolError(sourceName + ": sound too long for a WADY entry");
    header.dataLength = static_cast<int32_t>(data.size());
    return assemble(header, data);
}

std::vector<uint8_t> encodeMusicWithScale(const PcmSound& sound, int64_t loopStartFrame, uint8_t scale,
                                          const std::string& sourceName) {
    WadyHeader header = headerFor(sound, sourceName);
    const auto frames = static_cast<int64_t>(header.frameCount);
    if (frames == 0) throw ToolError(sourceName + ": no samples to encode");
    if (loopStartFrame < 0 || loopStartFrame >= frames)
        throw ToolError(sourceName + ": loop start " + std::to_string(loopStartFrame) + " is not inside the sound's " +
                        std::to_string(frames) + " samples");
    header.scale = scale;
    header.dataLength = static_cast<int32_t>(sound.samples.size());
    header.loopStart = static_cast<int32_t>(loopStartFrame * sound.channels);

    // The channels are coded apart from each other, so each has a thread; each gives the
    // value it had reached where the loop starts.
    std::vector<uint8_t> data(sound.samples.size());
    const size_t channels = sound.channels, loopStart = static_cast<size_t>(header.loopStart);
    auto loopValues = makeInParallel<int16_t>(channels, [&](size_t channel) {
        int16_t value = 0, atLoop = 0;
        for (size_t i = channel; i < sound.samples.size(); i += channels) {
            if (i == loopStart + channel) atLoop = value;
            const Choice choice = bestMusicByte(value, sound.samples[i], scale);
            data[i] = choice.code;
            value = choice.value;
        }
        return atLoop;
    });
    header.loopLeft = *loopValues[0].result;
    header.loopRight = channels > 1 ? *loopValues[1].result : 0;
    return assemble(header, data);
}

std::vector<uint8_t> encodeMusic(const PcmSound& sound, int64_t loopStartFrame, const std::string& sourceName) {
    if (sound.samples.empty()) throw ToolError(sourceName + ": no samples to encode");
    return encodeMusicWithScale(sound, loopStartFrame, chooseMusicScale(sound), sourceName);
}

}  // namespace orv::tool
