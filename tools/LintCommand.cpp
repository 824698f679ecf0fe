// `lint`: checks a game's scripts without playing them. The command arguments are read
// through the engine's own parsers, so that a name is checked exactly as a playthrough
// would look it up.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "graphics/EffectDefinition.h"
#include "graphics/PictureCommands.h"
#include "graphics/PictureNames.h"
#include "platform/TextCodec.h"
#include "screens/recollection/FlashbackIndex.h"
#include "screens/viewer/ViewDefinition.h"
#include "script/Jumps.h"
#include "script/Script.h"
#include "screens/endroll/RollScript.h"
#include "script/ScriptState.h"
#include "tools/LintCommand.h"
#include "tools/ToolCommand.h"
#include "tools/ToolGame.h"

namespace orv::tool {
namespace {

using ScriptBytes = std::vector<uint8_t>;

// Added to the report at most once, however many voices were passed over; voiceSkipped remembers
// that at least one was.
constexpr const char* NoVoiceNote = "note: no voice archive; voices not checked";

// What the engine refuses at run time: a script that does not fit its buffer, a line that
// does not fit the line buffer with its 0 byte, a script or label name that does not fit
// the call stack's and the saved game's name fields.
constexpr size_t LineLimit = LineBufferSize - 1;
constexpr size_t NameLimit = ScriptNameField - 1;

// Where a command's argument begins in its line (prefix byte included), by opcode.
enum Opcode {
    // These values are compared with what matchCommand returns, so they have to follow its
    // numbering. An opcode not listed here falls to the default branches and its argument is not
    // looked at.
    Gra = 0, Music = 1, Voice = 2, Go = 3, Clickmap = 6, Chain = 8, Spr = 10, If = 12, Call = 14, Grb = 19,
    Partsload = 23, Bg = 26, Seltree = 29, Direct = 31, Roll = 39, Anim = 40, Ovr = 44, Se = 46, Seloop = 47, Obj = 53,
    Sroll = 54, Scroll = 55, Effect = 59, Efxanim = 61,
};

// The definition scripts that clickmap and seltree read their choices from.
constexpr const char* MapScript = "MAP";
constexpr const char* TreeScript = "SELTREE";
// The text definitions of effect and sroll.
constexpr const char* EffectScript = "EFFECT";
constexpr const char* CreditsScript = "SROLL";

// The text up to the first comma, trailing blanks left out: the name of anim and scroll.
std::string nameBeforeComma(const std::string& argument) {
    // Without a comma, find gives npos and the whole argument is the name. "WALK ,3" is cut to
    // "WALK " and then trimmed to "WALK"; blanks at the front are kept.
    std::string name = argument.substr(0, argument.find(','));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
    return name;
}
// The credits definition of `special 5`, data too.
constexpr const char* EndrollScript = "ENDROLL";
// The picture viewer's views and the recollection screen's index.
constexpr const char* ViewScript = "VIEW";
constexpr const char* FlashbackScript = "SYS_FLASHBAK";

// The first byte of a two-byte Shift-JIS character. Its second byte may have the value of an ASCII
// sign: 83 5B is one character although 5B alone is '['.
bool isLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// One ogg archive with an entry in it is enough to have voices checked; sets that are absent or
// empty do not count.
bool hasVoiceArchive(const ArchiveSet& archives) {
    for (const ArchiveIndex& archive : archives.ogg)
        if (archive.count() > 0) return true;
    return false;
}

// Holds all decoded scripts together with the report being built. The scripts must be complete
// before the first check runs, since a jump in one script is looked up in another. The archive set
// is kept by reference and has to outlive the linter.
struct Linter {
    const ArchiveSet& archives;
    bool checkVoices;
    std::map<std::string, ScriptBytes> scripts;  // decoded, by upper-cased name
    LintReport report;
    bool voiceSkipped = false;

    explicit Linter(const ArchiveSet& set) : archives(set), checkVoices(hasVoiceArchive(set)) {}

