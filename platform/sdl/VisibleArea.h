// The SDL port's own copy of what the picture area shows, with the rectangle that has
// changed since it was last uploaded to the window. Pure pixel work, no SDL, so the
// clipping rules stay the same whatever draws the copy on screen.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace orv {

class VisibleArea {
public:
    VisibleArea();

    // Copies `sourceRect` of `source` to (destX, destY), clipped to the source and to
    // the 800x600 area; a source part outside its image copies nothing and moves
    // nothing. The source may be this area's own pixels.
    void copyFrom(const PixelView& source, Rect sourceRect, int destX, int destY);

    // The 800x600 pixels; valid until the next copy.
    PixelView view() const;

    // The bounding box of everything copied since the last call (width 0 when nothing
    // was), and forgets it.
    Rect takeDirty();
    void markAllDirty();

private:
    void addDirty(Rect changed);

    std::vector<uint8_t> pixels_;
    Rect dirty_;
};

}  // namespace orv
