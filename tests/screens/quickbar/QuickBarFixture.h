// A started game with a button sheet and an auto gauge drawn by code, its message window
// shown over a scene of one colour: the ground the quick-button bar's tests stand on.
#pragma once

#include <gtest/gtest.h>

#include "screens/quickbar/QuickBar.h"
#include "screens/quickbar/QuickBarRules.h"
#include "text/BacklogViewFixture.h"
#include "text/WindowImage.h"
#include "text/WindowState.h"

namespace orv::test {

// The sheet's mask byte at (x, y) of a button: stripes of 0, 255 and values between,
// so that every branch of the masked draw shows.
inline uint8_t sheetMask(int x, int y) {
    static constexpr uint8_t levels[] = {0, 255, 128, 40, 255, 200, 0, 1, 254};
    return levels[(x + 2 * y) % 9];
}
// The lit and on pictures of the column at sheet x `column`, distinct per column.
inline uint32_t litColour(int column) { return 0x2040F0 + uint32_t(column); }
inline uint32_t onColour(int column) { return 0xF04020 + (uint32_t(column) << 8); }

// "sys_qbtn" as the bar reads it: per column, the lit picture, its mask, the on picture
// and its mask, each `height` rows of the column's button.
inline Image buttonSheet(int width = 264, int height = 120) {
    Image sheet(width, height);
    for (const QuickButton& b : QuickButtons) {
        const int h = b.height;
        sheet.fill({b.sheetColumn, 0, b.width, h}, litColour(b.sheetColumn));
        sheet.fill({b.sheetColumn, 2 * h, b.width, h}, onColour(b.sheetColumn));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < b.width; ++x)
                for (int part : {1, 3}) {
                    const uint8_t m = sheetMask(x, y);
                    sheet.fill({b.sheetColumn + x, part * h + y, 1, 1}, uint32_t(m) * 0x010101);
                }
    }
    return sheet;
}

// The gauge: row r in a colour of its own, so the rows drawn tell where they came from.
inline uint32_t gaugeColour(int row) { return 0x10C010 + uint32_t(row) * 2; }
inline Image autoGauge() {
    Image gauge(6, 70);
    for (int r = 0; r < 70; ++r) gauge.fill({0, r, 6, 1}, gaugeColour(r));
    return gauge;
}

inline PictureList barPictures(const Image& sheet = buttonSheet()) {
    PictureList pictures = viewPictures();
    pictures.push_back({"sys_qbtn", sheet});
    pictures.push_back({"SYS_AUTO_BAR", autoGauge()});
    return pictures;
}

// One byte through the bar's masked draw.
inline uint8_t throughMask(uint8_t bar, uint8_t sheet, uint8_t m) {
    if (m == 255) return sheet;
    if (m == 0) return bar;
    return uint8_t((bar * (255 - m) + sheet * m) >> 8);
}
inline uint32_t throughMask(uint32_t bar, uint32_t sheet, uint8_t m) {
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8)
        result |= uint32_t(throughMask(uint8_t(bar >> shift), uint8_t(sheet >> shift), m)) << shift;
    return result;
}

// The message window is up over the scene (no window picture: the scene shows through),
// composed with its bar, and nothing is hovered yet.
struct BarRun : ViewRun {
    explicit BarRun(const Image& sheet = buttonSheet()) : ViewRun(barPictures(sheet)) {
        e().text.WindowShown = true;
        e().scene.WindowBackingValid = false;
        composeWindowImage(e());
        putWindowImage(e(), true);
    }
    // A pointer move to (x, y) and a left click there, as the window delivers them.
    void click(int x, int y) {
        PBMouseMove(e(), x, y);
        PBMouseDown(e(), MouseButton::Left, x, y);
    }
    void key(int kind) { FormKeyDown(e(), Key(int(Key::F1) + kind - 1)); }
    // Whether the visible area shows button `b` drawn from `colour` through the sheet's
    // mask over the scene.
    ::testing::AssertionResult showsButton(const QuickButton& b, uint32_t colour) {
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const uint32_t expected = throughMask(SceneColour, colour, sheetMask(x, y));
                const uint32_t seen = at(b.x + x, 450 + b.y + y);
                if (seen != expected)
                    return ::testing::AssertionFailure() << "button " << b.kind << " at (" << x << ", " << y
                                                         << "): expected " << std::hex << expected << ", saw " << seen;
            }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult showsPlain(const QuickButton& b) {
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                if (at(b.x + x, 450 + b.y + y) != SceneColour)
                    return ::testing::AssertionFailure() << "button " << b.kind << " is drawn at (" << x << ", " << y << ")";
        return ::testing::AssertionSuccess();
    }
};

inline const QuickButton& button(int kind) { return *quickButton(kind); }
inline int centreX(int kind) { return button(kind).x + button(kind).width / 2; }
inline int centreY(int kind) { return 450 + button(kind).y + button(kind).height / 2; }

}  // namespace orv::test
