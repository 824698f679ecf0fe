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
    orv::Image credits(orv::CreditsWidth, std::max<int>(1, orv::CreditsLineHeight * int(lines.size())));
    const int last = orv::finalCreditsRow(lines.size());
    if (last < 0) __builtin_trap();
    for (int row : {0, last / 2, last, last + orv::CreditsWindowHeight, -5}) orv::drawCreditsWindow(credits, row, target);
    return 0;
}
