// Decoding a typical 800x600 background: the packed format against libjpeg-turbo
// decoding the same picture stored as a quality-90 JPEG.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "bench/BenchRatios.h"
#include "graphics/JpegDecoder.h"
#include "graphics/PictureDecoder.h"
#include "tools/AnimationPacker.h"
#include "tools/PackedPictureEncoder.h"

namespace orv {
namespace {

constexpr int Width = 800, Height = 600;

// A painted scene as backgrounds are drawn: a sky gradient with a little grain, hills of
// flat colour with shading, a house of flat shapes and a textured foreground.
Image typicalBackground() {
    std::mt19937 random(42);
    Image image(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            uint8_t* p = image.row(y) + x * 3;
            int grain = int(random() % 3) - 1;
            double hill = 330 + 40 * std::sin(x / 90.0) + 15 * std::sin(x / 23.0);
            int r, g, b;
            if (y < hill) {
                r = 90 + y / 5, g = 140 + y / 6, b = 230 - y / 8;
                r += grain, g += grain, b += grain;
            } else if (y < 470) {
                int shade = int((y - hill) / 4);
                r = 60 + shade, g = 120 + shade / 2, b = 50;
            } else {
                int texture = int(random() % 24);
                r = 110 + texture, g = 90 + texture, b = 60 + texture / 2;
            }
            if (x > 480 && x < 700 && y > 250 && y < 460) {  // a house
                bool window = (x - 480) % 60 > 20 && (x - 480) % 60 < 45 && (y - 250) % 70 > 20 && (y - 250) % 70 < 50;
                r = window ? 240 : 180, g = window ? 220 : 150, b = window ? 140 : 120;
            }
            p[0] = uint8_t(std::clamp(b, 0, 255));
            p[1] = uint8_t(std::clamp(g, 0, 255));
            p[2] = uint8_t(std::clamp(r, 0, 255));
        }
    return image;
}

std::vector<uint8_t> jpegOf(const Image& image, int quality) { return tool::encodeJpeg(image.view(), quality); }

const Image& background() {
    static const Image image = typicalBackground();
    return image;
}

void BM_packedDecode(benchmark::State& state) {
    static const std::vector<uint8_t> packed = tool::encodePackedPicture(background().view());
    PackedPictureHeader header = readPackedHeader(packed.data());
    Image target(Width, Height);
    for (auto _ : state) {
        PackedDecodeResult result = decodePackedPicture(packed.data(), packed.size(), target);
        benchmark::DoNotOptimize(result.status);
    }
    state.SetLabel(std::to_string(packed.size()) + " bytes" + (header.hasRunLengthStage() ? ", run-length" : "") +
                   (header.hasDeltaStage() ? ", delta" : ""));
}
BENCHMARK(BM_packedDecode)->Unit(benchmark::kMicrosecond);

void BM_jpegDecode(benchmark::State& state) {
    static const std::vector<uint8_t> jpeg = jpegOf(background(), 90);
    Image target(Width, Height);
    for (auto _ : state) {
        JpegDecodeResult result = decodeJpeg(jpeg.data(), jpeg.size(), target);
        benchmark::DoNotOptimize(result.status);
    }
    state.SetLabel(std::to_string(jpeg.size()) + " bytes, quality 90");
}
BENCHMARK(BM_jpegDecode)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
    return orv::bench::runWithRatios(argc, argv, {{"BM_packedDecode", "BM_jpegDecode", "below 1"}});
}
