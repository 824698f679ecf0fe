// The settings in effect, read from the settings store at start-up.
#pragma once

#include <cstdint>

namespace orv {

struct Settings {
    bool TextSpeedFast = false;   // "Delay" != 0: whole lines at once
    bool EffectCut = false;       // "EFX_CUT": no shakes and effects while skipping
    bool BreakonSelect = true;    // stop skip and auto at choices
    bool Seen = true;             // stop skipping at unread text
    bool CvThrough = false;       // a click does not stop the voice
    int32_t RcMode = 0;
    int32_t WheelMode = 0;
    bool CsSwap = false;
    bool GMode = false;           // "GMode" != 0: every transition is a cut
    bool SMode = false;           // full-screen display
    int32_t Left = -1;
    int32_t Top = -1;
};

}  // namespace orv
