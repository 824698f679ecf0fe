// The glyph cache and its filling ahead of time.
#include <algorithm>

#include "text/GlyphRenderer.h"

namespace orv {

// Codes and cells lie in parallel arrays, so an index found in one addresses the other, and only
// the first count_ entries are live. The refill empties the cache, then lets prepareGlyphCode
// append each code it misses.
const GlyphCell* GlyphCache::find(uint32_t code) const {
    auto end = codes_.begin() + count_;
    auto found = std::find(codes_.begin(), end, code);
    return found == end ? nullptr : &cells_[size_t(found - codes_.begin())];
}

bool GlyphCache::append(uint32_t code, const GlyphCell& cell) {
    // A repeated code is not detected here: find would keep returning the earlier cell, so
    // prepareGlyphCode looks the code up first.
    if (count_ >= Capacity) return false;
    codes_[size_t(count_)] = code;
    cells_[size_t(count_)] = cell;
    ++count_;
    return true;
}

std::vector<uint32_t> glyphCacheFillCodes() {
    std::vector<uint32_t> codes;
    auto addRange = [&](uint32_t first, uint32_t last) {
        for (uint32_t code = first; code <= last; ++code) codes.push_back(code);
    };
    addRange(0x829F, 0x82F1);  // hiragana
    addRange(0x8340, 0x8396);  // katakana
    addRange(0x824F, 0x8258);  // full-width digits
    // Full-width space, 「 」 （ ） … 。 、 ・ ！ ？ 日 『 』
    for (uint32_t code : {0x8140u, 0x8175u, 0x8176u, 0x8169u, 0x816Au, 0x8163u, 0x8142u, 0x8141u, 0x8145u,
                          0x8149u, 0x8148u, 0x93FAu, 0x8177u, 0x8178u})
        codes.push_back(code);
    return codes;
}

void refillGlyphCache(GlyphRenderer& renderer) {
    // Without this, cells rendered with the previous font settings would still be found and kept.
    renderer.cache.clear();
    for (uint32_t code : glyphCacheFillCodes()) prepareGlyphCode(renderer, code);
}

}  // namespace orv
