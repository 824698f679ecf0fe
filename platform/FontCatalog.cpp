// Index of this file:
//   - the installed fonts, read once from fontconfig
//   - name normalisation and face kinds
//   - choosing a face for a name
//   - the family list
#include "platform/FontCatalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/Utf8.h"

namespace orv {
namespace {

// --- The installed fonts -----------------------------------------------------------

struct InstalledFont {
    std::vector<std::string> families;  // in fontconfig's order
    // Runs parallel to `families`: entry i is the language of family name i. It may be shorter, so
    // check its size before indexing.
    std::vector<std::string> familyLanguages;
    // Computed once when the font is read, so that a lookup only compares strings.
    std::vector<std::string> normalisedFamilies;
    std::string file;
    // Which face inside `file` this is, since a font collection holds several.
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    bool proportional = true;
    bool japanese = false;
};

std::string normalisedName(std::string_view nameUtf8);

// Asks for value 0, 1, 2 and so on until fontconfig has no more. The strings belong to the
// pattern, so they are copied and outlive its destruction.
std::vector<std::string> stringValues(FcPattern* pattern, const char* object) {
    std::vector<std::string> values;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        values.emplace_back(reinterpret_cast<const char*>(value));
    return values;
}

// Only the first value is read. A property that is absent, or held as something other than a
// number (a variable font's weight range, for instance), gives the fallback.
int intValue(FcPattern* pattern, const char* object, int fallback) {
    int value = 0;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

InstalledFont readFont(FcPattern* pattern) {
    InstalledFont font;
    font.families = stringValues(pattern, FC_FAMILY);
    font.familyLanguages = stringValues(pattern, FC_FAMILYLANG);
    for (const std::string& family : font.families) font.normalisedFamilies.push_back(normalisedName(family));
    std::vector<std::string> files = stringValues(pattern, FC_FILE);
    if (!files.empty()) font.file = files.front();
    font.index = intValue(pattern, FC_INDEX, 0);
    font.weight = intValue(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    font.slant = intValue(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Fontconfig leaves the spacing out for proportional faces.
    font.proportional = intValue(pattern, FC_SPACING, FC_PROPORTIONAL) == FC_PROPORTIONAL;
    FcLangSet* languages = nullptr;
    // The language set remains the pattern's property and is not freed here. A font without one
    // stays marked as not Japanese.
    if (FcPatternGetLangSet(pattern, FC_LANG, 0, &languages) == FcResultMatch)
        font.japanese = FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    return font;
}

std::vector<InstalledFont> readInstalledFonts() {
    std::vector<InstalledFont> fonts;
    // A configuration of our own, released once the list is copied: the library's
    // global one would stay allocated until exit.
    FcConfig* config = FcInitLoadConfigAndFonts();
    // An empty list is a valid result: chooseFont then returns nothing and listFontFamilies an
    // empty list.
    if (!config) return fonts;
    // A pattern with no properties matches every font in the configuration.
    FcPattern* all = FcPatternCreate();
    // The listed patterns carry only the properties named here, so whatever readFont or the
    // outline test reads must be in this list. The null ends the arguments.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT,
                                            FC_SPACING, FC_LANG, FC_OUTLINE, nullptr);
    FcFontSet* set = FcFontList(config, all, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcBool outline = FcFalse;
        // Bitmap-only fonts cannot be scaled to the sizes the engine asks for.
        if (FcPatternGetBool(set->fonts[i], FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
        InstalledFont font = readFont(set->fonts[i]);
        // choiceOf and listFontFamilies take families.front() without checking, and rely on this
        // test for it.
        if (!font.file.empty() && !font.families.empty()) fonts.push_back(std::move(font));
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    FcConfigDestroy(config);
    // The same order on every run, whatever order the font directories were scanned in.
    std::sort(fonts.begin(), fonts.end(), [](const InstalledFont& a, const InstalledFont& b) {
        // The order also settles ties, because bestFont keeps the first of several fonts with
        // equal scores.
        return a.file != b.file ? a.file < b.file : a.index < b.index;
    });
    return fonts;
}

// Read on first use and never changed afterwards, so pointers to its elements stay valid while the
// program runs. Fonts installed later are not seen.
const std::vector<InstalledFont>& installedFonts() {
    static const std::vector<InstalledFont> fonts = readInstalledFonts();
    return fonts;
}

// --- Names and kinds -----------------------------------------------------------------

// Lower-case ASCII with full-width ASCII folded to ASCII and all spaces removed, so that
// "ＭＳ 明朝", "MS明朝" and "ms 明朝" are the same name.
std::string normalisedName(std::string_view nameUtf8) {
    std::string out;
    for (char32_t c : decodeUtf8(nameUtf8)) {
        // Folding comes first so that the case step below also sees full-width letters: U+FF30 (Ｐ)
        // becomes 0x50 (P) and then p. The ideographic space lies outside this range and is tested
        // by itself.
        if (c >= 0xFF01 && c <= 0xFF5E) c = c - 0xFF01 + 0x21;
        if (c == U' ' || c == 0x3000 || c == U'\t') continue;
        if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
        appendUtf8(out, c);
    }
    return out;
}

// The words are looked for in normalised names, so they must be written in lower case without
// spaces or they can never match.
bool containsAny(const std::string& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return text.find(word) != std::string::npos; });
}

bool isGothicName(const std::string& normalised) {
    return containsAny(normalised, {"ゴシック", "ゴチック", "gothic", "sans"});
}

bool isMinchoName(const std::string& normalised) {
    // The Gothic test has to come first, because "sansserif" also contains "serif".
    return !isGothicName(normalised) && containsAny(normalised, {"明朝", "mincho", "serif"});
}

// One equal name is enough, so a font is found by its Japanese name as well as its English one.
bool hasFamily(const InstalledFont& font, const std::string& normalised) {
    return std::find(font.normalisedFamilies.begin(), font.normalisedFamilies.end(), normalised) !=
           font.normalisedFamilies.end();
}

bool isOfKind(const InstalledFont& font, FaceKind kind) {
    auto ofKind = [&](const std::string& name) {
        return kind == FaceKind::Gothic ? isGothicName(name) : isMinchoName(name);
    };
    return std::any_of(font.normalisedFamilies.begin(), font.normalisedFamilies.end(), ofKind);
}

// --- Choosing ------------------------------------------------------------------------

enum class Pitch { Any, Fixed, Proportional };

// A "P" face ("ＭＳ Ｐゴシック") is the proportional member of its family.
Pitch pitchAskedBy(const std::string& normalised) {
    // "ＭＳ Ｐゴシック" normalises to "mspゴシック", which contains "pゴシック". Every name without such a word
    // asks for a fixed pitch.
    return containsAny(normalised, {"p明朝", "pゴシック", "pmincho", "pgothic"}) ? Pitch::Proportional : Pitch::Fixed;
}

// Lower is better: upright first, then the weight nearest the one asked for, then the
// pitch asked for.
int mismatch(const InstalledFont& font, bool bold, Pitch pitch) {
    int wanted = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    int score = font.slant == FC_SLANT_ROMAN ? 0 : 100000;
    // The factors keep the criteria in rank. Asked for bold (200), an upright regular face (80)
    // scores 1200, or 1205 with the wrong pitch; one step of weight costs 10 and so outweighs
    // pitch, while a slant costs more than any weight difference.
    score += std::abs(font.weight - wanted) * 10;
    if (pitch != Pitch::Any && font.proportional != (pitch == Pitch::Proportional)) score += 5;
    return score;
}

// `accept` rules fonts out altogether, while the score only ranks those left. The result is null
// when none is accepted, and otherwise points into the list installedFonts keeps.
template <typename Accept>
const InstalledFont* bestFont(bool bold, Pitch pitch, Accept accept) {
    const InstalledFont* best = nullptr;
    int bestScore = 0;
    for (const InstalledFont& font : installedFonts()) {
        if (!accept(font)) continue;
        int score = mismatch(font, bold, pitch);
        if (!best || score < bestScore) {
            best = &font;
            bestScore = score;
        }
    }
    return best;
}

FontChoice choiceOf(const InstalledFont& font) {
    FontChoice choice;
    choice.family = font.families.front();
    choice.file = font.file;
    choice.index = font.index;
    // Tells the weight of the face found, not the one asked for: a bold request answered with a
    // regular face gives false.
    choice.boldFace = font.weight >= FC_WEIGHT_DEMIBOLD;
    choice.japanese = font.japanese;
    return choice;
}

}  // namespace

// Mincho is the default for a name that holds neither kind's words, such as "Arial". isOfKind is
// stricter and wants a Mincho word in the font's own name.
FaceKind faceKindOf(std::string_view faceNameUtf8) {
    return isGothicName(normalisedName(faceNameUtf8)) ? FaceKind::Gothic : FaceKind::Mincho;
}

std::optional<FontChoice> chooseFont(std::string_view faceNameUtf8, bool bold) {
    const std::string name = normalisedName(faceNameUtf8);
    auto installed = [&](const InstalledFont& f) { return hasFamily(f, name); };
    // The name alone settles the family here, so pitch is left out and only slant and weight
    // choose among its faces.
    if (const InstalledFont* font = bestFont(bold, Pitch::Any, installed)) return choiceOf(*font);
    const FaceKind kind = faceKindOf(faceNameUtf8);
    const Pitch pitch = pitchAskedBy(name);
    // From here the conditions are loosened step by step: a Japanese font of the same kind, then
    // any Japanese font, then any font. Nothing is returned only when no usable font is installed.
    const InstalledFont* font =
        bestFont(bold, pitch, [&](const InstalledFont& f) { return f.japanese && isOfKind(f, kind); });
    if (!font) font = bestFont(bold, pitch, [](const InstalledFont& f) { return f.japanese; });
    if (!font) font = bestFont(bold, pitch, [](const InstalledFont&) { return true; });
    if (!font) return std::nullopt;
    return choiceOf(*font);
}

std::vector<std::string> listFontFamilies() {
    std::set<std::string> families;
    for (const InstalledFont& font : installedFonts()) {
        std::string name = font.families.front();
        // Takes the first family name marked as Japanese, or else the font's first name. Either
        // one is among its normalised names, so chooseFont finds the family again from this list.
        for (size_t i = 0; i < font.families.size() && i < font.familyLanguages.size(); ++i) {
            if (font.familyLanguages[i] == "ja") {
                name = font.families[i];
                break;
            }
        }
        // A family's regular, bold and slanted faces give the same name, which the set holds once;
        // it also sorts the names by their bytes.
        families.insert(name);
    }
    return {families.begin(), families.end()};
}

}  // namespace orv
