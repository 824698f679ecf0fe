// The SDL port's copy of the picture area: what it hands out to be uploaded is only what
// really changed since the last upload.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/Image.h"
#include "platform/sdl/VisibleArea.h"

namespace orv {
namespace {

Image filled(int width, int height, uint32_t colour) {
    Image image(width, height);
    image.fillAll(colour);
    return image;
}

// The change runs on an area whose grey picture has already been handed out, so the expected bands
// hold only what the change itself altered. They must be listed in the order takeDirty returns
// them, because the comparison is made on text.
struct DirtyCase {
    const char* name;
    std::function<void(VisibleArea&)> change;  // after a first upload of a grey area
    std::vector<Rect> expected;
};

// Turns bands into text so that a failed comparison prints readable rectangles. Each one ends with
// a space, which is why the literal compared after the first upload ends with one too.
std::string describe(const std::vector<Rect>& bands) {
    std::string text;
    for (const Rect& r : bands)
        text += "{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
                std::to_string(r.height) + "} ";
    return text;
}

TEST(VisibleArea, HandsOutOnlyThePixelsThatDiffer) {
    const Image grey = filled(PictureWidth, PictureHeight, 0x808080);
    const Image icon = filled(16, 30, 0x0000FF);
    const DirtyCase cases[] = {
        {"nothing copied", [](VisibleArea&) {}, {}},
        {"the same picture again", [&](VisibleArea& a) { a.copyFrom(grey.view(), {0, 0, 800, 600}, 0, 0); }, {}},
        {"an icon erased and drawn again",
         [&](VisibleArea& a) {
             // The icon is taken as uploaded first, so it becomes the state to compare with.
             // Erasing it and drawing it again then ends on the same pixels, and nothing is due
             // although two copies were made. The erased strip is 24 wide, but the 8 columns
             // beyond the icon were grey already.
             a.copyFrom(icon.view(), {0, 0, 16, 30}, 720, 560);
             a.takeDirty();
             a.copyFrom(grey.view(), {720, 560, 24, 30}, 720, 560);
             a.copyFrom(icon.view(), {0, 0, 16, 30}, 720, 560);
         },
         {}},
        {"one pixel changed inside a whole copy",
         [&](VisibleArea& a) {
             Image changed = grey;
             // Alters just the middle byte of pixel 401: a difference in one of the three bytes is
             // enough to make the pixel dirty.
             changed.row(300)[401 * 3 + 1] = 0;
             a.copyFrom(changed.view(), {0, 0, 800, 600}, 0, 0);
         },
         {{401, 300, 1, 1}}},
        {"a band down the middle of every row",
         [&](VisibleArea& a) {
             // The source starts at its own column 0 and lands at column 301, so mixing up the two
             // offsets would show in the expected band.
             const Image band = filled(203, 600, 0x102030);
             a.copyFrom(band.view(), {0, 0, 203, 600}, 301, 0);
         },
         {{301, 0, 203, 600}}},
        {"the first and last pixel of one row",
         [&](VisibleArea& a) {
             Image changed = grey;
             // The first byte of the row and its last one, 799 * 3 + 2 = 2399. A row has a single
             // extent from its first to its last difference, so the 798 equal pixels between them
             // are handed out as well.
             changed.row(7)[0] = 0, changed.row(7)[799 * 3 + 2] = 0;
             a.copyFrom(changed.view(), {0, 0, 800, 600}, 0, 0);
         },
         {{0, 7, 800, 1}}},
        {"rows far apart, each a band of its own",
         [&](VisibleArea& a) {
             Image changed = grey;
             // Rows 300 and 307 come out as one band although the six rows between them are equal:
             // columns 20 to 500 make 481, rows 300 to 307 make 8. Rows 10 and 599 lie hundreds of
             // rows away and stay separate.
             changed.row(10)[30 * 3] = 0, changed.row(300)[500 * 3] = 0, changed.row(307)[20 * 3] = 0;
             changed.row(599)[799 * 3] = 0;
             a.copyFrom(changed.view(), {0, 0, 800, 600}, 0, 0);
         },
         {{30, 10, 1, 1}, {20, 300, 481, 8}, {799, 599, 1, 1}}},
        {"an icon drawn", [&](VisibleArea& a) { a.copyFrom(icon.view(), {0, 0, 16, 30}, 720, 560); },
         {{720, 560, 16, 30}}},
        {"a copy over the edge", [&](VisibleArea& a) { a.copyFrom(icon.view(), {0, 0, 16, 30}, 790, 590); },
         {{790, 590, 10, 10}}},
        {"everything marked", [](VisibleArea& a) { a.markAllDirty(); }, {{0, 0, 800, 600}}},
    };
    for (const DirtyCase& c : cases) {
        // A new area for each case, so no dirty state carries over. Its first copy must come out
        // whole, since nothing has been uploaded yet.
        VisibleArea area;
        area.copyFrom(grey.view(), {0, 0, 800, 600}, 0, 0);
        EXPECT_EQ(describe(area.takeDirty()), "{0,0,800,600} ") << c.name;
        c.change(area);
        EXPECT_EQ(describe(area.takeDirty()), describe(c.expected)) << c.name;
        // Taking the bands also clears them, so a second call with no copy in between has nothing
        // to give.
        EXPECT_TRUE(area.takeDirty().empty()) << c.name << ": handed out twice";
    }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(VisibleArea, UploadsPixelsAsOpaqueWordsOfTheirColour) {
    Image picture(2, 1);
    picture.row(0)[0] = 0x11, picture.row(0)[1] = 0x22, picture.row(0)[2] = 0x33;  // blue, green, red
    picture.row(0)[3] = 0xFF, picture.row(0)[4] = 0x00, picture.row(0)[5] = 0x80;
    VisibleArea area;
    area.copyFrom(picture.view(), {0, 0, 2, 1}, 10, 20);
    // The pitch of 12 bytes is three words while the area is two wide. Word 2 is therefore padding
    // that must stay 0, and word 3 starts the second row, which the copy never filled.
    uint32_t words[2 * 3] = {};  // two rows of three words: the pitch is wider than the area
    area.copyAsWords({10, 20, 2, 2}, reinterpret_cast<uint8_t*>(words), 12);
    EXPECT_EQ(words[0], 0xFF332211u);
    EXPECT_EQ(words[1], 0xFF8000FFu);
    EXPECT_EQ(words[2], 0u) << "written past the area's width";
    EXPECT_EQ(words[3], 0xFF000000u) << "the row below is black";
}

// Rows are converted several pixels at a time: every width and start, up to the area's
// last pixel, gives each pixel's own word and writes nothing past the row.
TEST(VisibleArea, UploadsWideAndOddAreasWordForWord) {
    Image picture(PictureWidth, PictureHeight);
    // A fixed seed gives the same noise on each run. Unsigned arithmetic wraps without harm, and
    // neighbouring pixels differ, so a word taken from the wrong pixel is noticed.
    uint32_t seed = 12345;
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth * 3; ++x) picture.row(y)[x] = uint8_t((seed = seed * 1103515245 + 12345) >> 16);
    VisibleArea area;
    area.copyFrom(picture.view(), {0, 0, PictureWidth, PictureHeight}, 0, 0);
    // Widths such as 7, 13 and 9 leave a remainder after a group of pixels, and the odd starts
    // shift the groups. The last three rectangles reach the bottom right pixel, where there is
    // nothing further to read ahead into.
    for (const Rect& r : {Rect{0, 0, PictureWidth, 2}, Rect{1, 5, 7, 1}, Rect{3, 9, 13, 3}, Rect{PictureWidth - 9, PictureHeight - 2, 9, 2},
                          Rect{0, PictureHeight - 1, PictureWidth, 1}, Rect{PictureWidth - 6, PictureHeight - 1, 6, 1}}) {
        // One spare word per row, filled with 0. A converted pixel has its top byte set to 0xFF,
        // so a write past the width can't pass for the padding.
        const int pitch = (r.width + 1) * 4;
        std::vector<uint32_t> words(size_t(r.height) * size_t(r.width + 1), 0);
        area.copyAsWords(r, reinterpret_cast<uint8_t*>(words.data()), pitch);
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                const uint8_t* p = picture.row(r.y + y) + (r.x + x) * 3;
                // Stops at the first wrong word, because one shifted row would otherwise report
                // hundreds of failures.
                ASSERT_EQ(words[size_t(y * (r.width + 1) + x)], 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
                    << r.x << "," << r.y << " " << r.width << "x" << r.height << " at " << x << "," << y;
            }
            EXPECT_EQ(words[size_t(y * (r.width + 1) + r.width)], 0u) << "written past the row";
        }
    }
}

}  // namespace
}  // namespace orv
