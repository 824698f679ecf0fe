/*
 * Turns a picture name into pixels: the archive index gives a hit, the kind of archive picks the
 * JPEG or the packed path, and that path positions the file, reads the entry's bytes and decodes
 * them into the target. Both paths share the caller's buffers, whose recorded archive must match
 * the file that is open. Decoder statuses are translated to picture statuses at the end of each
 * path.
 */
#include "graphics/PictureLoader.h"

#include <algorithm>

#include "graphics/JpegDecoder.h"
#include "graphics/PictureDecoder.h"
#include "platform/Files.h"

namespace orv {

namespace {

// The archive positioned at the entry: the file already open is kept when the entry
// lies in the same archive.
bool positionAt(const ArchiveHit& hit, PictureBuffers& buffers) {
    if (buffers.openArchive == hit.archive && seekEntry(hit, buffers.file)) return true;
    // Forgotten before the open, so that after a failure the next call opens afresh instead of
    // seeking in a file that is not this archive.
    buffers.openArchive = nullptr;
    if (!openEntry(hit, buffers.file)) return false;
    buffers.openArchive = hit.archive;
    return true;
}

// Appends up to `wanted` bytes of the file to `bytes`, piecewise, so that a damaged
// length costs no more memory than the file has.
void readPiecewise(InputFile& file, size_t wanted, std::vector<uint8_t>& bytes) {
    constexpr size_t Piece = size_t(1) << 20;
    // A claimed length of 2 GiB over 3 MiB of file reserves 4 MiB, reads three full pieces, gets
    // nothing for the fourth and stops.
    bytes.reserve(bytes.size() + std::min(wanted, 4 * Piece));
    while (wanted > 0) {
        size_t at = bytes.size(), piece = std::min(wanted, Piece);
        bytes.resize(at + piece);
        size_t got = file.read(bytes.data() + at, piece);
        // Trims the unread tail, so the size counts only bytes really read; loadPacked recognises
        // a short header by it.
        bytes.resize(at + got);
        if (got < piece) break;
        wanted -= got;
    }
}

PictureResult loadJpeg(const ArchiveHit& hit, PictureResult result, Image& target, PictureBuffers& buffers) {
    std::vector<uint8_t>& bytes = buffers.bytes;
    // Reading appends, so the previous picture's bytes must go first; the capacity stays for
    // reuse.
    bytes.clear();
    if (!positionAt(hit, buffers)) {
        result.status = PictureStatus::Unreadable;
        result.fault = "cannot be read";
        return result;
    }
    // A negative size becomes 0 here; cast directly to size_t it would be enormous.
    readPiecewise(buffers.file, size_t(std::max<int64_t>(hit.entry().size, 0)), bytes);
    JpegDecodeResult jpeg = decodeJpeg(bytes.data(), bytes.size(), target);
    result.fault = jpeg.fault;
    switch (jpeg.status) {
    case JpegStatus::Decoded: result.status = PictureStatus::Loaded; break;
    case JpegStatus::Damaged: result.status = PictureStatus::Damaged; break;
    case JpegStatus::TooLarge: result.status = PictureStatus::NotFound; break;
    case JpegStatus::Rejected: result.status = PictureStatus::Rejected; break;
    }
    return result;
}

// The header and then as much of the packed data as the header names and the file holds.
PictureResult loadPacked(const ArchiveHit& hit, PictureResult result, Image& target, PictureBuffers& buffers) {
    std::vector<uint8_t>& bytes = buffers.bytes;
    bytes.clear();
    if (!positionAt(hit, buffers)) {
        result.status = PictureStatus::Unreadable;
        result.fault = "cannot be opened";
        return result;
    }
    readPiecewise(buffers.file, PackedHeaderSize, bytes);
    // A shorter header skips this block, and decodePackedPicture reports it as BadHeader, which
    // ends as Rejected.
    if (bytes.size() == PackedHeaderSize) {
        PackedPictureHeader header = readPackedHeader(bytes.data());
        PackedDecodeResult check = checkPackedHeader(header);
        if (check.status != PackedStatus::Decoded) {
            result.status = check.status == PackedStatus::TooLarge ? PictureStatus::NotFound : PictureStatus::Rejected;
            result.fault = check.fault;
            return result;
        }
        // Appended right behind the header, as decodePackedPicture expects; the check above has
        // already refused negative lengths.
        readPiecewise(buffers.file, size_t(header.packedLength), bytes);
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
    PictureBuffers buffers;
    return loadPicture(archives, name, target, buffers);
}

PictureResult loadPicture(const ArchiveSet& archives, std::string_view name, Image& target, PictureBuffers& buffers) {
    ArchiveHit hit = archives.findPicture(name);
    PictureResult result;
    if (!hit) return result;
    // Set before loading, so failed results name the archive too.
    result.archivePath = hit.archive->path();
    return archives.isJpegArchive(hit.archive) ? loadJpeg(hit, std::move(result), target, buffers)
                                               : loadPacked(hit, std::move(result), target, buffers);
}

// True does not promise that the picture can be read or decoded.
bool pictureExists(const ArchiveSet& archives, std::string_view name) {
    return static_cast<bool>(archives.findPicture(name));
}

}  // namespace orv
