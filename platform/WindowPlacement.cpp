#include "platform/WindowPlacement.h"

#include <algorithm>

namespace orv {

namespace {

// A sliver of a window is as lost as none: the player must see enough of it to take
// hold of it, a toolbar band's height and a good part of a button row.
constexpr int MinimumVisibleWidth = 100;
constexpr int MinimumVisibleHeight = ToolbarHeight;

bool showsEnoughOf(const Rect& window, const Rect& area) {
    const int width = std::min(window.x + window.width, area.x + area.width) - std::max(window.x, area.x);
    const int height = std::min(window.y + window.height, area.y + area.height) - std::max(window.y, area.y);
    return width >= std::min(MinimumVisibleWidth, window.width) && height >= std::min(MinimumVisibleHeight, window.height);
}

}  // namespace

WindowPosition placeWindow(int left, int top, int width, int height, const Rect& primaryScreen,
                           const std::vector<Rect>& usableAreas) {
    const WindowPosition centred{primaryScreen.x + (primaryScreen.width - width) / 2,
                                 primaryScreen.y + (primaryScreen.height - height) / 2};
    const WindowPosition asked{left < 0 ? centred.left : left, top < 0 ? centred.top : top};
    if (usableAreas.empty()) return asked;
    const Rect window{asked.left, asked.top, width, height};
    const bool visible = std::any_of(usableAreas.begin(), usableAreas.end(),
                                     [&](const Rect& area) { return showsEnoughOf(window, area); });
    return visible ? asked : centred;
}

}  // namespace orv
