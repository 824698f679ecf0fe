// Composing and presenting the scene: character layouts and drawing order, the overlay
// under or over the characters, the scene filters, the text-mode backdrop, the
// two-stage presentation, the character cache and restoring after a load.
//
// Index of this file:
//   - layouts
//   - overlay
//   - scene filter
//   - screen and presentation
//   - characters and the cache
//   - restore, sepia flash
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "graphics/Composition.h"
#include "graphics/SceneFixture.h"

namespace orv::test {
namespace {

constexpr uint32_t Background = 0x202020;
// One colour a slot, so that a pixel tells which slot is drawn there; Drawn is how it
// shows through the character's full mask.
constexpr uint32_t SlotPicture[5] = {0x0000C0, 0x00C000, 0xC00000, 0x00C0C0, 0xC000C0};
// The full mask takes a little off each channel: 0xC0 becomes (192 * 255) >> 8 = 191, or 0xBF.
const uint32_t SlotColour[5] = {throughFullMask(SlotPicture[0]), throughFullMask(SlotPicture[1]),
                                throughFullMask(SlotPicture[2]), throughFullMask(SlotPicture[3]),
                                throughFullMask(SlotPicture[4])};

// Slots 0..4 hold cache entries 0..4, each a 200-wide block of its slot's colour.
void placeCharacters(Engine& e, int slotCount, int width = 200) {
    // The background is refilled and all five slots are set again on each call, so a test can call
    // this twice and start afresh.
    e.BackgroundBuffer.fillAll(Background);
    for (int k = 0; k < 5; ++k) {
        CharacterCacheEntry& entry = e.scene.CharacterCache[k];
        entry.name = "B" + std::to_string(k);
        entry.picture = solidImage(width, PictureHeight, SlotPicture[k]);
        entry.mask = solidImage(width, PictureHeight, 0xFFFFFF);
        // The slot holds the name and the index of its cache entry. The pictures are put into the
        // cache directly, so nothing has to be loaded.
        e.scene.CharacterSlots[k] = {entry.name, k};
    }
    // All five slots are filled whatever the count, so a layout that drew more slots than it
    // should would show their colours.
    e.scene.SlotCount = slotCount;
}

// --- Layouts ------------------------------------------------------------------------------

struct LayoutCase {
    // This count alone chooses the layout, since the slots themselves are the same in each case.
    int slotCount;
    bool reversed;
    std::vector<int> centresOfSlots;  // where each drawn slot stands by default, slot order
    int frontSlot;                     // the slot on top when all centres coincide; -1 none
};

class Layouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, DrawEachSlotAtItsCentreInTheLayoutsOrder) {
    const LayoutCase& c = GetParam();
    SceneRun scene;
    Engine& e = scene.engine;
    placeCharacters(e, c.slotCount);
    // Register 24 selects the reversed drawing order. The default centres stay the same and only
    // the overlap changes.
    e.vars.S[24] = c.reversed ? 1 : 0;
    composeScene(e);
    for (size_t slot = 0; slot < c.centresOfSlots.size(); ++slot)
        EXPECT_EQ(colourAt(e.SceneBuffer, c.centresOfSlots[slot], 300), SlotColour[slot]) << "slot " << slot;
    // With no slot expected, as for counts 0 and 5, the middle of the scene must still show the
    // background.
    if (c.centresOfSlots.empty()) {
        EXPECT_EQ(colourAt(e.SceneBuffer, 400, 300), Background);
    }

