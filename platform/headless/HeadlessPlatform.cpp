/*
 * Stands in for a desktop with a picture in memory, a clock that is just a number and queues
 * filled from an input script. Drawing goes into visible_, which refresh can write out as image
 * files. nextEvent hands out script events once the clock has reached them, and messageBox takes
 * from the separate answer queue and may move the clock forward itself.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <cstdio>
#include <cstring>

#include "graphics/BmpWriter.h"
#include "graphics/Image.h"

namespace orv {

// The audio constructor reads the clock at once, so nowMs_ must stay declared before audio_.
HeadlessPlatform::HeadlessPlatform()
    : visible_(PictureWidth * PictureHeight * 3, 0),
      audio_(std::make_unique<HeadlessAudio>([this] { return nowMs_; })) {}

void HeadlessPlatform::setInput(InputScript input) {
    events_.assign(input.events.begin(), input.events.end());
    answers_.assign(input.answers.begin(), input.answers.end());
}

bool HeadlessPlatform::openWindow(std::string_view titleUtf8, int left, int top) {
    title_ = titleUtf8;
    left_ = left < 0 ? 0 : left;
    top_ = top < 0 ? 0 : top;
    return true;
}

void HeadlessPlatform::copyToPictureArea(const PixelView& source, Rect sourceRect, int destX, int destY) {
    if (!source.pixels) return;
    // The row copies below check no bounds themselves and rely on this clipping.
    if (!clipCopy(sourceRect, destX, destY, source.width, source.height, PictureWidth, PictureHeight)) return;
    for (int y = 0; y < sourceRect.height; ++y) {
        std::memcpy(&visible_[((destY + y) * PictureWidth + destX) * 3], source.row(sourceRect.y + y) + sourceRect.x * 3,
                    static_cast<size_t>(sourceRect.width) * 3);
    }
}

void HeadlessPlatform::refresh() {
    if (framesDirectory_.empty()) return;
    char name[64];
    // The third frame, at 1500 ms, becomes "frame-000003-000001500ms.bmp", so names sort in
    // drawing order.
    std::snprintf(name, sizeof name, "/frame-%06d-%09ums.bmp", ++frameNumber_, nowMs_);
    writeBmp24(framesDirectory_ + name, pictureArea());
}

PixelView HeadlessPlatform::pictureArea() {
    return {visible_.data(), PictureWidth, PictureHeight, PictureWidth * 3};
}

bool HeadlessPlatform::nextEvent(InputEvent& event) {
    if (events_.empty() || events_.front().timeMs > nowMs_) return false;
    InputEvent next = std::move(events_.front().event);
    events_.pop_front();
    // The active state changes when the event is taken, not when its time passes.
    if (next.kind == InputEvent::Kind::FocusOut) active_ = false;
    if (next.kind == InputEvent::Kind::FocusIn) active_ = true;
    event = std::move(next);
    return true;
}

MessageResult HeadlessPlatform::messageBox(std::string_view, std::string_view, MessageIcon,
                                           MessageButtons buttons) {
    // A message box is modal: it waits for the next answer of the input file, however late
    // it comes. With no answer left, an OK/Cancel box is cancelled so that the game goes on.
    if (answers_.empty()) return buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::Cancel;
    TimedInput answer = answers_.front();
    answers_.pop_front();
    // The clock never goes back: at 3000, an answer timed 5000 moves it to 5000 and one timed 2000
    // leaves it alone.
    if (answer.timeMs > nowMs_) nowMs_ = answer.timeMs;
    // A box with only OK uses up an answer too, whatever that answer says.
    if (buttons == MessageButtons::Ok) return MessageResult::Ok;
    return answer.event.text == "ok" ? MessageResult::Ok : MessageResult::Cancel;
}

}  // namespace orv
