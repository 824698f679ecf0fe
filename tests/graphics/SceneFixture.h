// Pictures drawn by code and packed into a test game, and an engine on the headless
// platform with its scene initialised: the ground the scene and picture-command tests
// stand on.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "graphics/Composition.h"
#include "support/TestGame.h"
#include "tools/PackedPictureEncoder.h"
#include "tools/ToolGame.h"

namespace orv::test {

inline Image solidImage(int width, int height, uint32_t colour) {
    Image image(width, height);
    image.fillAll(colour);
    return image;
}

// The colour of a pixel, red in the low byte.
inline uint32_t colourAt(const PixelView& view, int x, int y) {
    const uint8_t* p = view.row(y) + 3 * x;
    return uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
}
inline uint32_t colourAt(const Image& image, int x, int y) { return colourAt(image.view(), x, y); }

// A colour drawn through a mask byte of 255: the masked blend weighs the picture by
// 255/256, so each non-zero byte comes out one lower.
constexpr uint32_t throughFullMask(uint32_t colour) {
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) result |= (((colour >> shift) & 0xFF) * 255 >> 8) << shift;
    return result;
}

// A character picture and its mask ("M" in place of the first letter), both `width`
// wide and 600 high: the colour wherever the mask is 255.
inline std::vector<std::pair<std::string, Image>> character(const std::string& name, uint32_t colour,
                                                            int width = 200) {
    return {{name, solidImage(width, PictureHeight, colour)},
            {"M" + name.substr(1), solidImage(width, PictureHeight, 0xFFFFFF)}};
}

using PictureList = std::vector<std::pair<std::string, Image>>;

// Writes the pictures as packed pictures into the game's "qv_gra.kvt".
inline void packPictures(const TestGame& game, const PictureList& pictures) {
    std::vector<tool::PackEntry> entries;
    for (const auto& [name, image] : pictures) entries.push_back({name, tool::encodePackedPicture(image.view())});
    tool::writeArchive(game.dir + "/qv_gra.kvt", IndexLayout::SizedName, 32, entries);
}

// A game whose main script is `mainScript`, holding `pictures`; the engine has gone
// through start-up and its scene is initialised, but no pass has run.
struct SceneRun {
    explicit SceneRun(const PictureList& pictures = {}, const std::string& mainScript = "",
                      const std::string& input = "")
        : game({{"main", mainScript}}), run((packPictures(game, pictures), game), input), engine(*run.engine) {
        initialiseScene(engine);
    }
    PixelView visible() { return run.platform.pictureArea(); }
    // The transitions run so far, as the log records them.
    std::vector<std::string> transitions() const {
        std::vector<std::string> found;
        for (const std::string& entry : engine.Log)
            if (entry.rfind("transition ", 0) == 0) found.push_back(entry);
        return found;
    }

    TestGame game;
    EngineRun run;
    Engine& engine;
};

}  // namespace orv::test
