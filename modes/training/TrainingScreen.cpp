// The training screen: opening it over the scene, the options and the confirm button,
// the pointer, and the fade back.
//
// Index of this file:
//   - pictures
//   - fades and drawing
//   - the commands and the mode-4 handlers
#include <array>
#include <string>

#include "engine/Engine.h"
#include "graphics/Blend.h"
#include "graphics/FrameClock.h"
#include "graphics/PictureLoader.h"
#include "modes/DigitDrawing.h"
#include "modes/Modes.h"
#include "modes/training/Training.h"
#include "modes/training/TrainingRules.h"
#include "sound/SoundCommands.h"

namespace orv {

// --- Pictures ---------------------------------------------------------------------------

namespace {

void loadInto(Engine& e, const char* name, Image& target) {
    if (!loadPicture(e.archives, name, target)) scriptWarning(e, std::string("missing picture '") + name + "'");
}

void loadTrainingScreenPictures(Engine& e) {
    TrainingPictures& p = e.training.pictures;
    if (p.screenLoaded) return;
    loadInto(e, "sys_t_chara", p.characters);
    loadInto(e, "sys_t_menu", p.options);
    loadInto(e, "sys_t_ok0", p.confirm);
    p.screenLoaded = true;
}

}  // namespace

void loadTrainingPictures(Engine& e) {
    TrainingPictures& p = e.training.pictures;
    const std::array<std::pair<const char*, Image*>, 13> pictures{{
        {"sys_stanam", &p.digits},     {"sys_day", &p.day},          {"sys_daynam", &p.dayNames},
        {"sys_daybot", &p.statusButton}, {"sys_para0", &p.panelA},   {"sys_para1", &p.panelB},
        {"sys_para4", &p.panelExtra4}, {"sys_para6", &p.panelExtra6}, {"sys_pbar", &p.bars},
        {"sys_pbar2", &p.smallBars},   {"sys_pnam", &p.nameMarks},   {"sys_status", &p.status},
        {"btl_num", &p.battleDigits},
    }};
    for (const auto& [name, image] : pictures) loadPicture(e.archives, name, *image);
}

// --- Fades and drawing ------------------------------------------------------------------

namespace {

constexpr int OptionWidth = 128, OptionRows = 32, LookRows = 64;
constexpr int ConfirmX = 706, ConfirmY = 564, ConfirmWidth = 80, ConfirmLitRow = 128;
// The band the options and the confirm button lie in.
constexpr Rect OptionBand{0, 435, PictureWidth, 600 - 435};

void show(Engine& e, const Image& image, Rect area) {
    e.platform.copyToPictureArea(image.view(), area, area.x, area.y);
    e.platform.refresh();
}

// Blends from `from` to `to` in steps of 16 on 50 ms frames, late frames skipped. Input
// that arrives meanwhile is dropped: a click must reach neither the script nor the
// quick-button bar while the screen changes hands.
void fade(Engine& e, const Image& to, const Image& from) {
    const bool wasBusy = e.loop.BusyEffect;
    e.loop.BusyEffect = true;
    startFrameClock(e);
    for (uint32_t level = 0; level < 256;) {
        blendImages(to, from, static_cast<int>(level), e.ScreenBuffer);
        show(e, e.ScreenBuffer, {0, 0, PictureWidth, PictureHeight});
        level += 16 * waitFrame(e, 50);
    }
    e.loop.BusyEffect = wasBusy;
}

void drawCharacterNumbers(Engine& e) {
    const Image& digits = e.training.pictures.digits;
    for (int i = 0; i < TrainingCharacters; ++i) {
        const int32_t* v = &e.vars.V[100 + 100 * i];
        drawDigits(e.SceneBuffer, digits, StatusDigits, v[0], 3, 160 * i + 118, 364);
        drawDigits(e.SceneBuffer, digits, StatusDigits, v[2], 4, 160 * i + 128, 382);
        drawDigits(e.SceneBuffer, digits, StatusDigits, v[4], 3, 160 * i + 118, 400);
    }
}

// Each option's look has 32 picture rows and 32 mask rows of its own, 64 rows a look;
// every row of an option lands on its own row of the screen.
void drawOptions(Engine& e, Rect shown) {
    const TrainingState& t = e.training;
    for (int j = 0; j < TrainingCharacters; ++j)
        for (int r = 0; r < TrainingOptions; ++r) {
            const int look = optionLook(t.hovered, e.vars.V[800 + j], j, r);
            drawMaskedBlockOver(e.ScreenBuffer, e.SceneBuffer, 160 * j + 25, 435 + 40 * r, t.pictures.options,
                                OptionWidth * r, LookRows * look, LookRows * look + OptionRows, OptionWidth,
                                OptionRows);
        }
    const int row = t.hovered == HoverConfirm ? ConfirmLitRow : 0;
    drawMaskedBlockOver(e.ScreenBuffer, e.SceneBuffer, ConfirmX, ConfirmY, t.pictures.confirm, 0, row,
                        row + OptionRows, ConfirmWidth, OptionRows);
    show(e, e.ScreenBuffer, shown);
}

void confirmTraining(Engine& e) {
    TrainingState& t = e.training;
    PlaySound(e, "SSE01");
    e.loop.EngineMode = ModeScript;
    fade(e, t.sceneBefore, e.SceneBuffer);
    e.SceneBuffer = t.sceneBefore;
    e.ScreenBuffer = t.sceneBefore;
    show(e, e.ScreenBuffer, {0, 0, PictureWidth, PictureHeight});
}

}  // namespace

// --- The commands and the mode-4 handlers -----------------------------------------------

void commandTraining(Engine& e, const char*) {
    TrainingState& t = e.training;
    loadTrainingScreenPictures(e);
    e.text.WindowShown = false;
    t.sceneBefore = e.SceneBuffer;
    if (!t.pictures.characters.empty()) drawStackedMasked(e.SceneBuffer, 0, t.pictures.characters, 0);
    drawDayPanel(e, PanelShow::BuildOnly);
    e.SceneBuffer.copyFrom(t.dayPanel, {0, 0, t.dayPanel.width(), t.dayPanel.height()}, 8, 4);
    drawCharacterNumbers(e);
    fade(e, e.SceneBuffer, t.sceneBefore);
    e.ScreenBuffer = e.SceneBuffer;
    t.hovered = HoverUnknown;
    drawOptions(e, {0, 0, PictureWidth, PictureHeight});
    e.loop.EngineMode = ModeTraining;
}

// The screen is driven by the pointer alone.
void trainingPass(Engine&) {}

void drawTrainingScreen(Engine& e) {
    e.platform.copyToPictureArea(e.ScreenBuffer.view(), {0, 0, PictureWidth, PictureHeight}, 0, 0);
}

void trainingMouseMove(Engine& e, int x, int y) {
    const int32_t item = trainingItemAt(x, y);
    if (item == e.training.hovered) return;
    e.training.hovered = item;
    drawOptions(e, OptionBand);
}

void trainingClick(Engine& e, bool rightButton, int x, int y) {
    if (rightButton) return;
    const int32_t item = trainingItemAt(x, y);
    if (item == HoverConfirm) return confirmTraining(e);
    if (item != HoverNone) {
        PlaySound(e, "SSE03");
        e.vars.V[800 + (item - 1) / TrainingOptions] = (item - 1) % TrainingOptions;
    }
    drawOptions(e, OptionBand);
}

}  // namespace orv