    // The name is upper-cased to fit the keys of `scripts`. A script that is not loaded counts as
    // having no label, so callers that want to tell the two cases apart must look in `scripts`
    // first.
    bool hasLabel(const std::string& script, const std::string& label) const {
        auto found = scripts.find(upperAscii(script));
        if (found == scripts.end()) return false;
        return findLabel(found->second.data(), static_cast<int32_t>(found->second.size()), label) >= 0;
    }

    // Only the script name is converted here; `what` goes into the report as it is given. Problems
    // stay in the order they are found.
    void problem(const std::string& script, int line, const std::string& what) {
        report.problems.push_back(sjisToUtf8(script) + ":" + std::to_string(line) + ": " + what);
    }

    // A "name[:label]" target of chain or call; the label is looked for in the script that
    // was loaded, or in the current one when the load fails.
    void checkTarget(const std::string& script, int line, const std::string& argument, bool dynamicName) {
        // "ROOM2:start" gives the name "ROOM2" and the label "start". The first blank or colon
        // ends the name, so in "ROOM2 x:start" the blank wins and no label is checked.
        size_t end = argument.find_first_of(" :");
        std::string name = argument.substr(0, end);
        std::string label = end != std::string::npos && argument[end] == ':' ? argument.substr(end + 1) : "";
        // A dynamic name is known only while the game runs, so neither its length nor its presence
        // is tested, and its label is left alone because the script to search is unknown.
        bool loaded = !dynamicName && scripts.count(upperAscii(name));
        if (!dynamicName) checkNameLength(script, line, "script", name);
        if (!dynamicName && !loaded) problem(script, line, "missing script '" + sjisToUtf8(name) + "'");
        if (label.empty() || dynamicName) return;
        checkNameLength(script, line, "label", label);
        // A missing script with a label can give two problems: the script itself, and the label if
        // the current script does not hold it either.
        if (!hasLabel(loaded ? name : script, label))
            problem(script, line, "missing label '" + sjisToUtf8(label) + "' in '" + sjisToUtf8(loaded ? name : script) + "'");
    }

    // Counts bytes, not characters: a two-byte character takes two places in the name field.
    void checkNameLength(const std::string& script, int line, const char* kind, const std::string& name) {
        if (name.size() > NameLimit)
            problem(script, line, std::string(kind) + " name '" + sjisToUtf8(name) + "' is longer than " +
                                      std::to_string(NameLimit) + " characters");
    }

    // The length and the presence are tested separately, so one label can be reported twice.
    void checkLabel(const std::string& script, int line, const std::string& label) {
        checkNameLength(script, line, "label", label);
        if (!hasLabel(script, label)) problem(script, line, "missing label '" + sjisToUtf8(label) + "'");
    }

    // An empty name is passed over, which lets callers hand on optional fields without testing
    // them first.
    void checkPicture(const std::string& script, int line, std::string_view name) {
        if (!name.empty() && !archives.findPicture(name))
            problem(script, line, "missing picture '" + sjisToUtf8(std::string(name)) + "'");
    }

    // A character is drawn with a mask picture of its own, so both must exist; if neither does,
    // each gets its own problem line.
    void checkCharacter(const std::string& script, int line, std::string_view name) {
        checkPicture(script, line, name);
        checkPicture(script, line, characterMaskName(name));
    }

    void checkSound(const std::string& script, int line, const std::string& name, bool voice) {
        if (name.empty()) return;
        // This test stands after the one for an empty name, so a voice command without a name does
        // not cause the note about unchecked voices.
        if (voice && !checkVoices) {
            voiceSkipped = true;
            return;
        }
        if (!archives.soundExists(name)) problem(script, line, "missing sound '" + sjisToUtf8(name) + "'");
    }

    // The word of gra, grb and the [gra tag: a background or a character; solid colours
    // and words of no kind name no picture.
    void checkGraWord(const std::string& script, int line, const char* argument) {
        PictureArgument a = readPictureArgument(argument);
        PictureWordKind kind = graWordKind(a.word);
        if (kind == PictureWordKind::Background) checkPicture(script, line, a.word);
        if (kind == PictureWordKind::Character) checkCharacter(script, line, a.word);
    }