    // Moves all the centres to one point, so the pixel there shows whichever slot was drawn last.
    for (int r = 80; r <= 89; ++r) e.vars.S[r] = 400;
    composeScene(e);
    EXPECT_EQ(colourAt(e.SceneBuffer, 400, 300), c.frontSlot >= 0 ? SlotColour[c.frontSlot] : Background);
}

// Two characters swap which one is in front when reversed, and four change from slot 2 to slot 1,
// while three keep the middle slot in front either way.
INSTANTIATE_TEST_SUITE_P(SceneComposition, Layouts,
                         ::testing::Values(LayoutCase{0, false, {}, -1}, LayoutCase{1, false, {400}, 0},
                                           LayoutCase{2, false, {250, 550}, 1}, LayoutCase{2, true, {250, 550}, 0},
                                           LayoutCase{3, false, {200, 400, 600}, 1},
                                           LayoutCase{3, true, {200, 400, 600}, 1},
                                           LayoutCase{4, false, {100, 300, 500, 700}, 2},
                                           LayoutCase{4, true, {100, 300, 500, 700}, 1},
                                           LayoutCase{5, false, {}, -1}));

TEST(SceneComposition, SkipsEmptySlotsExceptTheSingleCharacter) {
    SceneRun scene;
    Engine& e = scene.engine;
    placeCharacters(e, 2);
    // Only the name is cleared; the cache index and the picture stay, so it is the empty name that
    // keeps the slot from being drawn.
    e.scene.CharacterSlots[1].name.clear();
    composeScene(e);
    EXPECT_EQ(colourAt(e.SceneBuffer, 550, 300), Background);
    // The other character stays at its place in the two-character layout, 250, and does not move
    // to the middle.
    EXPECT_EQ(colourAt(e.SceneBuffer, 250, 300), SlotColour[0]);

    // Sets the names again, then the only slot loses its name. The single-character layout draws
    // it all the same, from its cache entry.
    placeCharacters(e, 1);
    e.scene.CharacterSlots[0].name.clear();
    composeScene(e);
    EXPECT_EQ(colourAt(e.SceneBuffer, 400, 300), SlotColour[0]);
}

TEST(SceneComposition, PlacesTheLeftEdgeHalfAWidthLeftOfTheCentreAndClipsAtTheEdge) {
    SceneRun scene;
    Engine& e = scene.engine;
    // An odd width shows the rounding: 201 / 2 is 100, so the picture starts at 400 - 100 = 300
    // and covers columns 300 to 500.
    placeCharacters(e, 1, 201);
    composeScene(e);
    EXPECT_EQ(colourAt(e.SceneBuffer, 299, 0), Background);
    EXPECT_EQ(colourAt(e.SceneBuffer, 300, 0), SlotColour[0]);
    EXPECT_EQ(colourAt(e.SceneBuffer, 500, 599), SlotColour[0]);
    EXPECT_EQ(colourAt(e.SceneBuffer, 501, 0), Background);

    // The left edge moves to 790 - 100 = 690, so column 689 is the last of the background and the
    // columns from 800 on are cut off.
    e.vars.S[80] = 790;  // half the character lies outside the scene
    composeScene(e);
    EXPECT_EQ(colourAt(e.SceneBuffer, 799, 10), SlotColour[0]);
    EXPECT_EQ(colourAt(e.SceneBuffer, 689, 10), Background);
}

// --- Overlay ------------------------------------------------------------------------------

struct OverlayCase {
    const char* name;
    // These go to registers 20, 35 and 23. Opacity 0 chooses masked drawing; other values are a
    // translucent level, with 256 as full.
    int32_t layer, on, opacity;
    uint32_t expected;  // at a pixel where the overlay meets the single character
};

class Overlay : public ::testing::TestWithParam<OverlayCase> {};

constexpr uint32_t OverlayColour = 0x00FF00;

TEST_P(Overlay, DrawsUnderOrOverTheCharactersMaskedOrTranslucent) {
    const OverlayCase& c = GetParam();
    SceneRun scene;
    Engine& e = scene.engine;
    placeCharacters(e, 1);
    // 100 wide: the picture in the left half, an all-covering mask in the right half.
    Image& overlay = e.scene.OverlayPicture;
    // Masked drawing reads this as picture and mask side by side, so only 50 columns are drawn.
    // The second half is then painted white to serve as the mask.
    overlay = solidImage(100, 40, OverlayColour);
    overlay.fill({50, 0, 50, 40}, 0xFFFFFF);
    e.vars.S[20] = c.layer;
    e.vars.S[35] = c.on;
    e.vars.S[23] = c.opacity;
    // The overlay starts at column 380 and row 100, so the pixel tested at (390, 120) lies in its
    // picture half and also on the character, which covers columns 300 to 499.
    e.vars.S[21] = 380;
    e.vars.S[22] = 100;
    composeScene(e);
    EXPECT_EQ(colourAt(e.SceneBuffer, 390, 120), c.expected);
}

// Half of the drawn character 0x0000BF and half of 0x00FF00, byte by byte.
constexpr uint32_t HalfAndHalf = 0x007F5F;

// Full translucency gives the exact overlay colour, while the masked overlay comes out slightly
// darker because it goes through the full mask. Layer 250 is drawn neither under nor over the
// characters.
INSTANTIATE_TEST_SUITE_P(
    SceneComposition, Overlay,
    ::testing::Values(OverlayCase{"MaskedUnder", 0, 1, 0, SlotColour[0]}, OverlayCase{"MaskedOver", 1, 1, 0, throughFullMask(OverlayColour)},
                      OverlayCase{"StartUpPositionNotDrawn", 250, 1, 0, SlotColour[0]},
                      OverlayCase{"Off", 1, 0, 0, SlotColour[0]},
                      OverlayCase{"TranslucentOver", 1, 1, 128, HalfAndHalf},
                      OverlayCase{"TranslucentFull", 1, 1, 256, OverlayColour}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneComposition, TranslucentOverlayCoversItsWholeWidthClippedToTheScene) {
    SceneRun scene;
    Engine& e = scene.engine;
    e.BackgroundBuffer.fillAll(0);
    // 101 pixels are 303 bytes, that is 37 groups of 8 and 7 bytes over, and the last pixel lies
    // in those 7.
    e.scene.OverlayPicture = solidImage(101, 10, 0xFFFFFF);  // an odd width leaves a partial group
    e.vars.S[20] = 0;
    e.vars.S[35] = 1;
    e.vars.S[23] = 256;
    // At level 256 the overlay's colour comes through unchanged, so the checks can ask for pure
    // white.
    e.vars.S[21] = 750;
    // From row 595 only 5 of the 10 rows fit, and from column 750 only 50 of the 101 columns, so
    // both edges clip.
    e.vars.S[22] = 595;
    composeScene(e);
    EXPECT_EQ(colourAt(e.SceneBuffer, 750, 595), 0xFFFFFFu);
    EXPECT_EQ(colourAt(e.SceneBuffer, 799, 599), 0xFFFFFFu);
    EXPECT_EQ(colourAt(e.SceneBuffer, 749, 595), 0u);

    // At the left edge the whole width is visible, with column 100 as its last.
    e.vars.S[21] = 0;
    composeScene(e);
    EXPECT_EQ(colourAt(e.SceneBuffer, 100, 599), 0xFFFFFFu);  // the last, partial group too
    EXPECT_EQ(colourAt(e.SceneBuffer, 101, 599), 0u);
}

// --- Scene filter -------------------------------------------------------------------------

struct FilterCase {
    const char* name;
    // The factor goes to register 13, and only the brightness cases set it to anything but 0.
    int32_t filter, factor;
    uint32_t before, after;
};

class SceneFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(SceneFilter, ChangesEveryPixel) {
    const FilterCase& c = GetParam();
    SceneRun scene;
    Engine& e = scene.engine;
    // The buffer is filled directly and no scene is composed, so the filter is tested on its own.
    e.SceneBuffer.fillAll(c.before);
    e.vars.S[11] = c.filter;
    e.vars.S[13] = c.factor;
    applySceneFilter(e);
    // The first and last pixels stand for the whole buffer; a filter that stopped short would miss
    // the far corner.
    EXPECT_EQ(colourAt(e.SceneBuffer, 0, 0), c.after);
    EXPECT_EQ(colourAt(e.SceneBuffer, 799, 599), c.after);
}

// The brightness factor counts sixteenths: 0xC8 * 8 / 16 = 0x64. Results above 255 keep only their
// low byte, so 255 * 20 / 16 = 318 becomes 62, or 0x3E. Filter numbers without an effect, such as
// 5, leave the picture alone.
INSTANTIATE_TEST_SUITE_P(
    SceneComposition, SceneFilter,
    ::testing::Values(FilterCase{"BrightnessHalf", 1, 8, 0xC86432, 0x643219},
                      FilterCase{"BrightnessWrapsRound", 1, 20, 0xFF6432, 0x3E7D3E},
                      // (0x5A + 0x3C + 0x1E) / 3 = 0x3C: blue 0x0F, green 0x2D, red 0x3C
                      FilterCase{"Sepia", 2, 0, 0x5A3C1E, 0x0F2D3C},
                      FilterCase{"Grey", 3, 0, 0x5A3C1E, 0x3C3C3C}, FilterCase{"None", 0, 0, 0x5A3C1E, 0x5A3C1E},
                      FilterCase{"OutOfRange", 5, 0, 0x5A3C1E, 0x5A3C1E}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneComposition, TurnFilterSwapsOppositePixels) {
    SceneRun scene;
    Engine& e = scene.engine;
    e.SceneBuffer.fillAll(0);
    // Two marked pixels off the centre tell a half turn from a mirror image: (10, 20) must move to
    // (799 - 10, 599 - 20) = (789, 579).
    e.SceneBuffer.fill({0, 0, 1, 1}, 0x112233);
    e.SceneBuffer.fill({10, 20, 1, 1}, 0x445566);
    e.vars.S[11] = 4;
    applySceneFilter(e);
    EXPECT_EQ(colourAt(e.SceneBuffer, 799, 599), 0x112233u);
    EXPECT_EQ(colourAt(e.SceneBuffer, 789, 579), 0x445566u);
    // The corner takes the black of the opposite one, so the pixels are swapped and not just
    // copied.
    EXPECT_EQ(colourAt(e.SceneBuffer, 0, 0), 0u);
}

// --- Screen and presentation --------------------------------------------------------------

TEST(SceneComposition, TextModeDarkensTheScreenOnlyWhileTheWindowIsShown) {
    struct Case {
        int32_t textMode;
        bool windowShown;
        uint32_t expected;
    };
    for (Case c : {Case{0, true, 0xC8C8C8}, Case{1, false, 0xC8C8C8}, Case{1, true, 0x5D5D5D}}) {
        // A new engine for each case keeps the registers and buffers of one from reaching the
        // next.
        SceneRun scene;
        Engine& e = scene.engine;
        e.SceneBuffer.fillAll(0xC8C8C8);
        e.vars.S[150] = c.textMode;
        // Both conditions are needed: text mode with the window hidden must leave the scene at its
        // full brightness.
        e.text.WindowShown = c.windowShown;
        updateScreen(e);  // 200 x 120 >> 8 = 93
        EXPECT_EQ(colourAt(e.ScreenBuffer, 400, 300), c.expected) << c.textMode << " " << c.windowShown;
    }
}

TEST(SceneComposition, PresentKeepsThePreviousScreenAndShowsTheNewScene) {
    SceneRun scene;
    Engine& e = scene.engine;
    // Stands for the screen already shown, which has to be saved before the new scene is drawn
    // over it.
    e.ScreenBuffer.fillAll(0x111111);
    e.BackgroundBuffer.fillAll(0x0000FF);
    presentScene(e, 0);
    EXPECT_EQ(colourAt(e.PreviousScreen, 400, 300), 0x111111u);
    EXPECT_EQ(colourAt(scene.visible(), 400, 300), 0x0000FFu);
    EXPECT_EQ(colourAt(e.ScreenBuffer, 0, 0), 0x0000FFu);
    // The busy flag must be down again once the presentation has returned.
    EXPECT_FALSE(e.loop.BusyEffect);
    EXPECT_EQ(scene.transitions(), std::vector<std::string>{"transition 0"});
}

TEST(SceneComposition, TextModePresentsInTwoStagesAsS009Says) {
    struct Case {
        int32_t twoStage;
        bool backgroundChanged;
        std::vector<std::string> transitions;
        bool changedAfter;
    };
    const std::vector<std::string> one{"transition 5"}, two{"transition 5", "transition 6"};
    // Value 0 gives one stage and leaves the flag alone. Value 1 gives two only after a background
    // change and then clears the flag. Value 2 gives two each time and leaves the flag as it was.
    for (const Case& c : {Case{0, true, one, true}, Case{1, true, two, false}, Case{1, false, one, false},
                          Case{2, false, two, false}, Case{2, true, two, true}}) {
        SceneRun scene;
        Engine& e = scene.engine;
        e.vars.S[150] = 1;
        e.vars.S[9] = c.twoStage;
        e.scene.BackgroundChanged = c.backgroundChanged;
        // The number passed in is the first transition of each list; the second stage, where there
        // is one, is recorded as transition 6.
        presentScene(e, 5);
        EXPECT_EQ(scene.transitions(), c.transitions) << "S009 " << c.twoStage << " " << c.backgroundChanged;
        EXPECT_EQ(e.scene.BackgroundChanged, c.changedAfter) << "S009 " << c.twoStage;
    }
}

// --- Characters and the cache -------------------------------------------------------------

struct SpecCase {
    const char* sprites;
    // `result` is the value `setCharacters` returns, which the caller can use as the transition.
    int result, slotCount;
    std::vector<std::string> names;  // slots 0..4 afterwards
};

class CharacterSpec : public ::testing::TestWithParam<SpecCase> {};

TEST_P(CharacterSpec, FillsTheSlotsAndGivesTheTransition) {
    const SpecCase& c = GetParam();
    SceneRun scene;
    Engine& e = scene.engine;
    // Fills slots 0 and 1 first, so a "-" in the tested text has a name to keep and the other
    // cases show that old names are cleared.
    setCharacters(e, "BOLD,BKEEP");
    EXPECT_EQ(setCharacters(e, c.sprites), c.result);
    EXPECT_EQ(e.scene.SlotCount, c.slotCount);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(e.scene.CharacterSlots[j].name, c.names[j]) << "slot " << j;
}

// A number at the end becomes the result and is not counted as a slot, though its text stays in
// that slot's name. Otherwise the result is 1, or 0 for an empty text. Names are made upper case,
// "-" keeps the slot's old name, and names past the fifth are ignored.
INSTANTIATE_TEST_SUITE_P(
    SceneComposition, CharacterSpec,
    ::testing::Values(SpecCase{"BA,BB,BC,3", 3, 3, {"BA", "BB", "BC", "3", ""}},
                      SpecCase{"ba", 1, 1, {"BA", "", "", "", ""}},
                      SpecCase{"BA,", 1, 2, {"BA", "", "", "", ""}},
                      SpecCase{"-,BB", 1, 2, {"BOLD", "BB", "", "", ""}},
                      SpecCase{"BA,-", 1, 2, {"BA", "BKEEP", "", "", ""}},
                      SpecCase{"", 0, 0, {"", "", "", "", ""}}, SpecCase{",", 1, 1, {"", "", "", "", ""}},
                      SpecCase{"12", 12, 0, {"12", "", "", "", ""}},
                      SpecCase{"B1,B2,B3,B4,B5,", 1, 5, {"B1", "B2", "B3", "B4", "B5"}},
                      SpecCase{"B1,B2,B3,B4,B5,B6", 1, 5, {"B1", "B2", "B3", "B4", "B5"}}));

TEST(SceneComposition, CountsCharacterChangesUnlessSkippingOrAtAutoSpeedOne) {
    SceneRun scene;
    Engine& e = scene.engine;
    setCharacters(e, "BA");
    // Repeating the same character still counts as a change, so it is the skipping flag alone that
    // keeps this call out of the count.
    e.loop.Skipping = true;
    setCharacters(e, "BA");
    e.loop.Skipping = false;
    // Speed 1 suppresses the count and speed 2 does not, so of the four calls only the first and
    // the last are counted.
    e.vars.S[26] = 1;
    setCharacters(e, "BA");
    e.vars.S[26] = 2;
    setCharacters(e, "BA");
    EXPECT_EQ(e.scene.SpriteChangeCount, 2);
    // A counter read from the global data may stand at the top of its range: it wraps.
    e.scene.SpriteChangeCount = INT32_MAX;
    setCharacters(e, "BA");
    EXPECT_EQ(e.scene.SpriteChangeCount, INT32_MIN);
}

// Names come in the order of the cache entries, not by age, so a test can see which entry was
// replaced.
std::vector<std::string> cacheNames(const Engine& e) {
    std::vector<std::string> names;
    for (const CharacterCacheEntry& entry : e.scene.CharacterCache) names.push_back(entry.name);
    return names;
}

// Six is one more than the cache holds, which forces a replacement. Each red value is 16 times the
// number, so B1 is 0x10 and B6 is 0x60, and a pixel tells which picture was loaded.
PictureList sixCharacters() {
    PictureList pictures;
    for (int i = 1; i <= 6; ++i)
        for (auto& picture : character("B" + std::to_string(i), 0x000010u * i, 8)) pictures.push_back(picture);
    return pictures;
}

TEST(SceneComposition, CacheKeepsTheLastFiveCharactersAndReloadsAnOlderOne) {
    SceneRun scene(sixCharacters());
    Engine& e = scene.engine;
    // B1 to B5 fill entries 0 to 4; B6 then starts again at entry 0 and pushes B1 out.
    for (int i = 1; i <= 6; ++i) setCharacters(e, "B" + std::to_string(i));
    EXPECT_EQ(cacheNames(e), (std::vector<std::string>{"B6", "B2", "B3", "B4", "B5"}));
    // B1 is no longer cached and goes to the next entry in turn, 1, where it replaces B2.
    setCharacters(e, "B1");
    EXPECT_EQ(cacheNames(e), (std::vector<std::string>{"B6", "B1", "B3", "B4", "B5"}));
    EXPECT_EQ(e.scene.CharacterSlots[0].cacheIndex, 1);
    EXPECT_EQ(colourAt(e.scene.CharacterCache[1].picture, 0, 0), 0x000010u);
    // Column 7 of row 599 is the last pixel of an 8-pixel-wide mask, so the mask was loaded along
    // with the picture and at full height.
    EXPECT_EQ(colourAt(e.scene.CharacterCache[1].mask, 7, 599), 0xFFFFFFu);
}

TEST(SceneComposition, RepeatsTheCachePassWhenALoadReplacedAnEntryFoundEarlier) {
    SceneRun scene(sixCharacters());
    Engine& e = scene.engine;
    // All five entries are now taken, and the next load will go to entry 0, the one that holds B1.
    for (int i = 1; i <= 5; ++i) setCharacters(e, "B" + std::to_string(i));
    // B1 is found in entry 0, then B6 replaces entry 0: B1 must be loaded again.
    setCharacters(e, "B1,B6");
    const auto& slots = e.scene.CharacterSlots;
    // The entry is looked up through the slot's index. What matters is that each slot points at
    // its own character, not which entry that is.
    EXPECT_EQ(e.scene.CharacterCache[slots[0].cacheIndex].name, "B1");
    EXPECT_EQ(e.scene.CharacterCache[slots[1].cacheIndex].name, "B6");
    EXPECT_EQ(colourAt(e.scene.CharacterCache[slots[0].cacheIndex].picture, 0, 0), 0x000010u);
    EXPECT_EQ(colourAt(e.scene.CharacterCache[slots[1].cacheIndex].picture, 0, 0), 0x000060u);
}

TEST(SceneComposition, MissingCharacterKeepsTheEntrysPictureAndIsReported) {
    SceneRun scene(sixCharacters());
    Engine& e = scene.engine;
    // The warnings are switched on so that the missing pictures are reported on the error output
    // captured below.
    e.options.warn = true;
    setCharacters(e, "B1");
    // Points the next load at the entry that holds B1, so it is clear whose picture must survive.
    e.scene.CacheNext = 0;
    ::testing::internal::CaptureStderr();
    setCharacters(e, "BNONE");
    std::string warnings = ::testing::internal::GetCapturedStderr();
    // The entry takes the new name even though nothing was loaded, while its pixels remain those
    // of B1.
    EXPECT_EQ(e.scene.CharacterCache[0].name, "BNONE");
    EXPECT_EQ(colourAt(e.scene.CharacterCache[0].picture, 0, 0), 0x000010u);
    EXPECT_NE(warnings.find("missing picture 'BNONE'"), std::string::npos) << warnings;
    // Picture and mask are looked up separately, under names that start with B and M, and each one
    // missing gets a report of its own.
    EXPECT_NE(warnings.find("missing picture 'MNONE'"), std::string::npos) << warnings;
}

// --- Restore, sepia flash -----------------------------------------------------------------

TEST(SceneComposition, RestoreRebuildsBackgroundAndCharactersFromTheSavedNames) {
    PictureList pictures = sixCharacters();
    pictures.push_back({"ABG", solidImage(800, 600, 0x336699)});
    SceneRun scene(pictures);
    Engine& e = scene.engine;
    // Only the names are set, as they stand after a load; the buffers and slots must be rebuilt
    // from them.
    e.scene.CurrentBackgroundName = "ABG";
    e.scene.CurrentSpriteSpec = "B2,B3";
    // The saved pixels behind the text window belong to the old scene, so restoring has to mark
    // them as no longer valid.
    e.scene.WindowBackingValid = true;
    restoreScene(e);
    EXPECT_EQ(colourAt(e.BackgroundBuffer, 10, 10), 0x336699u);
    EXPECT_EQ(e.scene.SlotCount, 2);
    EXPECT_FALSE(e.scene.WindowBackingValid);
    composeScene(e);
    // B2 stands at 250, the left place of two. Its red 0x20 comes through the full mask as (32 *
    // 255) >> 8 = 31, or 0x1F.
    EXPECT_EQ(colourAt(e.SceneBuffer, 250, 300), 0x00001Fu);

    // This name is not among the pictures supplied above, and the background is expected to become
    // plain 0xFF00FF instead.
    e.scene.CurrentBackgroundName = "sg0g";
    restoreScene(e);
    EXPECT_EQ(colourAt(e.BackgroundBuffer, 10, 10), 0xFF00FFu);
}

TEST(SceneComposition, SepiaFlashFadesFromTheShownScreenToTheSepiaScene) {
    SceneRun scene;
    Engine& e = scene.engine;
    // Scene and screen start out equal, so any change on the screen comes from the sepia filter:
    // the average 0x3C gives red 0x3C, green 0x2D and blue 0x0F.
    e.SceneBuffer.fillAll(0x5A3C1E);
    e.ScreenBuffer.fillAll(0x5A3C1E);
    // Read after the engine is set up, so only the time taken by the flash itself is measured.
    uint32_t before = scene.run.platform.tickMs();
    sepiaFlash(e);
    EXPECT_EQ(colourAt(e.SceneBuffer, 5, 5), 0x0F2D3Cu);
    EXPECT_EQ(colourAt(e.ScreenBuffer, 5, 5), 0x0F2D3Cu);
    EXPECT_EQ(colourAt(scene.visible(), 5, 5), 0x0F2D3Cu);
    // The screen from before the flash is kept as the previous one, since the fade starts from it.
    EXPECT_EQ(colourAt(e.PreviousScreen, 5, 5), 0x5A3C1Eu);
    EXPECT_FALSE(e.loop.BusyEffect);
    // From level 48 to 256 by 8 a 20 ms frame: 26 frames.
    EXPECT_EQ(scene.run.platform.tickMs() - before, 26u * 20u);
}

}  // namespace
}  // namespace orv::test
