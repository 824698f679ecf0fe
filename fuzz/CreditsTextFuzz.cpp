// Feeds arbitrary bytes to the reader of the rolling credits' text, then shows the
// credits window at rows around the roll's end, where it reaches past the image.
#include <algorithm>
#include <cstdint>
#include <string>

#include "graphics/Scrolling.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 1 << 16));
    std::replace(text.begin(), text.end(), '\n', '\0');
    const std::vector<std::string> lines = orv::readCreditLines(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (lines.size() > orv::MaxCreditLines) __builtin_trap();
    static orv::Image target(orv::PictureWidth, orv::PictureHeight);
    // The window's clipping depends on the image's height only; a short image keeps the
    // runs quick where a long text would make each one allocate megabytes.
    const size_t shown = std::min<size_t>(lines.size(), 12);
    orv::Image credits(orv::CreditsWidth, std::max<int>(1, orv::CreditsLineHeight * int(shown)));
    const int last = orv::finalCreditsRow(shown);
    if (last < 0) __builtin_trap();
    for (int row : {last, last + orv::CreditsWindowHeight, -5}) orv::drawCreditsWindow(credits, row, target);
    return 0;
}
