// The headless port: no window and no device. Time is virtual: sleeping advances the
// clock at once, so a run of minutes takes milliseconds and every run is deterministic.
// Input comes from an input file, one timed event a line; message boxes and dialogs are
// answered from it too.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/TerminationSignal.h"
#include "platform/headless/HeadlessAudio.h"

namespace orv {

struct TimedInput {
    uint32_t timeMs = 0;
    InputEvent event;
};

struct InputScript {
    std::vector<TimedInput> events;        // in time order
    std::vector<TimedInput> answers;       // `answer ok|cancel`, in file order
};

// Parses the input file's text. On a malformed line returns nothing and sets `error` to
// "line N: what is wrong".
std::optional<InputScript> parseInputScript(const std::string& text, std::string* error);

class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform();
    // The audio output reads this platform's clock; the platform stays where it was made.
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    void setInput(InputScript input);
    // Stop after this many virtual milliseconds (0: no limit).
    void setRunLimitMs(uint32_t ms) { runLimitMs_ = ms; }
    // Write every refresh of the picture area as a numbered BMP into this folder.
    void setFramesDirectory(std::string directory) { framesDirectory_ = std::move(directory); }

    bool openWindow(std::string_view titleUtf8, int left, int top) override;
    void setWindowTitle(std::string_view titleUtf8) override { title_ = titleUtf8; }
    void windowPosition(int& left, int& top) override { left = left_; top = top_; }
    void setWindowPosition(int left, int top) override { left_ = left; top_ = top; }
    bool windowActive() override { return active_; }

    void copyToPictureArea(const PixelView& source, Rect sourceRect, int destX, int destY) override;
    void refresh() override;
    PixelView pictureArea() override;

    bool nextEvent(InputEvent& event) override;

    uint32_t tickMs() override { return nowMs_; }
    uint32_t multimediaMs() override { return nowMs_; }
    void sleepMs(uint32_t ms) override { nowMs_ += ms; }
    bool runTimeOver() override { return terminationRequested() || (runLimitMs_ != 0 && nowMs_ >= runLimitMs_); }
    bool inputExhausted() override { return runLimitMs_ == 0 && events_.empty(); }

    AudioOutput* audio() override { return audioEnabled_ ? audio_.get() : nullptr; }
    // The output behind audio(), for looking at what plays.
    HeadlessAudio& headlessAudio() { return *audio_; }
    // Without audio, audio() reports none, as on a machine with no sound device. Only to
    // be changed before the engine starts.
    void setAudioEnabled(bool enabled) { audioEnabled_ = enabled; }

    MessageResult messageBox(std::string_view textUtf8, std::string_view captionUtf8,
                             MessageIcon icon, MessageButtons buttons) override;

    const std::string& title() const { return title_; }

private:
    uint32_t nowMs_ = 0;
    uint32_t runLimitMs_ = 0;
    std::deque<TimedInput> events_;
    std::deque<TimedInput> answers_;
    std::vector<uint8_t> visible_;
    std::string framesDirectory_;
    int frameNumber_ = 0;
    std::string title_;
    int left_ = 0;
    int top_ = 0;
    bool active_ = true;
    std::unique_ptr<HeadlessAudio> audio_;
    bool audioEnabled_ = true;
};

}  // namespace orv
