// A game with a "view" definition and its pictures drawn by code: a two-page gallery
// ("VIEW_1") with plates, digits and a tall picture, a scene-replay view ("VIEW_2") and a
// music room ("VIEW_3"); and an engine on the recording headless platform that plays it.
#pragma once

#include <string>

#include "engine/Input.h"
#include "screens/Screens.h"
#include "screens/viewer/Viewer.h"
#include "script/ChoiceFixture.h"

namespace orv::test {

constexpr uint32_t PageColour = 0x204060, LitColour = 0xC0A080;
constexpr uint32_t PlateColour = 0x0000FF, Plate2Colour = 0x00FF00;

// VIEW_1 lists eight pictures, which take bits 0 to 7 in line order: ab1 to ab4, ab5, atall, ab6,
// ab7. The tests' expected bits and percentages rest on that order, so a picture added here
// changes them. In VIEW_2 each entry gives its E flag, its script with an optional label after the
// colon, and a caption; "nothing" names a script that the tests do not supply.
inline const char* const ViewDefinitionText =
    ":VIEW_0\n{\nM1:700,0,740,30\nM2:740,0,780,30\nM3:660,0,700,30\n}\n"
    ":view_1\n{\nTYPE:0\nGRA:PAGE0,LIT0\nPLATE:PLATE1\nPLATE2:PLATE2\nSET:2\nMUSIC:2\nTHM_SIZE:100,80\n"
    "NEXT:700,550,760,590\nPREV:600,550,660,590\nEXIT:10,550,90,590\nP1:350,550,390,590,1,1\nP2:780,560,800,590,0,1,1\n"
    "1:50,100\n2:200,100\n3:350,100\n80:500,400\n}\n"
    "{\n1:ab1,ab2,ab3,ab4\n2:ab5\n3:atall\n}\n"
    "{\nGRA:PAGE1,LIT0\n1:ab6\n80:ab7\n}\n"
    ":VIEW_2\n{\nTYPE:1\nGRA:PAGE0,LIT0\nPLATE:PLATE1\nSET:1\nMUSIC:4\nTHM_SIZE:100,80\nEXIT:10,550,90,590\n"
    "1:50,100\n2:200,100\n3:350,100\n}\n{\n1:5,scene,Scene one\n2:6,scene:second,Scene two\n3:7,nothing,Gone\n}\n"
    ":VIEW_3\n{\nTYPE:3\nGRA:PAGE0,LIT0\nSET:1\nTHM_SIZE:100,80\nNEXT:700,550,760,590\nPREV:600,550,660,590\n"
    "EXIT:10,550,90,590\n1:50,100\n2:200,100\n}\n{\n}\n";

// Digit d of "sys_vwnum" is a block of its own colour.
inline uint32_t digitColour(int d) { return uint32_t(20 * d) | 0x8000u | uint32_t(200 - 10 * d) << 16; }

// The left half is the plate and the white right half its mask. The tests compare with
// throughFullMask of the colour, not with the colour itself.
inline Image sideBySide(uint32_t colour) {
    Image plate(200, 80);
    plate.fill({0, 0, 100, 80}, colour);
    plate.fill({100, 0, 100, 80}, 0xFFFFFF);
    return plate;
}

inline PictureList viewerPictures() {
    Image digits(240, 36);
    for (int d = 0; d < 10; ++d) digits.fill({24 * d, 0, 24, 36}, digitColour(d));
    PictureList list = {{"PAGE0", solidImage(800, 600, PageColour)}, {"PAGE1", solidImage(800, 600, 0x101010)},
                        {"LIT0", solidImage(800, 600, LitColour)},   {"PLATE1", sideBySide(PlateColour)},
                        {"PLATE2", sideBySide(Plate2Colour)},        {"sys_vwnum", digits},
                        {"atall", patternImage(800, 1200, 3)}};
    // Each picture has its own flat grey, 0x111111 for ab1 and 0x333333 for ab3, so one pixel
    // block tells which is showing.
    for (int i = 1; i <= 7; ++i) list.push_back({"ab" + std::to_string(i), solidImage(800, 600, 0x111111u * i)});
    return list;
}

struct ViewerGame {
    explicit ViewerGame(const std::string& mainScript, const Scripts& more = {})
        : game(withView(mainScript, more), viewerPictures()) {}
    // Both assignments replace scripts of the same name in `more`.
    static Scripts withView(const std::string& mainScript, Scripts scripts) {
        scripts["main"] = mainScript;
        scripts["view"] = ViewDefinitionText;
        return scripts;
    }
    ChoiceGame game;
};

// Declare the game before the run: the run works inside the game's directory and must leave it
// before the game is destroyed. `setUp` is called before the first pass, so flags set there are in
// place when "main" starts.
struct ViewerRun {
    explicit ViewerRun(const ViewerGame& game, const std::function<void(Engine&)>& setUp = {}) : run(game.game) {
        if (setUp) setUp(e());
    }
    Engine& e() { return *run.engine; }
    PixelView visible() { return run.platform.pictureArea(); }
    // Gives up quietly after 300 passes, so a test has to check the mode itself.
    void until(int32_t mode) {
        for (int pass = 0; pass < 300 && e().loop.EngineMode != mode; ++pass) run.passes(1);
    }
    void move(int x, int y) { PBMouseMove(e(), x, y); }
    void click(int x, int y, MouseButton button = MouseButton::Left) {
        PBMouseMove(e(), x, y);
        PBMouseDown(e(), button, x, y);
        PBMouseUp(e(), button, x, y);
    }
    PlatformRun<> run;
};

}  // namespace orv::test
