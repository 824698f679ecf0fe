// The transition tests' fixture: an engine on the headless platform whose visible area
// shows one picture pattern while ScreenBuffer holds another, with every refresh written
// to a frames folder, and the small readers the tests compare frames with.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/Transitions.h"
#include "support/TestGame.h"

namespace orv::test {

// Two patterns that differ in at least one byte at every pixel: their blue and green
// bytes differ by (4x - 3y + 100) and (4x - 3y + 70), never both 0 mod 256.
inline uint8_t oldByte(int x, int y, int c) { return uint8_t(x * 3 + y * 5 + c * 70); }
inline uint8_t newByte(int x, int y, int c) { return uint8_t(x * 7 + y * 2 + c * 40 + 100); }

inline Image patternImage(uint8_t (*byte)(int, int, int)) {
    Image image(PictureWidth, PictureHeight);
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            for (int c = 0; c < 3; ++c) image.row(y)[3 * x + c] = byte(x, y, c);
    return image;
}

// The number of pixels where the view and the image differ.
inline int differingPixels(const PixelView& view, const Image& image) {
    int count = 0;
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            count += std::memcmp(view.row(y) + 3 * x, image.row(y) + 3 * x, 3) != 0;
    return count;
}

// A 24-bit BMP as the frames folder holds them: rows bottom-up, padded to 4 bytes.
inline Image readBmp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto read32 = [&](size_t at) {
        return int32_t(bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 | bytes.at(at + 3) << 24);
    };
    const int offset = read32(10), width = read32(18), height = read32(22);
    const int stride = (width * 3 + 3) / 4 * 4;
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.row(y), &bytes.at(size_t(offset) + size_t(height - 1 - y) * stride), size_t(width) * 3);
    return image;
}

// An engine whose visible area shows the old pattern, PreviousScreen holding it and
// ScreenBuffer the new one, with every refresh written to a frames folder.
struct TransitionFixture {
    explicit TransitionFixture(const std::string& input = "")
        : run(game, input), engine(*run.engine), oldPicture(patternImage(oldByte)),
          newPicture(patternImage(newByte)) {
        engine.PreviousScreen = oldPicture;
        engine.ScreenBuffer = newPicture;
        run.platform.copyToPictureArea(oldPicture.view(), {0, 0, PictureWidth, PictureHeight}, 0, 0);
        engine.vars.S[16] = 16;
        engine.vars.S[20] = 250;
        engine.vars.S[21] = 550;
        run.platform.setFramesDirectory(frames.path);
    }

    // Runs the transition and returns its virtual duration.
    uint32_t present(int number) {
        uint32_t start = run.platform.tickMs();
        runTransition(engine, number);
        return run.platform.tickMs() - start;
    }

    std::vector<std::string> framePaths() const {
        std::vector<std::string> paths;
        for (const auto& entry : std::filesystem::directory_iterator(frames.path)) paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());  // the numbers are zero-padded
        return paths;
    }

    PixelView visible() { return run.platform.pictureArea(); }

    TestGame game{Scripts{{"main", "=\n"}}};
    EngineRun run;
    Engine& engine;
    TempDir frames;
    Image oldPicture;
    Image newPicture;
};

}  // namespace orv::test