    // "-" keeps a slot as it is and a field starting with a digit is a transition number.
    void checkCharacterList(const std::string& script, int line, const char* argument) {
        // Of the fields "-", "HERO" and "12", only "HERO" is looked up, along with its mask.
        // Picture names that begin with a digit cannot be told from transition numbers here.
        for (std::string_view field : characterListFields(argument))
            if (!field.empty() && field != "-" && !(field[0] >= '0' && field[0] <= '9'))
                checkCharacter(script, line, field);
    }

    // `argument` points just past the command word and its separator; checkCommand has already cut
    // the line at the offset that fits the opcode. The names are then taken apart by the engine's
    // own readers.
    void checkPictureCommand(const std::string& script, int line, int opcode, const char* argument) {
        switch (opcode) {
        case Gra: case Grb: checkGraWord(script, line, argument); break;
        case Bg: {
            PictureArgument a = readPictureArgument(argument);
            if (bgWordKind(a.word) == PictureWordKind::Background) checkPicture(script, line, a.word);
            break;
        }
        case Spr: checkCharacterList(script, line, argument); break;
        case Ovr: {
            std::string name = overlayPictureName(argument);
            // "OFF" in either letter case is a word of the command, not a picture.
            if (upperAscii(name) != "OFF") checkPicture(script, line, name);
            break;
        }
        case Partsload: {
            PartsPictureNames names = partsPictureNames(argument);
            checkPicture(script, line, names.first);
            checkPicture(script, line, names.second);
            break;
        }
        case Direct: checkPicture(script, line, directPictureName(argument)); break;
        case Voice: checkSound(script, line, argument, true); break;
        case Se: case Seloop: checkSound(script, line, argument, false); break;
        default: break;
        }
    }

    // The names the moving effects use: animations, pan pictures, object pictures, the
    // first frame of a frame series, effect sections and the credits' definition.
    void checkMotionCommand(const std::string& script, int line, int opcode, const std::string& text) {
        // A line that ends before the offset gives an empty argument; a bare substr would throw
        // std::out_of_range when the offset lies beyond the end.
        auto argument = [&](size_t offset) { return offset < text.size() ? text.substr(offset) : std::string(); };
        switch (opcode) {
        case Anim: {
            // "*anim" fills indexes 0 to 4, so a 'q' directly after it is at index 5. The name
            // then starts at 7, as in "*animq WALK", and otherwise at 6, as in "*anim WALK".
            const bool quick = text.size() > 5 && (text[5] == 'q' || text[5] == 'Q');
            const std::string name = nameBeforeComma(argument(quick ? 7 : 6));
            if (!name.empty() && !archives.findAnimation(name))
                problem(script, line, "missing animation '" + sjisToUtf8(name) + "'");
            break;
        }
        case Scroll: checkPicture(script, line, nameBeforeComma(argument(8))); break;
        case Obj: {
            // For "*obj_load 2,CHAIR,10" the fields are "load 2,CHAIR,10". The comma at index 6
            // ends the first field, and the name runs from there to the next comma: "CHAIR".
            // Subcommands other than load name no picture that is checked here.
            const std::string fields = argument(5);
            if (upperAscii(fields.substr(0, 5)) != "LOAD ") break;
            const size_t comma = fields.find(',');
            if (comma != std::string::npos) checkPicture(script, line, nameBeforeComma(fields.substr(comma + 1)));
            break;
        }
        case Efxanim: {
            // "FIRE" is looked up as "FIRE_000". Later frames of the series are not checked, so a
            // gap further on goes unreported.
            const std::string name = nameBeforeComma(argument(9));
            if (!name.empty()) checkPicture(script, line, name + "_000");
            break;
        }
        case Effect: checkEffect(script, line, nameBeforeComma(argument(8))); break;
        case Sroll:
            // Only the presence of the definition is tested; its text is not read.
            if (!scripts.count(CreditsScript)) problem(script, line, "missing text definition 'sroll'");
            break;
        default: break;
        }
    }

    void checkEffect(const std::string& script, int line, const std::string& name) {
        auto definition = scripts.find(EffectScript);
        if (definition == scripts.end()) return problem(script, line, "missing text definition 'effect'");
        // The section is read by the effect reader itself, so a number it cannot read comes back
        // as `fault`. A section that is not found gives just the one problem, as there is nothing
        // more to tell about it.
        EffectSection section = readEffectSection(definition->second.data(), definition->second.size(), name);
        if (!section.found) problem(script, line, "missing effect '" + sjisToUtf8(name) + "'");
        else if (!section.fault.empty()) problem(script, line, "effect '" + sjisToUtf8(name) + "': " + section.fault);
    }

