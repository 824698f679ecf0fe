// `anim` in its full and quick forms: frames from the animation archives drawn on the
// tick clock at the entry's period, late frames skipped and caught up through hold
// frames, with the entry's sound played whole or streamed.
//
// Index of this file:
//   - the quick form's enlargement
//   - the player: frames, sound, the frame loop
//   - the command
#include "graphics/Animation.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/MainLoop.h"
#include "graphics/AnimationEntry.h"
#include "graphics/JpegDecoder.h"
#include "graphics/MotionHelpers.h"
#include "platform/TextCodec.h"
#include "script/Expression.h"
#include "sound/SoundCommands.h"
#include "sound/MusicStream.h"

namespace orv {

// --- The quick form's enlargement --------------------------------------------------------

namespace {

uint8_t half(uint8_t value) { return value >> 1; }

}  // namespace

void enlargeFrame(const Image& frame, Image& enlarged) {
    const int w = frame.width(), h = frame.height();
    if (w < 2 || h < 2 || enlarged.width() != 2 * w || enlarged.height() != 2 * h) return;
    for (int r = 0; r < h; ++r) {
        const uint8_t* f = frame.row(r);
        uint8_t* e = enlarged.row(2 * r);
        for (int i = 0; i <= w - 2; ++i) {
            for (int c = 0; c < 3; ++c) {
                e[6 * i + c] = f[3 * i + c];
                e[6 * i + 3 + c] = uint8_t(half(f[3 * i + c]) + half(f[3 * i + 3 + c]));
                e[6 * i + 6 + c] = f[3 * i + 3 + c];
            }
        }
        std::memcpy(e + 3 * (2 * w - 2), e + 3 * (2 * w - 3), 3);
        std::memcpy(e + 3 * (2 * w - 1), e + 3 * (2 * w - 3), 3);
    }
    const int rowBytes = enlarged.bytesPerRow();
    for (int r = 0; r <= h - 2; ++r) {
        const uint8_t* above = enlarged.row(2 * r);
        const uint8_t* below = enlarged.row(2 * r + 2);
        uint8_t* between = enlarged.row(2 * r + 1);
        for (int b = 0; b < rowBytes; ++b) between[b] = uint8_t(half(above[b]) + half(below[b]));
    }
    std::memcpy(enlarged.row(2 * h - 2), enlarged.row(2 * h - 4), size_t(rowBytes));
    std::memcpy(enlarged.row(2 * h - 1), enlarged.row(2 * h - 3), size_t(rowBytes));
}

// --- The player ----------------------------------------------------------------------------

FrameStep nextFrameStep(int pos, int64_t lateMs, int64_t periodMs) {
    FrameStep step;
    if (lateMs > periodMs) {
        // Bounded so that a clock jump cannot overflow the position.
        step.skipped = int(std::min<int64_t>(lateMs / periodMs, AnimationEntry::MaxFrames));
        step.sleepMs = uint32_t(periodMs - lateMs % periodMs);
        step.nextPos = pos + step.skipped + 1;
    } else {
        step.sleepMs = uint32_t(periodMs - lateMs);
        step.nextPos = pos + 1;
    }
    return step;
}

int catchUpFrame(const std::vector<AnimationFrame>& frames, int pos, int skipped) {
    // The latest key frame is the screen's state; drawing every key frame back to front
    // would leave the oldest on top. A skipped partial frame means no whole picture
    // before it can stand for the present one.
    for (int c = pos - 1; c >= std::max(0, pos - skipped); --c) {
        const int16_t kind = frames[size_t(c)].kind;
        if (kind == PartialFrame) return -1;
        if (kind == KeyFrame) return c;
    }
    return -1;
}

namespace {

struct AnimationPlayer {
    AnimationPlayer(Engine& engine, const AnimationEntry& entry, int64_t entryStart, int x, int y, bool quick)
        : e(engine), entry(entry), entryStart(entryStart), x(x), y(y), quick(quick), musicSource(file) {
        // Every buffer is sized once here, so no frame allocates.
        data.resize(entry.largestFrame);
        if (quick) {
            frame.resize(entry.width, entry.height);
            enlarged.resize(2 * entry.width, 2 * entry.height);
        }
    }

    // Reads and decodes frame `index` into `decoded`; false when nothing can be shown.
    bool decode(int index) {
        const AnimationFrame& f = entry.frames[size_t(index)];
        if (f.size == 0 || !file.seek(entryStart + f.offset)) return false;
        const size_t got = file.read(data.data(), f.size);
        if (got == 0) return false;
        // A damaged frame shows as far as the decoder got, like any JPEG picture.
        decodeJpeg(data.data(), got, decoded);
        return !decoded.empty();
    }

