#include <gtest/gtest.h>

#include "graphics/BmpWriter.h"
#include "graphics/Image.h"

namespace orv {
namespace {

uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

TEST(BmpWriter, WritesBottomUpRowsPaddedToFourBytes) {
    Image image(3, 2);  // 9 bytes a row, stored as 12
    image.fill({0, 0, 3, 1}, 0x0000FF);  // top row red
    image.fill({0, 1, 3, 1}, 0xFF0000);  // bottom row blue
    std::vector<uint8_t> bmp = encodeBmp24(image.view());
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(read32(bmp, 2), bmp.size());
    EXPECT_EQ(read32(bmp, 10), 54u);
    EXPECT_EQ(read32(bmp, 18), 3u);
    EXPECT_EQ(read32(bmp, 22), 2u);
    EXPECT_EQ(bmp[28], 24);
    // The first stored row is the bottom one: blue is the first byte of each pixel.
    EXPECT_EQ((std::vector<uint8_t>(bmp.begin() + 54, bmp.begin() + 66)),
              (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bmp[66 + 2], 255);  // red of the top row
}

TEST(BmpWriter, ReportsAFileThatCannotBeWritten) {
    Image image(1, 1);
    EXPECT_FALSE(writeBmp24("/nonexistent-folder/shot.bmp", image.view()));
}

}  // namespace
}  // namespace orv