    void checkMusic(const std::string& script, int line, const std::string& argument) {
        // atoi stops at the first character that is not part of a number, so "3,1" is track 3.
        // Text without a number gives 0, and zero or negative values are taken as naming no track.
        int track = std::atoi(argument.c_str());
        if (track > 0 && !archives.findMusic(track))
            problem(script, line, "missing music track " + std::to_string(track));
    }

    // A map is found as the engine finds it: the first ':' followed by its name.
    void checkClickMap(const std::string& script, int line, std::string name) {
        while (!name.empty() && name.back() == ' ') name.pop_back();
        auto definition = scripts.find(MapScript);
        bool found = false;
        if (definition != scripts.end()) {
            const std::string text(definition->second.begin(), definition->second.end());
            // The comparison covers as many characters as the name has, without regard to case, so
            // "ROOM" is also found at ":ROOM2". A ':' as the last byte does no harm: substr
            // accepts a start equal to the size.
            for (size_t at = text.find(':'); at != std::string::npos && !found; at = text.find(':', at + 1))
                found = upperAscii(text.substr(at + 1, name.size())) == upperAscii(name);
        }
        if (!found) problem(script, line, "missing click map '" + sjisToUtf8(name) + "'");
    }

    // Trees are numbered from 0: with three trees, 0 to 2 are valid and 3 is missing. An argument
    // without a number reads as tree 0. With no definition loaded the count is 0, so each number
    // is reported.
    void checkSelectionTree(const std::string& script, int line, const std::string& argument) {
        int tree = std::atoi(argument.c_str());
        if (tree < 0 || tree >= static_cast<int>(treeCount()))
            problem(script, line, "missing selection tree " + std::to_string(tree));
    }

    // Trees are separated by "END" lines up to "ALLEND"; each entry's target is what a pick
    // calls, so it is checked as a call's target is, on the definition's own line.
    size_t treeCount() {
        auto definition = scripts.find(TreeScript);
        if (definition == scripts.end()) return 0;
        // Starts at 1 because "END" stands between trees: two "END" lines before "ALLEND" make
        // three. The lines must match exactly, upper case and without trailing blanks.
        size_t trees = 1;
        forEachLine(definition->second, [&](int, const std::string& text) {
            if (text == "END") ++trees;
            return text != "ALLEND";
        });
        return trees;
    }

    // The target is all that follows the second comma: in "Look,1,ROOM2:start" the commas are at 4
    // and 6 and the target is "ROOM2:start". Lines with fewer than two commas, such as "END", have
    // no target and are passed over.
    void lintTreeTargets(const ScriptBytes& bytes) {
        forEachLine(bytes, [&](int line, const std::string& text) {
            if (text == "ALLEND") return false;
            size_t first = text.find(',');
            // When there is no first comma, npos is handed on as it is; npos + 1 would wrap to 0
            // and start the search again from the beginning.
            size_t second = first == std::string::npos ? first : text.find(',', first + 1);
            std::string target = second == std::string::npos ? "" : text.substr(second + 1);
            while (!target.empty() && target.back() == ' ') target.pop_back();
            if (!target.empty()) checkTarget(TreeScript, line, target, false);
            return true;
        });
    }

    // Splits a decoded script at its 0 bytes and hands each line to `visit` with its number,
    // counted from 1, until `visit` returns false. The index runs up to and including the size, so
    // a last line without a 0 byte is seen too: 'A', 0, 'B' gives "A" and "B". A script that ends
    // with a 0 byte gives one more, empty line, so visitors must accept empty text.
    template <typename Visit>
    static void forEachLine(const ScriptBytes& bytes, Visit visit) {
        int line = 1;
        for (size_t start = 0, i = 0; i <= bytes.size(); ++i) {
            if (i < bytes.size() && bytes[i] != 0) continue;
            if (!visit(line++, std::string(bytes.begin() + start, bytes.begin() + i))) return;
            start = i + 1;
        }
    }

