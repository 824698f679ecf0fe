// Static checks of a game's scripts.
#pragma once

#include <string>
#include <vector>

#include "archive/ArchiveSet.h"

namespace orv::tool {

struct LintReport {
    // One line per problem, "SCRIPT:LINE: what is missing", in script-name order.
    std::vector<std::string> problems;
    // What could not be checked, one line each ("note: ...").
    std::vector<std::string> notes;
};

// Every label and script that go, if, chain and call jump to, and every picture and
// sound the picture and sound commands and the [gra and [voice tags name, must exist;
// so must the music tracks of music, the maps of clickmap (in "map"), the trees of
// seltree and the scripts and labels their entries call (in "seltree"), the animations
// of anim, the pictures of scroll, obj_ load and efxanim (its first frame), the
// sections of effect (in "effect", whose numbers must read) and the text of sroll.
// What the engine refuses to run is reported too: a script larger than the script
// buffer, a line longer than the line buffer holds, a script or label name longer than
// a name field. Voices are not checked in a game that has no voice archive at all.
LintReport lintGame(const ArchiveSet& archives);

// The same for the game directory `gameDir` as built (no installation folder): the
// current directory is kept.
LintReport lintGameDirectory(const std::string& gameDir);

}  // namespace orv::tool
