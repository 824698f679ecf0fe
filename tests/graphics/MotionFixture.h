// The ground of the motion tests: a game built by the test with animations and pictures,
// run on the headless platform with every refresh kept as a frame, and the readers that
// tell when each frame was shown and what it holds.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "graphics/JpegDecoder.h"
#include "graphics/SceneFixture.h"
#include "graphics/TransitionFixture.h"
#include "tools/AnimationPacker.h"

namespace orv::test {

using AnimationList = std::vector<std::pair<std::string, tool::AnimationSource>>;

inline std::vector<uint8_t> solidJpeg(int width, int height, uint32_t colour) {
    Image image(width, height);
    image.fillAll(colour);
    return tool::encodeJpeg(image.view(), 100);
}

// What the engine shows for a JPEG: the decoder's own output, so that the tests do not
// depend on how exactly the codec keeps a colour.
inline Image decodedJpeg(const std::vector<uint8_t>& jpeg) {
    Image image;
    decodeJpeg(jpeg.data(), jpeg.size(), image);
    return image;
}

inline void packAnimations(const TestGame& game, const AnimationList& animations) {
    std::vector<tool::PackEntry> entries;
    for (const auto& [name, source] : animations) entries.push_back({name, tool::encodeAnimationEntry(source)});
    if (!entries.empty()) tool::writeArchive(game.dir + "/qv_anim.kvt", IndexLayout::SizedName, 32, entries);
}

struct ShownFrame {
    uint32_t timeMs = 0;
    Image picture;
};

// A game whose main script is `mainScript`, with the given animations and pictures;
// every refresh after the game's start is written to a frames folder.
struct MotionRun {
    MotionRun(const std::string& mainScript, const AnimationList& animations = {}, const PictureList& pictures = {},
              const std::string& input = "", Scripts extraScripts = {})
        : game(withMain(std::move(extraScripts), mainScript)),
          run((packAnimations(game, animations), packPictures(game, pictures), game), input), engine(*run.engine) {
        run.passes(1);  // starts the game: the script runs from the next pass
        run.platform.setFramesDirectory(framesDir.path);
    }

    static Scripts withMain(Scripts scripts, const std::string& mainScript) {
        scripts["main"] = mainScript;
        return scripts;
    }

    // The frames shown so far, in order, with the virtual time of each.
    std::vector<ShownFrame> frames() const {
        std::vector<std::string> paths;
        for (const auto& entry : std::filesystem::directory_iterator(framesDir.path)) paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        std::vector<ShownFrame> shown;
        for (const std::string& path : paths) {
            const size_t dash = path.rfind('-');
            shown.push_back({uint32_t(std::strtoul(path.c_str() + dash + 1, nullptr, 10)), readBmp(path)});
        }
        return shown;
    }
    std::vector<std::string> logged(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& entry : engine.Log)
            if (entry.rfind(prefix, 0) == 0) found.push_back(entry);
        return found;
    }
    PixelView visible() { return run.platform.pictureArea(); }

    TestGame game;
    EngineRun run;
    Engine& engine;
    TempDir framesDir;
};

}  // namespace orv::test
