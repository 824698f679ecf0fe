// The backlog of typed lines and the ring of the last finished pages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The views that show the log keep their state beside it.
#include "text/BacklogView.h"

namespace orv {

struct Engine;

constexpr int BacklogMaxLines = 200;
constexpr int BacklogLineBytes = 70;
constexpr int PageRingSize = 20;
// The scene field of a page, NUL included: background name "," character list.
constexpr int PageSceneSize = 128;

struct PageRingSlot {
    std::array<uint8_t, 2000> characters{};
    std::string scene;       // background name "," character list, at most 127 bytes
    int32_t overlayLevel = 0;
    int32_t textMode = 0;
    std::string voices;      // at most 255 bytes
};

struct Backlog {
    // 201 slots of 70 bytes: slots 0..BacklogCount-1 are finished, slot BacklogCount is
    // the line being written.
    std::vector<uint8_t> BacklogLines = std::vector<uint8_t>((BacklogMaxLines + 1) * BacklogLineBytes);
    int32_t BacklogCount = 0;
    int32_t BacklogWritePos = 0;

    std::array<PageRingSlot, PageRingSize> PageRing;
    int32_t PageCounter = 0;
};

// Appends bytes to the line being written. A line holds at most 69 bytes; what does not
// fit is dropped, so a long line can never run into the next slot.
void appendBacklog(Engine& engine, std::string_view bytes);
// Finishes the current line and starts the next one, dropping the oldest when full.
void newBacklogLine(Engine& engine);
// Stores the finished page into the page ring.
void storePage(Engine& engine);
// The finished lines, oldest first (Shift-JIS).
std::vector<std::string> backlogLines(const Engine& engine);

}  // namespace orv
