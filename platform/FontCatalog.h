// The installed fonts, as fontconfig reports them: which font file stands for a face
// name, and the families a player can choose from.
//
// Scripts and settings name Windows faces ("ＭＳ 明朝", "ＭＳ Ｐゴシック") that a Linux
// system rarely has. A face the system lacks is replaced by an installed Japanese face of
// the same kind, so the text keeps its look (Mincho for Mincho, Gothic for Gothic).
//
// The font list is read once, on first use, and kept for the life of the process.
// Every call is made on the engine's one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

enum class FaceKind { Mincho, Gothic };

struct FontChoice {
    std::string family;      // the chosen face's first family name, as fontconfig lists it
    std::string file;        // font file path
    int index = 0;           // face index within the file
    bool boldFace = false;   // the face is bold itself; otherwise bold has to be synthesised
    bool japanese = false;   // the face covers Japanese
};

// The kind a face name asks for: Gothic for names with "ゴシック", "Gothic" or "Sans",
// Mincho for every other name (the engine's default face is a Mincho).
FaceKind faceKindOf(std::string_view faceNameUtf8);

// The installed face for `faceNameUtf8` (UTF-8), regular or bold. A family the system has
// is used as it stands; names compare without regard to ASCII case, spaces or full-width
// forms of ASCII letters. Any other name gets a Japanese face of its kind, of fixed pitch
// unless the name is that of a proportional "P" face ("ＭＳ Ｐゴシック"). Returns nothing
// only when the system has no font at all.
std::optional<FontChoice> chooseFont(std::string_view faceNameUtf8, bool bold);

// The installed families, each under its Japanese name when it has one, sorted and
// without repeats (UTF-8).
std::vector<std::string> listFontFamilies();

}  // namespace orv
