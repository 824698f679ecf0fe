#include <algorithm>

#include "engine/Engine.h"
#include "platform/TextCodec.h"
#include "screens/nameentry/NameEntry.h"

namespace orv {

// A hand-edited store may hold anything. A switch is held as on for any non-zero value,
// so that a 2 cannot leave the music neither on nor off; levels, the font size and the
// tint are brought into the ranges the dialog's controls offer, so that no blend, mixer
// or rasteriser is handed a value it was not made for; a name that name entry would
// refuse is its default, never a name cut inside a character.
void readSettings(Engine& e) {
    Settings& s = e.settings;
    auto number = [&](const char* name, int fallback) { return e.store.readInt(SettingsKey, SettingsSection, name, fallback); };
    auto flag = [&](const char* name, int fallback) { return number(name, fallback) != 0; };
    auto text = [&](const char* name, const std::string& fallbackSjis) {
        std::string stored = e.store.readText(SettingsKey, SettingsSection, name, sjisToUtf8(fallbackSjis));
        return utf8ToSjis(stored);
    };
    auto volume = [&](const char* name, int fallback) { return std::clamp(number(name, fallback), -3000, 0); };
    s.Left = number("Left", -1);
    s.Top = number("Top", -1);
    s.BgmEnabled = flag("BGM_ENA", 1);
    s.SeEnabled = flag("SE_ENA", 1);
    s.TextSpeedFast = flag("Delay", 0);
    s.GMode = flag("GMode", 0);
    s.SMode = number("SMode", 0);
    s.Clear = number("Clear", 0);
    s.Seen = flag("Seen", 1);
    s.SkipMode = number("SkipMode", 0);
    s.BreakonSelect = flag("BreakonSelect", 1);
    s.MemorySaveMode = flag("MemorySaveMode", 0);
    s.FontName = text("FontName", "\x82\x6c\x82\x72 \x96\xbe\x92\xa9");  // ＭＳ 明朝
    s.DirectSoundGlobal = flag("DirectSoundGlobal", 0);
    s.AnimQuality = flag("AnimQuality", 0);
    s.RcMode = number("RC_MODE", 0);
    s.WheelMode = number("WHEEL_MODE", 0);
    s.CsSwap = flag("CS_SWAP", 0);
    s.EffectCut = flag("EFX_CUT", 1);
    s.DatePanel = number("DatePanel", 1);
    s.TxwStyle = number("TXWStyle", 1);
    s.CvThrough = flag("CV_THROUGH", 0);
    s.Cv1 = flag("CV1", 1);
    s.Cv2 = flag("CV2", 1);
    for (int i = 0; i < 5; ++i) s.SeCategory[i] = flag(("SE" + std::to_string(i)).c_str(), 1);
    for (int i = 0; i < 5; ++i) s.SeLevel[i] = number(("SE_LVL" + std::to_string(i)).c_str(), 0);
    s.BattleAnimations = flag("HT2BO1", 1);
    s.BattleVoices = flag("HT2BO2", 1);
    s.BattleSkip = number("HT2BO3", 0);
    s.Vol1 = volume("Vol1", 0);
    s.Vol2 = volume("Vol2", -1200);
    s.Vol3 = volume("Vol3", -1800);
    s.Vol4 = volume("Vol4", -800);
    s.FontAntialias = number("FONTAA", 0);
    s.FontSize = std::clamp(number("FONTSIZE", 18), 14, 22);
    s.FontBold = flag("FONTBold", 0);
    s.PlayerName = text("PlayerName", DefaultPlayerName);
    s.PlayerName2 = text("PlayerName2", DefaultPlayerName2);
    if (!acceptableName(s.PlayerName)) s.PlayerName = DefaultPlayerName;
    if (!acceptableName(s.PlayerName2)) s.PlayerName2 = DefaultPlayerName2;
    s.LastSaveSlot = number("LastSaveSlot", 0);
    for (int i = 0; i < 10; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "GV%02d", i);
        e.vars.G[i] = number(name, 0);
    }
    s.TxbgR = std::clamp(number("TXBG_R", 0), 0, 255);
    s.TxbgG = std::clamp(number("TXBG_G", 0), 0, 255);
    s.TxbgB = std::clamp(number("TXBG_B", 0), 0, 255);
    s.TxbgA = std::clamp(number("TXBG_A", 120), 0, 255);

    e.script.StringVar[0] = s.PlayerName;
    e.script.StringVar[1] = s.PlayerName2;
    e.vars.S[6] = renamedRegister(s.PlayerName, s.PlayerName2);
    e.vars.S[92] = s.BattleSkip;
    e.vars.S[50] = s.DatePanel;
    e.vars.S[51] = s.TxwStyle;
    e.vars.S[100] = s.Clear;
}

}  // namespace orv
