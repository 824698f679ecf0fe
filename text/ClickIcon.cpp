// The click-wait icon: drawn straight onto the visible area over what the screen buffer
// holds, so that erasing it is one copy back from the screen buffer, which never holds it.
#include <algorithm>

#include "engine/Engine.h"
#include "text/MessageWindow.h"
#include "text/WindowImage.h"
#include "text/WindowState.h"

namespace orv {
namespace {

// The icon's height is also erased, not only a 24x24 square, so that no row of the
// icon is left behind on the visible area.
constexpr int EraseWidth = 24;
constexpr int EraseHeight = ClickIconHeight;

bool iconFits(int x, int y) {
    return x >= 0 && y >= 0 && x + ClickIconWidth <= PictureWidth && y + ClickIconHeight <= PictureHeight;
}

bool sheetComplete(const Image& sheet) {
    return sheet.width() >= ClickIconWidth * ClickIconFrames && sheet.height() >= 2 * ClickIconHeight;
}

}  // namespace

void animateClickIcon(Engine& e) {
    if (e.loop.Skipping) return;
    WindowState& w = windowState(e);
    if (!w.IconErased) eraseClickIcon(e);
    w.ClickIconCounter += 1;
    const int frame = int((w.ClickIconCounter >> 2) % ClickIconFrames);
    if (e.vars.S[150] != 0) {
        w.ClickIconX = 32 + 12 * e.text.TextColumn;
        w.ClickIconY = 32 + 28 * e.text.TextRow;
    } else {
        w.ClickIconX = 720;
        w.ClickIconY = 560;
    }
    if (!sheetComplete(w.ClickIconSheet) || !iconFits(w.ClickIconX, w.ClickIconY)) return;
    const int sheetX = ClickIconWidth * frame * 3;
    for (int r = 0; r < ClickIconHeight; ++r) {
        const uint8_t* screen = e.ScreenBuffer.row(w.ClickIconY + r) + w.ClickIconX * 3;
        maskBlendBytes(screen, w.ClickIconSheet.row(r) + sheetX, ClickIconWidth * 3,
                       w.ClickIconSheet.row(ClickIconHeight + r) + sheetX, w.ClickIcon.row(r));
    }
    e.platform.copyToPictureArea(w.ClickIcon.view(), {0, 0, ClickIconWidth, ClickIconHeight}, w.ClickIconX,
                                 w.ClickIconY);
    e.pictureAreaChanged = true;
    w.IconErased = false;
}

void eraseClickIcon(Engine& e) {
    WindowState& w = windowState(e);
    e.platform.copyToPictureArea(e.ScreenBuffer.view(), {w.ClickIconX, w.ClickIconY, EraseWidth, EraseHeight},
                                 w.ClickIconX, w.ClickIconY);
    e.pictureAreaChanged = true;
    w.IconErased = true;
}

}  // namespace orv