    // Draws frame `index` as a key frame (at the origin) or a partial one (at its offset).
    void draw(int index, bool atOffset) {
        if (!decode(index)) return;
        const AnimationFrame& f = entry.frames[size_t(index)];
        const int dx = atOffset ? f.dx : 0, dy = atOffset ? f.dy : 0;
        const Rect whole{0, 0, decoded.width(), decoded.height()};
        if (quick) {
            frame.copyFrom(decoded, whole, dx, dy);
            enlargeFrame(frame, enlarged);
            e.platform.copyToPictureArea(enlarged.view(), {0, 0, enlarged.width(), enlarged.height()}, x, y);
        } else {
            e.platform.copyToPictureArea(decoded.view(), whole, x + dx, y + dy);
        }
        e.platform.refresh();
    }

    void catchUp(int pos, int skipped) {
        const int frame = catchUpFrame(entry.frames, pos, skipped);
        if (frame >= 0) draw(frame, false);
    }

    void startSound() {
        if (entry.soundSize == 0) return;
        const int64_t at = entryStart + entry.soundOffset;
        if (entry.soundSize >= AnimationEntry::StreamedSoundBytes) {
            musicWasPlaying = e.sound.stream.source == MusicSource::Archive;
            streaming = startAnimationMusic(e, musicSource, at);
            return;
        }
        std::vector<uint8_t> sound(entry.soundSize);
        if (!file.seek(at)) return;
        sound.resize(file.read(sound.data(), sound.size()));
        playAnimationSound(e, sound);
    }

    void stopSound() {
        stopAnimationSound(e);
        if (!streaming) return;
        stopAnimationMusic(e);
        // The animation's stream replaced the background music; the track the script
        // asked for plays again rather than staying silent while S005 still names it.
        if (musicWasPlaying && e.vars.S[5] > 0 && e.sound.stream.source == MusicSource::None)
            startMusic(e, e.vars.S[5]);
    }

    // The quick form keeps 30 frames a second for a period of 33 ms and 15 for one of
    // 15 ms; its clock runs in microseconds so that a third of a millisecond is not lost.
    int64_t microsPerFrame() const {
        if (!quick) return 1000LL * entry.periodMs;
        return entry.periodMs == 33 ? 33333 : entry.periodMs == 15 ? 66666 : 1000LL * entry.periodMs;
    }
    // The tick-clock time frame `pos` is due, from the first frame.
    int64_t dueMs(int64_t pos) const { return pos * microsPerFrame() / 1000; }

    // Plays the frames; false when a click cut it short.
    bool playFrames(bool cut) {
        const int64_t period = microsPerFrame() / 1000;
        const int count = int(entry.frames.size());
        const uint32_t start = e.platform.tickMs();
        int pos = 0, skipped = 0;
        while (pos < count) {
            switch (entry.frames[size_t(pos)].kind) {
            case KeyFrame: draw(pos, false); skipped = 0; break;
            case PartialFrame: if (skipped == 0) draw(pos, true); break;
            case HoldFrame: if (skipped > 0) catchUp(pos, skipped); break;
            }
            processPendingEvents(e);
            const int64_t late = int64_t(uint32_t(e.platform.tickMs() - start)) - dueMs(pos);
            const FrameStep step = nextFrameStep(pos, late, period);
            // Sleeping to the next frame's due time is the step's own sleep in the full
            // form; in the quick form it also keeps the fractional periods.
            const int64_t untilDue = dueMs(step.nextPos) - dueMs(pos) - late;
            if (untilDue > 0) e.platform.sleepMs(uint32_t(untilDue));
            pos = step.nextPos;
            skipped = step.skipped;
            if (e.loop.InterruptRequest != 0 && cut) return false;
        }
        return true;
    }

