// Writing animation archive entries: a header, the frame tables, the frames as JPEG
// files and an optional sound in the music codec, laid out as the engine reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace orv::tool {

struct AnimationSourceFrame {
    int16_t kind = 0;  // 0 key, 1 partial, 2 hold
    int16_t dx = 0;
    int16_t dy = 0;
    std::vector<uint8_t> jpeg;  // empty for a hold frame
};

struct AnimationSource {
    int32_t periodMs = 50;
    int32_t width = 0;   // the quick form's frame size
    int32_t height = 0;
    std::vector<AnimationSourceFrame> frames;
    std::vector<uint8_t> sound;  // "WADY" data in the music codec, or empty
};

// The entry's bytes: header, tables, frame data in order, then the sound.
std::vector<uint8_t> encodeAnimationEntry(const AnimationSource& source);

// A baseline JPEG file of the picture at the given quality (1..100).
std::vector<uint8_t> encodeJpeg(const PixelView& picture, int quality = 90);


struct GameSource;

// The build-game stage (order 35, "animations"): every folder animations/NAME/ of the
// source tree becomes entry NAME of "qv_anim.kvt". A folder holds numbered frames
// ("000.png", "001.jpg"...: PNG frames are encoded as JPEG, JPEG frames kept as they
// are), an optional "sound.wav" encoded in the music codec, and an optional
// "frames.txt" of lines such as
//     period 50          the frame period in milliseconds (default 50)
//     size 200 150       the quick form's frame size (default: the first frame's)
//     3 partial 10 20    frame 3 is a partial frame drawn at (10, 20)
//     5 hold             frame 5 holds the picture (it needs no picture file)
// Frames not named are key frames. Every fault is a problem naming the file.
void packAnimations(const GameSource& source);

}  // namespace orv::tool
