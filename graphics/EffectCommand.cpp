// `effect`, the named step sequences of the definition "effect", and `efxanim`, a
// numbered series of masked full-screen frames. Neither changes the composed scene: the
// picture area shows ScreenBuffer again when they end, and the window is back home.
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "graphics/Animation.h"
#include "graphics/Blend.h"
#include "graphics/Composition.h"
#include "graphics/EffectDefinition.h"
#include "graphics/FrameClock.h"
#include "graphics/MotionHelpers.h"
#include "graphics/PictureDecoder.h"
#include "graphics/PictureLoader.h"
#include "platform/TextCodec.h"
#include "script/Script.h"

namespace orv {
namespace {

std::string argumentName(const char* argument) {
    std::string name(argument);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
    return name;
}

void invert(const Image& source, Image& target) {
    const uint8_t* from = source.data();
    uint8_t* to = target.data();
    for (size_t i = 0, n = std::min(source.byteCount(), target.byteCount()); i < n; ++i) to[i] = uint8_t(255 - from[i]);
}

struct EffectPlayer {
    Engine& e;
    WindowHome home;
    bool inversionReady = false;

    void play(const EffectStep& step) {
        switch (step.kind) {
        case EffectStepKind::Wait: break;
        case EffectStepKind::WindowMove: placeWindow(e, home, step.first, step.second); break;
        case EffectStepKind::Restore: showImage(e, e.ScreenBuffer); break;
        case EffectStepKind::Flash:
            e.WorkBuffer.fillAll(uint32_t(step.first));
            showImage(e, e.WorkBuffer);
            inversionReady = false;
            break;
        case EffectStepKind::Tint:
            e.PreviousScreen.fillAll(uint32_t(step.first));
            blendImages(e.PreviousScreen, e.ScreenBuffer, step.second, e.WorkBuffer);
            showImage(e, e.WorkBuffer);
            inversionReady = false;
            break;
        case EffectStepKind::Inversion:
            if (!inversionReady) invert(e.ScreenBuffer, e.WorkBuffer);
            inversionReady = true;
            showImage(e, e.WorkBuffer);
            break;
        }
    }
};

}  // namespace

void commandEffect(Engine& e, const char* argument) {
    const std::string name = argumentName(argument);
    if (!LoadScript(e, "effect", 2)) {
        scriptWarning(e, "missing text definition 'effect'");
        return;
    }
    const ScriptState& s = e.script;
    const EffectSection section = readEffectSection(s.AuxScriptBuffer.data(), size_t(s.AuxScriptSize), name);
    if (!section.found) scriptWarning(e, "effect '" + sjisToUtf8(name) + "' is not defined");
    if (!section.fault.empty()) scriptWarning(e, "effect '" + sjisToUtf8(name) + "': " + section.fault);
    if (section.steps.empty()) return;
    BlockingEffect effect(e);
    EffectPlayer player{e, windowHome(e)};
    bool moved = false;
    startFrameClock(e);
    for (const EffectStep& step : section.steps) {
        player.play(step);
        moved = moved || step.kind == EffectStepKind::WindowMove;
        if (step.durationMs > 0) waitFrame(e, step.durationMs);
    }
    showImage(e, e.ScreenBuffer);
    if (moved) placeWindow(e, player.home, 0, 0);
}

namespace {

constexpr int MaxEffectFrames = 50;
constexpr uint32_t EffectFrameMs = 50;

// Rewrites the numbered part of `name` (everything after its first `stem` bytes) in place,
// so that the names of a series reuse one string.
void setFrameName(std::string& name, size_t stem, int number, const char* suffix) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "_%03d", number);
    name.resize(stem);
    name += digits;
    name += suffix;
}

// Room for the largest entry of the series, frames and masks, so that a later frame
// larger than the first does not grow the buffer mid-series.
void reserveForSeries(const ArchiveSet& archives, std::string& frame, size_t stem, PictureBuffers& buffers) {
    int64_t largest = 0;
    for (int n = 0; n < MaxEffectFrames; ++n)
        for (const char* suffix : {"", "_m"}) {
            setFrameName(frame, stem, n, suffix);
            if (ArchiveHit hit = archives.findPicture(frame)) largest = std::max<int64_t>(largest, hit.entry().size);
        }
    buffers.bytes.reserve(size_t(std::min<int64_t>(largest, int64_t(MaxPictureBytes))));
}

}  // namespace

void commandEfxanim(Engine& e, const char* argument) {
    const std::string name = argumentName(argument);
    Image& mask = e.motion.frameMask;
    if (mask.width() != PictureWidth || mask.height() != PictureHeight) mask.resize(PictureWidth, PictureHeight);
    // Everything a frame needs is sized before the first frame or by it, so the frames
    // that follow allocate nothing.
    std::string frame = name, maskName = name;
    frame.reserve(name.size() + 8);
    maskName.reserve(name.size() + 8);
    Image picture;
    PictureBuffers buffers;
    reserveForSeries(e.archives, frame, name.size(), buffers);
    BlockingEffect effect(e);
    startFrameClock(e);
    for (int n = 0; n < MaxEffectFrames;) {
        setFrameName(frame, name.size(), n, "");
        // The first missing frame is the series' normal end, not an error.
        if (!pictureExists(e.archives, frame) || !loadFullSizePicture(e, frame, e.PreviousScreen, picture, buffers)) break;
        setFrameName(maskName, name.size(), n, "_m");
        if (pictureExists(e.archives, maskName)) loadFullSizePicture(e, maskName, mask, picture, buffers);
        for (int y = 0; y < PictureHeight; ++y)
            maskBlendRow(e.ScreenBuffer.row(y), e.PreviousScreen.row(y), PictureWidth * 3 / 8, mask.row(y), e.WorkBuffer.row(y));
        showImage(e, e.WorkBuffer);
        n += int(std::min<uint32_t>(waitFrame(e, EffectFrameMs), MaxEffectFrames));
    }
    showImage(e, e.ScreenBuffer);
}

}  // namespace orv
