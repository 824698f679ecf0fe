// The in-picture yes/no confirmation, the return to the title it can lead to, and the
// notice banner that saving and loading show.
#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "graphics/Blend.h"
#include "graphics/FrameClock.h"
#include "modes/battle/Battle.h"
#include "persistence/Persistence.h"
#include "platform/TextCodec.h"
#include "platform/TextDrawing.h"
#include "screens/Screens.h"
#include "script/Choices.h"
#include "script/Script.h"
#include "sound/MusicStream.h"
#include "text/MessageWindow.h"

namespace orv {
namespace {

constexpr int BandTop = 150;
constexpr int BandHeight = 88;
constexpr int AnswerTop = 44;  // within the band
constexpr int YesX = 300;
constexpr int NoX = 390;
constexpr int AnswersWidth = 192;  // from YesX: room for both words and their shadows
constexpr int GreyText = 7;
constexpr int YellowText = 4;

// Copies full-width rows of the screen buffer to the same height on screen, so changes must be in
// the buffer first.
void showBand(Engine& e, int y, int height) {
    e.platform.copyToPictureArea(e.ScreenBuffer.view(), {0, y, PictureWidth, height}, 0, y);
    e.pictureAreaChanged = true;
}

// The band fades to dark towards its middle so the question reads over any scene.
void darkenBand(Image& band) {
    auto scaleRow = [&](int row, int factor) {
        uint8_t* bytes = band.row(row);
        for (int i = 0; i < band.bytesPerRow(); ++i) bytes[i] = static_cast<uint8_t>(bytes[i] * factor / 256);
    };
    // The factor falls from 255 at the outer rows to 75 at the sixteenth, mirrored top and bottom.
    // The 56 rows between stay at 63, about a quarter: a byte of 200 becomes 49.
    for (int row = 0; row < 16; ++row) {
        scaleRow(row, 255 - 12 * row);
        scaleRow(BandHeight - 1 - row, 255 - 12 * row);
    }
    for (int row = 16; row < BandHeight - 16; ++row) scaleRow(row, 63);
}

// Draws both answers into the screen buffer's band, the one meant in yellow.
void drawAnswers(Engine& e, bool yes) {
    const ChoiceState& c = e.choices;
    // Wipes the words drawn before, as the new colours go on top. The plain band counts rows from
    // its own top, the screen buffer from the picture's, hence the added BandTop.
    e.ScreenBuffer.copyFrom(c.confirmPlain, {YesX, AnswerTop, AnswersWidth, GlyphCellHeight}, YesX, BandTop + AnswerTop);
    drawTextLeft(e.glyphs, utf8ToSjis("はい"), YesX, e.ScreenBuffer, yes ? YellowText : GreyText, BandTop + AnswerTop);
    drawTextLeft(e.glyphs, utf8ToSjis("いいえ"), NoX, e.ScreenBuffer, yes ? GreyText : YellowText, BandTop + AnswerTop);
}

// Kind 1 gets the quick load question and every other kind the title one.
std::string questionFor(int kind) {
    return utf8ToSjis(kind == 1 ? "クイックロードしますか？" : "タイトルへ戻りますか？");
}

}  // namespace

void AskConfirm(Engine& e, int kind) { AskConfirm(e, questionFor(kind), kind); }

void AskConfirm(Engine& e, std::string_view question, int kind) {
    ChoiceState& c = e.choices;
    Rect band{0, BandTop, PictureWidth, BandHeight};
    c.confirmBackup.resize(PictureWidth, BandHeight);
    // The untouched band is saved before anything is darkened; CloseConfirm puts it back from
    // here.
    c.confirmBackup.copyFrom(e.ScreenBuffer, band, 0, 0);
    setOverlayActive(e, true);
    c.confirmPlain = c.confirmBackup;
    darkenBand(c.confirmPlain);
    drawTextCentred(e.glyphs, question, PictureWidth / 2, c.confirmPlain, 0, 12);
    // Starts on no, and must agree with the drawAnswers call below, because confirmMouseMove
    // redraws only when the answer changes.
    c.ConfirmAnswer = false;
    e.loop.ConfirmKind = kind;
    e.ScreenBuffer.copyFrom(c.confirmPlain, {0, 0, PictureWidth, BandHeight}, 0, BandTop);
    drawAnswers(e, false);
    showBand(e, BandTop, BandHeight);
}

void confirmMouseMove(Engine& e, int x, int y) {
    ChoiceState& c = e.choices;
    // Yes covers x 300 to 369 and y 194 to 223. Every other place means no, so a stray click
    // declines.
    bool yes = x >= YesX && x < YesX + 70 && y >= BandTop + AnswerTop && y < BandTop + AnswerTop + 30;
    if (yes == c.ConfirmAnswer) return;
    c.ConfirmAnswer = yes;
    drawAnswers(e, yes);
    showBand(e, BandTop + AnswerTop, GlyphCellHeight);
}

void CloseConfirm(Engine& e, bool rightButton, bool forced) {
    ChoiceState& c = e.choices;
    if (!forced) {
        e.ScreenBuffer.copyFrom(c.confirmBackup, {0, 0, PictureWidth, BandHeight}, 0, BandTop);
        showBand(e, BandTop, BandHeight);
        // Gives the two band images up once the picture is restored. A forced close keeps them
        // until the next question overwrites them.
        c.confirmBackup = Image();
        c.confirmPlain = Image();
    }
    setOverlayActive(e, false);
    redrawQuickButtons(e);
    // Kept in a local, since the field is cleared before the answer is acted on.
    int kind = e.loop.ConfirmKind;
    // Closed before acting, so that what the answer starts sees no question open.
    e.loop.ConfirmKind = 0;
    // A right click counts as no even when the pointer is on the yes.
    if (rightButton || !c.ConfirmAnswer) return;
    if (kind == 1) quickLoad(e);
    else if (kind == 3) returnToTitle(e);
}

void confirmClick(Engine& e, bool rightButton, int x, int y) {
    // The answer is where the click lands, even without a move before it.
    confirmMouseMove(e, x, y);
    CloseConfirm(e, rightButton, false);
}

void returnToTitle(Engine& e) {
    Variables& v = e.vars;
    v.S[4] = 0;
    stopMusic(e);
    v.S[151] = 1;
    v.S[152] = v.S[153];
    e.script.ReplayOrigin = 0;  // the replay menu items go with it
    abandonBattle(e);
    leaveViewer(e);
    leaveRecollection(e);
    ControlStates& controls = e.loop.controls;
    controls.quickLoadItem = controls.quickSaveItem = controls.loadItem = controls.saveItem = true;
    // With this kind of choice open, the picture from PreviousScreen goes back into the screen
    // buffer and on screen before the window closes.
    if (e.loop.SelectActive == 1) {
        e.ScreenBuffer.copyFrom(e.PreviousScreen, {0, 0, PictureWidth, PictureHeight}, 0, 0);
        showBand(e, 0, PictureHeight);
    }
    commandWinClose(e);
    // Drops pending calls, so that the title script starts at the outermost level.
    e.script.CallDepth = 0;
    e.script.CurrentScriptName = "STITLE";
    LoadScript(e, "STITLE", 1);
    // The open choice and the text wait belong to the scene being left. Both are cleared before
    // script mode resumes, or they would hold up the title script.
    e.loop.SelectActive = 0;
    e.loop.TextWait = WaitNone;
    e.loop.EngineMode = ModeScript;
}

// --- Notice banner -------------------------------------------------------------------

namespace {

constexpr int NoticeTop = 214;
constexpr int NoticeHeight = 52;
constexpr int NoticeFadePeriodMs = 20;

Image buildBanner(Engine& e, const Image& band, std::string_view textUtf8) {
    Image banner = band;
    Image fill(PictureWidth, 1);
    fill.fillAll(0x804000);  // red 0, green 64, blue 128
    for (int row = 0; row < NoticeHeight; ++row) {
        // The eight rows at the top and bottom form a soft edge: row 5 has level 100, row 48 is
        // three from the bottom and has 60. Rows between use 160 of 256, so the picture shows
        // through.
        int edge = row < 8 ? row : (row > NoticeHeight - 9 ? NoticeHeight - 1 - row : -1);
        int level = edge >= 0 ? 20 * edge : 160;
        blendRowsLevel(banner.row(row), fill.row(0), PictureWidth * 3 / 8, level, banner.row(row));
    }
    TextStyle style;
    if (!e.settings.FontName.empty()) style.faceNameUtf8 = sjisToUtf8(e.settings.FontName);
    style.pixelHeight = 48;
    int x = (PictureWidth - measureText(style, textUtf8)) / 2;
    // The black shadow goes first, three pixels right and down, so that the white text lies over
    // it.
    drawText(banner, x + 3, 6, style, 0x000000, textUtf8);
    drawText(banner, x, 3, style, 0xFFFFFF, textUtf8);
    return banner;
}

// Level 0 shows the bare band and 256 the full banner. The mix is made in a separate frame,
// leaving both sources and the screen buffer unchanged.
void showNoticeLevel(Engine& e, const Image& band, const Image& banner, int level) {
    Image frame(PictureWidth, NoticeHeight);
    for (int row = 0; row < NoticeHeight; ++row)
        blendRowsLevel(band.row(row), banner.row(row), PictureWidth * 3 / 8, level, frame.row(row));
    e.platform.copyToPictureArea(frame.view(), {0, 0, PictureWidth, NoticeHeight}, 0, NoticeTop);
    e.platform.refresh();
}

// The level goes by 16 for every period that has passed, so a late frame shortens the
// fade instead of stretching it.
void fadeNotice(Engine& e, const Image& band, const Image& banner, bool in) {
    startFrameClock(e);
    for (int step = 0;;) {
        // Sixteen periods of 20 ms make a full fade, about 320 ms. If three periods pass after
        // step 4, the next level is 112. The cap makes the last frame land on exactly 256 even
        // when the step jumps past 16, and the loop ends on that value.
        int level = std::min(16 * step, 256);
        showNoticeLevel(e, band, banner, in ? level : 256 - level);
        if (level == 256) return;
        step += static_cast<int>(waitFrame(e, NoticeFadePeriodMs));
    }
}

}  // namespace

void ShowNotice(Engine& e, std::string_view textUtf8, uint32_t holdMs) {
    setOverlayActive(e, true);
    // Restored at the end instead of being cleared, so that a notice shown during another effect
    // leaves that effect's flag set.
    bool wasBusy = e.loop.BusyEffect;
    e.loop.BusyEffect = true;
    // Taken from what is on screen, not from the screen buffer, so that things drawn only to the
    // picture area come back too.
    PixelView area = e.platform.pictureArea();
    Image band(PictureWidth, NoticeHeight);
    for (int row = 0; row < NoticeHeight; ++row)
        std::copy_n(area.row(NoticeTop + row), band.bytesPerRow(), band.row(row));
    Image banner = buildBanner(e, band, textUtf8);
    fadeNotice(e, band, banner, true);
    // Blocks for the hold time; with 1000 ms the whole notice takes about 1640 ms, both fades
    // included.
    waitUntil(e, e.platform.tickMs() + holdMs);
    fadeNotice(e, band, banner, false);
    // Puts the saved rows back directly, so the final picture does not depend on how the blend
    // rounds.
    e.platform.copyToPictureArea(band.view(), {0, 0, PictureWidth, NoticeHeight}, 0, NoticeTop);
    e.platform.refresh();
    e.loop.BusyEffect = wasBusy;
    setOverlayActive(e, false);
}

}  // namespace orv
