// The day panel and the two parameter panels drawn around the story, and the `chgprm`
// flash between their old and new values.
#include <algorithm>

#include "engine/Engine.h"
#include "graphics/Blend.h"
#include "graphics/FrameClock.h"
#include "graphics/WindowLayerHooks.h"
#include "modes/DigitDrawing.h"
#include "modes/Modes.h"
#include "modes/training/Training.h"
#include "modes/training/TrainingRules.h"

namespace orv {
namespace {

struct PanelPlace {
    int x, y;
};
constexpr PanelPlace DayPlace{8, 4}, PlaceA{472, 10}, PlaceB{632, 116};

// A panel is its sheet's width and the upper half of its height, over the scene at its
// place. The image keeps its memory when the size stays.
void startPanel(const Engine& e, Image& panel, const Image& sheet, PanelPlace place) {
    if (panel.width() != sheet.width() || panel.height() != sheet.height() / 2)
        panel.resize(sheet.width(), sheet.height() / 2);
    panel.copyFrom(e.SceneBuffer, {place.x, place.y, panel.width(), panel.height()}, 0, 0);
}

void drawBar(Image& panel, const Image& bars, int x, int y, int width, int rows, int sourceRow) {
    if (width > 0) panel.copyFrom(bars, {0, sourceRow, width, rows}, x, y);
}

void buildPanelA(Engine& e, int o) {
    const auto& V = e.vars.V;
    const TrainingPictures& p = e.training.pictures;
    Image& panel = e.training.parameterA;
    startPanel(e, panel, p.panelA, PlaceA);
    if (e.vars.S[91] == 0) return;
    drawStackedMasked(panel, 0, p.panelA, 0);
    constexpr int Full = 220;
    drawBar(panel, p.bars, 85, 12, barWidth(V[902 + o], V[903], Full), 8, 0);
    drawBar(panel, p.bars, 85, 38, barWidth(V[904 + o], 100, Full), 8, 8);
    drawBar(panel, p.bars, 85, 64, barWidth(V[100 + o], V[101], Full), 8, 16);
    drawBar(panel, p.bars, 85, 90, barWidth(V[900 + o], V[901], Full), 8, 16);
}

void buildPanelB(Engine& e, int o) {
    const auto& V = e.vars.V;
    const TrainingPictures& p = e.training.pictures;
    Image& panel = e.training.parameterB;
    startPanel(e, panel, p.panelB, PlaceB);
    if (e.vars.S[91] == 0) return;
    drawStackedMasked(panel, 0, p.panelB, 0);
    constexpr int Full = 80;
    for (int m = 0; m < 5; ++m) drawBar(panel, p.smallBars, 75, 14 + 22 * m, barWidth(V[110 + o + m], 100, Full), 2, 0);
    drawBar(panel, p.smallBars, 75, 124, barWidth(V[115 + o], 100, Full), 12, 0);
    constexpr int MarkWidth = 21, MarkHeight = 13;
    for (int m = 0; m < 6; ++m) {
        const int cell = nameMarkCell(V[120 + o + m]);
        // A sheet without the cell shows no mark rather than part of a neighbour's.
        if (MarkWidth * (cell + 1) > p.nameMarks.width() || MarkHeight > p.nameMarks.height()) continue;
        panel.copyFrom(p.nameMarks, {MarkWidth * cell, 0, MarkWidth, MarkHeight}, 43, 22 * m + 6);
    }
}

void place(Image& target, const Image& panel, PanelPlace at) {
    target.copyFrom(panel, {0, 0, panel.width(), panel.height()}, at.x, at.y);
}

void showPanel(Engine& e, const Image& panel, PanelPlace at) {
    e.platform.copyToPictureArea(panel.view(), {0, 0, panel.width(), panel.height()}, at.x, at.y);
}

void showParameterPanels(Engine& e, const Image& a, const Image& b) {
    showPanel(e, a, PlaceA);
    showPanel(e, b, PlaceB);
    e.platform.refresh();
}

}  // namespace

void drawParameterPanels(Engine& e, int offset) {
    auto& V = e.vars.V;
    for (int maximum : {901, 903, 101})
        if (V[maximum] == 0) V[maximum] = 100;
    buildPanelA(e, offset);
    buildPanelB(e, offset);
    if (offset != 0) return;
    std::copy(V.begin() + 100, V.begin() + 130, V.begin() + 150);
    std::copy(V.begin() + 900, V.begin() + 910, V.begin() + 950);
}

void placePanelsOnScreen(Engine& e) {
    const TrainingState& t = e.training;
    place(e.ScreenBuffer, t.dayPanel, DayPlace);
    place(e.ScreenBuffer, t.parameterA, PlaceA);
    place(e.ScreenBuffer, t.parameterB, PlaceB);
}

void drawDayPanel(Engine& e, PanelShow show) {
    TrainingState& t = e.training;
    startPanel(e, t.dayPanel, t.pictures.day, DayPlace);
    drawStackedMasked(t.dayPanel, 0, t.pictures.day, 0);
    const int column = dayNameColumn(e.vars.V[0], t.pictures.dayNames.width());
    if (column >= 0) drawMaskedBlock(t.dayPanel, 8, 12, t.pictures.dayNames, column, 0, 48, 40, 48);
    drawParameterPanels(e, 0);
    if (e.vars.S[4] == 0 || show == PanelShow::BuildOnly) return;
    placePanelsOnScreen(e);
    if (show != PanelShow::ToScreenAndArea) return;
    if (t.dayPanel.empty() && t.parameterA.empty() && t.parameterB.empty()) return;
    showPanel(e, t.dayPanel, DayPlace);
    showParameterPanels(e, t.parameterA, t.parameterB);
}

// The window layer draws the panels over the composed scene.
void drawStatusPanel(Engine& e) { drawDayPanel(e, PanelShow::ToScreen); }


void commandChgprm(Engine& e) {
    TrainingState& t = e.training;
    drawParameterPanels(e, 50);
    t.oldParameterA = t.parameterA;
    t.oldParameterB = t.parameterB;
    drawParameterPanels(e, 0);
    // Hidden panels stay hidden: the values move on, but nothing flashes onto the screen.
    if (e.vars.S[4] == 0) return;
    // Clicks during the flash are dropped, as during any effect.
    const bool wasBusy = e.loop.BusyEffect;
    e.loop.BusyEffect = true;
    startFrameClock(e);
    for (int flash = 0; flash < 6; ++flash) {
        showParameterPanels(e, t.oldParameterA, t.oldParameterB);
        waitFrame(e, 60);
        showParameterPanels(e, t.parameterA, t.parameterB);
        waitFrame(e, 60);
    }
    e.loop.BusyEffect = wasBusy;
    place(e.ScreenBuffer, t.parameterA, PlaceA);
    place(e.ScreenBuffer, t.parameterB, PlaceB);
}

}  // namespace orv
