// The credit roll of `special 5`: the "endroll" definition's lines rolled up a 256-pixel
// column at the right of the picture area, beside the background, their top and lower
// rows shaded towards black.
#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "graphics/FrameClock.h"
#include "graphics/WindowLayerHooks.h"
#include "platform/TextCodec.h"
#include "platform/TextDrawing.h"
#include "screens/endroll/RollScript.h"
#include "script/Script.h"

namespace orv {
namespace {

constexpr int CreditPictureWidth = 320;
constexpr int CreditLineSpacing = 32;
constexpr int CreditFontHeight = 30;
constexpr int CreditTopMargin = 600;       // the first line starts one window below the top
constexpr int WindowLeftInPicture = 64;    // the rolled window's left edge in the picture
constexpr int ColumnWidth = 256;
constexpr int ColumnLeft = PictureWidth - ColumnWidth;
constexpr int BackgroundWidth = ColumnLeft;  // 544 columns of background beside the roll
constexpr int FirstRefreshSteps = 65;
constexpr int TriggeredRefreshSteps = 130;
constexpr int ShadeRows = 128;
constexpr int LowerShadeBottom = 479;

// One byte a pixel, 1 where a credit line's stroke lies. The picture reaches one whole
// line below the last, so that the last line is never cut.
struct CreditPicture {
    int height = 0;
    std::vector<uint8_t> lit;
    bool at(int x, int y) const { return y >= 0 && y < height && lit[size_t(y) * CreditPictureWidth + x] != 0; }
};

CreditPicture drawCreditPicture(const std::vector<std::string>& lines) {
    CreditPicture picture;
    picture.height = int(lines.size()) * CreditLineSpacing + CreditTopMargin;
    picture.lit.resize(size_t(picture.height) * CreditPictureWidth);
    const TextStyle style{"ＭＳ 明朝", CreditFontHeight, false};
    Image strip(CreditPictureWidth, CreditLineSpacing);
    for (size_t i = 0; i < lines.size(); ++i) {
        strip.fillAll(0);
        drawText(strip, 0, 0, style, 0xFFFFFF, sjisToUtf8(lines[i]));
        uint8_t* lit = picture.lit.data() + size_t(CreditTopMargin + CreditLineSpacing * int(i)) * CreditPictureWidth;
        for (int y = 0; y < CreditLineSpacing; ++y)
            for (int x = 0; x < CreditPictureWidth; ++x) *lit++ = strip.row(y)[3 * x] >= 128;
    }
    return picture;
}

// The grey of a lit pixel in window row `row`: the top rows rise from black. The lower
// shade runs over rows 352..479 and the rows below it stay white, as the credits were
// laid out for; a shade to the window's bottom would be rows 472..599.
int shadeOf(int row) {
    if (row < ShadeRows) return 2 * row;
    const int k = LowerShadeBottom - row;
    if (k >= 0 && k < ShadeRows) return 2 * k;
    return 255;
}

// The window beyond the picture's end shows black.
void drawColumn(const CreditPicture& picture, int top, Image& column) {
    for (int row = 0; row < PictureHeight; ++row) {
        uint8_t* out = column.row(row);
        const uint8_t grey = uint8_t(shadeOf(row));
        for (int x = 0; x < ColumnWidth; ++x) {
            const uint8_t value = picture.at(WindowLeftInPicture + x, top + row) ? grey : 0;
            out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = value;
        }
    }
}

bool creditRollStopped(const Engine& e) { return e.loop.QuitRequested || e.loop.WindowClosed; }

}  // namespace

// The roll holds the picture area as the end roll does: clicks are not taken, the
// toolbar cannot save, and a close asks the quit question and ends the roll on OK.
void runCreditRoll(Engine& e) {
    if (!LoadScript(e, "endroll", 2)) {
        scriptWarning(e, "missing credits definition 'endroll'");
        return;
    }
    const CreditRollDefinition definition =
        readCreditRollDefinition(e.script.AuxScriptBuffer.data(), size_t(e.script.AuxScriptSize));
    const CreditPicture picture = drawCreditPicture(definition.lines);
    const int end = int(definition.lines.size()) * CreditLineSpacing + CreditTopMargin;
    const int trigger = definition.triggerNumber * CreditLineSpacing;
    const int32_t mode = e.loop.EngineMode;
    const bool overlay = e.loop.OverlayActive;
    e.loop.EngineMode = ModeEndRoll;
    setOverlayActive(e, true);
    Image column(ColumnWidth, PictureHeight);
    int refreshSteps = FirstRefreshSteps;
    for (int top = 0; top < end && !creditRollStopped(e); top += 2) {
        const uint32_t deadline = e.platform.tickMs() + uint32_t(std::max(definition.periodMs, 0));
        if (refreshSteps > 0) {
            --refreshSteps;
            e.platform.copyToPictureArea(e.BackgroundBuffer.view(), {0, 0, BackgroundWidth, PictureHeight}, 0, 0);
        }
        if (top == trigger) refreshSteps = TriggeredRefreshSteps;
        drawColumn(picture, top, column);
        e.platform.copyToPictureArea(column.view(), {0, 0, ColumnWidth, PictureHeight}, ColumnLeft, 0);
        e.platform.refresh();
        waitUntil(e, deadline);
    }
    e.loop.EngineMode = mode;
    setOverlayActive(e, overlay);
}

}  // namespace orv
