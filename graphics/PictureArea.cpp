// Small pieces the picture commands and the composition share: loading a scene picture
// with its error report, moving whole images to and from the visible area, and reading
// the words of picture arguments.
#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/Engine.h"
#include "graphics/Composition.h"
#include "graphics/PictureLoader.h"
#include "platform/TextCodec.h"

namespace orv {

bool loadScenePicture(Engine& e, std::string_view name, Image& target) {
    PictureBuffers buffers;
    return loadScenePicture(e, name, target, buffers);
}

bool loadScenePicture(Engine& e, std::string_view name, Image& target, PictureBuffers& buffers) {
    PictureResult result = loadPicture(e.archives, name, target, buffers);
    if (result.status == PictureStatus::NotFound) scriptWarning(e, "missing picture '" + sjisToUtf8(name) + "'");
    else if (result.status != PictureStatus::Loaded) scriptWarning(e, "picture '" + sjisToUtf8(name) + "': " + result.fault);
    return static_cast<bool>(result);
}

bool loadFullSizePicture(Engine& e, std::string_view name, Image& layer) {
    Image picture;
    PictureBuffers buffers;
    return loadFullSizePicture(e, name, layer, picture, buffers);
}

bool loadFullSizePicture(Engine& e, std::string_view name, Image& layer, Image& picture, PictureBuffers& buffers) {
    if (!loadScenePicture(e, name, picture, buffers)) return false;
    if (picture.width() == layer.width() && picture.height() == layer.height()) {
        // The layer's old pixels become the next picture's storage.
        std::swap(picture, layer);
    } else {
        // Every layer of the picture area keeps its 800x600 size, which the blends and
        // transitions rely on.
        layer.fillAll(0);
        layer.copyFrom(picture, {0, 0, picture.width(), picture.height()}, 0, 0);
    }
    return true;
}

void showImage(Engine& e, const Image& image) {
    e.platform.copyToPictureArea(image.view(), {0, 0, image.width(), image.height()}, 0, 0);
    e.platform.refresh();
}

void copyPictureAreaInto(Engine& e, Image& target) {
    PixelView area = e.platform.pictureArea();
    if (!area.pixels) return;
    const int rows = std::min(area.height, target.height());
    const size_t bytes = size_t(std::min(area.width, target.width())) * 3;
    for (int y = 0; y < rows; ++y) std::memcpy(target.row(y), area.row(y), bytes);
}

int levelDigit(char digit) {
    if (digit >= '0' && digit <= '9') return (digit - '0') * 16;
    if (digit >= 'a' && digit <= 'f') return (digit - 'a' + 10) * 16;
    if (digit >= 'A' && digit <= 'F') return (digit - 'A' + 10) * 16;
    if (digit == 'g' || digit == 'G') return 255;
    return 0;
}

uint32_t solidColour(std::string_view word) {
    auto digit = [word](size_t i) { return i < word.size() ? levelDigit(word[i]) : 0; };
    return uint32_t(digit(1)) | uint32_t(digit(2)) << 8 | uint32_t(digit(3)) << 16;
}

std::string upperSjis(std::string_view text) {
    std::string upper(text);
    for (size_t i = 0; i < upper.size(); ++i) {
        uint8_t c = uint8_t(upper[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ++i;  // a trail byte may look like a letter
        else if (c >= 'a' && c <= 'z') upper[i] = char(c - 'a' + 'A');
    }
    return upper;
}

std::string fitField(std::string_view text, int size) {
    text = text.substr(0, std::min(text.size(), size_t(size - 1)));
    // A two-byte character cut in half would leave a lead byte without its trail.
    size_t i = 0;
    while (i < text.size()) {
        uint8_t c = uint8_t(text[i]);
        bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (lead && i + 1 >= text.size()) break;
        i += lead ? 2 : 1;
    }
    return std::string(text.substr(0, i));
}

}  // namespace orv
