// The ground the choice and menu tests stand on: a game of scripts and code-drawn
// pictures, and an engine started in-process on a headless platform of the test's
// choosing (by default one that keeps every frame it refreshes).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/MainLoop.h"
#include "engine/Startup.h"
#include "graphics/RecordingPlatform.h"
#include "graphics/SceneFixture.h"
#include "support/TestGame.h"

namespace orv::test {

// A game of `scripts` whose picture archive holds `pictures`.
struct ChoiceGame {
    explicit ChoiceGame(const Scripts& scripts, const PictureList& pictures = {}) : game(scripts) {
        if (!pictures.empty()) packPictures(game, pictures);
    }
    TestGame game;
};

template <class PlatformType = RecordingPlatform>
struct PlatformRun {
    explicit PlatformRun(const ChoiceGame& choiceGame) : previousDirectory(std::filesystem::current_path()) {
        std::filesystem::current_path(choiceGame.game.dir);
        EngineOptions options;
        options.configDir = choiceGame.game.configDir;
        options.seeded = true;
        options.seed = 1;
        engine = std::make_unique<Engine>(platform, options);
        FormCreate(*engine);
    }
    ~PlatformRun() {
        std::error_code ignored;
        std::filesystem::current_path(previousDirectory, ignored);
    }

    void passes(int count) {
        for (int i = 0; i < count && !engine->loop.WindowClosed; ++i) runPass(*engine);
    }
    // Starts the game (the first pass loads "main"), lets `setUp` change the state, then
    // runs until a choice opens or the text waits.
    void start(const std::function<void(Engine&)>& setUp = {}) {
        passes(1);
        if (setUp) setUp(*engine);
        for (int pass = 0; pass < 2000 && engine->loop.SelectActive == 0 && engine->loop.TextWait == WaitNone;
             ++pass)
            passes(1);
    }

    PlatformType platform;
    std::unique_ptr<Engine> engine;
    std::filesystem::path previousDirectory;
};

// A picture whose every byte differs from its neighbours', so that a copy from the
// wrong place or a blend with the wrong weight shows.
inline Image patternImage(int width, int height, int seed) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < image.bytesPerRow(); ++i)
            image.row(y)[i] = static_cast<uint8_t>((i * 7 + y * 13 + seed * 31) % 251);
    return image;
}

// True when the rectangle of `view` holds exactly what the rectangle of `source` at
// (sourceX, sourceY) holds.
inline bool sameRect(const PixelView& view, int x, int y, int width, int height, const PixelView& source,
                     int sourceX, int sourceY) {
    for (int row = 0; row < height; ++row)
        if (!std::equal(view.row(y + row) + 3 * x, view.row(y + row) + 3 * (x + width),
                        source.row(sourceY + row) + 3 * sourceX))
            return false;
    return true;
}
inline bool sameRect(const PixelView& view, int x, int y, int width, int height, const PixelView& source) {
    return sameRect(view, x, y, width, height, source, x, y);
}

}  // namespace orv::test
