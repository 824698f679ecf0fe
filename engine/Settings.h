// The settings in effect: read once from the settings store at start-up, changed by the
// settings dialog.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orv {

struct Engine;

// The settings dialog's page "戦闘設定", where its first opening lands.
constexpr int SettingsDialogFirstPage = 4;

constexpr const char* SettingsKey = "Software\\VORNHALDE";
constexpr const char* SettingsSection = "KORDAVEN";
// Where `gameclr` counts the clears of the game.
constexpr const char* ClearCountKey = "Software\\MIRESTOKE";
constexpr const char* ClearCountSection = "tavo";

struct Settings {
    int32_t Left = -1;  // window position; -1 centres the window
    int32_t Top = -1;
    bool BgmEnabled = true;       // BGM_ENA
    bool SeEnabled = true;        // SE_ENA
    bool TextSpeedFast = false;   // Delay != 0: whole lines at once
    bool GMode = false;           // every transition is a cut
    int32_t SMode = 0;            // 0 window, 1 full screen, 2 borderless at the screen origin
    int32_t Clear = 0;
    bool Seen = true;             // stop skipping at unread text
    int32_t SkipMode = 0;         // kept; nothing reads it
    bool BreakonSelect = true;    // choices stop skip and auto
    bool MemorySaveMode = false;
    std::string FontName;         // Shift-JIS, as the store's UTF-8 text converted
    bool DirectSoundGlobal = false;
    bool AnimQuality = false;
    int32_t RcMode = 0;           // RC_MODE
    int32_t WheelMode = 0;        // WHEEL_MODE
    bool CsSwap = false;          // CS_SWAP
    bool EffectCut = true;        // EFX_CUT: no shakes and effects while skipping
    int32_t DatePanel = 1;
    int32_t TxwStyle = 1;
    bool CvThrough = false;       // CV_THROUGH: a click does not stop the voice
    bool Cv1 = true;              // voices on
    bool Cv2 = true;              // hidden switch
    std::array<bool, 5> SeCategory{true, true, true, true, true};  // SE0..SE4
    std::array<int32_t, 5> SeLevel{};                                // SE_LVL0..SE_LVL4
    bool BattleAnimations = true;  // HT2BO1
    bool BattleVoices = true;      // HT2BO2
    int32_t BattleSkip = 0;        // HT2BO3
    int32_t Vol1 = 0;              // voice volume, -3000..0
    int32_t Vol2 = -1200;          // effect volume
    int32_t Vol3 = -1800;          // music volume
    int32_t Vol4 = -800;           // kept; no channel uses it
    int32_t FontAntialias = 0;     // FONTAA: 0 anti-aliased, 1 not
    int32_t FontSize = 18;         // 14..22
    bool FontBold = false;
    std::string PlayerName;        // Shift-JIS
    std::string PlayerName2;
    int32_t LastSaveSlot = 0;
    int32_t TxbgR = 0, TxbgG = 0, TxbgB = 0, TxbgA = 120;
    // The page the settings dialog opens on: its first page at first, then the one last
    // shown. Kept for the run only, never stored.
    int32_t DialogPage = SettingsDialogFirstPage;
};

// The hero's default names, part of the game's own data.
constexpr const char* DefaultPlayerName = "\x83\x7E\x83\x69";  // ミナ
constexpr const char* DefaultPlayerName2 = "\x93\x94\x8E\xE7";  // 灯守

// Reads every value in its order with its default, then sets S006, S050, S051, S092,
// S100, G0..G9 and the hero's names from them.
void readSettings(Engine& engine);

}  // namespace orv
