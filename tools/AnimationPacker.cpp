#include "tools/AnimationPacker.h"

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/ToolCommand.h"

namespace orv::tool {
namespace {

void put32(std::vector<uint8_t>& out, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

void put16(std::vector<uint8_t>& out, size_t at, int16_t value) {
    out[at] = uint8_t(uint16_t(value));
    out[at + 1] = uint8_t(uint16_t(value) >> 8);
}

}  // namespace

std::vector<uint8_t> encodeAnimationEntry(const AnimationSource& source) {
    const size_t n = source.frames.size();
    const size_t tables = 24 + 14 * n;
    std::vector<uint8_t> out(tables);
    put32(out, 0, int32_t(n));
    put32(out, 4, source.periodMs);
    put32(out, 8, source.width);
    put32(out, 12, source.height);
    for (size_t i = 0; i < n; ++i) {
        const AnimationSourceFrame& frame = source.frames[i];
        put16(out, 24 + 2 * i, frame.kind);
        put16(out, 24 + 2 * n + 2 * i, frame.dx);
        put16(out, 24 + 4 * n + 2 * i, frame.dy);
        put32(out, 24 + 6 * n + 4 * i, int32_t(out.size()));
        put32(out, 24 + 10 * n + 4 * i, int32_t(frame.jpeg.size()));
        out.insert(out.end(), frame.jpeg.begin(), frame.jpeg.end());
    }
    put32(out, 16, int32_t(source.sound.size()));
    put32(out, 20, source.sound.empty() ? 0 : int32_t(out.size()));
    out.insert(out.end(), source.sound.begin(), source.sound.end());
    return out;
}

std::vector<uint8_t> encodeJpeg(const PixelView& picture, int quality) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;  // the engine's own byte order
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.row(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

}  // namespace orv::tool
