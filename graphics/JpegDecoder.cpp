#include "graphics/JpegDecoder.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <csetjmp>

#include <jpeglib.h>

#include "graphics/PictureDecoder.h"

namespace orv {

namespace {

struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char firstMessage[JMSG_LENGTH_MAX];
    bool haveMessage;
};

ErrorTrap& trapOf(j_common_ptr info) { return *reinterpret_cast<ErrorTrap*>(info->err); }

[[noreturn]] void leaveOnError(j_common_ptr info) {
    ErrorTrap& trap = trapOf(info);
    // The error is what the caller needs to hear about, even after earlier warnings.
    (*info->err->format_message)(info, trap.firstMessage);
    trap.haveMessage = true;
    std::longjmp(trap.jump, 1);
}

// Keeps the first warning for the caller instead of printing it.
void keepMessage(j_common_ptr info) {
    ErrorTrap& trap = trapOf(info);
    if (trap.haveMessage) return;
    (*info->err->format_message)(info, trap.firstMessage);
    trap.haveMessage = true;
}

enum class Outcome { Decoded, TooLarge, Failed };

// Only plain C state lives in this frame, so leaving it by longjmp skips no destructor.
// The target takes the reported size as soon as the header is read, so that a fault
// later leaves it with that size and the rows decoded so far, as the callers expect.
Outcome runDecoder(jpeg_decompress_struct& info, ErrorTrap& trap, const uint8_t* bytes, size_t length,
                   Image& target) {
    if (setjmp(trap.jump) != 0) return Outcome::Failed;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    if (uint64_t(info.image_width) * info.image_height * 3 > MaxPictureBytes) return Outcome::TooLarge;
    // Decoded at full size, so the output is the size the header reports.
    const int width = int(info.image_width), height = int(info.image_height);
    if (target.width() != width || target.height() != height) target.resize(width, height);
    info.out_color_space = JCS_EXT_BGR;
    info.scale_num = 1;
    info.scale_denom = 1;
    jpeg_start_decompress(&info);
    if (int(info.output_width) != width || int(info.output_height) != height || info.output_components != 3) {
        std::snprintf(trap.firstMessage, sizeof trap.firstMessage, "unexpected output of %ux%u pixels",
                      info.output_width, info.output_height);
        trap.haveMessage = true;
        return Outcome::Failed;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = target.row(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return Outcome::Decoded;
}

}  // namespace

JpegDecodeResult decodeJpeg(const uint8_t* bytes, size_t length, Image& target) {
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = leaveOnError;
    trap.manager.output_message = keepMessage;
    Outcome outcome = length == 0 ? Outcome::Failed : runDecoder(info, trap, bytes, length, target);
    const long warnings = trap.manager.num_warnings;
    jpeg_destroy_decompress(&info);

    JpegDecodeResult result;
    // Built only for a fault: animations decode a picture a frame and allocate nothing.
    auto message = [&trap] { return std::string(trap.haveMessage ? trap.firstMessage : "not a JPEG picture"); };
    if (outcome == Outcome::TooLarge) {
        result = {JpegStatus::TooLarge, "picture is larger than 64 MiB"};
    } else if (outcome == Outcome::Failed) {
        result = {JpegStatus::Rejected, message()};
    } else if (warnings > 0) {
        result = {JpegStatus::Damaged, message()};
    }
    return result;
}

}  // namespace orv
