// The headless platform with a memory: it keeps every refreshed frame and every window
// move and form change, and answers the window questions as a test sets them.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "graphics/Image.h"
#include "platform/headless/HeadlessPlatform.h"

namespace orv::test {

class RecordingPlatform : public HeadlessPlatform {
public:
    void setWindowPosition(int left, int top) override {
        moves.push_back({left, top});
        HeadlessPlatform::setWindowPosition(left, top);
    }
    void refresh() override {
        HeadlessPlatform::refresh();
        PixelView area = pictureArea();
        Image frame(area.width, area.height);
        for (int y = 0; y < area.height; ++y) std::copy_n(area.row(y), area.bytesPerRow, frame.row(y));
        frames.push_back(std::move(frame));
    }
    bool canMoveWindow() override { return movable; }
    bool desktopSize(int& width, int& height) override {
        width = desktopWidth;
        height = desktopHeight;
        return desktopWidth > 0;
    }
    bool setFullScreen(bool on) override {
        formCalls.push_back(std::string("full screen ") + (on ? "on" : "off"));
        return on ? allowForms : true;
    }
    bool setBorderless(bool on) override {
        formCalls.push_back(std::string("borderless ") + (on ? "on" : "off"));
        return on ? allowForms : true;
    }

    bool movable = true;
    bool allowForms = true;
    int desktopWidth = 0;
    int desktopHeight = 0;
    std::vector<std::pair<int, int>> moves;
    std::vector<Image> frames;
    std::vector<std::string> formCalls;
};

}  // namespace orv::test
