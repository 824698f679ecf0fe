// The picture commands as scripts use them: the argument rules, backgrounds, characters,
// solid colours, held presentation, clrb, ovr, spr, and the commands that draw straight
// onto the visible area.
//
// Index of this file:
//   - argument rules
//   - gra, grb, bg and the inline tag through scripts
//   - character layouts by gra
//   - spr, clrb, ovr
//   - update, fix, partsload, ptset, direct, the quit question's picture area
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "graphics/Composition.h"
#include "graphics/PictureCommands.h"
#include "graphics/SceneFixture.h"

namespace orv::test {
namespace {

// --- Argument rules -------------------------------------------------------------------------

struct ArgumentCase {
    const char* text;
    const char* word;
    // -1 when the text gives no number.
    int transition;
    // Upper case whatever the text used, and 0 when no side is given.
    char side;
};

class PictureArgumentRules : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(PictureArgumentRules, ReadWordLastNumberAndLastSide) {
    const ArgumentCase& c = GetParam();
    PictureArgument a = readPictureArgument(c.text);
    EXPECT_EQ(a.word, c.word) << c.text;
    EXPECT_EQ(a.transition, c.transition) << c.text;
    EXPECT_EQ(a.side, c.side) << c.text;
}

// ArgumentCase keeps a bare pointer to this text, so the string must live as long as the cases do;
// a constant at namespace scope does.
const std::string farNumber = "AFAR" + std::string(60, ' ') + "9";  // the 9 is the 65th character

// The last number and the last side win: "B01,12,7 l" gives 7 and L. A number may sit inside other
// letters, as in x9y. A closing bracket ends the reading, so "BG]5 R" yields neither 5 nor R, and
// "B01 4]7" keeps the 4. Text past the 64th character is not looked at.
INSTANTIATE_TEST_SUITE_P(
    ScenePictureCommands, PictureArgumentRules,
    ::testing::Values(ArgumentCase{"A01 10", "A01", 10, 0}, ArgumentCase{"A01", "A01", -1, 0},
                      ArgumentCase{"B01 L 3 R", "B01", 3, 'R'}, ArgumentCase{"B01,12,7 l", "B01", 7, 'L'},
                      ArgumentCase{"B01 x9y", "B01", 9, 0}, ArgumentCase{"BG]5 R", "BG", -1, 0},
                      ArgumentCase{"B01 4]7", "B01", 4, 0}, ArgumentCase{"", "", -1, 0},
                      ArgumentCase{farNumber.c_str(), "AFAR", -1, 0}));

// The three characters after the S are red, green and blue, while the colour value holds red in
// its low byte. A hexadecimal digit counts sixteen times its value and g means 255: S0a8 has green
// 0xA0 and blue 0x80, hence 0x80A000. Characters that are no level, or are missing, count as 0.
TEST(ScenePictureCommands, SolidColourWordsReadTheLevelDigits) {
    struct Case {
        const char* word;
        uint32_t colour;
    };
    for (Case c : {Case{"Sg00", 0x0000FF}, Case{"S000", 0x000000}, Case{"S0a8", 0x80A000}, Case{"sGGG", 0xFFFFFF},
                   Case{"SF9x", 0x0090F0}, Case{"S", 0x000000}})
        EXPECT_EQ(solidColour(c.word), c.colour) << c.word;
}

// --- gra, grb, bg and the inline tag through scripts ---------------------------------------

TEST(ScenePictureCommands, ScriptsShowSolidColoursAndBackgroundsWithTheirTransitions) {
    SceneRun scene({{"ABLUE", solidImage(800, 600, 0xFF0000)}},
                   "*gra Sg00 0\n"
                   "*gra ABLUE 3\n"
                   "[gra S0g0]\n"
                   "\\\n");
    scene.run.untilTextWait();
    Engine& e = scene.engine;
    // The inline tag names no transition, which is passed on as -1.
    EXPECT_EQ(scene.transitions(), (std::vector<std::string>{"transition 0", "transition 3", "transition -1"}));
    EXPECT_EQ(colourAt(scene.visible(), 400, 300), 0x00FF00u);
    // PreviousScreen still holds ABLUE, the picture shown before the inline tag replaced it.
    EXPECT_EQ(colourAt(e.PreviousScreen, 400, 300), 0xFF0000u);
    EXPECT_EQ(e.scene.CurrentBackgroundName, "S0g0");
    EXPECT_TRUE(e.scene.BackgroundChanged);
}

// None of the four background commands presents anything, although three of them name a
// transition. They only replace BackgroundBuffer, so the last one, S00g, is what the later gra
// shows behind its character.
TEST(ScenePictureCommands, HeldBackgroundsShowWithTheNextGra) {
    PictureList pictures = character("BX", 0x0000C0);
    pictures.push_back({"ASEA", solidImage(800, 600, 0x804000)});
    SceneRun scene(pictures,
                   "*grb ASEA 4\n"
                   "*bg S0g0 5\n"
                   "*bg ASEA\n"
                   "*bg S00g 6\n"
                   "\\\n"
                   "*gra BX 2\n"
                   "\\\n");
    scene.run.untilTextWait();
    Engine& e = scene.engine;
    EXPECT_TRUE(scene.transitions().empty());
    EXPECT_EQ(colourAt(scene.visible(), 400, 300), 0u);
    EXPECT_EQ(colourAt(e.BackgroundBuffer, 400, 300), 0xFF0000u);
    EXPECT_EQ(e.scene.CurrentBackgroundName, "S00g");
    // Clearing the wait lets the script go on from the first page stop to the gra.
    e.loop.TextWait = WaitNone;
    scene.run.untilTextWait();
    // Only the transition of the gra runs; the 4, 5 and 6 given with the held backgrounds are not
    // used.
    EXPECT_EQ(scene.transitions(), std::vector<std::string>{"transition 2"});
    // Column 10 lies beside the character and shows the background, while column 400 lies on it.
    EXPECT_EQ(colourAt(scene.visible(), 10, 300), 0xFF0000u);
    EXPECT_EQ(colourAt(scene.visible(), 400, 300), throughFullMask(0x0000C0));
    EXPECT_FALSE(e.HoldPresent);
}

// The failed gra still records the name it was given, but it neither presents nor clears the
// layout. The single transition counted afterwards belongs to the BX shown before it.
TEST(ScenePictureCommands, MissingBackgroundPresentsNothingAndKeepsTheCharacters) {
    SceneRun scene(character("BX", 0x0000C0));
    Engine& e = scene.engine;
    e.options.warn = true;
    commandGra(e, "BX 0");
    ::testing::internal::CaptureStderr();
    commandGra(e, "ANOWHERE 0");
    std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(scene.transitions().size(), 1u);
    EXPECT_EQ(e.scene.SlotCount, 1);
    EXPECT_EQ(e.scene.CurrentSpriteSpec, "BX");
    EXPECT_EQ(e.scene.CurrentBackgroundName, "ANOWHERE");
    EXPECT_NE(warnings.find("missing picture 'ANOWHERE'"), std::string::npos) << warnings;

    commandGra(e, "Sg00 0");  // a new background clears the layout
    EXPECT_EQ(e.scene.SlotCount, 0);
    EXPECT_EQ(e.scene.CurrentSpriteSpec, "");
    EXPECT_EQ(colourAt(scene.visible(), 400, 300), 0x0000FFu);
}

// The background name keeps 29 characters and the character list 59. The colour is still read from
// the uncut start of the word.
TEST(ScenePictureCommands, NamesLongerThanTheSavedFieldsAreCut) {
    SceneRun scene;
    Engine& e = scene.engine;
    commandGra(e, ("S00g" + std::string(40, 'x') + " 0").c_str());
    EXPECT_EQ(e.scene.CurrentBackgroundName, "S00g" + std::string(25, 'x'));
    commandSpr(e, std::string(70, 'B').c_str());
    EXPECT_EQ(e.scene.CurrentSpriteSpec, std::string(59, 'B'));
}

// --- Character layouts by gra ---------------------------------------------------------------

struct LayoutSteps {
    // Passed to commandGra one after the other in the same scene, each causing one transition.
    std::vector<const char*> arguments;
    int slotCount;
    std::string sprites;
    std::vector<std::string> slots;  // slots 0 and 1
};

class GraLayouts : public ::testing::TestWithParam<LayoutSteps> {};

// The scene has no pictures at all, so the layout and the number of transitions must not depend on
// whether a character's picture can be loaded.
TEST_P(GraLayouts, BuildTheLayoutFromTheSideLetters) {
    const LayoutSteps& c = GetParam();
    SceneRun scene;
    Engine& e = scene.engine;
    for (const char* argument : c.arguments) commandGra(e, argument);
    EXPECT_EQ(e.scene.SlotCount, c.slotCount);
    EXPECT_EQ(e.scene.CurrentSpriteSpec, c.sprites);
    EXPECT_EQ(e.scene.CharacterSlots[0].name, c.slots[0]);
    EXPECT_EQ(e.scene.CharacterSlots[1].name, c.slots[1]);
    EXPECT_EQ(scene.transitions().size(), c.arguments.size());
}

// A side letter makes a layout of two slots, and a name without one makes a layout of a single
// slot. Changing from one kind to the other drops what was there: BA followed by "BB R" leaves
// slot 0 empty and the list ",BB", and BC after a left and right pair stands alone.
INSTANTIATE_TEST_SUITE_P(ScenePictureCommands, GraLayouts,
                         ::testing::Values(LayoutSteps{{"BA"}, 1, "BA", {"BA", ""}},
                                           LayoutSteps{{"BA L", "BB R"}, 2, "BA,BB", {"BA", "BB"}},
                                           LayoutSteps{{"BA", "BB R"}, 2, ",BB", {"", "BB"}},
                                           LayoutSteps{{"BA L", "BB R", "BC"}, 1, "BC", {"BC", ""}},
                                           LayoutSteps{{"BA L"}, 2, "BA,", {"BA", ""}}));

// --- spr, clrb, ovr -------------------------------------------------------------------------

TEST(ScenePictureCommands, SprPresentsWithTheTransitionOfItsCharacterList) {
    struct Case {
        const char* sprites;
        const char* transition;
        int slotCount;
    };
    for (Case c : {Case{"BA,BB,BC,3", "transition 3", 3}, Case{"BA", "transition 1", 1},
                   Case{"BA,", "transition 1", 2}, Case{"", "transition 0", 0}}) {
        SceneRun scene;
        Engine& e = scene.engine;
        commandSpr(e, c.sprites);
        EXPECT_EQ(scene.transitions(), std::vector<std::string>{c.transition}) << c.sprites;
        EXPECT_EQ(e.scene.SlotCount, c.slotCount) << c.sprites;
        EXPECT_EQ(e.scene.CurrentSpriteSpec, c.sprites);
    }
}

// A click that cut a transition short is spent there; left pending it would cut the
// next effect short before the player saw it.
TEST(ScenePictureCommands, AClickDuringTheTransitionOfGraSprOrClrbIsSpent) {
    for (const char* command : {"*gra Sg00 9", "*spr BA,9", "*clrb 9"}) {
        SCOPED_TRACE(command);
        // The click comes at 100 ms. The script sets V001 only after the command has returned, so
        // the loop below stops once the transition is over, or at 3000 ms if it never ends.
        SceneRun scene({{"BA", solidImage(200, 400, 0x3060C0)}},
                       std::string(command) + "\n!V001=1\nおわり\n\\\n", "100 click 10 10\n");
        Engine& e = scene.engine;
        while (e.vars.V[1] == 0 && scene.run.platform.tickMs() < 3000) scene.run.passes(1);
        EXPECT_EQ(scene.transitions(), std::vector<std::string>{"transition 9"});
        EXPECT_EQ(e.loop.InterruptRequest, 0);
        EXPECT_FALSE(e.loop.BusyEffect);
    }
}

// An argument of 0 counts as no transition given and falls back to 6. A side letter in either case
// removes only that character and keeps the two-slot layout, so L turns "BA,BB" into ",BB";
// without a letter the whole layout goes.
TEST(ScenePictureCommands, ClrbRemovesCharactersAndPresentsWithSixByDefault) {
    struct Case {
        const char* argument;
        const char* transition;
        int slotCount;
        std::string sprites;
    };
    for (Case c : {Case{"", "transition 6", 0, ""}, Case{"0", "transition 6", 0, ""},
                   Case{"3", "transition 3", 0, ""}, Case{"L", "transition 6", 2, ",BB"},
                   Case{"2r", "transition 2", 2, "BA,"}}) {
        SceneRun scene;
        Engine& e = scene.engine;
        setCharacters(e, "BA,BB");
        e.scene.WindowBackingValid = true;
        commandClrb(e, c.argument);
        EXPECT_EQ(scene.transitions(), std::vector<std::string>{c.transition}) << c.argument;
        EXPECT_EQ(e.scene.SlotCount, c.slotCount) << c.argument;
        EXPECT_EQ(e.scene.CurrentSpriteSpec, c.sprites) << c.argument;
        // The command dropped the old window backing; presenting rebuilt it from the new scene.
        EXPECT_TRUE(e.scene.WindowBackingValid);
    }
}

TEST(ScenePictureCommands, OvrPlacesTurnsOnAndOffTheOverlay) {
    // The left 20 columns are the picture and the white right half is its mask, side by side, so
    // the overlay covers 20x20 pixels on the screen.
    Image overlay = solidImage(40, 20, 0x00FF00);
    overlay.fill({20, 0, 20, 20}, 0xFFFFFF);
    SceneRun scene({{"OV1", overlay}});
    Engine& e = scene.engine;
    commandOvr(e, "OV1");
    EXPECT_EQ(scene.transitions().back(), "transition 6");
    EXPECT_EQ(e.vars.S[35], 1);
    EXPECT_EQ(e.vars.S[21], 550);  // unchanged
    // Loaded but not drawn: S020 keeps its start-up value 250.
    EXPECT_EQ(colourAt(scene.visible(), 555, 5), 0u);

    // With this value the next ovr draws the overlay, which the first one only loaded.
    e.vars.S[20] = 1;
    // The fields are name, transition, x and y. The position goes to S021 and S022, and the name
    // is found although its case differs.
    commandOvr(e, "ov1,4,100,50");
    EXPECT_EQ(scene.transitions().back(), "transition 4");
    EXPECT_EQ(e.vars.S[21], 100);
    EXPECT_EQ(e.vars.S[22], 50);
    EXPECT_EQ(e.scene.CurrentOverlayName, "ov1");
    EXPECT_EQ(colourAt(scene.visible(), 105, 55), throughFullMask(0x00FF00));

    // The y field is left out, so S022 keeps the 50 from the command before.
    commandOvr(e, "OMISSING,2,-10");  // a missing picture keeps the previous one, turned on
    EXPECT_EQ(e.vars.S[35], 1);
    EXPECT_EQ(e.vars.S[21], -10);
    EXPECT_EQ(e.vars.S[22], 50);

    commandOvr(e, "off");
    EXPECT_EQ(e.vars.S[35], 0);
    EXPECT_EQ(scene.transitions().back(), "transition 6");
    EXPECT_EQ(colourAt(scene.visible(), 105, 55), 0u);
}

// --- update, fix, partsload, ptset, direct, the quit question's picture area --------------

// A 20x10 sheet: the left half red, the right half blue with the transparent colour in
// its top-left pixel.
Image partsSheet() {
    Image sheet = solidImage(20, 10, 0x0000FF);
    sheet.fill({10, 0, 10, 10}, 0xFF0000);
    sheet.fill({10, 0, 1, 1}, TransparentColour);
    return sheet;
}

TEST(ScenePictureCommands, PtsetDrawsAPieceWithItsTransparentColourOntoTheVisibleAreaOnly) {
    SceneRun scene({{"PARTS", partsSheet()}, {"PARTS2", solidImage(4, 4, 0x123456)}});
    Engine& e = scene.engine;
    // S015 becomes the index of the last name in the list, 1 here and 0 for the single name
    // further down. PARTS2 covers only the top-left 4x4 pixels, so the pieces used below still
    // show the colours of PARTS.
    commandPartsload(e, "PARTS,PARTS2");
    EXPECT_EQ(e.vars.S[15], 1);
    EXPECT_EQ(colourAt(e.WorkBuffer, 3, 3), 0x123456u);
    e.vars.V[1] = 100;
    // The fields are left, top, right and bottom of the piece, the last two exclusive, and then
    // the place to draw it. With V001 at 100 this puts a 10x10 piece at 100,150, so 109,159 is its
    // last pixel and 110 is outside.
    commandPtset(e, "10,0,20,10,v001,v001+50");
    EXPECT_EQ(colourAt(scene.visible(), 100, 150), 0u);  // transparent: the area shows through
    EXPECT_EQ(colourAt(scene.visible(), 101, 150), 0xFF0000u);
    EXPECT_EQ(colourAt(scene.visible(), 109, 159), 0xFF0000u);
    EXPECT_EQ(colourAt(scene.visible(), 110, 150), 0u);
    EXPECT_EQ(colourAt(e.ScreenBuffer, 101, 150), 0u);

    commandPtset(e, "5,5,5,9,0,0");  // an empty rectangle draws nothing
    EXPECT_EQ(colourAt(scene.visible(), 0, 0), 0u);
    // The x field becomes 0 and y stays 300, so 5,305 is pixel 5,5 of the red half.
    commandPtset(e, "0,0,10,10,\t300,300");  // a tab becomes a blank, which makes a field 0
    EXPECT_EQ(colourAt(scene.visible(), 5, 305), 0x0000FFu);

    commandPartsload(e, "PARTS");
    EXPECT_EQ(e.vars.S[15], 0);
    // Any value other than 0 will do; it shows that fix resets S023.
    e.vars.S[23] = 77;
    commandFix(e);  // what ptset drew becomes the scene
    EXPECT_EQ(colourAt(e.SceneBuffer, 101, 150), 0xFF0000u);
    EXPECT_EQ(colourAt(e.ScreenBuffer, 101, 150), 0xFF0000u);
    EXPECT_EQ(e.vars.S[23], 0);
}

// The fields are name, time in milliseconds, x and y. The 20x10 sheet at 700,590 ends at the
// bottom edge of the area, and 711,599 is its pixel 11,9, in the blue half. ScreenBuffer stays as
// it was.
TEST(ScenePictureCommands, DirectDrawsThePictureAndWaitsItsTime) {
    SceneRun scene({{"PARTS", partsSheet()}});
    Engine& e = scene.engine;
    uint32_t before = scene.run.platform.tickMs();
    commandDirect(e, "PARTS,250,700,590");
    EXPECT_EQ(scene.run.platform.tickMs() - before, 250u);
    EXPECT_EQ(colourAt(scene.visible(), 700, 590), 0x0000FFu);
    EXPECT_EQ(colourAt(scene.visible(), 711, 599), 0xFF0000u);
    EXPECT_TRUE(e.script.ScriptActive);
    EXPECT_EQ(colourAt(e.ScreenBuffer, 700, 590), 0u);
    // A run that is to end (its time is up, or it was told to stop) does not sit out the
    // rest of a long display.
    before = scene.run.platform.tickMs();
    // The limit lies 100 ms ahead, so the display of 600000 ms has to end after exactly that time.
    scene.run.platform.setRunLimitMs(before + 100);
    commandDirect(e, "PARTS,600000,700,590");
    EXPECT_EQ(scene.run.platform.tickMs() - before, 100u);
    EXPECT_TRUE(e.loop.QuitRequested);
}

// The two buffers differ on purpose: composing again from the red background would replace the
// green scene.
TEST(ScenePictureCommands, UpdateShowsTheSceneWithoutComposingOrATransition) {
    SceneRun scene;
    Engine& e = scene.engine;
    e.BackgroundBuffer.fillAll(0x0000FF);
    e.SceneBuffer.fillAll(0x00FF00);
    commandUpdate(e);
    EXPECT_EQ(colourAt(scene.visible(), 400, 300), 0x00FF00u);
    EXPECT_TRUE(scene.transitions().empty());
}

// The white picture shown in between must leave no trace, neither on the visible area nor in
// PreviousScreen, which the restore sets as well.
TEST(ScenePictureCommands, QuitQuestionKeepsThePictureArea) {
    SceneRun scene;
    Engine& e = scene.engine;
    Image red = solidImage(800, 600, 0x0000FF);
    showImage(e, red);
    savePictureArea(e);
    showImage(e, solidImage(800, 600, 0xFFFFFF));
    restorePictureArea(e);
    EXPECT_EQ(colourAt(scene.visible(), 799, 599), 0x0000FFu);
    EXPECT_EQ(colourAt(e.PreviousScreen, 0, 0), 0x0000FFu);
}

}  // namespace
}  // namespace orv::test
