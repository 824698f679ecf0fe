/*
 * Builds the table that drives the settings dialog, giving each control its page, its range and,
 * where it has a value, the functions that read and set it. SettingsDialog walks the table in
 * order, so the order of the push_back calls is the order of the controls within a page. The name
 * is the key for the lookup, the dialog's value map and the store, so it must stay unique, while
 * captions may repeat. Small builders cover the common kinds, and makeControls adjusts the
 * exceptions.
 */
#include "persistence/SettingsDialogControls.h"

#include <cstring>

#include "engine/Engine.h"
#include "sound/SoundCommands.h"

namespace orv {

// Indexed by a spec's page number; pages() reads PageCount entries, so the two sizes must change
// together.
const char* const SettingsPageCaptions[5] = {"システム設定", "音設定", "テキスト設定", "著作権表示", "戦闘設定"};

namespace {

using Kind = DialogControl::Kind;

// Accessors for one Settings member, so that the table reads as a list of values.
#define ORV_FLAG(member) \
    [](const Engine& e) { return e.settings.member ? 1 : 0; }, [](Engine& e, int v) { e.settings.member = v != 0; }
// Expands to two arguments, the reader and then the setter, and so fills both the current and the
// apply parameter of a builder.
#define ORV_NUMBER(member) \
    [](const Engine& e) { return int(e.settings.member); }, [](Engine& e, int v) { e.settings.member = v; }
// The index is pasted into both lambdas as text and must be a constant: a lambda that captured a
// variable would not convert to the spec's plain function pointers.
#define ORV_SE(i) \
    [](const Engine& e) { return e.settings.SeCategory[i] ? 1 : 0; }, [](Engine& e, int v) { e.settings.SeCategory[i] = v != 0; }

// The value is the index of the chosen option, so five options give the range 0 to 4. The count is
// taken from the spec's own list because the parameter has been moved from by then.
SettingsControlSpec radio(int page, const char* name, const char* caption, std::vector<const char*> options,
                          int (*current)(const Engine&), void (*apply)(Engine&, int)) {
    SettingsControlSpec c{page, Kind::Radio, name, caption, std::move(options)};
    c.maximum = int(c.options.size()) - 1;
    c.current = current;
    c.apply = apply;
    return c;
}

SettingsControlSpec check(int page, const char* name, const char* caption, int (*current)(const Engine&),
                          void (*apply)(Engine&, int), bool visible = true) {
    SettingsControlSpec c{page, Kind::CheckBox, name, caption, {}};
    c.current = current;
    c.apply = apply;
    c.visible = visible;
    return c;
}

// Without a current function the control has no value: the constructor loads none for it and
// changeNumber returns before storing anything.
SettingsControlSpec plain(int page, Kind kind, const char* name, const char* caption, bool visible = true) {
    SettingsControlSpec c{page, kind, name, caption, {}};
    c.visible = visible;
    return c;
}

SettingsControlSpec volume(const char* name, const char* caption, int (*current)(const Engine&),
                           void (*apply)(Engine&, int)) {
    // The initialisers are positional, the last two being minimum and maximum, so reordering the
    // struct's fields would silently change their meaning.
    SettingsControlSpec c{1, Kind::Slider, name, caption, {}, -3000, 0};
    c.current = current;
    c.apply = apply;
    c.volume = true;
    return c;
}

// The slider runs from -255 to 0 while the engine's setting runs from 0 to 255; negated makes the
// dialog turn the sign both ways, so a setting of 120 shows at -120.
SettingsControlSpec tint(const char* name, const char* caption, int (*current)(const Engine&),
                         void (*apply)(Engine&, int), bool sameLine) {
    SettingsControlSpec c{2, Kind::VerticalSlider, name, caption, {}, -255, 0};
    c.current = current;
    c.apply = apply;
    c.negated = true;
    c.textLook = true;
    c.sameLine = sameLine;
    return c;
}

// Works on its own copy and returns it marked, so it can wrap any builder's result inside a
// push_back.
SettingsControlSpec textLook(SettingsControlSpec c) {
    c.textLook = true;
    return c;
}

std::vector<SettingsControlSpec> makeControls() {
    std::vector<SettingsControlSpec> c;
    // The three deferred groups keep only the stored value: the engine rereads them when
    // the dialog closes.
    c.push_back(radio(0, "SMode", "スクリーンモード", {"ウィンドウ", "全画面"}, [](const Engine& e) { return int(e.settings.SMode); }, nullptr));
    c.push_back(radio(0, "GMode", "グラフィック表示", {"通常", "高速"}, [](const Engine& e) { return e.settings.GMode ? 1 : 0; }, nullptr));
    c.push_back(radio(0, "Delay", "文字表示速度", {"通常", "高速"}, [](const Engine& e) { return e.settings.TextSpeedFast ? 1 : 0; }, nullptr));
    // With no setter a change goes to the store alone, and unlike the three groups above,
    // applySettingsAfterDialog does not reread this one.
    c.push_back(check(0, "MemorySaveMode", "メモリ使用を節約する", [](const Engine& e) { return e.settings.MemorySaveMode ? 1 : 0; }, nullptr));
    c.push_back(check(0, "Seen", "未読でスキップ等を止める", ORV_FLAG(Seen)));
    c.push_back(check(0, "BreakonSelect", "選択時にスキップ等を解除", ORV_FLAG(BreakonSelect)));
    c.push_back(radio(0, "RC_MODE", "右クリック割り当て", {"メニュー", "枠消し", "スキップ", "オート", "パニック"}, ORV_NUMBER(RcMode)));
    c.push_back(radio(0, "WHEEL_MODE", "ホイール割り当て", {"シーン巻き戻し", "バックログ"}, ORV_NUMBER(WheelMode)));
    // A flag behind a radio group: option 0 stores false and option 1 true.
    c.push_back(radio(0, "CS_SWAP", "Ctrl Shift", {"Ctrl-スキップ Shift-オート", "Ctrl-オート Shift-スキップ"}, ORV_FLAG(CsSwap)));
    c.push_back(check(0, "EFX_CUT", "スキップ時、揺らし等を抑制", ORV_FLAG(EffectCut)));

    c.push_back(plain(1, Kind::Group, "OutputGroup", "音声出力"));
    // The flag is set before applyMusicSwitch runs, so that the call finds the new state.
    c.push_back(check(1, "BGM_ENA", "BGM", [](const Engine& e) { return e.settings.BgmEnabled ? 1 : 0; },
                      [](Engine& e, int v) { e.settings.BgmEnabled = v != 0; applyMusicSwitch(e); }));
    c.push_back(check(1, "CV1", "ボイス", ORV_FLAG(Cv1)));
    c.push_back(check(1, "SE_ENA", "効果音", ORV_FLAG(SeEnabled)));
    // A hidden control still gets its value loaded and is still passed on by pages(), only with
    // visible set to false.
    c.push_back(check(1, "CV2", "男声", ORV_FLAG(Cv2), false));
    c.push_back(plain(1, Kind::Group, "VolumeGroup", "ボリューム"));
    SettingsControlSpec master = volume("MasterVolume", "全体音量", [](const Engine& e) { return int(e.sound.MasterVolume); },
                                        [](Engine& e, int v) { setMasterVolume(e, v); });
    // The slider therefore opens on the level in e.sound, and changeNumber skips the store write
    // but still calls setMasterVolume.
    master.stored = false;
    c.push_back(master);
    c.push_back(volume("Vol3", "BGM", ORV_NUMBER(Vol3)));
    c.push_back(volume("Vol1", "ボイス", ORV_NUMBER(Vol1)));
    // Shares its caption with the slider before it; press() recognises the button by its name.
    SettingsControlSpec voice = plain(1, Kind::Button, "Voice", "ボイス");
    voice.sameLine = true;
    c.push_back(voice);
    c.push_back(volume("Vol2", "その他", ORV_NUMBER(Vol2)));
    c.push_back(check(1, "CV_THROUGH", "クリックで音声再生を止めない", ORV_FLAG(CvThrough)));
    c.push_back(plain(1, Kind::Group, "SeGroup", "効果音詳細設定", false));
    c.push_back(check(1, "SE0", "SE0", ORV_SE(0), false));
    c.push_back(check(1, "SE1", "SE1", ORV_SE(1), false));
    c.push_back(check(1, "SE2", "SE2", ORV_SE(2), false));
    c.push_back(check(1, "SE3", "SE3", ORV_SE(3), false));
    c.push_back(check(1, "SE4", "SE4", ORV_SE(4), false));

    c.push_back(plain(2, Kind::Label, "FontLabel", "フォント指定(※)"));
    // Has no numeric value: pages() fills in the faces and the current name, and change() sends
    // this name to changeFont, which flags the text look itself.
    c.push_back(textLook(plain(2, Kind::Combo, "FontName", "")));
    c.push_back(textLook(check(2, "FONTBold", "太字", ORV_FLAG(FontBold))));
    // Sizes are held to 14 to 22, so a stored 30 shows as 22.
    SettingsControlSpec size{2, Kind::SpinBox, "FONTSIZE", "フォントサイズ", {}, 14, 22};
    size.current = [](const Engine& e) { return int(e.settings.FontSize); };
    size.apply = [](Engine& e, int v) { e.settings.FontSize = v; };
    c.push_back(textLook(size));
    // The setting is the option's index, so by these captions 0 is the choice with antialiasing
    // and 1 the one without.
    c.push_back(textLook(radio(2, "FONTAA", "フォント描画方法", {"アンチ処理あり（※）", "アンチ処理なし"}, ORV_NUMBER(FontAntialias))));
    c.push_back(tint("TXBG_R", "R", ORV_NUMBER(TxbgR), false));
    c.push_back(tint("TXBG_G", "G", ORV_NUMBER(TxbgG), true));
    c.push_back(tint("TXBG_B", "B", ORV_NUMBER(TxbgB), true));
    c.push_back(tint("TXBG_A", "透過", ORV_NUMBER(TxbgA), true));
    // Holds no value of its own; pages() mixes its colour from the R, G and B sliders.
    SettingsControlSpec sample = plain(2, Kind::ColourSample, "TintSample", "");
    sample.sameLine = true;
    c.push_back(sample);
    c.push_back(plain(2, Kind::Button, "Default", "Default"));
    c.push_back(plain(2, Kind::Label, "FontNote", "※. 問題が生ずる場合、readme.txt をご確認ください。"));

    c.push_back(plain(3, Kind::Label, "CreditsLabel", "本製品は以下の技術及び著作物を利用しております"));
    c.push_back(plain(3, Kind::Label, "VorbisNotice",
                      "Ogg Vorbis\n"
                      "libogg, libvorbis: Copyright (c) Xiph.Org Foundation\n"
                      "Used under the BSD-style licence of the Xiph.Org Foundation;\n"
                      "redistributions keep this notice and the licence text."));

    c.push_back(check(4, "HT2BO1", "戦闘効果アニメーションをする", ORV_FLAG(BattleAnimations)));
    c.push_back(check(4, "HT2BO2", "戦闘時キャラ音声を出力する", ORV_FLAG(BattleVoices)));
    // The setter writes the same number to e.vars.S[92], so both places must be kept together when
    // this changes.
    c.push_back(check(4, "HT2BO3", "戦闘をスキップする", [](const Engine& e) { return int(e.settings.BattleSkip); },
                      [](Engine& e, int v) { e.settings.BattleSkip = v; e.vars.S[92] = v; }));
    return c;
}

#undef ORV_FLAG
#undef ORV_NUMBER
#undef ORV_SE

}  // namespace

// Built on the first call and never altered afterwards, which keeps the pointers handed out by
// findSettingsControl valid.
const std::vector<SettingsControlSpec>& settingsControls() {
    static const std::vector<SettingsControlSpec> controls = makeControls();
    return controls;
}

// The name need not end in a null, hence the length. Comparing lengths first keeps memcmp inside
// both strings and stops "Vol" from matching "Vol3"; an unknown name gives null.
const SettingsControlSpec* findSettingsControl(const char* name, size_t length) {
    for (const SettingsControlSpec& c : settingsControls())
        if (std::strlen(c.name) == length && std::memcmp(c.name, name, length) == 0) return &c;
    return nullptr;
}

}  // namespace orv
