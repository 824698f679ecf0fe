// The picture commands of the script language: backgrounds, characters, overlays and
// the presentation of the scene. Each takes the command's argument text (Shift-JIS,
// NUL-terminated).
#pragma once

#include <string>

namespace orv {

struct Engine;

// The picture argument of gra, grb and bg: the first word, the transition number
// (-1 when none is given: shown at once) and the side letter 'L' or 'R' (0 for none).
struct PictureArgument {
    std::string word;
    int transition = -1;
    char side = 0;
};
// Reads no further than the 64th character and not past ']'; of the numbers and side
// letters after the word, the last of each wins and everything else is ignored.
PictureArgument readPictureArgument(const char* argument);

void commandGra(Engine& engine, const char* argument);       // "gra " and [gra ...]
void commandGrb(Engine& engine, const char* argument);       // "grb ": as gra, held
void commandClrb(Engine& engine, const char* argument);      // "clrb" and [clrb ...]
void commandSpr(Engine& engine, const char* argument);
void commandPtset(Engine& engine, const char* argument);
void commandPartsload(Engine& engine, const char* argument);
void commandBg(Engine& engine, const char* argument);
void commandFix(Engine& engine);
void commandUpdate(Engine& engine);
void commandDirect(Engine& engine, const char* argument);
void commandOvr(Engine& engine, const char* argument);
void commandCgfull(Engine& engine);
void commandSpecial(Engine& engine, const char* argument);   // in ScreenEffects.cpp
// Fills the picture area black and copies it into the screen buffer (game start).
void clearPictureArea(Engine& engine);
// Copies the picture area into the previous-screen image and back (the quit question).
void savePictureArea(Engine& engine);
void restorePictureArea(Engine& engine);

}  // namespace orv
