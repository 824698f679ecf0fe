// The quick-button bar's rules that need no picture: where each button sits, which
// buttons the player may use now, the auto gauge's geometry and its click, and which
// rows of the button sheet a state draws.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace orv {

// Button kinds 1..8; 0 is no button. 10 is the training status panel's button, which
// the hover test offers through the same kind.
constexpr int NoQuickButton = 0;
constexpr int QuickButtonCount = 8;
constexpr int StatusPanelButton = 10;

struct QuickButton {
    int kind;
    int x, y;  // in the 800x144 bar, whose top-left corner is at (0, 450)
    int width, height;
    int sheetColumn;  // x of its column in "sys_qbtn"
    int stateIndex;   // the system value that holds its state (S060..S067)
};

// In the order the bar tests and draws them.
extern const std::array<QuickButton, QuickButtonCount> QuickButtons;

// The button of `kind` (1..8), or nullptr.
const QuickButton* quickButton(int kind);

// The first button whose rectangle holds (x, y) of the picture area; 0 for none.
int quickButtonAt(int x, int y);

// What decides whether a button may be used now.
struct QuickBarPermission {
    bool pageRewind = false;   // only skip (forward) and page rewind (back) act there
    int32_t saveLoad = 0;      // S000: 1 no save, 2 no save or load, 3 nor the backlog
    bool unreadStopsSkip = false;  // "Seen" is on and the text after the last mark is new
    bool replay = false;       // a scene replayed from the viewer or the recollection
    bool windowShown = true;   // the buttons show only with the message window
};

// `kind` when the player may use it now, else 0.
int permittedQuickButton(int kind, const QuickBarPermission& permission);

// The auto gauge: a 6-wide column of 70 pixels at (41, 40) of the bar, filled below
// 7 × speed.
constexpr int GaugeX = 41;
constexpr int GaugeTop = 40;
constexpr int GaugeWidth = 6;
constexpr int GaugeHeight = 70;

struct GaugeCopy {
    int sourceY;  // rows of "SYS_AUTO_BAR" from here ...
    int height;   // ... this many (0: nothing to draw)
    int barY;     // to this row of the bar, at x GaugeX
};

// The part of the gauge picture that shows at auto speed `speed`. A script may store
// any number in S026; the gauge draws it as the nearest of 0..10.
GaugeCopy gaugeCopy(int32_t speed);

// The auto speed a left click at (x, y) of the picture area sets through the gauge, or
// nothing when the click is not on it.
std::optional<int32_t> gaugeClickSpeed(int x, int y);

// The first sheet row a button of `height` draws for `state`: 0 lit, 2 × height on; any
// other state keeps the rows of the button drawn before it in the same pass.
int sheetRowOffset(int32_t state, int height, int previousOffset);

}  // namespace orv
