// JPEG pictures through libjpeg(-turbo): full size, 24-bit, straight into an Image.
//
// libjpeg's own error handler ends the process; this decoder installs one that returns
// to the caller instead, so a damaged entry costs the picture and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/Image.h"

namespace orv {

enum class JpegStatus {
    Decoded,   // the whole picture is in the target
    Damaged,   // the library warned (cut-short or corrupt data) but produced a picture
    TooLarge,  // the header asks for more than MaxPictureBytes; target untouched
    Rejected,  // the library gave up; the target has the size it reported (if it got
               // that far) and the rows decoded before the fault
};

struct JpegDecodeResult {
    JpegStatus status = JpegStatus::Decoded;
    std::string fault;  // the library's message; empty when Decoded
};

JpegDecodeResult decodeJpeg(const uint8_t* bytes, size_t length, Image& target);

}  // namespace orv
