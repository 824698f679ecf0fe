// What the choice list and the yes/no question put on the screen, checked pixel for pixel
// against pictures the tests build from the same plate, scene and band.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "platform/TextCodec.h"
#include "script/ChoiceFixture.h"
#include "script/Choices.h"

namespace orv::test {
namespace {

constexpr int PlateWidth = 360;  // the plate half of "sys_sw"
constexpr int PlateHeight = 40;

// "sys_sw": a patterned plate on the left, its mask on the right. Every mask byte is
// non-zero, so every byte of the plate's place is the plain weighted blend.
Image listPlate() {
    Image picture(2 * PlateWidth, PlateHeight);
    Image plate = patternImage(PlateWidth, PlateHeight, 5);
    for (int y = 0; y < PlateHeight; ++y)
        for (int i = 0; i < 3 * PlateWidth; ++i) {
            picture.row(y)[i] = plate.row(y)[i];
            picture.row(y)[3 * PlateWidth + i] = static_cast<uint8_t>(60 + (i * 5 + y * 3) % 190);
        }
    return picture;
}

void blendPlate(Image& target, const Image& picture, int x, int y) {
    for (int row = 0; row < PlateHeight; ++row)
        for (int i = 0; i < 3 * PlateWidth; ++i) {
            uint8_t& out = target.row(y + row)[3 * x + i];
            int plate = picture.row(row)[i], mask = picture.row(row)[3 * PlateWidth + i];
            out = static_cast<uint8_t>((out * (255 - mask) + plate * mask) >> 8);
        }
}

bool sameImage(const Image& a, const Image& b) {
    return a.byteCount() == b.byteCount() && std::equal(a.data(), a.data() + a.byteCount(), b.data());
}

TEST(ChoiceScreens, WindowModePlatesCarryTheirCaptionsCentredAndLoweredForSmallFonts) {
    struct Case {
        int fontSize;
        int drop;  // rows the captions sit lower
    } cases[] = {{14, 2}, {20, 2}, {21, 1}, {22, 0}};
    const std::vector<std::string> captions = {"North", "南の港"};
    const Image picture = listPlate();
    for (const Case& k : cases) {
        ChoiceGame game(Scripts{{"main", "*select\n{" + captions[0] + "\n{" + captions[1] + "\n}\n=\n"}},
                        {{"sys_sw", picture}});
        PlatformRun<> run(game);
        const Image scene = patternImage(PictureWidth, PictureHeight, 1);
        run.start([&](Engine& e) {
            e.ScreenBuffer = scene;
            e.settings.FontSize = k.fontSize;
        });
        Engine& e = *run.engine;
        ASSERT_EQ(e.loop.SelectActive, 1) << "font size " << k.fontSize;

        const int plateX = (PictureWidth - PlateWidth) / 2, listTop = 234 - 20 * 2;
        EXPECT_EQ(e.choices.PlateX, plateX);
        EXPECT_EQ(e.choices.PlateWidth, PlateWidth);
        Image screen = scene, spare = scene;
        for (int i = 0; i < 2; ++i) {
            int y = listTop + PlateHeight * i;
            blendPlate(screen, picture, plateX, y);
            blendPlate(spare, picture, plateX, y);
            const std::string caption = sjis(captions[i]);
            int firstColumn = plateX + (PlateWidth - 12 * static_cast<int>(caption.size())) / 2 - 14;
            drawTextLeft(e.glyphs, caption, firstColumn, screen, 0, y + k.drop);  // white
            drawTextLeft(e.glyphs, caption, firstColumn, spare, 2, y + k.drop);   // red
        }
        EXPECT_TRUE(sameImage(e.ScreenBuffer, screen)) << "font size " << k.fontSize << ": the plain list";
        EXPECT_TRUE(sameImage(e.SpareBuffer, spare)) << "font size " << k.fontSize << ": the highlight copy";
        EXPECT_TRUE(sameImage(e.PreviousScreen, scene)) << "the scene under the list is kept";
        EXPECT_TRUE(sameRect(run.platform.pictureArea(), 0, listTop, PictureWidth, 2 * PlateHeight, screen.view()))
            << "font size " << k.fontSize << ": the list is not what the picture area shows";
    }
}

// The band as the question shows it: darkened towards its edges, the question centred,
// and the answers with "はい" in `yesColour` and "いいえ" in `noColour`.
Image questionBand(Engine& e, const Image& scene, const std::string& question, int yesColour, int noColour) {
    Image band(PictureWidth, 88);
    band.copyFrom(scene, {0, 150, PictureWidth, 88}, 0, 0);
    for (int row = 0; row < 88; ++row) {
        int factor = row < 16 ? 255 - 12 * row : row > 71 ? 255 - 12 * (87 - row) : 63;
        for (int i = 0; i < band.bytesPerRow(); ++i)
            band.row(row)[i] = static_cast<uint8_t>(band.row(row)[i] * factor / 256);
    }
    // Every character stands 12 pixels right of the left-aligned position per byte
    // index from 1, and a centred text's middle 12 pixels right of its centre.
    int length = static_cast<int>(question.size());
    drawTextLeft(e.glyphs, question, PictureWidth / 2 - 6 * length, band, 0, 12);
    drawTextLeft(e.glyphs, sjis("はい"), 300, band, yesColour, 44);
    drawTextLeft(e.glyphs, sjis("いいえ"), 390, band, noColour, 44);
    return band;
}

TEST(ChoiceScreens, TheQuestionBandFollowsThePointerAndLeavesNoTrace) {
    constexpr int Grey = 7, Yellow = 4;
    struct Case {
        int kind;
        const char* question;
    } cases[] = {{1, "クイックロードしますか？"}, {3, "タイトルへ戻りますか？"}};
    for (const Case& k : cases) {
        ChoiceGame game(Scripts{{"main", "Hello\n=\n"}});
        PlatformRun<> run(game);
        run.start();
        Engine& e = *run.engine;
        const Image scene = patternImage(PictureWidth, PictureHeight, 2);
        e.ScreenBuffer = scene;
        const std::string question = sjis(k.question);
        const Image asked = questionBand(e, scene, question, Grey, Yellow);
        const Image onYes = questionBand(e, scene, question, Yellow, Grey);

        AskConfirm(e, k.kind);
        PixelView area = run.platform.pictureArea();
        Image screen = scene;
        screen.copyFrom(asked, {0, 0, PictureWidth, 88}, 0, 150);
        EXPECT_TRUE(sameImage(e.ScreenBuffer, screen)) << k.question << ": only the band changes";
        EXPECT_TRUE(sameRect(area, 0, 150, PictureWidth, 88, asked.view(), 0, 0)) << k.question;

        PBMouseMove(e, 320, 200);
        EXPECT_TRUE(sameRect(area, 0, 150, PictureWidth, 88, onYes.view(), 0, 0)) << k.question << ": on yes";
        PBMouseMove(e, 420, 200);
        EXPECT_TRUE(sameRect(area, 0, 150, PictureWidth, 88, asked.view(), 0, 0)) << k.question << ": off yes";

        PBMouseDown(e, MouseButton::Left, 420, 200);
        EXPECT_EQ(e.loop.ConfirmKind, 0);
        // Closing redraws the quick-button bar, whose two panels stand over the window.
        Image closed = scene;
        closed.copyFrom(e.quickBar.Bar, {0, 0, 56, 144}, 0, 450);
        closed.copyFrom(e.quickBar.Bar, {742, 32, 56, 112}, 742, 482);
        EXPECT_TRUE(sameImage(e.ScreenBuffer, closed)) << k.question << ": the band is put back";
        EXPECT_TRUE(sameRect(area, 0, 150, PictureWidth, 88, scene.view())) << k.question;
    }
}

// The row whose caption is red (the highlight) in a frame of the list; 0 for none.
int litRow(const Image& frame, int listTop, int count) {
    for (int option = 1; option <= count; ++option)
        for (int y = listTop + 40 * (option - 1); y < listTop + 40 * option; ++y)
            for (int x = 195; x <= 604; ++x) {
                const uint8_t* p = frame.row(y) + 3 * x;  // blue, green, red
                if (p[2] > 200 && p[1] < 60 && p[0] < 60) return option;
            }
    return 0;
}

// The lit rows of the frames, in order; two frames in a row are never both lit.
std::vector<int> blinks(const std::vector<Image>& frames, size_t from) {
    std::vector<int> lit;
    bool previousLit = false;
    for (size_t i = from; i < frames.size(); ++i) {
        int row = litRow(frames[i], 234 - 20 * 2, 2);
        EXPECT_FALSE(row != 0 && previousLit) << "frame " << i << " shows the highlight twice in a row";
        previousLit = row != 0;
        if (row != 0) lit.push_back(row);
    }
    return lit;
}

TEST(ChoiceScreens, APickBlinksFourTimesAndAReplayedOneFourteen) {
    const std::string lists = "*select\n{A\n!V001=1\n{B\n!V001=2\n}\n*select\n{C\n!V002=1\n{D\n!V002=2\n}\n"
                              "*select\n{E\n{F\n}\n=\n";
    struct Case {
        const char* name;
        bool replay;           // the record holds option 2, then option 1
        std::vector<int> lit;  // the highlighted row of every lit frame
        int32_t v1, v2;
        int32_t recorded;      // S152 afterwards
    } cases[] = {
        {"replayed", true, {2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1}, 2, 1, 2},
        {"picked by the player", false, {2, 2}, 2, 0, 1},
    };
    const Image grey = solidImage(2 * PlateWidth, PlateHeight, 0x808080);
    for (const Case& k : cases) {
        ChoiceGame game(Scripts{{"main", lists}}, {{"sys_sw", grey}});
        PlatformRun<> run(game);
        run.start([&](Engine& e) {
            e.vars.S[151] = k.replay ? 2 : 1;
            e.vars.S[152] = k.replay ? 2 : 0;
            e.vars.S[153] = 0;
            e.choices.ChoiceRecord[0] = 2;
            e.choices.ChoiceRecord[1] = 1;
        });
        Engine& e = *run.engine;
        if (!k.replay) {
            e.loop.ClickDebounce = 0;
            PBMouseDown(e, MouseButton::Left, 400, 254);
            run.start();
        }
        run.passes(20);
        EXPECT_EQ(blinks(run.platform.frames, 0), k.lit) << k.name;
        EXPECT_EQ(e.loop.SelectActive, 1) << k.name << ": the next list waits for the player";
        EXPECT_EQ(e.vars.V[1], k.v1) << k.name;
        EXPECT_EQ(e.vars.V[2], k.v2) << k.name;
        EXPECT_EQ(e.vars.S[151], 1) << k.name << ": recording goes on";
        EXPECT_EQ(e.vars.S[152], k.recorded) << k.name;
        EXPECT_EQ(e.choices.ChoiceRecord[0], 2) << k.name;
    }
}

TEST(ChoiceScreens, EveryChoiceStopsSkipAndAutoWhenTheSettingAsks) {
    struct Case {
        const char* name;
        Scripts scripts;
        int32_t selectActive;
    } cases[] = {
        {"select", {{"main", "*select\n{A\n{B\n}\n=\n"}}, 1},
        {"clickmap", {{"main", "*clickmap town\n{\n}\n=\n"}, {"map", ":town\n1\nShop,0,0,99,99\n"}}, 4},
        {"seltree", {{"main", "*seltree 0\n=\n"}, {"seltree", "Town,0,town\nALLEND\n"}}, 6},
    };
    for (const Case& k : cases)
        for (bool breakOnSelect : {true, false}) {
            ChoiceGame game(k.scripts);
            PlatformRun<> run(game);
            run.start([&](Engine& e) {
                e.settings.BreakonSelect = breakOnSelect;
                e.loop.Skipping = true;
                e.vars.S[26] = 3;
                e.vars.T.set(0, true);  // the tree's entry is shown
            });
            Engine& e = *run.engine;
            std::string name = std::string(k.name) + (breakOnSelect ? ", setting on" : ", setting off");
            ASSERT_EQ(e.loop.SelectActive, k.selectActive) << name;
            EXPECT_EQ(e.loop.Skipping, !breakOnSelect) << name;
            EXPECT_EQ(e.vars.S[26], breakOnSelect ? 0 : 3) << name;
        }
}

// Every refresh takes 30 ms, so each 20 ms period of a fade ends late.
class SlowRefreshPlatform : public RecordingPlatform {
public:
    void refresh() override {
        RecordingPlatform::refresh();
        sleepMs(30);
    }
};

TEST(ChoiceScreens, ANoticeFadeSkipsTheLevelsOfLateFrames) {
    ChoiceGame game(Scripts{{"main", "Hello\n=\n"}});
    PlatformRun<SlowRefreshPlatform> run(game);
    run.start();
    size_t before = run.platform.frames.size();
    ShowNotice(*run.engine, "ロードしました", 100);
    // Two periods pass between frames: levels 0, 32, ..., 256 in and out again, then the
    // band put back.
    EXPECT_EQ(run.platform.frames.size() - before, 9u + 9u + 1u);
}

}  // namespace
}  // namespace orv::test
