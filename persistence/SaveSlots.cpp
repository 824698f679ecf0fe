// Saving the running game into a slot and resuming it from one, quick save and quick
// load. A load checks the whole file against the engine before it touches anything, so a
// damaged slot is refused while the game goes on exactly as it was.
//
// Index of this file:
//   - taking the game into a slot image
//   - checking a slot image against the engine
//   - putting a slot image back into the engine
//   - save, load, comment, quick save and quick load
#include <algorithm>
#include <cstring>

#include "archive/ArchiveIndex.h"
#include "archive/ArchiveSet.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/MainLoop.h"
#include "graphics/Composition.h"
#include "persistence/Persistence.h"
#include "persistence/SaveSlotFile.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "script/Choices.h"
#include "script/Script.h"
#include "sound/Channels.h"
#include "sound/SoundCommands.h"

namespace orv {
namespace {

constexpr int LastSaveSlotLimit = 60;  // slots above this are not remembered as the last one
constexpr int SoundSlotLimit = 20;     // only the first slots play the save and load sounds
constexpr int ReadMarkLimit = 80000;

// --- Taking the game into a slot image --------------------------------------------------

int32_t resumePosition(const Engine& e) {
    const ScriptState& s = e.script;
    // A pending choice, or the training map, is entered again by running its line anew;
    // a scene rewind mark replays the scene from there.
    if (e.loop.SelectActive != 0) return e.vars.S[10] != 0 ? e.vars.S[10] : s.LineStart;
    if (e.loop.EngineMode == ModeTraining) return s.LineStart;
    return s.ScriptPos;
}

void captureRecord(const Engine& e, std::array<int32_t, EngineRecordCount>& r) {
    const ScriptState& s = e.script;
    const TextPage& page = e.text;
    r[RecCallDepth] = s.CallDepth;
    for (int i = 0; i < CallStackSize; ++i) r[RecReturnPositions + i] = s.CallStack[i].position;
    r[RecWindowShown] = page.WindowShown;
    r[RecWaitTicks] = e.loop.WaitTicks;
    r[RecCharDelay] = e.loop.CharDelay;
    r[RecTextWait] = e.loop.TextWait;
    r[RecEngineMode] = e.loop.EngineMode == ModeTraining ? ModeScript : e.loop.EngineMode;
    r[RecHoldPresent] = e.HoldPresent;
    r[RecTextColumn] = page.TextColumn;
    r[RecTextRow] = page.TextRow;
    r[RecLargeText] = page.LargeText;
    r[RecTextColourIndex] = page.TextColourIndex;
    r[RecBacklogCount] = e.backlog.BacklogCount;
    r[RecBacklogWritePos] = e.backlog.BacklogWritePos;
    r[RecScriptActive] = s.ScriptActive;
    r[RecNeedLine] = s.NeedLine;
    r[RecLineStart] = s.LineStart;
    r[RecResumePos] = resumePosition(e);
    r[RecScriptSize] = s.ScriptSize;
    r[RecLinePos] = s.LinePos;
    r[RecTextMode] = e.vars.S[150];
    r[RecPageCounter] = e.backlog.PageCounter;
    r[RecPageEmpty] = page.PageEmpty;
}

SlotImage captureSlot(const Engine& e) {
    SlotImage slot;
    const ScriptState& s = e.script;
    slot.F = e.vars.F.bytes;
    slot.reserved = e.SaveReservedBlock;
    slot.V = e.vars.V;
    std::copy_n(e.vars.S.begin(), SavedSystemVariables, slot.S.begin());
    slot.readMarks = e.text.ReadMarks;
    slot.T = e.vars.T.bytes;
    captureRecord(e, slot.record);
    std::copy_n(e.backlog.BacklogLines.begin(), SavedBacklogBytes, slot.backlog.begin());
    slot.lineBuffer = s.LineBuffer;
    for (int i = 0; i < CallStackSize; ++i) slot.callNames[i] = s.CallStack[i].name;
    slot.currentScriptName = s.CurrentScriptName;
    slot.loadedScriptName = s.LoadedScriptName;
    slot.backgroundName = e.scene.CurrentBackgroundName;
    slot.spriteSpec = e.scene.CurrentSpriteSpec;
    slot.overlayName = e.scene.CurrentOverlayName;
    slot.sceneScriptName = s.SceneScriptName;
    slot.loopEffectName = e.sound.LoopEffectName;
    slot.lastVoiceName = s.LastVoiceName;
    slot.speakerName = s.SpeakerName;
    slot.stringVars = s.StringVar;
    for (int row = 0; row < TextGridRows; ++row) {
        std::copy_n(e.text.characters[row].begin(), TextGridColumns, slot.gridCharacters.begin() + row * TextGridColumns);
        std::copy_n(e.text.attributes[row].begin(), TextGridColumns, slot.gridAttributes.begin() + row * TextGridColumns);
    }
    for (int i = 0; i < PageRingSize; ++i) {
        const PageRingSlot& from = e.backlog.PageRing[i];
        slot.pages[i] = {from.characters, from.overlayLevel, from.scene, from.voices, from.textMode};
    }
    slot.thumbnail = makeThumbnail(e.SceneBuffer);
    return slot;
}

// --- Checking a slot image against the engine -------------------------------------------

// The size of the named script, or -1 when it does not load.
int64_t loadableScriptSize(const Engine& e, const std::string& name) {
    ArchiveHit hit = e.archives.findScript(upperAscii(name));
    if (!hit || hit.entry().size < 0 || hit.entry().size > ScriptBufferSize) return -1;
    auto bytes = readEntry(hit);
    return bytes ? static_cast<int64_t>(bytes->size()) : -1;
}

bool within(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

bool knownTextWait(int32_t wait) {
    return wait == WaitNone || wait == WaitPageEnd || wait == WaitClick || wait == WaitPageEndVoice ||
           wait == WaitPageEndQuiet;
}

// Every finished backlog line ends within its 70 bytes, as the log's readers expect.
bool backlogLinesEnd(const SlotImage& slot, int32_t count) {
    for (int i = 0; i < count && i < BacklogMaxLines; ++i) {
        const uint8_t* line = slot.backlog.data() + i * BacklogLineBytes;
        if (!std::memchr(line, 0, BacklogLineBytes)) return false;
    }
    return true;
}

// An empty text when the slot fits the engine, else what is wrong (UTF-8).
std::string checkSlot(const Engine& e, const SlotImage& slot) {
    const auto& r = slot.record;
    const int32_t depth = r[RecCallDepth];
    if (!within(depth, 0, CallStackSize)) return "呼び出しの深さが正しくありません";
    for (int i = 0; i < depth; ++i) {
        const int64_t size = loadableScriptSize(e, slot.callNames[i]);
        if (size < 0) return "呼び出し元のスクリプトがありません";
        if (!within(r[RecReturnPositions + i], 0, size)) return "呼び出し元の位置が正しくありません";
    }
    const int64_t size = loadableScriptSize(e, slot.loadedScriptName);
    if (size < 0) return "スクリプトがありません";
    if (!within(r[RecResumePos], 0, size) || !within(r[RecLineStart], 0, size))
        return "スクリプトの位置が正しくありません";
    if (!within(r[RecLinePos], 0, LineBufferSize - 1)) return "行の位置が正しくありません";
    const int32_t count = r[RecBacklogCount];
    if (!within(count, 0, BacklogMaxLines)) return "ログの行数が正しくありません";
    if (!within(r[RecBacklogWritePos], count * BacklogLineBytes, count * BacklogLineBytes + BacklogLineBytes - 1))
        return "ログの書き込み位置が正しくありません";
    if (!backlogLinesEnd(slot, count)) return "ログの行が終わっていません";
    if (!within(r[RecTextColumn], 0, TextGridColumns) || !within(r[RecTextRow], 0, TextGridRows))
        return "文字の位置が正しくありません";
    if (r[RecPageCounter] < 0) return "ページの数が正しくありません";
    // No slot is saved in another mode: one that claims it would resume a screen that is
    // not there.
    if (r[RecEngineMode] != ModeScript) return "モードが正しくありません";
    if (!knownTextWait(r[RecTextWait]) || r[RecWaitTicks] < 0 || r[RecCharDelay] < 0)
        return "待ちの状態が正しくありません";
    return {};
}

// --- Putting a slot image back into the engine ------------------------------------------

void restoreBanks(Engine& e, const SlotImage& slot) {
    Variables& v = e.vars;
    v.F.bytes = slot.F;
    e.SaveReservedBlock = slot.reserved;
    v.V = slot.V;
    std::copy(slot.S.begin(), slot.S.end(), v.S.begin());
    e.text.ReadMarks = slot.readMarks;
    v.T.bytes = slot.T;
    v.S[26] = 0;
    v.S[60] = 0;
    e.loop.Skipping = false;
}

void restoreRecord(Engine& e, const std::array<int32_t, EngineRecordCount>& r) {
    ScriptState& s = e.script;
    TextPage& page = e.text;
    s.CallDepth = r[RecCallDepth];
    for (int i = 0; i < CallStackSize; ++i) s.CallStack[i].position = r[RecReturnPositions + i];
    page.WindowShown = r[RecWindowShown] != 0;
    e.loop.WaitTicks = r[RecWaitTicks];
    e.loop.CharDelay = r[RecCharDelay];
    e.loop.TextWait = r[RecTextWait];
    e.loop.EngineMode = r[RecEngineMode];
    e.HoldPresent = r[RecHoldPresent] != 0;
    page.TextColumn = r[RecTextColumn];
    page.TextRow = r[RecTextRow];
    page.LargeText = r[RecLargeText] != 0;
    page.TextColourIndex = r[RecTextColourIndex];
    e.backlog.BacklogCount = r[RecBacklogCount];
    e.backlog.BacklogWritePos = r[RecBacklogWritePos];
    s.ScriptActive = r[RecScriptActive] != 0;
    s.NeedLine = r[RecNeedLine] != 0;
    s.LineStart = r[RecLineStart];
    s.ScriptPos = r[RecResumePos];
    s.ScriptSize = r[RecScriptSize];
    s.LinePos = r[RecLinePos];
    e.vars.S[150] = r[RecTextMode];
    e.backlog.PageCounter = r[RecPageCounter];
    page.PageEmpty = r[RecPageEmpty] != 0;
}

void restoreTexts(Engine& e, const SlotImage& slot) {
    ScriptState& s = e.script;
    Backlog& log = e.backlog;
    std::copy(slot.backlog.begin(), slot.backlog.end(), log.BacklogLines.begin());
    // The line after the 200 saved ones is not in the file; what the running game had
    // there must not pass for the loaded game's text.
    std::fill(log.BacklogLines.begin() + SavedBacklogBytes, log.BacklogLines.end(), 0);
    s.LineBuffer = slot.lineBuffer;
    s.StringVar = slot.stringVars;
    // The hero's names belong to the player and win over the saved ones.
    s.StringVar[0] = e.settings.PlayerName;
    s.StringVar[1] = e.settings.PlayerName2;
    e.vars.S[6] = e.settings.PlayerName != DefaultPlayerName || e.settings.PlayerName2 != DefaultPlayerName2;
    for (int row = 0; row < TextGridRows; ++row) {
        std::copy_n(slot.gridCharacters.begin() + row * TextGridColumns, TextGridColumns, e.text.characters[row].begin());
        std::copy_n(slot.gridAttributes.begin() + row * TextGridColumns, TextGridColumns, e.text.attributes[row].begin());
    }
    for (int i = 0; i < PageRingSize; ++i) {
        const SlotPage& from = slot.pages[i];
        log.PageRing[i] = {from.characters, from.scene, from.overlayLevel, from.textMode, from.voices};
    }
    s.PageVoiceList.clear();
}

void restoreNames(Engine& e, const SlotImage& slot) {
    ScriptState& s = e.script;
    for (int i = 0; i < CallStackSize; ++i) s.CallStack[i].name = slot.callNames[i];
    s.CurrentScriptName = slot.currentScriptName;
    s.LoadedScriptName = slot.loadedScriptName;
    e.scene.CurrentBackgroundName = slot.backgroundName;
    e.scene.CurrentSpriteSpec = slot.spriteSpec;
    e.scene.CurrentOverlayName = slot.overlayName;
    s.SceneScriptName = slot.sceneScriptName;
    e.sound.LoopEffectName = slot.loopEffectName;
    s.LastVoiceName = slot.lastVoiceName;
    s.SpeakerName = slot.speakerName;
    if (!s.SpeakerName.empty() && e.vars.S[80] == 1) s.SpeakerName = e.settings.PlayerName;
    else if (!s.SpeakerName.empty() && e.vars.S[80] == 2) s.SpeakerName = e.settings.PlayerName2;
}

// The `se` command's rule: an "SEH" effect plays only while its category is switched on.
bool loopEffectAllowed(const Engine& e, const std::string& name) {
    const std::string upper = upperAscii(name);
    if (upper.size() < 4 || upper.compare(0, 3, "SEH") != 0) return true;
    const char digit = upper[3];
    return digit < '0' || digit > '4' || e.settings.SeCategory[digit - '0'];
}

void resumeScene(Engine& e, const SlotImage& slot) {
    if (e.loop.EngineMode == ModeTraining) {
        e.text.WindowShown = false;
    } else {
        restoreScene(e);
        presentScene(e, 7);
    }
    ScriptState& s = e.script;
    LoadScript(e, slot.loadedScriptName, 1);
    s.NeedLine = slot.record[RecNeedLine] != 0;
    s.ScriptActive = slot.record[RecScriptActive] != 0;
    s.ScriptPos = slot.record[RecResumePos];
}

// The saved music starts again from its beginning, even when the same track was playing.
void resumeSounds(Engine& e, int32_t loadedMusic, int32_t playingMusic) {
    if (loadedMusic != playingMusic) {
        e.vars.S[5] = 0;
        SetMusic(e, loadedMusic);
    }
    const std::string loop = e.sound.LoopEffectName;
    if (loop.empty()) return;
    // PlaySound names the loop again when it starts it; an effect that stays off must not
    // be saved as playing.
    e.sound.LoopEffectName.clear();
    if (loopEffectAllowed(e, loop)) PlaySound(e, loop);
}

void markReadState(Engine& e) {
    const int32_t line = e.vars.S[25];
    const bool read =
        line >= 0 && line <= ReadMarkLimit && (e.text.ReadMarks[line >> 3] >> (line & 7) & 1) != 0;
    e.text.TextRead = read;
    if (!read) e.loop.Skipping = false;
}

// Stops everything the running game has going, before the slot replaces it.
void stopRunningGame(Engine& e) {
    StopAllChannels(e);
    e.text.WindowShown = false;
    cancelSkipOnChoice(e, true);
    StopLoopEffect(e);
    if (e.loop.SelectActive == 1) e.loop.SelectActive = 0;
    e.loop.BusyEffect = true;
    e.script.ScriptActive = false;
}

void applySlot(Engine& e, const SlotImage& slot, int number, bool quiet) {
    stopRunningGame(e);
    saveGlobalData(e);
    SetMusic(e, 0);
    const int32_t playingMusic = e.vars.S[5];
    if (number <= SoundSlotLimit) PlaySound(e, "SSE06");
    if (!quiet) ShowNotice(e, "ロードします", 300);
    restoreBanks(e, slot);
    restoreRecord(e, slot.record);
    restoreTexts(e, slot);
    e.loop.SelectActive = 0;
    restoreNames(e, slot);
    saveGlobalData(e);
    resumeSounds(e, slot.S[5], playingMusic);
    resumeScene(e, slot);
    markReadState(e);
    e.loop.BusyEffect = false;
    refreshSaveLoadControls(e);
    PBPaint(e);
}

}  // namespace

// --- Save, load, comment, quick save and quick load -------------------------------------

bool savingAllowed(const Engine& e) {
    const int32_t mode = e.loop.EngineMode;
    return (mode == ModeScript || mode == ModeTraining) && e.script.ReplayOrigin == 0;
}

bool saveGame(Engine& e, int number, bool quiet) {
    if (number < 1 || number > SlotCount || !savingAllowed(e)) return false;
    if (!quiet) e.vars.S[26] = 0;
    makeDirectories("save");
    const bool wasBusy = e.loop.BusyEffect;
    e.loop.BusyEffect = true;
    SlotImage slot = captureSlot(e);
    slot.header = buildSlotHeader(localSaveTime(), e.vars.V[0], e.loop.EngineMode == ModeTraining);
    if (!writeFileAtomic(slotFileName(number), encodeSlot(slot))) {
        e.loop.BusyEffect = wasBusy;
        return false;
    }
    if (!quiet && number <= SoundSlotLimit) PlaySoundUnlessSkipping(e, "SSE05");
    saveGlobalData(e);
    if (!quiet) ShowNotice(e, "セーブしました", 500);
    e.loop.BusyEffect = wasBusy;
    if (number <= LastSaveSlotLimit) {
        e.settings.LastSaveSlot = number;
        e.store.writeInt(SettingsKey, SettingsSection, "LastSaveSlot", number);
    }
    return true;
}

bool loadGame(Engine& e, int number, bool quiet) {
    if (number < 1 || number > SlotCount) return false;
    const std::string path = slotFileName(number);
    if (!fileExists(path)) return false;
    auto bytes = readWholeFile(path);
    std::string fault = bytes ? "" : "ファイルを読み込めません";
    std::optional<SlotImage> slot;
    if (bytes) slot = decodeSlot(*bytes, &fault);
    if (slot) fault = checkSlot(e, *slot);
    if (!fault.empty()) {
        showMessage(e, "セーブデータ " + path + " が壊れているため、ロードできません。\n(" + fault + ")", "Error!",
                    MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    applySlot(e, *slot, number, quiet);
    return true;
}

void writeSlotComment(Engine&, int number, std::string_view comment) {
    const std::string path = slotFileName(number);
    if (!fileExists(path)) return;
    auto bytes = readWholeFile(path);
    if (!bytes || bytes->size() < SlotHeaderSize) return;
    setHeaderComment(std::span<uint8_t, SlotHeaderSize>(bytes->data(), SlotHeaderSize), comment);
    writeFileAtomic(path, *bytes);
}

void reportSaveFailure(Engine& e, int number) {
    showMessage(e, "セーブデータ " + slotFileName(number) + " を書き込めませんでした。", "Error!", MessageIcon::Error,
                MessageButtons::Ok);
}

void quickSave(Engine& e) {
    if (!savingAllowed(e)) return;
    if (saveGame(e, QuickSaveSlot, false)) writeSlotComment(e, QuickSaveSlot, "Quick Save");
    else reportSaveFailure(e, QuickSaveSlot);
}

void quickLoad(Engine& e) { loadGame(e, QuickSaveSlot, false); }

}  // namespace orv
