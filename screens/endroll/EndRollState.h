// What the end roll keeps while `roll` runs, reachable from the close handling.
#pragma once

namespace orv {

struct EndRollState {
    bool running = false;
    bool skippable = false;  // a click may end the roll; `roll` passes false
    bool abort = false;      // the roll ends at the next step
    bool paused = false;     // the roll holds at the next line
};

}  // namespace orv