    // Each command that follows a condition is checked by calling this again one level deeper.
    // Depths 0 to 2 are looked at; in a line with three conditions before a chain, the chain would
    // be at depth 3 and is not checked. A lone prefix byte is no command.
    void checkCommand(const std::string& script, int line, const std::string& text, int depth = 0) {
        if (text.size() < 2 || (text[0] != '*' && text[0] != '@') || depth > 2) return;
        // The prefix is stepped over because matchCommand expects the bare command word; c_str
        // gives it the 0 byte that ends the text.
        int opcode = matchCommand(reinterpret_cast<const uint8_t*>(text.c_str()) + 1);
        auto argument = [&](size_t offset) { return offset < text.size() ? text.substr(offset) : std::string(); };
        switch (opcode) {
        // The offsets are the length of the word with its prefix and one separator: "*go " is 4
        // bytes, "*chain " 7, "*clickmap " 10.
        case Go: checkLabel(script, line, argument(4)); break;
        case Music: checkMusic(script, line, argument(7)); break;
        case Clickmap: checkClickMap(script, line, argument(10)); break;
        case Seltree: checkSelectionTree(script, line, argument(9)); break;
        case Chain: checkTarget(script, line, argument(7), false); break;
        case Roll: checkRollTarget(script, line, argument(6)); break;
        // A name that begins with '$' is filled in while the game runs, so checkTarget is told not
        // to look it up.
        case Call: checkTarget(script, line, argument(6), text.size() > 6 && text[6] == '$'); break;
        case If: {
            // A ')' at index 200 or later counts as missing, and what follows the condition is
            // then not checked.
            size_t close = text.find(')', 4);
            if (close == std::string::npos || close >= 200) {
                problem(script, line, "condition without ')'");
                break;
            }
            // In "*if (F12) start" the ')' is at index 8 and the target at 10. A line that ends
            // after its condition has nothing to check.
            size_t target = text.find_first_not_of(' ', close + 1);
            if (target == std::string::npos) break;
            // A target with a command prefix is checked as a command of its own, one that starts
            // with '!' is left alone, and other text is taken as a label of this script, as with
            // go.
            if (text[target] == '*' || text[target] == '@') checkCommand(script, line, text.substr(target), depth + 1);
            else if (text[target] != '!') checkLabel(script, line, text.substr(target));
            break;
        }
        // argument() returns a temporary string that lives until the call has ended, so
        // checkPictureCommand and what it calls must not keep the pointer.
        case Gra: case Grb: case Spr: case Ovr: checkPictureCommand(script, line, opcode, argument(5).c_str()); break;
        case Bg: case Se: checkPictureCommand(script, line, opcode, argument(4).c_str()); break;
        case Voice: checkPictureCommand(script, line, opcode, argument(7).c_str()); break;
        case Direct: case Seloop: checkPictureCommand(script, line, opcode, argument(8).c_str()); break;
        case Partsload: checkPictureCommand(script, line, opcode, argument(11).c_str()); break;
        // These get the whole line, because the offset of the name can depend on the text itself,
        // as with a quick anim.
        case Anim: case Scroll: case Obj: case Efxanim: case Effect: case Sroll:
            checkMotionCommand(script, line, opcode, text);
            break;
        default: break;
        }
    }

    // The [gra and [voice tags of a text line, found as the stepper finds them: a tag
    // starts at a '[' that is a character of its own, not the second byte of one.
    void checkTextTags(const std::string& script, int line, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            uint8_t b = static_cast<uint8_t>(text[i]);
            if (isLeadByte(b)) {
                // Steps over the second byte as well, so a 5B inside a two-byte character is not
                // taken for a tag.
                ++i;
                continue;
            }
            if (b != '[') continue;
            const uint8_t* tag = reinterpret_cast<const uint8_t*>(text.c_str()) + i + 1;
            int kind = matchKeyword(tag, InlineTagTable, InlineTagCount);
            if (kind == 0) {
                // For "[gra HERO]" at index 0 the argument starts at 5 and the ']' is at 9, which
                // leaves "HERO". If the ']' is absent, npos minus the start is still more than the
                // rest of the line, so the argument runs to its end. The scan then goes on behind
                // the '[', so further tags in the line are found too.
                size_t start = i + 4 < text.size() ? i + 5 : text.size();  // one separator byte
                std::string argument = text.substr(start, text.find(']', start) - start);
                checkGraWord(script, line, argument.c_str());
            } else if (kind == 5) {
                checkSound(script, line, text.substr(i + 7), true);  // the name runs to the line's end
                return;
            }
        }
    }

