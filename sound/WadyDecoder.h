// Decoders of the two "WADY" codecs.
//
// Effect codec: per channel, a record of one-byte codes (an absolute level or a delta
// from the table D) and two-byte runs that interpolate linearly to a target over a
// length from the table T. Music codec: one byte per sample, an absolute level or a
// scaled delta from the table A, decodable in pieces so that music can stream.
//
// Index of this file:
//   - codec tables and single-step rules (shared with the encoders)
//   - music pieces (the stream's refill calls these)
//   - whole-sound decodes: effects and animation sounds
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sound/PcmSound.h"
#include "sound/WadyFormat.h"

namespace orv {

// --- Tables and single steps ---------------------------------------------------------

inline constexpr std::array<int, 8> WadyRunLengths = {3, 4, 5, 6, 8, 16, 32, 256};

inline constexpr std::array<int16_t, 64> WadyEffectDeltas = [] {
    constexpr int16_t base[32] = {0,    4,    8,    12,   19,   24,   30,   38,   47,   59,   74,
                                  92,   115,  144,  180,  225,  281,  352,  440,  550,  687,  859,
                                  1073, 1342, 1678, 2097, 2621, 3277, 4096, 5120, 6400, 8000};
    std::array<int16_t, 64> table{};
    for (int i = 0; i < 32; ++i) {
        table[i] = base[i];
        table[32 + i] = static_cast<int16_t>(-base[i]);
    }
    return table;
}();

inline constexpr std::array<int16_t, 128> WadyMusicSteps = [] {
    constexpr int16_t base[64] = {0,   2,   4,   6,   8,   10,  12,  15,  18,  21,  24,  28,  32,
                                  36,  40,  44,  49,  54,  59,  64,  70,  76,  82,  88,  95,  102,
                                  109, 116, 124, 132, 140, 148, 160, 170, 180, 190, 200, 210, 220,
                                  230, 240, 255, 270, 285, 300, 320, 340, 360, 380, 400, 425, 450,
                                  475, 500, 525, 550, 580, 610, 650, 700, 750, 800, 900, 1000};
    std::array<int16_t, 128> table{};
    for (int i = 0; i < 64; ++i) {
        table[i] = base[i];
        table[64 + i] = static_cast<int16_t>(-base[i]);
    }
    return table;
}();

// The last this many codes of an effect record start again from a running value of 0.
constexpr int WadyEffectResetCodes = 300;

// One-byte effect code b0 (odd) applied to the running value.
int16_t applyEffectByte(int16_t running, uint8_t code);

struct EffectRun {
    int length = 0;
    int16_t target = 0;
};
// The run a two-byte effect code (b0 even) stands for; `word` = b0 + 256 * b1.
EffectRun effectRunOf(uint16_t word);

// Hands the `length` samples of a run from `from` to `to`, in single precision exactly
// as played, to `take` one by one for as long as it returns true; true when every one
// was taken. The samples depend on the float rounding, so the encoder uses this very
// routine to know what the listener will hear.
template <typename Take>
bool forEachEffectRunSample(int16_t from, int16_t to, int length, Take take) {
    // Both operands are exact in single precision, so the float division gives the
    // exact quotient rounded once; every later addition rounds to single precision too.
    const float step = static_cast<float>(to - from) / static_cast<float>(length);
    float x = static_cast<float>(from);
    for (int k = 0; k < length; ++k) {
        x = x + step;
        if (!take(static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(x))))) return false;
    }
    return true;
}

// Writes the `length` samples of a run from `from` to `to` as played.
void interpolateEffectRun(int16_t from, int16_t to, int length, int16_t* out);

// One music-codec byte applied to a channel's decoder value.
int16_t applyMusicByte(int16_t value, uint8_t code, uint8_t scale);

// --- Music pieces --------------------------------------------------------------------

// The music decoder's running values; they persist from piece to piece.
struct MusicDecoderState {
    int16_t left = 0;
    int16_t right = 0;
};

// Decodes up to `frames` frames of music-codec bytes (one byte per channel per frame,
// left first) into `out`, updating `state`. Decoding stops early where `data` or
// `out` runs out; returns the frames decoded.
size_t decodeMusicPiece(std::span<const uint8_t> data, size_t frames, bool stereo, uint8_t scale,
                        MusicDecoderState& state, std::span<int16_t> out);

// --- Whole sounds ----------------------------------------------------------------------

// An effect entry decoded whole, in the format of its format block. Fails (with `error`
// set) for a wrong signature, an unplayable format, a channel record or code that runs
// past the entry, or a decoded length the data could never fill. Samples that would
// fall beyond the decoded length are dropped.
std::optional<PcmSound> decodeEffect(std::span<const uint8_t> entry, std::string* error = nullptr);

// A sound carried by an animation: the music codec decoded whole from both values 0.
// Fails as decodeEffect does, and when the frame count runs past the entry.
std::optional<PcmSound> decodeAnimationSound(std::span<const uint8_t> entry, std::string* error = nullptr);

}  // namespace orv
