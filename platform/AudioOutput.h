// The audio output of the platform seam: one output with 16-bit PCM buffers.
//
// The engine creates a buffer per sound, fills it, starts it once or looping, polls it
// and releases it; the port mixes every playing buffer into its one output. Volumes are
// in hundredths of a decibel: 0 is full level, the gain is 10^(v / 2000), and -9999 or
// below is silence. Every call is made on the engine's one thread.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace orv {

// At or below this volume a buffer or the output is silent.
constexpr int32_t SilentVolume = -9999;

// The gain a volume in hundredths of a decibel stands for: 1 at 0, 0 at SilentVolume and
// below; volumes above 0 count as 0.
inline double volumeGain(int32_t hundredthsDb) {
    if (hundredthsDb <= SilentVolume) return 0.0;
    if (hundredthsDb >= 0) return 1.0;
    return std::pow(10.0, hundredthsDb / 2000.0);
}

// Samples are 16-bit signed little-endian, interleaved left, right when stereo.
struct AudioFormat {
    int channels = 1;      // 1 or 2
    int sampleRate = 0;    // frames per second
    size_t frameBytes() const { return static_cast<size_t>(channels) * 2; }
};

// One PCM buffer. It is created silent and stopped, with its play position at 0 and its
// volume at 0. Releasing it (destroying the object) stops it at once; the output must
// outlive every buffer it created.
class AudioBuffer {
public:
    virtual ~AudioBuffer() = default;

    virtual const AudioFormat& format() const = 0;
    virtual size_t byteLength() const = 0;

    // Copies `bytes` to the buffer from byte `offset`, also while the buffer plays (the
    // mixer sees the new bytes from its next read on). Returns false, writing nothing,
    // when the range does not lie inside the buffer.
    virtual bool write(size_t offset, std::span<const uint8_t> bytes) = 0;

    // The position of the next frame to play, in bytes from the buffer's start: a
    // multiple of the frame size, below byteLength(). A buffer played once goes back to
    // 0 when it reaches its end and stops.
    virtual size_t playPosition() = 0;
    // Moves the play position (rounded down to a whole frame); a playing buffer goes on
    // from there. A position at or past the end is ignored.
    virtual void setPlayPosition(size_t byteOffset) = 0;

    // Starts playing from the play position; a looping buffer starts again at 0 when it
    // reaches its end, until it is stopped. Playing a playing buffer only changes whether
    // it loops.
    virtual void play(bool looping) = 0;
    // Stops playing; the play position stays where it was.
    virtual void stop() = 0;
    // False once the buffer has been stopped or, played once, has reached its end.
    virtual bool isPlaying() = 0;

    virtual void setVolume(int32_t hundredthsDb) = 0;
    virtual int32_t volume() const = 0;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // The number of output devices the system reported when the output was opened.
    virtual int deviceCount() = 0;

    // A new buffer of `byteLength` bytes (rounded down to whole frames) in `format`, owned
    // by the caller. Nothing (nullptr) when the format is not 1 or 2 channels at a rate
    // of 1 to 384000 frames a second, the length is 0, or the port cannot make one.
    virtual std::unique_ptr<AudioBuffer> createBuffer(const AudioFormat& format, size_t byteLength) = 0;

    // The level of the whole mix, applied after every buffer's own volume. An output
    // opens at 0 (full level) unless the system says otherwise.
    virtual int32_t outputVolume() = 0;
    virtual void setOutputVolume(int32_t hundredthsDb) = 0;
};

}  // namespace orv
