// Decoding pictures: the packed format against libjpeg-turbo decoding the same picture
// stored as a quality-90 JPEG, on every background of the demo and on a photo-like
// picture, whole and stage by stage, and the delta stage in each of its versions.
#include <cstdio>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "graphics/DeltaKernels.h"
#include "graphics/JpegDecoder.h"
#include "graphics/PictureDecoder.h"
#include "tools/AnimationPacker.h"
#include "tools/PackedPictureEncoder.h"
#include "tools/PictureCommands.h"

namespace orv {
namespace {

constexpr int Width = 800, Height = 600;

// A photo-like scene: a sky gradient with grain, shaded hills, a house of flat shapes
// and a foreground of fine random texture, where the packed format finds few repeats.
Image photoLikeScene() {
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

// Light through foliage as a camera sees it: smooth shapes of several sizes, hard edges
// where one shape ends, and a sensor's grain on every pixel. A lossless format codes
// the grain byte by byte; this one is shown for what it costs, with no goal.
Image grainyPhoto() {
    std::mt19937 random(42);
    std::normal_distribution<double> grain(0, 1.0);
    struct Blob {
        double x, y, radius, r, g, b;
    };
    std::vector<Blob> blobs;
    for (int i = 0; i < 160; ++i)
        blobs.push_back({double(random() % Width), double(random() % Height), 20.0 + random() % 160,
                         double(random() % 200), double(random() % 200), double(random() % 200)});
    Image image(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            double r = 60 + 40 * std::sin(x / 70.0 + y / 110.0), g = 90 + 30 * std::cos(y / 50.0), b = 70;
            for (const Blob& blob : blobs) {
                double d = std::hypot(x - blob.x, y - blob.y);
                if (d < blob.radius) {
                    double shade = 1 - 0.5 * d / blob.radius;
                    r = blob.r * shade, g = blob.g * shade, b = blob.b * shade;
                }
            }
            uint8_t* p = image.row(y) + x * 3;
            p[0] = uint8_t(std::clamp(int(b + grain(random)), 0, 255));
            p[1] = uint8_t(std::clamp(int(g + grain(random)), 0, 255));
            p[2] = uint8_t(std::clamp(int(r + grain(random)), 0, 255));
        }
    return image;
}

std::vector<uint8_t> jpegOf(const Image& image, int quality) { return tool::encodeJpeg(image.view(), quality); }

// One picture in both encodings, with what each packed stage reads.
struct BenchPicture {
    std::string name;
    const char* goal = "at most 0.7";  // of the packed time over libjpeg-turbo's
    std::vector<uint8_t> packed;
    std::vector<uint8_t> jpeg;
    PackedPictureHeader header;
    std::vector<uint8_t> lzOutput;   // what the LZ stage gives
    std::vector<uint8_t> deltaInput; // what the delta stage starts from
};

BenchPicture prepare(const std::string& name, const Image& image, const char* goal) {
    BenchPicture picture;
    picture.name = name;
    picture.goal = goal;
    picture.packed = tool::encodePackedPicture(image.view());
    picture.jpeg = jpegOf(image, 90);
    picture.header = readPackedHeader(picture.packed.data());
    const size_t pixels = size_t(picture.header.pixelDataLength());
    picture.lzOutput.resize(size_t(picture.header.lzOutputLength()));
    decodeLzStage(picture.packed.data() + PackedHeaderSize, picture.packed.size() - PackedHeaderSize,
                  picture.lzOutput.data(), picture.lzOutput.size());
    picture.deltaInput = picture.lzOutput;
    if (picture.header.hasRunLengthStage()) {
        picture.deltaInput.assign(pixels, 0);
        decodeRunLengthStage(picture.lzOutput.data(), picture.lzOutput.size(), picture.deltaInput.data(), pixels);
    }
    return picture;
}

std::vector<BenchPicture> pictures() {
    std::vector<BenchPicture> all;
    // The demo's backgrounds are its 800x600 pictures whose names begin with "A".
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ORVANTE_DEMO_PICTURES, error))
        if (entry.path().extension() == ".png" && entry.path().filename().string()[0] == 'A') files.push_back(entry);
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        Image image = tool::readPng(file.string());
        if (image.width() == Width && image.height() == Height)
            all.push_back(prepare(file.stem().string(), image, "at most 0.7"));
    }
    if (all.empty()) std::fprintf(stderr, "no demo backgrounds in %s: build the demo first\n", ORVANTE_DEMO_PICTURES);
    all.push_back(prepare("photo-like", photoLikeScene(), "below 1.0"));
    all.push_back(prepare("grainy-photo", grainyPhoto(), "none, for information"));
    return all;
}

