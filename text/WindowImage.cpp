#include "text/WindowImage.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "graphics/Blend.h"
#include "graphics/PictureLoader.h"
#include "graphics/WindowLayerHooks.h"
#include "screens/quickbar/QuickBar.h"
#include "text/MessageWindow.h"
#include "text/WindowState.h"

namespace orv {

void maskBlendBytes(const uint8_t* a, const uint8_t* b, int count, const uint8_t* mask, uint8_t* out) {
    const int groups = count / 8;
    if (groups > 0) maskBlendRow(a, b, groups, mask, out);
    for (int i = groups * 8; i < count; ++i) out[i] = uint8_t((a[i] * (255 - mask[i]) + b[i] * mask[i]) >> 8);
}

namespace {

// A row of one colour (red in the low byte), `width` pixels.
std::vector<uint8_t> colourRow(int width, uint32_t colour) {
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[x * 3] = uint8_t(colour >> 16);
        row[x * 3 + 1] = uint8_t(colour >> 8);
        row[x * 3 + 2] = uint8_t(colour);
    }
    return row;
}

void loadSystemPicture(Engine& e, const char* name, Image& target) {
    if (!loadPicture(e.archives, name, target)) scriptWarning(e, std::string("system picture missing: ") + name);
}

}  // namespace

void initialiseMessageWindow(Engine& e) {
    WindowState& w = windowState(e);
    w = WindowState{};
    buildWindowPicture(e);
    loadSystemPicture(e, "sys_clickw", w.ClickIconSheet);
    e.text.PageEmpty = true;
    e.text.WindowShown = false;
}

void buildWindowPicture(Engine& e) {
    WindowState& w = windowState(e);
    loadSystemPicture(e, "sys_tw", w.WindowPicture);
    loadSystemPicture(e, "sys_tw1", w.TintMask);
    const Settings& s = e.settings;
    // Only the rows and columns that the look, its mask and the tint mask all have are
    // tinted, so that a picture of the wrong size is never read or written past its end.
    const int rows = std::min({w.TintMask.height(), WindowHeight, w.WindowPicture.height() - WindowHeight});
    const int width = std::min(w.TintMask.width(), w.WindowPicture.width());
    if (rows <= 0 || width <= 0) return;
    const std::vector<uint8_t> tint = colourRow(width, uint32_t(s.TxbgR) | uint32_t(s.TxbgG) << 8 | uint32_t(s.TxbgB) << 16);
    const std::vector<uint8_t> opacity(size_t(width) * 3, uint8_t(s.TxbgA));
    for (int r = 0; r < rows; ++r) {
        const uint8_t* mask = w.TintMask.row(r);
        uint8_t* look = w.WindowPicture.row(r);
        uint8_t* lookMask = w.WindowPicture.row(WindowHeight + r);
        maskBlendBytes(look, tint.data(), width * 3, mask, look);
        maskBlendBytes(lookMask, opacity.data(), width * 3, mask, lookMask);
    }
}

void composeWindowImage(Engine& e) {
    WindowState& w = windowState(e);
    // In full-screen text mode the quick buttons stand on the darkened scene, whether or
    // not the window's cache still matches the scene.
    if (e.vars.S[150] != 0) setQuickBarBacking(e, e.TextModeBuffer, WindowTop);
    if (e.scene.WindowBackingValid) {
        w.WindowImage = w.WindowImageCache;
        return;
    }
    // In full-screen text mode the window image is not used and the cache stays as it was.
    if (e.vars.S[150] != 0) return;
    const Image& picture = w.WindowPicture;
    const int pictureBytes = std::min(picture.width(), PictureWidth) * 3;
    for (int r = 0; r < WindowHeight; ++r) {
        const uint8_t* scene = e.SceneBuffer.row(WindowTop + r);
        uint8_t* out = w.WindowImage.row(r);
        std::copy(scene, scene + PictureWidth * 3, out);
        if (WindowHeight + r < picture.height())
            maskBlendBytes(out, picture.row(r), pictureBytes, picture.row(WindowHeight + r), out);
    }
    // The buttons are drawn over the window as composed, and the cache keeps them.
    setQuickBarBacking(e, w.WindowImage, 0);
    drawQuickBar(e, QuickBarMode::WindowImage);
    w.WindowImageCache = w.WindowImage;
    e.scene.WindowBackingValid = true;
}

void putWindowImage(Engine& e, bool show) {
    const Image& image = windowState(e).WindowImage;
    const Rect strip{0, 0, PictureWidth, WindowHeight};
    e.ScreenBuffer.copyFrom(image, strip, 0, WindowTop);
    if (show) {
        e.platform.copyToPictureArea(e.ScreenBuffer.view(), {0, WindowTop, PictureWidth, WindowHeight}, 0, WindowTop);
        e.pictureAreaChanged = true;
    }
}

// --- The presentation's hooks -------------------------------------------------------------

void composeMessageWindowImage(Engine& e) { composeWindowImage(e); }
void drawMessageWindowLayer(Engine& e) { putWindowImage(e, false); }
void drawMessageWindowPage(Engine& e) { redrawTextPage(e); }

}  // namespace orv
