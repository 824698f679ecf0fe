// Where the picture commands find the names of the pictures they load. The commands read
// their arguments through these, so that the authoring tool's script checks name exactly
// the pictures a playthrough would ask for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv {

// What the picture word of gra, grb or bg (see readPictureArgument) shows.
enum class PictureWordKind { Nothing, Background, Character, SolidColour };
PictureWordKind graWordKind(std::string_view word);
PictureWordKind bgWordKind(std::string_view word);

// The comma-separated fields of an argument such as a character list (spr); "a," has
// the fields "a" and "".
// "-" keeps a slot's character and a last field starting with a digit is the transition.
std::vector<std::string_view> characterListFields(std::string_view text);
// Each character picture comes with a mask: the same name with 'M' for its first letter.
std::string characterMaskName(std::string_view picture);

// ovr: the name runs to a comma or blank; "OFF" (any case) names no picture.
std::string overlayPictureName(const char* argument);
// partsload: the first name, and the second one ("" when none is given).
struct PartsPictureNames {
    std::string_view first;
    std::string_view second;
};
PartsPictureNames partsPictureNames(const char* argument);
// direct: the first field, at most 32 characters.
std::string_view directPictureName(const char* argument);

}  // namespace orv