std::string stagesOf(const BenchPicture& picture) {
    return std::to_string(picture.packed.size()) + " bytes, LZ" +
           (picture.header.hasRunLengthStage() ? " + run-length" : "") +
           (picture.header.hasDeltaStage() ? " + delta" : "");
}

void packedWhole(benchmark::State& state, const BenchPicture& picture) {
    Image target(Width, Height);
    for (auto _ : state) {
        PackedDecodeResult result = decodePackedPicture(picture.packed.data(), picture.packed.size(), target);
        benchmark::DoNotOptimize(result.status);
    }
    state.SetLabel(stagesOf(picture));
}

void lzStage(benchmark::State& state, const BenchPicture& picture) {
    std::vector<uint8_t> output(picture.lzOutput.size());
    for (auto _ : state) {
        StageResult result = decodeLzStage(picture.packed.data() + PackedHeaderSize,
                                           picture.packed.size() - PackedHeaderSize, output.data(), output.size());
        benchmark::DoNotOptimize(result.produced);
    }
}

void runLengthStage(benchmark::State& state, const BenchPicture& picture) {
    std::vector<uint8_t> output(picture.deltaInput.size());
    for (auto _ : state) {
        StageResult result =
            decodeRunLengthStage(picture.lzOutput.data(), picture.lzOutput.size(), output.data(), output.size());
        benchmark::DoNotOptimize(result.produced);
    }
}

// Undone again and again in place: the work does not depend on the bytes.
void deltaStage(benchmark::State& state, const BenchPicture& picture, const DeltaKernels& kernels) {
    std::vector<uint8_t> pixels = picture.deltaInput;
    for (auto _ : state) {
        kernels.undoDelta(pixels.data(), pixels.size());
        benchmark::ClobberMemory();
    }
    state.SetLabel(kernels.name);
}

void jpegWhole(benchmark::State& state, const BenchPicture& picture) {
    Image target(Width, Height);
    for (auto _ : state) {
        JpegDecodeResult result = decodeJpeg(picture.jpeg.data(), picture.jpeg.size(), target);
        benchmark::DoNotOptimize(result.status);
    }
    state.SetLabel(std::to_string(picture.jpeg.size()) + " bytes, quality 90");
}

template <typename Body>
void add(const std::string& name, Body body) {
    benchmark::RegisterBenchmark(name.c_str(), body)->Unit(benchmark::kMicrosecond);
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
    using namespace orv;
    static const std::vector<BenchPicture> all = pictures();
    std::vector<bench::RatioPair> ratios;
    std::vector<const DeltaKernels*> deltaKernels{&scalarDeltaKernels(), &sse2DeltaKernels()};
    if (avx2DeltaKernels()) deltaKernels.push_back(avx2DeltaKernels());
    for (const BenchPicture& picture : all) {
        const std::string packed = "packed/" + picture.name, jpeg = "jpeg/" + picture.name;
        add(packed, [&picture](benchmark::State& state) { packedWhole(state, picture); });
        add(jpeg, [&picture](benchmark::State& state) { jpegWhole(state, picture); });
        add("stage/lz/" + picture.name, [&picture](benchmark::State& state) { lzStage(state, picture); });
        if (picture.header.hasRunLengthStage())
            add("stage/run-length/" + picture.name,
                [&picture](benchmark::State& state) { runLengthStage(state, picture); });
        if (picture.header.hasDeltaStage())
            for (const DeltaKernels* kernels : deltaKernels)
                add("stage/delta-" + std::string(kernels->name) + "/" + picture.name,
                    [&picture, kernels](benchmark::State& state) { deltaStage(state, picture, *kernels); });
        ratios.push_back({packed, jpeg, picture.goal});
    }
    return bench::runWithRatios(argc, argv, ratios);
}
