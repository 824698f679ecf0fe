/*
 * Keeps the typed lines and the last finished pages in the engine's state. Text goes to a write
 * position inside the current line's slot, and finishing the line moves that position to the start
 * of the next slot.
 */
#include "text/Backlog.h"

#include <algorithm>
#include <cstring>

#include "engine/Engine.h"
#include "graphics/Composition.h"

namespace orv {

void appendBacklog(Engine& e, std::string_view bytes) {
    Backlog& log = e.backlog;
    int lineStart = log.BacklogCount * BacklogLineBytes;
    // One byte of the slot is held back for the closing zero that newBacklogLine writes.
    int room = lineStart + BacklogLineBytes - 1 - log.BacklogWritePos;
    int length = std::min<int>(static_cast<int>(bytes.size()), std::max(room, 0));
    std::memcpy(&log.BacklogLines[log.BacklogWritePos], bytes.data(), length);
    log.BacklogWritePos += length;
}

void newBacklogLine(Engine& e) {
    Backlog& log = e.backlog;
    log.BacklogLines[log.BacklogWritePos] = 0;
    if (log.BacklogCount < BacklogMaxLines) {
        log.BacklogCount += 1;
    } else {
        // Moves slots 1 to 200 down to 0 to 199. The count stays at 200, so writing goes on in the
        // last slot, cleared below.
        std::memmove(log.BacklogLines.data(), log.BacklogLines.data() + BacklogLineBytes,
                     BacklogMaxLines * BacklogLineBytes);
    }
    log.BacklogWritePos = BacklogLineBytes * log.BacklogCount;
    std::memset(&log.BacklogLines[log.BacklogWritePos], 0, BacklogLineBytes);
}

void storePage(Engine& e) {
    Backlog& log = e.backlog;
    // The counter keeps growing, so page 20 overwrites page 0.
    PageRingSlot& slot = log.PageRing[log.PageCounter % PageRingSize];
    for (int row = 0; row < TextGridRows; ++row)
        std::memcpy(slot.characters.data() + row * TextGridColumns, e.text.characters[row].data(), TextGridColumns);
    slot.scene = fitField(e.scene.CurrentBackgroundName + "," + e.scene.CurrentSpriteSpec, PageSceneSize);
    slot.overlayLevel = e.vars.S[23];
    slot.textMode = e.vars.S[150];
    slot.voices = e.script.PageVoiceList.substr(0, 255);
    e.script.PageVoiceList.clear();
    log.PageCounter += 1;
}

std::vector<std::string> backlogLines(const Engine& e) {
    std::vector<std::string> lines;
    const Backlog& log = e.backlog;
    for (int i = 0; i < log.BacklogCount; ++i) {
        const char* start = reinterpret_cast<const char*>(&log.BacklogLines[i * BacklogLineBytes]);
        lines.emplace_back(start, strnlen(start, BacklogLineBytes));
    }
    return lines;
}

}  // namespace orv
