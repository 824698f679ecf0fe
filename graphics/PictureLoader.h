// Fetching a picture by name: the JPEG archive first, then the packed-picture archives
// newest first ("qv_gra3.kvt", "qv_gra2.kvt", "qv_gra.kvt"). No cache: every call reads
// the archive again. A series of pictures (the frames of an effect) can keep the read
// buffers between calls, so that once the first picture has sized them nothing is
// allocated.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archive/ArchiveSet.h"
#include "graphics/Image.h"
#include "platform/Files.h"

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

// What the loader reuses from one picture to the next: the entry's bytes, and the
// archive it last read, kept open.
struct PictureBuffers {
    std::vector<uint8_t> bytes;
    InputFile file;
    const ArchiveIndex* openArchive = nullptr;
};

PictureResult loadPicture(const ArchiveSet& archives, std::string_view name, Image& target);
// As above, reading through `buffers`. A target that already has the picture's size
// keeps its pixel storage.
PictureResult loadPicture(const ArchiveSet& archives, std::string_view name, Image& target, PictureBuffers& buffers);
// True when the JPEG archive or any packed-picture archive holds the name (index only).
bool pictureExists(const ArchiveSet& archives, std::string_view name);

}  // namespace orv
