// The battle's pictures and what it draws: the cards, the faces, the numbers and the
// opponent's bar over the battle base, and the popup numbers.
#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/Engine.h"
#include "graphics/Blend.h"
#include "graphics/FrameClock.h"
#include "graphics/PictureLoader.h"
#include "modes/DigitDrawing.h"
#include "modes/battle/Battle.h"

namespace orv {
namespace {

constexpr int CardWidth = 76, CardHeight = 96;
constexpr int CardDigitWidth = 27, CardDigitHeight = 41;
constexpr int FaceSize = 96;
constexpr int PortraitWidth = 232, PortraitHeight = 351, PortraitPitch = 240;
constexpr int BarWidth = 796, BarHeight = 26;
constexpr DigitGlyphs PopupDigits{64, 96, 64};
constexpr DigitGlyphs BattleDigits{16, 24, 16};
// Holds four 64-pixel digits side by side, and 96 glyph rows plus the largest rise of 31 stay
// within its 128 rows.
constexpr Rect PopupArea{272, 236, 256, 128};
constexpr int PopupRiseRows = 31;
constexpr int PopupFrames = 32;
// Popups show at most four digits, all the 256-pixel area holds.
constexpr int32_t LargestPopup = 9999;

// A picture that fails to load only gives a script warning, and the battle goes on.
void loadInto(Engine& e, const char* name, Image& target) {
    if (!loadPicture(e.archives, name, target)) scriptWarning(e, std::string("missing picture '") + name + "'");
}

// A card's digit: picture rows over as many mask rows when the sheet holds both, else
// copied as it stands.
void drawCardDigit(Image& target, const Image& digits, int digit, int x, int y) {
    if (digits.height() >= 2 * CardDigitHeight)
        drawMaskedBlock(target, x, y, digits, CardDigitWidth * digit, 0, CardDigitHeight, CardDigitWidth,
                        CardDigitHeight);
    else
        target.copyFrom(digits, {CardDigitWidth * digit, 0, CardDigitWidth, CardDigitHeight}, x, y);
}

// Card 0 is an empty slot and draws nothing. The suit is clamped to the sheet's four columns,
// while a number outside 0..10 leaves the card face without digits.
void drawCard(Engine& e, int32_t card, int x, int y) {
    if (card == 0) return;
    const BattlePictures& p = e.battle.pictures;
    const int suit = std::clamp(cardSuit(card), 0, 3), number = cardNumber(card);
    e.ScreenBuffer.copyFrom(p.card, {CardWidth * suit, 0, CardWidth, CardHeight}, x, y);
    if (number == 10) {
        // The two digits of a 10 stand 27 pixels apart, one glyph width, which leaves 11 pixels
        // free on either side of the 76-pixel card.
        drawCardDigit(e.ScreenBuffer, p.cardDigits, 1, x + 11, y + 27);
        drawCardDigit(e.ScreenBuffer, p.cardDigits, 0, x + 38, y + 27);
    } else if (number >= 0 && number <= 9) {
        drawCardDigit(e.ScreenBuffer, p.cardDigits, number, x + 24, y + 27);
    }
}

// Draws into ScreenBuffer only. The small digits and the battle digits come from the training
// pictures, so those must be loaded as well as the battle's own.
void drawStatus(Engine& e) {
    const BattlePictures& p = e.battle.pictures;
    const BattleState& s = e.battle.state;
    const auto& v = e.vars.V;
    const Image& digits = e.training.pictures.digits;
    Image& screen = e.ScreenBuffer;
    for (int i = 0; i < HeroineCount; ++i) {
        const int32_t hp = v[heroineVariable(i, HitPoints)];
        // The face sheet has the normal faces in rows 0..95, those for a heroine without hit
        // points in 96..191, and one mask for both from row 192.
        const int faceRow = hp < 1 ? FaceSize : 0;
        drawMaskedBlock(screen, 272 + 100 * i, 243, p.faces, FaceSize * i, faceRow, 2 * FaceSize, FaceSize, FaceSize);
        // This is the column of the last digit: with four places and an advance of 10 the digits
        // start at 313, 323, 333 and 343.
        const int x = 100 * i + 343;
        drawDigits(screen, digits, StatusDigits, std::max(hp, 0), 4, x, 343);
        drawDigits(screen, digits, StatusDigits, v[heroineVariable(i, SkillPoints)], 4, x, 361);
        drawDigits(screen, digits, StatusDigits, v[heroineVariable(i, Strength)], 4, x, 379);
    }
    if (!p.faceFrame.empty()) drawStackedMasked(screen, 100 * s.active + 273, p.faceFrame, 243);
    screen.copyFrom(p.portraits, {PortraitPitch * s.active, 0, PortraitWidth, PortraitHeight}, 4, 245);
    const Image& battleDigits = e.training.pictures.battleDigits;
    // The clamp to 99 keeps each value within the two places drawn; 120 would otherwise show as
    // 20. With two places the digits start 16 and 32 pixels right of the x given.
    drawDigits(screen, battleDigits, BattleDigits, std::clamp(s.attacksLeft, 0, 99), 2, 748, 415);
    drawDigits(screen, battleDigits, BattleDigits, std::clamp(s.defence, 0, 99), 2, 718, 440);
    drawDigits(screen, battleDigits, BattleDigits, std::clamp(s.evasion, 0, 99), 2, 718, 465);
    // A reference on purpose: the first draw that finds V615 at 0 stores the current V600 there,
    // and later draws measure the bar against that value. Drawing the status therefore changes a
    // script variable.
    int32_t& barMaximum = e.vars.V[615];
    if (barMaximum == 0) barMaximum = v[600];
    // An opponent without hit points to show, or a maximum of 0, has an empty bar.
    const int64_t width = barMaximum > 0 ? std::clamp<int64_t>(int64_t(v[600]) * BarWidth / barMaximum, 0, BarWidth) : 0;
    screen.copyFrom(p.opponentBar, {0, 0, int(width), BarHeight}, 2, 2);
}

}  // namespace

// Entry 7 gives "b_monster_01". Anything outside 0..10 also takes the monster branch and is
// clamped to its first or last name.
std::string battleEntryName(int entry) {
    char name[24];
    if (entry >= 0 && entry < HeroineCount) std::snprintf(name, sizeof name, "b_chara_%02d", entry);
    else if (entry == HeroineCount) return "b_all_z";
    else std::snprintf(name, sizeof name, "b_monster_%02d", std::clamp(entry - 6, 0, 4));
    return name;
}

std::string battleVoiceName(int heroine, int line) {
    static constexpr const char* Codes[HeroineCount] = {"min", "har", "sor", "nag", "umi"};
    char name[32];
    std::snprintf(name, sizeof name, "battle_00_%s%03d", Codes[std::clamp(heroine, 0, HeroineCount - 1)], line);
    return name;
}

// Does nothing while the pictures are loaded. The flag is set even if some were missing, so they
// are not tried again until freeBattlePictures clears it.
void loadBattlePictures(Engine& e) {
    BattleRun& b = e.battle;
    if (b.picturesLoaded) return;
    BattlePictures& p = b.pictures;
    const std::array<std::pair<const char*, Image*>, 9> pictures{{
        {"btl_card", &p.card},           {"btl_cnum", &p.cardDigits},    {"btl_faces", &p.faces},
        {"btl_face_sel", &p.faceFrame},  {"btl_char", &p.portraits},     {"sys_bt_hpbar2", &p.opponentBar},
        {"num_atk", &p.attackDigits},    {"num_dmg", &p.damageDigits},   {"num_rcv", &p.healingDigits},
    }};
    for (const auto& [name, image] : pictures) loadInto(e, name, *image);
    // The popup is no file but a work image, sized here, so drawPopupFrame depends on this call
    // having run.
    p.popup.resize(PopupArea.width, PopupArea.height);
    b.picturesLoaded = true;
}

// Assigning an empty set drops all the images at once, the popup's work image included; clearing
// the flag lets the next battle load them again.
void freeBattlePictures(Engine& e) {
    e.battle.pictures = BattlePictures{};
    e.battle.picturesLoaded = false;
}

// Starts each time from the copy in SpareBuffer, so nothing of the previous drawing has to be
// erased and SpareBuffer must stay untouched during the battle. Nothing is visible until
// showBattleArea copies it out.
void drawBattleScreen(Engine& e) {
    e.ScreenBuffer = e.SpareBuffer;
    drawStatus(e);
    const BattleState& s = e.battle.state;
    for (int slot = 0; slot < HandSize; ++slot) drawCard(e, s.hand[size_t(slot)], 80 * slot + 242, 502);
    for (int slot = 0; slot < LaidSize; ++slot) drawCard(e, s.laid[size_t(slot)], 80 * slot + 242, 402);
}

void showBattleArea(Engine& e, Rect area) {
    e.platform.copyToPictureArea(e.ScreenBuffer.view(), area, area.x, area.y);
    e.platform.refresh();
}

void showBattleScreen(Engine& e) { showBattleArea(e, {0, 0, PictureWidth, PictureHeight}); }

// Overwrites WorkBuffer. `step` must be positive, or the level never moves on.
void battleFade(Engine& e, const Image& to, const Image& from, int step) {
    startFrameClock(e);
    for (uint32_t level = 0; level < 256;) {
        blendImages(to, from, int(level), e.WorkBuffer);
        e.platform.copyToPictureArea(e.WorkBuffer.view(), {0, 0, PictureWidth, PictureHeight}, 0, 0);
        e.platform.refresh();
        // The level grows by the frames waitFrame reports, so a slow machine skips levels instead
        // of fading longer. At step 32 and one frame a pass, levels 0, 32 .. 224 are drawn;
        // reaching 256 ends the loop without another blend.
        level += uint32_t(step) * waitFrame(e, 30);
    }
}

// A kind that is neither attack nor damage uses the healing digits.
void drawPopupFrame(Engine& e, int kind, int32_t value, int rise) {
    BattlePictures& p = e.battle.pictures;
    const Image& sheet = kind == PopupAttack ? p.attackDigits : kind == PopupDamage ? p.damageDigits : p.healingDigits;
    const int32_t shown = std::clamp(value, 0, LargestPopup);
    const int digitCount = shown >= 1000 ? 4 : shown >= 100 ? 3 : shown >= 10 ? 2 : 1;
    const int left = (PopupArea.width - PopupDigits.advance * digitCount) / 2;
    // Each frame begins with a fresh copy of the screen under the popup, which removes the
    // number's previous position. ScreenBuffer itself never receives the number, so showing that
    // area again takes the popup away.
    p.popup.copyFrom(e.ScreenBuffer, PopupArea, 0, 0);
    // drawDigits puts the first of n places at x + advance × (5 − 2n).
    drawDigits(p.popup, sheet, PopupDigits, shown, digitCount, left - PopupDigits.advance * (5 - 2 * digitCount),
               std::clamp(rise, 0, PopupRiseRows));
    e.platform.copyToPictureArea(p.popup.view(), {0, 0, PopupArea.width, PopupArea.height}, PopupArea.x,
                                 PopupArea.y);
    e.platform.refresh();
}

void showPopup(Engine& e, int kind, int32_t value) {
    startFrameClock(e);
    for (uint32_t frame = 0; frame < PopupFrames;) {
        // Frame 0 draws the number 31 rows low, frame 10 draws it 21 rows low and frame 31 in its
        // place. The whole rise takes about a second at 30 ms a frame.
        drawPopupFrame(e, kind, value, PopupRiseRows - std::min<int>(int(frame), PopupRiseRows));
        frame += waitFrame(e, 30);
    }
}

}  // namespace orv
