// Turning a rasterised glyph into a cell, and the cell's shadow.
#include <algorithm>

#include "text/GlyphRenderer.h"

namespace orv {

// Rasteriser levels become cell bytes, and a finished cell is averaged into its shadow. Level 1
// gives 93; from level 55 on the cap of 255 holds.
uint8_t glyphLevel(int level) {
    if (level <= 0) return 0;
    return uint8_t(std::min(255, 3 * level + 90));
}

bool makeGlyphCell(const GlyphBitmap& bitmap, int ascent, GlyphCell& cell) {
    const size_t size = bitmap.byteCount();
    constexpr size_t CellBytes = GlyphCellWidth * GlyphCellHeight;
    // Tested before the reset below, so that a refusal leaves the caller's cell intact.
    if (size == 0 || size >= CellBytes || bitmap.blackBoxWidth <= 0 || bitmap.bytesPerRow < bitmap.blackBoxWidth ||
        bitmap.levels.size() < size)
        return false;
    cell = GlyphCell{};
    const int top = ascent - bitmap.originY + 2;
    for (int j = 0; j < bitmap.blackBoxHeight; ++j) {
        const int row = top + j;
        if (row < 0 || row >= GlyphCellHeight) continue;
        const uint8_t* levels = bitmap.levels.data() + size_t(j) * bitmap.bytesPerRow;
        for (int k = 0; k < bitmap.blackBoxWidth; ++k) {
            const int column = bitmap.originX + k;
            // at() checks no bounds: column 32 would land in column 0 of the next row.
            if (column < 0 || column >= GlyphCellWidth) continue;
            cell.at(row, column) = glyphLevel(levels[k]);
        }
    }
    return true;
}

void buildShadow(const GlyphCell& c, GlyphCell& shadow) {
    shadow = GlyphCell{};
    // These bounds keep the four neighbours and row r + 1 inside the cell. A lone neighbour of 255
    // gives 255 >> 2 = 63.
    for (int r = 1; r <= GlyphCellHeight - 2; ++r)
        for (int k = 1; k <= GlyphCellWidth - 2; ++k)
            shadow.at(r + 1, k) =
                uint8_t((c.at(r - 1, k) + c.at(r, k - 1) + c.at(r, k + 1) + c.at(r + 1, k)) >> 2);
}

}  // namespace orv