    // The first byte decides how a line is read. Its length is tested before that, so comment
    // lines and labels have to fit the line buffer as well, and a line that is too long still has
    // its names checked.
    void checkLine(const std::string& script, int line, const std::string& text) {
        if (text.empty()) return;
        if (text.size() > LineLimit)
            problem(script, line, "line of " + std::to_string(text.size()) + " bytes is longer than " +
                                      std::to_string(LineLimit));
        switch (text[0]) {
        case '*': case '@': checkCommand(script, line, text); break;
        // This is where a label is defined, so only its length matters; whether it exists is asked
        // at the jumps that name it.
        case ':': checkNameLength(script, line, "label", text.substr(1)); break;
        case ';': case '!': case '>': break;
        default: checkTextTags(script, line, text); break;
        }
    }

    // Reported on the first line that does not fit the buffer, so the author sees where to split.
    void checkScriptSize(const std::string& name, const ScriptBytes& bytes) {
        if (bytes.size() <= static_cast<size_t>(ScriptBufferSize)) return;
        int line = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + ScriptBufferSize, uint8_t(0)));
        problem(name, line, "script of " + std::to_string(bytes.size()) + " bytes is larger than the " +
                                std::to_string(ScriptBufferSize) + "-byte script buffer; the engine does not load it");
    }

    // Trims blanks and carriage returns just as rollScripts does; the two must agree, or a script
    // could be found here and yet not be read as a roll script.
    void checkRollTarget(const std::string& script, int line, std::string name) {
        while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
        if (!scripts.count(upperAscii(name))) problem(script, line, "missing roll script '" + name + "'");
    }

    // Roll scripts are the scripts `roll` names: their own commands, of which pictures and
    // music name what the archives must hold.
    std::set<std::string> rollScripts() const {
        // Collected from all scripts before any is linted, because a roll script may come earlier
        // in name order than the script that names it. The set folds repeated names into one.
        std::set<std::string> names;
        for (const auto& [script, bytes] : scripts)
            forEachLine(bytes, [&](int, const std::string& text) {
                // The size test asks for at least one byte after "*roll ", so a command without a
                // name adds nothing.
                if (text.size() > 6 && (text[0] == '*' || text[0] == '@') &&
                    matchCommand(reinterpret_cast<const uint8_t*>(text.c_str()) + 1) == Roll) {
                    std::string name = text.substr(6);
                    while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
                    // Upper case, because lintScript looks its own key up in this set.
                    names.insert(upperAscii(name));
                }
                return true;
            });
        return names;
    }

    void lintRollScript(const std::string& name, const ScriptBytes& bytes) {
        forEachLine(bytes, [&](int line, const std::string& text) {
            // Lines are taken apart by the roll reader, not by checkCommand, since the same word
            // can be another command there. Keywords other than these two name nothing in the
            // archives.
            const RollLine roll = readRollLine(text);
            if (roll.keyword == "GRA") checkPicture(name, line, readRollPicture(roll.arguments).name);
            if (roll.keyword == "MUSIC") checkMusic(name, line, std::string(roll.arguments));
            return true;
        });
    }


    // Every view the definition holds, read as the viewer reads it: its pictures, the
    // scenes it replays and its numbers. Problems are reported at the view's label line.
    void lintViews(const ScriptBytes& bytes) {
        bool anyGallery = false;
        forEachLine(bytes, [&](int line, const std::string& text) {
            // ":VIEW_0" is left out in either letter case, as are lines that are not labels. A
            // label for which the reader finds no view is passed over as well.
            if (text.size() < 2 || text[0] != ':' || upperAscii(text) == ":VIEW_0") return true;
            const ViewDefinition view = readViewDefinition(bytes, text.substr(1));
            if (!view.found) return true;
            checkView(line, view, text.substr(1));
            anyGallery = anyGallery || view.type == 0;
            return true;
        });
        if (anyGallery) checkPicture(ViewScript, 1, "sys_vwnum");
    }

    // The tests do not depend on each other, so one view can give several problems, all on its
    // label line; `shown` tells which view is meant.
    void checkView(int line, const ViewDefinition& view, const std::string& name) {
        const std::string shown = "view '" + sjisToUtf8(name) + "': ";
        if (view.type < 0 || view.type > 3) problem(ViewScript, line, shown + "TYPE " + std::to_string(view.type) + " is not 0..3");
        if (view.declaredPageCount < 1 || view.declaredPageCount > ViewPageLimit)
            problem(ViewScript, line, shown + "SET " + std::to_string(view.declaredPageCount) + " is not 1.." +
                                          std::to_string(ViewPageLimit));
        if (view.thumbWidth <= 0 || view.thumbHeight <= 0) problem(ViewScript, line, shown + "THM_SIZE is missing or not positive");
        checkPicture(ViewScript, line, view.plate);
        checkPicture(ViewScript, line, view.plate2);
        // Pages are counted from 0 in the messages, entries from 1.
        for (size_t p = 0; p < view.pages.size(); ++p) {
            const ViewPageDef& page = view.pages[p];
            if (page.picture.empty()) problem(ViewScript, line, shown + "page " + std::to_string(p) + " has no GRA");
            checkPicture(ViewScript, line, page.picture);
            checkPicture(ViewScript, line, page.litPicture);
            // Entries run from 1 to ViewEntryCount inclusive, so the arrays must have that index.
            // The thumbnail corners belong to the view, not the page: entry n has the same corner
            // on each page.
            for (int n = 1; n <= ViewEntryCount; ++n) {
                const ViewEntryDef& entry = page.entries[n];
                if (!entry.present) continue;
                if (view.thumbs[n].x == ThumbOutside)
                    problem(ViewScript, line, shown + "entry " + std::to_string(n) + " has no thumbnail corner");
                for (const std::string& picture : entry.pictures) checkPicture(ViewScript, line, picture);
                // Only views of type 1 replay scenes, so only there must an entry have a flag and
                // a script. Entries of other types are done once their corner and pictures are
                // checked.
                if (view.type != 1) continue;
                if (entry.flag < 0) problem(ViewScript, line, shown + "entry " + std::to_string(n) + " has no E flag 0..1023");
                if (entry.script.empty()) problem(ViewScript, line, shown + "entry " + std::to_string(n) + " names no script");
                else checkTarget(ViewScript, line, entry.script, false);
            }
        }
    }

    // The recollection index: its chapters' labels, its scenes and their "k_" copies.
    void lintFlashbackIndex(const ScriptBytes& bytes) {
        const FlashbackIndex index = readFlashbackIndex(bytes);
        for (int r = 0; r < index.chapterCount; ++r)
            for (const std::string& label : index.chapters[size_t(r)])
                if (std::find(index.FlashbackTexts.begin(), index.FlashbackTexts.end(), label) == index.FlashbackTexts.end())
                    problem(FlashbackScript, 1, "chapter label '" + sjisToUtf8(label) + "' has no list");
        // FlashbackScripts and FlashbackTexts are read side by side by the same index, so the
        // reader must keep them equally long.
        for (size_t n = 0; n < index.FlashbackScripts.size(); ++n) {
            const std::string& script = index.FlashbackScripts[n];
            // Texts that begin with ':' or '*' are not scenes and need no script.
            if (index.FlashbackTexts[n][0] == ':' || index.FlashbackTexts[n][0] == '*') continue;
            if (script.empty()) {
                problem(FlashbackScript, 1, "scene '" + sjisToUtf8(index.FlashbackTexts[n]) + "' names no script");
                continue;
            }
            checkTarget(FlashbackScript, 1, script, false);
            // The copy must hold the same label: "ROOM2:start" is checked as it stands and again
            // as "K_ROOM2:start".
            checkTarget(FlashbackScript, 1, "K_" + script, false);
        }
        // Pictures the recollection screen needs whatever the index holds.
        for (const char* picture : {"ss_kaiso", "ss_kaiso2", "ss_kaiso_p"}) checkPicture(FlashbackScript, 1, picture);
    }

    // Picks the reader by the script's name. The size is tested first, since it applies to
    // definitions too. Roll scripts come next, and what is left after the definitions is read as
    // ordinary commands and text.
    void lintScript(const std::string& name, const ScriptBytes& bytes, const std::set<std::string>& rolls) {
        checkScriptSize(name, bytes);
        if (rolls.count(name)) return lintRollScript(name, bytes);
        // The definition scripts hold data, not commands.
        if (name == MapScript || name == EffectScript || name == CreditsScript || name == EndrollScript) return;
        if (name == TreeScript) return lintTreeTargets(bytes);
        if (name == ViewScript) return lintViews(bytes);
        if (name == FlashbackScript) return lintFlashbackIndex(bytes);
        forEachLine(bytes, [&](int line, const std::string& text) {
            checkLine(name, line, text);
            return true;
        });
    }
};

}  // namespace

