#include "graphics/PictureLoader.h"

#include <algorithm>

#include "graphics/JpegDecoder.h"
#include "graphics/PictureDecoder.h"
#include "platform/Files.h"

namespace orv {

namespace {

PictureResult loadJpeg(const ArchiveHit& hit, PictureResult result, Image& target) {
    std::optional<std::vector<uint8_t>> bytes = readEntry(hit);
    if (!bytes) {
        result.status = PictureStatus::Unreadable;
        result.fault = "cannot be read";
        return result;
    }
    JpegDecodeResult jpeg = decodeJpeg(bytes->data(), bytes->size(), target);
    result.fault = jpeg.fault;
    switch (jpeg.status) {
    case JpegStatus::Decoded: result.status = PictureStatus::Loaded; break;
    case JpegStatus::Damaged: result.status = PictureStatus::Damaged; break;
    case JpegStatus::TooLarge: result.status = PictureStatus::NotFound; break;
    case JpegStatus::Rejected: result.status = PictureStatus::Rejected; break;
    }
    return result;
}

// The header and then as much of the packed data as the header names and the file
// holds. The data is read piecewise so that a damaged length costs no more memory than
// the file has.
void readPacked(InputFile& file, const PackedPictureHeader& header, std::vector<uint8_t>& bytes) {
    constexpr size_t Piece = size_t(1) << 20;
    size_t wanted = size_t(header.packedLength);
    bytes.reserve(PackedHeaderSize + std::min(wanted, 4 * Piece));
    while (wanted > 0) {
        size_t at = bytes.size(), piece = std::min(wanted, Piece);
        bytes.resize(at + piece);
        size_t got = file.read(bytes.data() + at, piece);
        bytes.resize(at + got);
        if (got < piece) break;
        wanted -= got;
    }
}

PictureResult loadPacked(const ArchiveHit& hit, PictureResult result, Image& target) {
    InputFile file;
    std::vector<uint8_t> bytes(PackedHeaderSize);
    if (!openEntry(hit, file)) {
        result.status = PictureStatus::Unreadable;
        result.fault = "cannot be opened";
        return result;
    }
    bytes.resize(file.read(bytes.data(), PackedHeaderSize));
    if (bytes.size() == PackedHeaderSize) {
        PackedPictureHeader header = readPackedHeader(bytes.data());
        PackedDecodeResult check = checkPackedHeader(header);
        if (check.status != PackedStatus::Decoded) {
            result.status = check.status == PackedStatus::TooLarge ? PictureStatus::NotFound : PictureStatus::Rejected;
            result.fault = check.fault;
            return result;
        }
        readPacked(file, header, bytes);
    }
    PackedDecodeResult packed = decodePackedPicture(bytes.data(), bytes.size(), target);
    result.fault = packed.fault;
    switch (packed.status) {
    case PackedStatus::Decoded: result.status = PictureStatus::Loaded; break;
    case PackedStatus::Damaged: result.status = PictureStatus::Damaged; break;
    case PackedStatus::TooLarge: result.status = PictureStatus::NotFound; break;
    case PackedStatus::BadHeader: result.status = PictureStatus::Rejected; break;
    }
    return result;
}

}  // namespace

PictureResult loadPicture(const ArchiveSet& archives, std::string_view name, Image& target) {
    ArchiveHit hit = archives.findPicture(name);
    PictureResult result;
    if (!hit) return result;
    result.archivePath = hit.archive->path();
    return archives.isJpegArchive(hit.archive) ? loadJpeg(hit, std::move(result), target)
                                               : loadPacked(hit, std::move(result), target);
}

bool pictureExists(const ArchiveSet& archives, std::string_view name) {
    return static_cast<bool>(archives.findPicture(name));
}

}  // namespace orv