    // The picture the animation ends on, drawn into ScreenBuffer and onto the visible
    // area: the last key frame with every partial frame after it, so the screen holds
    // what the whole animation shows even when late frames or a click skipped some.
    void drawFinalPicture() {
        const int last = int(entry.frames.size()) - 1;
        int first = last;
        while (first > 0 && entry.frames[size_t(first)].kind != KeyFrame) --first;
        for (int i = first; i <= last; ++i) {
            const AnimationFrame& f = entry.frames[size_t(i)];
            if (f.kind == HoldFrame || !decode(i)) continue;
            const bool key = f.kind == KeyFrame;
            const Rect whole{0, 0, decoded.width(), decoded.height()};
            if (quick) {
                frame.copyFrom(decoded, whole, key ? 0 : f.dx, key ? 0 : f.dy);
            } else {
                e.ScreenBuffer.copyFrom(decoded, whole, x + (key ? 0 : f.dx), y + (key ? 0 : f.dy));
            }
        }
        Rect area{x, y, 0, 0};
        if (quick) {
            enlargeFrame(frame, enlarged);
            e.ScreenBuffer.copyFrom(enlarged, {0, 0, enlarged.width(), enlarged.height()}, x, y);
            area.width = enlarged.width();
            area.height = enlarged.height();
        } else {
            area.width = PictureWidth;
            area.height = PictureHeight;
            area.x = area.y = 0;
        }
        Rect source = area;
        e.platform.copyToPictureArea(e.ScreenBuffer.view(), source, area.x, area.y);
        e.platform.refresh();
    }

    Engine& e;
    const AnimationEntry& entry;
    int64_t entryStart;
    int x, y;
    bool quick;
    InputFile file;
    FileMusicSource musicSource;
    bool streaming = false;
    bool musicWasPlaying = false;
    std::vector<uint8_t> data;
    Image decoded, frame, enlarged;
};

// The header and tables of the entry, checked; nothing (said under --warn) when damaged.
std::optional<AnimationEntry> readEntryTables(Engine& e, const ArchiveHit& hit, InputFile& file, bool quick,
                                              const std::string& shownName) {
    std::string fault = "cannot be read";
    std::vector<uint8_t> bytes(AnimationEntry::HeaderBytes);
    std::optional<AnimationEntry> entry;
    if (openEntry(hit, file) && file.read(bytes.data(), bytes.size()) == bytes.size()) {
        const int32_t count = animationFrameCount(bytes);
        if (count > 0 && count <= AnimationEntry::MaxFrames && int64_t(animationTableBytes(count)) <= hit.entry().size) {
            bytes.resize(animationTableBytes(count));
            const size_t rest = bytes.size() - AnimationEntry::HeaderBytes;
            if (file.read(bytes.data() + AnimationEntry::HeaderBytes, rest) != rest) bytes.resize(AnimationEntry::HeaderBytes);
        }
        entry = readAnimationEntry(bytes, hit.entry().size, quick, &fault);
    }
    if (!entry) scriptWarning(e, "animation '" + shownName + "' is damaged: " + fault);
    return entry;
}

// "NAME,x,y,cut": each number after the next comma; when no comma is left the last
// field is read again.
struct AnimationArgument {
    std::string name;
    int32_t x = 0, y = 0, cut = 0;
};

AnimationArgument readAnimationArgument(Engine& e, const char* argument) {
    AnimationArgument result;
    std::string_view text(argument);
    size_t comma = text.find(',');
    result.name = std::string(text.substr(0, comma));
    while (!result.name.empty() && (result.name.back() == ' ' || result.name.back() == '\r')) result.name.pop_back();
    size_t field = 0;
    auto next = [&] {
        size_t found = text.find(',', field);
        if (found != std::string_view::npos) field = found + 1;
        return Evaluate(e, argument + field);
    };
    result.x = next();
    result.y = next();
    result.cut = next();
    return result;
}

}  // namespace

// --- The command ---------------------------------------------------------------------------

void commandAnim(Engine& e, const char* argument, bool quick) {
    const AnimationArgument arg = readAnimationArgument(e, argument);
    const ArchiveHit hit = e.archives.findAnimation(arg.name);
    const std::string shown = sjisToUtf8(arg.name);
    if (!hit) {
        scriptWarning(e, "missing animation '" + shown + "'");
        return;
    }
    setOverlayActive(e, true);
    InputFile tables;
    std::optional<AnimationEntry> entry = readEntryTables(e, hit, tables, quick, shown);
    if (entry) {
        AnimationPlayer player(e, *entry, hit.entry().offset, arg.x, arg.y, quick);
        if (openEntry(hit, player.file)) {
            player.startSound();
            BlockingEffect effect(e);
            if (!player.playFrames(arg.cut != 0)) e.vars.S[36] = 1;
            player.drawFinalPicture();
            player.stopSound();
        }
    }
    setOverlayActive(e, false);
}

// Nothing to prepare at start-up yet: the object slots start empty with the engine.
void initialiseObjectControl(Engine&) {}

}  // namespace orv
