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

    // Writes `area` (inside the 800x600 area) as 32-bit words 0xFFRRGGBB, native byte
    // order, rows `pitch` bytes apart from `to`: the layout of the window's textures,
    // whether they read the top byte as alpha or ignore it.
    void copyAsWords(Rect area, uint8_t* to, int pitch) const;

    // The pixels that differ from what the last call handed out, as bands of rows top
    // to bottom, each the bounding box of its changes (none when nothing differs), and
    // forgets them. Several unchanged rows end a band, so that changes scattered over
    // the picture (a few rows here and there) are not handed out as the whole of it.
    // Copies that put back what was there (the click icon erased and drawn again in the
    // same place) change nothing. After markAllDirty the whole area, whatever it holds.
    std::vector<Rect> takeDirty();
    void markAllDirty();

private:
    void addDirty(Rect changed);
    std::vector<Rect> changedWithin(Rect area) const;

    std::vector<uint8_t> pixels_;
    std::vector<uint8_t> shown_;  // what takeDirty last handed out
    Rect dirty_;
    bool whole_ = false;
};

}  // namespace orv
