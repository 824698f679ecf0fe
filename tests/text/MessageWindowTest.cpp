// The message window: where characters are drawn in both display modes, the tinted
// window picture over the scene and its cache, the click-wait icon, and the window
// commands win_close, mode and tw_set.
//
// Index of this file:
//   - fixture: block glyphs, a window picture and an icon sheet made by code
//   - geometry
//   - window picture and cache
//   - click-wait icon
//   - commands
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "graphics/Composition.h"
#include "graphics/SceneFixture.h"
#include "text/MessageWindow.h"
#include "text/WindowImage.h"
#include "text/WindowState.h"

namespace orv::test {
namespace {

// --- Fixture ------------------------------------------------------------------------------

constexpr uint32_t SceneColour = 0x102030;
constexpr uint32_t LookColour = 0x404040;
// A partial mask, so that both the scene and the look count in the result. For the scene's byte
// 0x10 under the look's 0x40: (16 × 55 + 64 × 200) >> 8 = 53.
constexpr int LookMask = 200;
constexpr uint8_t Hiragana[2] = {0x82, 0xA0};  // あ

// Every character is an 8x8 full block two pixels in from its cell's top-left corner.
class BlockRasterizer : public GlyphRasterizer {
public:
    void setFont(const FontSpec&) override {}
    int ascent() override { return 10; }
    // With originY equal to the ascent the block covers columns and rows 2 to 9 of the cell. It
    // answers true for every code, so a space would give a block too.
    bool rasterize(uint32_t, GlyphBitmap& bitmap) override {
        bitmap = {};
        bitmap.blackBoxWidth = bitmap.blackBoxHeight = 8;
        bitmap.originX = 2;
        bitmap.originY = 10;
        bitmap.bytesPerRow = 8;
        bitmap.levels.assign(64, 64);
        return true;
    }
};

// The window's look over its mask, and a tint mask white over the left half.
PictureList windowPictures() {
    // The picture is twice the window's height: the look is in the upper half and its mask, one
    // grey level for the whole window, in the lower half.
    Image window(PictureWidth, 2 * WindowHeight);
    window.fill({0, 0, PictureWidth, WindowHeight}, LookColour);
    window.fill({0, WindowHeight, PictureWidth, WindowHeight}, LookMask * 0x010101u);
    Image tint(PictureWidth, WindowHeight);
    // Tests read x = 100 for the tinted half and x = 600 for the half where the mask must have no
    // effect.
    tint.fill({0, 0, PictureWidth / 2, WindowHeight}, 0xFFFFFF);
    return {{"sys_tw", window}, {"sys_tw1", tint}};
}

// Frame f of the icon sheet is grey 20 × (f + 1), opaque everywhere.
uint32_t frameColour(int frame) { return uint32_t(20 * (frame + 1)) * 0x010101u; }
PictureList iconSheet() {
    Image sheet(ClickIconWidth * ClickIconFrames, 2 * ClickIconHeight);
    for (int f = 0; f < ClickIconFrames; ++f) sheet.fill({ClickIconWidth * f, 0, ClickIconWidth, ClickIconHeight}, frameColour(f));
    // The lower half is the mask, white for all frames, so the scene behind drops out of the blend
    // and the grey alone tells which frame was drawn.
    sheet.fill({0, ClickIconHeight, sheet.width(), ClickIconHeight}, 0xFFFFFF);
    return {{"sys_clickw", sheet}};
}

PictureList allPictures() {
    PictureList pictures = windowPictures();
    for (auto& picture : iconSheet()) pictures.push_back(picture);
    return pictures;
}

// A started engine whose scene is one colour, with block glyphs and the window state
// built from the pictures given.
struct WindowRun {
    // The tint settings are filled in before initialiseMessageWindow runs. The three colour parts
    // differ from each other, so that swapped channels would show.
    explicit WindowRun(const PictureList& pictures = allPictures(), const std::string& script = "",
                       const std::string& input = "", int tintAlpha = 120)
        : scene(pictures, script, input), engine(scene.engine) {
        initGlyphRenderer(engine.glyphs, FontSpec{}, std::make_unique<BlockRasterizer>());
        engine.settings.TxbgR = 200;
        engine.settings.TxbgG = 100;
        engine.settings.TxbgB = 50;
        engine.settings.TxbgA = tintAlpha;
        initialiseMessageWindow(engine);
        // The background is composed into the scene and then copied to the screen buffer, so each
        // test starts with a plain scene, without window or text.
        engine.BackgroundBuffer.fillAll(SceneColour);
        composeScene(engine);
        engine.ScreenBuffer = engine.SceneBuffer;
    }
    // Must stay declared before `engine`: members are initialised in declaration order, and the
    // reference is bound to a member of `scene`.
    SceneRun scene;
    Engine& engine;
};

// The masked blend of one byte: (a × (255 − m) + b × m) >> 8.
int maskBlend(int a, int b, int m) { return (a * (255 - m) + b * m) >> 8; }
// Blends each of the three bytes on its own. Neither end of the mask is exact: mask 255 turns 255
// into 254, and mask 0 turns 16 into (16 × 255) >> 8 = 15. Expected values must therefore come
// from this helper and not from the plain colours.
uint32_t maskBlendColour(uint32_t a, uint32_t b, int m) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= uint32_t(maskBlend((a >> shift) & 0xFF, (b >> shift) & 0xFF, m)) << shift;
    return out;
}

// Samples (5, 5), which lies inside the block's columns and rows 2 to 9. A white glyph at full
// level comes out as (255 × 255) >> 8 = 254, hence 0xFE in each byte.
bool isBlockAt(const Image& image, int cellX, int cellY) { return colourAt(image, cellX + 5, cellY + 5) == 0xFEFEFE; }

// --- Geometry -----------------------------------------------------------------------------

struct CellCase {
    const char* name;
    int textMode;    // S150
    int characters;  // two-byte characters typed on a fresh page
    int row, column, x, y;  // where the last one went
};
void PrintTo(const CellCase& c, std::ostream* out) { *out << c.name; }

class Geometry : public ::testing::TestWithParam<CellCase> {};

// Checking that the target cell is empty before each character proves that the last one filled it,
// and not an earlier one.
TEST_P(Geometry, PlacesAndDrawsTheCharacterAtItsCell) {
    const CellCase& c = GetParam();
    WindowRun run;
    Engine& e = run.engine;
    e.vars.S[150] = c.textMode;
    for (int i = 0; i < c.characters; ++i) {
        EXPECT_EQ(e.text.characters[c.row][c.column], 0) << "filled early by character " << i;
        putCharacter(e, Hiragana, 2);
    }
    // A two-byte character takes two neighbouring columns, one byte in each, which is why columns
    // in the cases go up in twos.
    EXPECT_EQ(e.text.characters[c.row][c.column], 0x82);
    EXPECT_EQ(e.text.characters[c.row][c.column + 1], 0xA0);
    EXPECT_TRUE(isBlockAt(e.ScreenBuffer, c.x, c.y)) << "no glyph at (" << c.x << ", " << c.y << ")";
    // The character has to reach the display as well as the screen buffer, without a separate call
    // to show it.
    PixelView visible = run.scene.visible();
    EXPECT_EQ(colourAt(visible, c.x + 5, c.y + 5), 0xFEFEFEu) << "the cell was not shown";
}

// A column is 12 pixels wide. In window mode x = 50 + 12 × column and y = 457 + 29 × row: the 27th
// character is in column 2 + 26 × 2 = 54, at x = 698, and the 28th wraps to row 2 at y = 515. In
// text mode both start at 32 and rows are 28 apart, so the 25th is at x = 32 + 48 × 12 = 608.
INSTANTIATE_TEST_SUITE_P(
    MessageWindow, Geometry,
    ::testing::Values(CellCase{"WindowFirstIsIndentedOnRowOne", 0, 1, 1, 2, 74, 486},
                      CellCase{"WindowTwentyEighthWraps", 0, 28, 2, 2, 74, 515},
                      CellCase{"WindowTwentySeventhEndsTheRow", 0, 27, 1, 54, 698, 486},
                      CellCase{"TextModeFirstAtTheCorner", 1, 1, 0, 0, 32, 32},
                      CellCase{"TextModeTwentySixthWraps", 1, 26, 1, 0, 32, 60},
                      CellCase{"TextModeTwentyFifthEndsTheRow", 1, 25, 0, 48, 608, 32}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

// The second character sits at x = 50 + 4 × 12 = 98. Colours are packed with red in the low byte,
// so red text reads 0x0000FE.
TEST(MessageWindow, RedrawDrawsEachCharacterInItsAttributeColour) {
    WindowRun run;
    Engine& e = run.engine;
    putCharacter(e, Hiragana, 2);  // row 1, column 2
    putCharacter(e, Hiragana, 2);  // row 1, column 4
    e.text.attributes[1][4] = 2;   // red
    // Wipes the glyphs that putCharacter drew, so any block found afterwards comes from
    // redrawTextPage reading the stored cells.
    e.ScreenBuffer = e.SceneBuffer;
    redrawTextPage(e);
    EXPECT_TRUE(isBlockAt(e.ScreenBuffer, 74, 486));
    EXPECT_EQ(colourAt(e.ScreenBuffer, 98 + 5, 486 + 5), 0x0000FEu);
    EXPECT_EQ(e.glyphs.currentColour, 0xFFFFFFu) << "the colour was not set back to white";

    e.ScreenBuffer = e.SceneBuffer;
    resetTextPage(e);
    redrawTextPage(e);
    EXPECT_EQ(colourAt(e.ScreenBuffer, 74 + 5, 486 + 5), SceneColour) << "an empty page drew something";
}

// Each call of plateAfter starts a new engine, so the plate with the short name alone is a
// reference without leftovers. Comparing the whole 160x32 area catches any stray pixel of the
// longer name.
TEST(MessageWindow, ASecondSpeakerTakesTheNamePlateOver) {
    // Three characters wide, then one: nothing of the longer name may stay.
    const std::string longName = "\x82\xA0\x82\xA0\x82\xA0", shortName = "\x82\xA0";
    auto plateAfter = [](const std::vector<std::string>& names) {
        WindowRun run;
        Engine& e = run.engine;
        // The window picture is composed and put on the screen first, so that the names are drawn
        // over it as they would be in play.
        composeWindowImage(e);
        putWindowImage(e, false);
        for (const std::string& name : names) setSpeakerRow(e, name);
        Image plate(160, 32);
        plate.copyFrom(e.ScreenBuffer, {70, 452, 160, 32}, 0, 0);
        return plate;
    };
    const Image both = plateAfter({longName, shortName}), alone = plateAfter({shortName});
    EXPECT_EQ(std::vector<uint8_t>(both.data(), both.data() + both.byteCount()),
              std::vector<uint8_t>(alone.data(), alone.data() + alone.byteCount()));
}

// --- Window picture and cache -------------------------------------------------------------

TEST(MessageWindow, TintGivesTheBodyTheTintColourAtItsOpacity) {
    // Covers no tint, a partial one and the strongest. Where the tint mask is white, the result is
    // the tint over the scene, with nothing of the look left in it.
    for (int alpha : {0, 120, 255}) {
        WindowRun run(allPictures(), "", "", alpha);
        Engine& e = run.engine;
        composeWindowImage(e);
        const Image& window = windowState(e).WindowImage;
        // TxbgR, G and B of 200, 100 and 50 pack to 0x3264C8, with red lowest. The white mask
        // lowers each part by one, giving 199, 99 and 49.
        const uint32_t tint = maskBlendColour(0, 0x3264C8, 255);  // the tint through a white mask
        // The opacity passes through the same white mask: 120 becomes (120 × 255) >> 8 = 119. The
        // red byte of the body is then (48 × 136 + 199 × 119) >> 8 = 118.
        const int opacity = maskBlend(0, alpha, 255);
        // A mask of all zeros keeps the scene exactly.
        const uint32_t body = opacity == 0 ? SceneColour : maskBlendColour(SceneColour, tint, opacity);
        EXPECT_EQ(colourAt(window, 100, 70), body) << "alpha " << alpha;
        EXPECT_EQ(colourAt(window, 600, 70), maskBlendColour(SceneColour, LookColour, LookMask))
            << "the look outside the tint mask changed, alpha " << alpha;
    }
}

// The valid flag alone decides whether the image is rebuilt. Changing the scene does not clear it
// here, so code that changes what lies behind the window has to clear the flag itself.
TEST(MessageWindow, WindowImageComesFromTheCacheWhileTheBackingIsValid) {
    WindowRun run;
    Engine& e = run.engine;
    composeWindowImage(e);
    EXPECT_TRUE(e.scene.WindowBackingValid);
    const uint32_t before = colourAt(windowState(e).WindowImage, 600, 70);

    // Makes a rebuild visible: blended over white, the sampled byte would become (255 × 55 + 64 ×
    // 200) >> 8 = 104.
    e.SceneBuffer.fillAll(0xFFFFFF);
    composeWindowImage(e);
    EXPECT_EQ(colourAt(windowState(e).WindowImage, 600, 70), before) << "rebuilt although the backing was valid";

    e.scene.WindowBackingValid = false;
    composeWindowImage(e);
    EXPECT_EQ(colourAt(windowState(e).WindowImage, 600, 70), maskBlendColour(0xFFFFFF, LookColour, LookMask));
    EXPECT_TRUE(e.scene.WindowBackingValid);
}

// With no pictures loaded, composing, clearing and animating must still run and leave the scene's
// pixels as they were.
TEST(MessageWindow, MissingPicturesLeaveTheSceneUnderTheText) {
    WindowRun run(PictureList{});
    Engine& e = run.engine;
    composeWindowImage(e);
    clearMessageWindow(e);
    EXPECT_EQ(colourAt(e.ScreenBuffer, 600, 520), SceneColour);
    animateClickIcon(e);
    EXPECT_EQ(colourAt(run.scene.visible(), 728, 575), SceneColour);
}

// --- Click-wait icon ----------------------------------------------------------------------

TEST(MessageWindow, ClickIconShowsEachOfItsEightFramesForFourTicks) {
    // The counter goes up before the frame is chosen, so frame 0 shows for ticks 1 to 3, frame 1
    // for ticks 4 to 7 and frame 7 for ticks 28 to 31; tick 32 is back at frame 0.
    WindowRun run;
    Engine& e = run.engine;
    showImage(e, e.ScreenBuffer);
    std::vector<uint32_t> shown, expected;
    for (int tick = 1; tick <= 32; ++tick) {
        animateClickIcon(e);
        shown.push_back(colourAt(run.scene.visible(), 728, 575));
        expected.push_back(maskBlendColour(SceneColour, frameColour((tick >> 2) % 8), 255));
    }
    EXPECT_EQ(shown, expected);
    // The icon is drawn on the display only, so the screen buffer still has the clean pixels under
    // it.
    EXPECT_EQ(colourAt(e.ScreenBuffer, 728, 575), SceneColour) << "the screen buffer holds the icon";
    eraseClickIcon(e);
    EXPECT_EQ(colourAt(run.scene.visible(), 728, 575), SceneColour);
    EXPECT_EQ(colourAt(run.scene.visible(), 735, 589), SceneColour) << "the icon's last rows were left";
}

struct IconCase {
    const char* name;
    const char* script;
    int autoSpeed;  // S026
    bool skipping;
    bool shows;
};
void PrintTo(const IconCase& c, std::ostream* out) { *out << c.name; }

class ClickIconWaits : public ::testing::TestWithParam<IconCase> {};

// No click is ever sent, so a page end that waits for one is still waiting after the two seconds.
// A counter still at zero means that the icon was never animated.
TEST_P(ClickIconWaits, AnimatesOnlyWhileThePlayerIsAskedToClick) {
    const IconCase& c = GetParam();
    WindowRun run(allPictures(), c.script);
    Engine& e = run.engine;
    e.vars.S[26] = c.autoSpeed;
    e.loop.Skipping = c.skipping;
    run.scene.run.runMs(2000);
    EXPECT_EQ(windowState(e).ClickIconCounter != 0, c.shows);
    EXPECT_EQ(windowState(e).IconErased, !c.shows);
}

// Both page ends stop the script, but only the backslash asks for a click with the icon. Auto mode
// and skipping suppress it for the same backslash.
INSTANTIATE_TEST_SUITE_P(
    MessageWindow, ClickIconWaits,
    ::testing::Values(IconCase{"PageEnd", "あ\n\\\n", 0, false, true},
                      IconCase{"QuietPageEnd", "あ\n+\n", 0, false, false},
                      IconCase{"AutoMode", "あ\n\\\nあ\n\\\n", 9, false, false},
                      IconCase{"Skipping", "あ\n\\\nあ\n\\\n", 0, true, false}),
    [](const ::testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

// --- Commands -----------------------------------------------------------------------------

struct CloseCase {
    const char* name;
    const char* input;
    bool skipping;
    uint32_t fadeMs;  // on the virtual clock
};
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class WinClose : public ::testing::TestWithParam<CloseCase> {};

// A character is put first so that the fade has both window and text to remove; (79, 491) lies
// inside its block. The end state is the same however the fade ended.
TEST_P(WinClose, FadesToTheSceneAndHidesTheWindow) {
    const CloseCase& c = GetParam();
    WindowRun run(allPictures(), "", c.input);
    Engine& e = run.engine;
    putCharacter(e, Hiragana, 2);
    e.loop.Skipping = c.skipping;
    // The platform's clock is virtual, so the duration can be compared exactly.
    const uint32_t start = run.scene.run.platform.tickMs();
    commandWinClose(e);
    EXPECT_EQ(run.scene.run.platform.tickMs() - start, c.fadeMs);
    EXPECT_EQ(colourAt(run.scene.visible(), 600, 520), SceneColour);
    EXPECT_EQ(colourAt(run.scene.visible(), 79, 491), SceneColour) << "the text is still shown";
    EXPECT_EQ(colourAt(e.ScreenBuffer, 600, 520), SceneColour);
    EXPECT_FALSE(e.text.WindowShown);
    EXPECT_TRUE(e.text.PageEmpty);
    EXPECT_FALSE(e.loop.BusyEffect);
    EXPECT_FALSE(e.loop.EffectInterruptible);
}

// The click scripted at 50 ends the fade at 60 ms in place of 320. With skipping on, no time
// passes, yet the window is gone all the same.
INSTANTIATE_TEST_SUITE_P(MessageWindow, WinClose,
                         ::testing::Values(CloseCase{"FullFade", "", false, 320},
                                           CloseCase{"ClickCutsItShort", "50 click 10 10\n", false, 60},
                                           CloseCase{"SkippingDoesNotFade", "", true, 0}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST(MessageWindow, ModeSwitchesOnlyWhenTheValueDiffers) {
    struct Case {
        int textMode, argument, after;
        std::vector<std::string> transitions;
    };
    // Only argument 1 selects text mode; 0 and 2 both give S150 = 0. When the value stays the
    // same, no transition may run.
    for (const Case& c : {Case{1, 1, 1, {}}, Case{1, 2, 0, {"transition 6"}}, Case{0, 1, 1, {"transition 6"}},
                          Case{0, 0, 0, {}}}) {
        WindowRun run;
        Engine& e = run.engine;
        e.vars.S[150] = c.textMode;
        commandMode(e, c.argument);
        EXPECT_EQ(e.vars.S[150], c.after) << "mode " << c.argument << " from " << c.textMode;
        EXPECT_EQ(run.scene.transitions(), c.transitions) << "mode " << c.argument << " from " << c.textMode;
    }
}

// The first character normally brings the window picture with it. After tw_set 1 the window counts
// as shown already, so the character is drawn straight onto the scene.
TEST(MessageWindow, TwSetShowsTheWindowWithoutDrawingIt) {
    struct Case {
        bool twSetFirst;
        uint32_t besideTheText;
    };
    const uint32_t window = maskBlendColour(SceneColour, LookColour, LookMask);
    for (const Case& c : {Case{true, SceneColour}, Case{false, window}}) {
        WindowRun run;
        Engine& e = run.engine;
        composeWindowImage(e);
        if (c.twSetFirst) commandTwSet(e, 1);
        putCharacter(e, Hiragana, 2);
        EXPECT_EQ(colourAt(e.ScreenBuffer, 600, 520), c.besideTheText) << "tw_set first: " << c.twSetFirst;
        EXPECT_TRUE(isBlockAt(e.ScreenBuffer, 74, 486));
    }
}

}  // namespace
}  // namespace orv::test
