// The per-pixel blends behind cross-fades, masked characters, overlays, interface parts
// and brightening. Rows are plain byte arrays: every byte is blended with the same
// formula, whatever channel it holds. Arithmetic is integer with a shift by 8; levels
// run 0..256 (values outside are taken as the nearest end); mask bytes 0..255.
//
// Mask groups: the masked row routines work in groups of 8 bytes counted from the
// start of the row given to them, and a group whose 8 mask bytes are all 0 keeps the
// target exactly, so masked edges stay crisp.
//
// None of these routines allocates; each works in place when out is one of its inputs.
#pragma once

#include <cstdint>

#include "graphics/Image.h"

namespace orv {

// --- Rows ----------------------------------------------------------------------------
// Stores the level that blendRowsAtLevel uses until the next call.
void setBlendLevel(int level);
// out = (b × L + a × (256 − L)) >> 8 over 8 × groups bytes, L from setBlendLevel.
void blendRowsAtLevel(const uint8_t* a, const uint8_t* b, int groups, uint8_t* out);
// out = (b × level + a × (256 − level)) >> 8 over 8 × groups bytes.
void blendRowsLevel(const uint8_t* a, const uint8_t* b, int groups, int level, uint8_t* out);
// out = (a × (255 − m) + b × m) >> 8 over 8 × groups bytes, m the mask byte at the same
// position; a group whose mask bytes are all 0 copies a exactly.
void maskBlendRow(const uint8_t* a, const uint8_t* b, int groups, const uint8_t* mask, uint8_t* out);

// --- Whole images --------------------------------------------------------------------
// These work on the area all the images involved have in common (normally all are
// 800x600), byte for byte; out may be a or b.
// out = (a × level + b × (256 − level)) >> 8.
void blendImages(const Image& a, const Image& b, int level, Image& out);
// destination = (source × level) >> 8. Knows no clock: a caller that fades with it starts
// its frame clock first (graphics/FrameClock.h).
void scaleImage(const Image& source, Image& destination, int level);
// The 80x60 tile at pixel (x, y), clipped to the images:
// work = (previous × level + screen × (256 − level)) >> 8.
constexpr int BlendTileWidth = 80;
constexpr int BlendTileHeight = 60;
void blendTile(const Image& previous, const Image& screen, int x, int y, int level, Image& work);
// work = (previous × (255 − m) + screen × m) >> 8 per byte, m from `mask` at the same
// byte position (no group rule). Showing the result is the caller's part.
void maskBlendImages(const Image& previous, const Image& screen, const Image& mask, Image& work);

// --- Masked drawing ------------------------------------------------------------------
// Each draws into `target` in place; positions are pixels and may be negative.
// The source at (x, y) through a separate mask of the same size. Whole groups of 8
// pixels use maskBlendRow; the last width mod 8 pixels of a row are blended byte by
// byte with no group rule.
void drawSprite(Image& target, const Image& source, int y, int x, const Image& mask);
// The source's left half is the picture, its right half the mask.
void drawSideMasked(Image& target, int x, const Image& source, int y);
// The source's upper half is the picture, its lower half the mask. A part that does not
// lie wholly inside the target is not drawn, and only whole groups of each row are:
// the last (3 × width) mod 8 bytes of every row keep the target's bytes.
void drawStackedMasked(Image& target, int x, const Image& source, int y);

}  // namespace orv
