// The blends that carry every transition frame, against pixman doing the same work on
// 32-bit pixels and against plain copies of the same bytes.
//
//   blendImages 800x600   vs  pixman SRC of b then OVER a through a solid mask of level L
//                         vs  three memcpys of 1.44 MB (what the memory allows)
//   drawSprite 400x600    vs  pixman OVER of the character through an a8 mask
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bench/BenchRatios.h"
#include "graphics/Blend.h"
#include "graphics/BlendKernels.h"

namespace orv {
namespace {

constexpr int Width = 800, Height = 600, SpriteWidth = 400, Level = 100;

Image noiseImage(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Image image(width, height);
    for (size_t i = 0; i < image.byteCount(); ++i) image.data()[i] = uint8_t(random());
    return image;
}

// A standing character's mask: an opaque body with a soft 6-pixel edge, clear around it.
Image characterMask() {
    Image mask(SpriteWidth, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < SpriteWidth; ++x) {
            double dx = (x - 200) / 150.0, dy = (y - 330) / 290.0;
            // Depth inside an ellipse centred on (200, 330) with radii 150 and 290, scaled so that
            // 1 is reached 6 pixels in from the side. On row 330, x = 347 gives (1 - 0.98) * 25 =
            // 0.5 and a mask of 127, while x = 350 gives 0.
            double edge = (1.0 - std::sqrt(dx * dx + dy * dy)) * 150.0 / 6.0;
            uint8_t m = uint8_t(std::clamp(edge, 0.0, 1.0) * 255);
            // All three bytes of a pixel get the same value; BM_pixmanSprite relies on this when
            // it takes only the first.
            for (int k = 0; k < 3; ++k) mask.row(y)[x * 3 + k] = m;
        }
    return mask;
}

void BM_blendImages(benchmark::State& state) {
    Image a = noiseImage(Width, Height, 1), b = noiseImage(Width, Height, 2), out(Width, Height);
    for (auto _ : state) {
        blendImages(a, b, Level, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(activeBlendKernels().name);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.byteCount()));
}
BENCHMARK(BM_blendImages);

void BM_blendImagesScalar(benchmark::State& state) {
    Image a = noiseImage(Width, Height, 1), b = noiseImage(Width, Height, 2), out(Width, Height);
    for (auto _ : state) {
        scalarBlendKernels().blendLevel(b.data(), a.data(), a.byteCount(), Level, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.byteCount()));
}
BENCHMARK(BM_blendImagesScalar);

// Pixman works directly on the vector's memory, so pixels must not be resized once the image
// exists. The destructor's body runs before the members are destroyed, so the image is released
// while its memory is still there.
struct PixmanPicture {
    std::vector<uint32_t> pixels;
    pixman_image_t* image = nullptr;
    PixmanPicture(pixman_format_code_t format, int width, int height, unsigned seed) {
        // Pixman needs rows in whole 32-bit words: an a8 row of 401 pixels would take 404 bytes,
        // while a 32-bit row of 800 takes 3200.
        int stride = format == PIXMAN_a8 ? ((width + 3) & ~3) : width * 4;
        pixels.resize(size_t(stride) * height / 4);
        std::mt19937 random(seed);
        for (uint32_t& p : pixels) p = uint32_t(random());
        image = pixman_image_create_bits(format, width, height, pixels.data(), stride);
    }
    ~PixmanPicture() { pixman_image_unref(image); }
};

void BM_pixmanBlend(benchmark::State& state) {
    PixmanPicture a(PIXMAN_x8r8g8b8, Width, Height, 1), b(PIXMAN_x8r8g8b8, Width, Height, 2),
        out(PIXMAN_x8r8g8b8, Width, Height, 3);
    // Pixman's colour channels are 16 bits wide: 100 * 65535 / 256 gives 25599, the same share as
    // 100 of 256. Only alpha matters, as the image serves as a plain mask.
    pixman_color_t level{0, 0, 0, uint16_t(Level * 65535 / 256)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&level);
    for (auto _ : state) {
        // Copies b afresh on each pass; without this, a would be blended onto the previous pass's
        // result.
        pixman_image_composite32(PIXMAN_OP_SRC, b.image, nullptr, out.image, 0, 0, 0, 0, 0, 0, Width, Height);
        pixman_image_composite32(PIXMAN_OP_OVER, a.image, mask, out.image, 0, 0, 0, 0, 0, 0, Width, Height);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    pixman_image_unref(mask);
}
BENCHMARK(BM_pixmanBlend);

void BM_threeMemcpy(benchmark::State& state) {
    const size_t bytes = size_t(Width) * Height * 3;
    // The vectors are filled here, so the first touch of their memory falls outside the timing.
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2), c(bytes, 3), d(bytes), e(bytes), f(bytes);
    for (auto _ : state) {
        std::memcpy(d.data(), a.data(), bytes);
        std::memcpy(e.data(), b.data(), bytes);
        std::memcpy(f.data(), c.data(), bytes);
        benchmark::DoNotOptimize(d.data());
        benchmark::DoNotOptimize(e.data());
        benchmark::DoNotOptimize(f.data());
    }
}
BENCHMARK(BM_threeMemcpy);

void BM_drawSprite(benchmark::State& state) {
    Image target = noiseImage(Width, Height, 4), sprite = noiseImage(SpriteWidth, Height, 5), mask = characterMask();
    // The target is not restored between passes, here or in BM_pixmanSprite, so both draw over
    // their own earlier output.
    for (auto _ : state) {
        drawSprite(target, sprite, 0, 200, mask);
        benchmark::DoNotOptimize(target.data());
    }
}
BENCHMARK(BM_drawSprite);

void BM_pixmanSprite(benchmark::State& state) {
    PixmanPicture target(PIXMAN_x8r8g8b8, Width, Height, 4), sprite(PIXMAN_x8r8g8b8, SpriteWidth, Height, 5),
        mask(PIXMAN_a8, SpriteWidth, Height, 6);
    Image grey = characterMask();
    auto* maskBytes = reinterpret_cast<uint8_t*>(mask.pixels.data());
    const int stride = (SpriteWidth + 3) & ~3;
    // Replaces the constructor's noise with the character's mask. The stride has to match the one
    // the constructor gave pixman, and the image sees the new bytes because it shares this memory.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < SpriteWidth; ++x) maskBytes[y * stride + x] = grey.row(y)[x * 3];
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, sprite.image, mask.image, target.image, 0, 0, 0, 0, 200, 0,
                                 SpriteWidth, Height);
        benchmark::DoNotOptimize(target.pixels.data());
    }
}
BENCHMARK(BM_pixmanSprite);

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
    // The names must equal those of the benchmark functions, since the times are stored under
    // them; a pair with a missing time is skipped. The targets are only printed, so a missed one
    // does not change the exit code.
    return orv::bench::runWithRatios(argc, argv,
                                     {{"BM_blendImages", "BM_pixmanBlend", "at most 0.5"},
                                      {"BM_blendImages", "BM_threeMemcpy", "at most 2"},
                                      {"BM_drawSprite", "BM_pixmanSprite", "below 1"},
                                      {"BM_blendImages", "BM_blendImagesScalar", "below 1"}});
}