// Runs in three steps whose order matters: load and decode all scripts, collect the names of the
// roll scripts, then lint each script.
LintReport lintGame(const ArchiveSet& archives) {
    Linter linter(archives);
    for (const ArchiveIndex* archive : {&archives.data2, &archives.data}) {
        for (int i = 0; i < archive->count(); ++i) {
            const std::string& name = archive->entry(i).name;
            if (linter.scripts.count(name)) continue;  // the patch archive wins
            // An entry that cannot be read stores nothing, so a readable one of the same name in
            // the second archive is still taken. If there is none, jumps to the script are
            // reported as missing.
            auto bytes = readEntry({archive, i});
            if (!bytes) continue;
            // Scripts are stored with each byte negated modulo 256: D6 becomes 2A, which is '*'. A
            // 0 byte stays 0.
            for (uint8_t& b : *bytes) b = static_cast<uint8_t>(-b);
            linter.scripts[name] = std::move(*bytes);
        }
    }
    const std::set<std::string> rolls = linter.rollScripts();
    // The map is sorted by name, which gives the report its script-name order.
    for (const auto& [name, bytes] : linter.scripts) linter.lintScript(name, bytes, rolls);
    if (linter.voiceSkipped) linter.report.notes.push_back(NoVoiceNote);
    // A member of a local variable is not moved by a plain return, so without std::move the report
    // would be copied.
    return std::move(linter.report);
}

