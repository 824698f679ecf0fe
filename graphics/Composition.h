// Composing the scene and presenting it: background, characters and overlay into the
// scene image, the scene filter, the screen with its window layers, and the transition
// that shows it. The common tail of every picture command.
//
// Index of this file:
//   - start-up
//   - characters
//   - composition and presentation
//   - effects built on the presentation
//   - picture-area helpers
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/Image.h"

namespace orv {

struct Engine;
struct PictureBuffers;

// --- Start-up ---------------------------------------------------------------------------
// The scene as the program starts: empty cache and slots, no scene names, the start-up
// values of the composition registers (S009..S150; call after the S bank is cleared),
// the text-mode backdrop level from the settings store, and a black picture area.
void initialiseScene(Engine& engine);

// --- Characters -------------------------------------------------------------------------
// Applies a character list ("NAME,NAME,-,3": names by slot, "-" keeps a slot,
// a trailing number is the transition) to the slots and fills the cache. Returns the
// transition number the list gives: 1 when it names none, 0 when it is empty.
int setCharacters(Engine& engine, std::string_view sprites);

// --- Composition and presentation -------------------------------------------------------
// BackgroundBuffer -> SceneBuffer with the characters and the overlay.
void composeScene(Engine& engine);
// The scene filter of S011 on SceneBuffer.
void applySceneFilter(Engine& engine);
// SceneBuffer (or the text-mode backdrop) -> ScreenBuffer, then the window layers.
void updateScreen(Engine& engine);
// Message window, quick buttons and status panel onto ScreenBuffer.
void drawWindowLayer(Engine& engine);
// Composes, rebuilds the screen and shows it with transition `transition`; returns
// when the transition has ended.
void presentScene(Engine& engine, int transition);
// After a load: background and characters from the saved scene names. The caller
// presents.
void restoreScene(Engine& engine);

// --- Effects built on the presentation --------------------------------------------------
// Turns the scene sepia and fades to it.
void sepiaFlash(Engine& engine);
// Fades the visible area from PreviousScreen to ScreenBuffer, starting at level 48.
void fadeFromPrevious(Engine& engine);
// The sepia tone of one image: grey g, then blue g/4, green 3g/4, red g.
void sepiaTone(Image& image);

// --- Picture-area helpers ---------------------------------------------------------------
// Loads a scene picture; a missing or unreadable one changes nothing and is reported as
// a script error. Returns true when `target` holds the picture.
bool loadScenePicture(Engine& engine, std::string_view name, Image& target);
bool loadScenePicture(Engine& engine, std::string_view name, Image& target, PictureBuffers& buffers);
// Loads a picture into an 800x600 layer, keeping the layer's size: a smaller picture
// sits at the top-left corner on black, a larger one is cut.
bool loadFullSizePicture(Engine& engine, std::string_view name, Image& layer);
// The same for a series of pictures: `picture` and `buffers` stay with the caller from
// one call to the next, so that pictures of one size allocate nothing after the first.
bool loadFullSizePicture(Engine& engine, std::string_view name, Image& layer, Image& picture, PictureBuffers& buffers);
// Copies the whole image to the visible area and refreshes it.
void showImage(Engine& engine, const Image& image);
// What the visible area shows now, into an 800x600 image.
void copyPictureAreaInto(Engine& engine, Image& target);

// The colour of a solid-colour word "Srgb" (three level digits after the first
// character), red in the low byte.
uint32_t solidColour(std::string_view word);
// A level digit: '0'..'9' and 'a'..'f' in sixteenths of 256, 'g' full, others 0.
int levelDigit(char digit);
// Upper-cases the ASCII letters of Shift-JIS text, leaving two-byte characters whole.
std::string upperSjis(std::string_view text);
// The text cut to fit a NUL-terminated field of `size` bytes.
std::string fitField(std::string_view text, int size);

}  // namespace orv
