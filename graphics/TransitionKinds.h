// The transition kinds one by one, and the few helpers they share. runTransition
// (graphics/Transitions.h) sets the gates around them and picks one by its number; each
// kind starts from what the visible area shows, draws every step onto it (the blending
// kinds through WorkBuffer) and returns when the new picture is shown or the player cut
// it short.
//
// Index of this file:
//   - shared helpers: copies to the visible area, the cut-short check, frame steps
//   - the kinds, by the file that holds them
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace orv {
struct Engine;
class Image;
}  // namespace orv

namespace orv::transitions {

// --- Shared helpers (Transitions.cpp) ------------------------------------------------
// Copies the whole image to the visible area.
void showWhole(Engine& engine, const Image& image);
// Copies `area` of the image to the same place of the visible area.
void showArea(Engine& engine, const Image& image, Rect area);
// Copies `area` of the image to (destX, destY) of the visible area.
void showAreaAt(Engine& engine, const Image& image, Rect area, int destX, int destY);
void refreshPicture(Engine& engine);
// The cut-short check: after a click or a close request the new picture is shown at
// once, S019 records it, and the kind must return (true).
bool cutShort(Engine& engine);
// An interruption that ends a kind which does not report itself in S019: shows the new
// picture and returns true.
bool stoppedQuietly(Engine& engine);
// waitFrame, bounded so that callers can multiply it by their step size without
// overflowing; every kind ends long before that bound.
int framesElapsed(Engine& engine, uint32_t periodMs);
// The deadline of a step that starts now.
uint32_t deadlineAfter(Engine& engine, uint32_t ms);

// --- Kinds (TransitionWipes.cpp) -----------------------------------------------------
void verticalBlinds(Engine& engine);      // 1
void horizontalBlinds(Engine& engine);    // 2
void staggeredWipe(Engine& engine);       // 3
void interlacedRows(Engine& engine);      // 7
void interlacedColumns(Engine& engine);   // 8
void randomRowPieces(Engine& engine);     // 14
void slantedStrips(Engine& engine);       // 16

// --- Kinds (TransitionShapes.cpp) ----------------------------------------------------
void growingCircle(Engine& engine);       // 4
void growingSquares64(Engine& engine);    // 10
void growingSquares32(Engine& engine);    // 11
void rotatingStar(Engine& engine);        // 24

// --- Kinds (TransitionBlends.cpp) ----------------------------------------------------
void randomTiles(Engine& engine);         // 5
void quickCrossfade(Engine& engine);      // 6
void softEdgedWipe(Engine& engine);       // 12
void colourCreep(Engine& engine);         // 15
void ditheredCrossfade(Engine& engine);   // 17

// --- Kinds (TransitionMotions.cpp) ---------------------------------------------------
void closingDoors(Engine& engine);        // 18
void pushRight(Engine& engine);           // 19
void mosaicOutAndIn(Engine& engine);      // 20
void zoomCrossfade(Engine& engine);       // 21
void slideLeft(Engine& engine);           // 22
void slideRight(Engine& engine);          // 23

}  // namespace orv::transitions