// The archive set opens its files from the current directory, as the engine does.
LintReport lintGameDirectory(const std::string& gameDir) {
    namespace fs = std::filesystem;
    std::error_code error;
    // An absolute path, so the way back does not depend on where gameDir lies. The current
    // directory belongs to the whole process: nothing else may rely on it while this function
    // runs.
    const fs::path previous = fs::current_path(error);
    if (error) throw ToolError("cannot tell the current directory: " + error.message());
    fs::current_path(gameDir, error);
    if (error) throw ToolError(gameDir + ": cannot enter the game directory");
    ArchiveSet archives;
    // Loading and linting both stand between the two changes of directory, so the archive files
    // are looked for in the game directory.
    archives.loadAll("");
    LintReport report = lintGame(archives);
    fs::current_path(previous, error);
    if (error) throw ToolError(previous.string() + ": cannot go back to the directory");
    return report;
}

namespace {

ToolCommand lint("lint", [](CLI::App& app) {
    auto* command = app.add_subcommand("lint", "report missing labels, scripts, pictures and sounds");
    // Shared because the callback runs after this function has returned: the captured copy keeps
    // the options, which the parser fills in, alive until then.
    auto game = std::make_shared<GameOptions>();
    game->addTo(*command);
    command->callback([game] {
        ArchiveSet archives = openGame(*game);
        LintReport report = lintGame(archives);
        for (const std::string& problem : report.problems) std::cout << problem << '\n';
        for (const std::string& note : report.notes) std::cout << note << '\n';
        // Problems make the command fail; a note alone does not.
        if (!report.problems.empty()) exitStatus = 1;
    });
});

}  // namespace
}  // namespace orv::tool
