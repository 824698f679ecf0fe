// Fetching a picture by name: the JPEG archive first, then the packed-picture archives
// newest first ("qv_gra3.kvt", "qv_gra2.kvt", "qv_gra.kvt"). No cache: every call reads
// the archive again.
#pragma once

#include <string>
#include <string_view>

#include "archive/ArchiveSet.h"
#include "graphics/Image.h"

namespace orv {

enum class PictureStatus {
    Loaded,      // the target holds the picture, sized to it
    Damaged,     // the data broke off or was corrupt; the target holds what was decoded
                 // (the rest black, or grey where the JPEG library filled in) and is
                 // still shown, as the game would show it
    NotFound,    // no archive holds the name, or its header asks for a picture larger
                 // than 64 MiB; the target is untouched
    Unreadable,  // the archive could not be opened or read now; the target is untouched
    Rejected,    // the picture cannot be decoded at all: the caller gives up. A JPEG
                 // leaves the target with the size the library reported and the rows it
                 // decoded; a packed picture with a broken header leaves it untouched
};

struct PictureResult {
    PictureStatus status = PictureStatus::NotFound;
    std::string archivePath;  // the archive that held the name; empty when none did
    std::string fault;        // what was wrong; empty when Loaded or simply not found

    // True when the target now holds a picture to show.
    explicit operator bool() const { return status == PictureStatus::Loaded || status == PictureStatus::Damaged; }
};

PictureResult loadPicture(const ArchiveSet& archives, std::string_view name, Image& target);
// True when the JPEG archive or any packed-picture archive holds the name (index only).
bool pictureExists(const ArchiveSet& archives, std::string_view name);

}  // namespace orv
