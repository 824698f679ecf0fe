/*
 * Turns the table at the front of an archive into a list of entries and a map from upper-cased
 * name to position. load reads the header first, then as many bytes as the header announces, and
 * hands them to parse. Both go through readShape, so the table size that load reads and the one
 * that parse checks come from the same arithmetic. Parsing fills the list and the map together,
 * and find consults only the map.
 */
#include "archive/ArchiveIndex.h"

#include <algorithm>
#include <cstring>

#include "platform/Files.h"

namespace orv {

namespace {

constexpr int ShortNameWidth = 16;
// No real archive comes near this; a larger width means the header is not an index.
constexpr int32_t MaxNameWidth = 65536;

// Built byte by byte, so neither alignment nor the host's byte order matters. The casts to
// uint32_t keep a high byte of 128 or more from being shifted into the sign of an int.
int32_t readInt32(const uint8_t* bytes) {
    uint32_t value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                     uint32_t(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

size_t headerBytes(IndexLayout layout) { return layout == IndexLayout::ShortName ? 4 : 8; }

// What the header says about the table; `fault` is set when the header itself is bad.
struct TableShape {
    int32_t count = 0;
    int32_t nameWidth = ShortNameWidth;
    int64_t tableEnd = 0;  // header plus every entry, in bytes
    std::string fault;
};

TableShape readShape(const uint8_t* bytes, size_t length, IndexLayout layout) {
    TableShape shape;
    size_t header = headerBytes(layout);
    if (length < header) {
        shape.fault = "index header is truncated (" + std::to_string(length) + " bytes)";
        return shape;
    }
    shape.count = readInt32(bytes);
    if (layout == IndexLayout::SizedName) shape.nameWidth = readInt32(bytes + 4);
    if (shape.count < 0) {
        shape.fault = "negative entry count " + std::to_string(shape.count);
    } else if (shape.nameWidth <= 0 || shape.nameWidth > MaxNameWidth) {
        shape.fault = "name width " + std::to_string(shape.nameWidth) + " is out of range";
    } else {
        // Worked in 64 bits because a large count would overflow 32. In the sized-name layout, 3
        // entries of width 24 end at 8 + 3 * (24 + 8) = 104.
        shape.tableEnd = int64_t(header) + int64_t(shape.count) * (int64_t(shape.nameWidth) + 8);
    }
    return shape;
}

}  // namespace

std::string upperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

void ArchiveIndex::clear() {
    path_.clear();
    nameWidth_ = ShortNameWidth;
    entries_.clear();
    firstByName_.clear();
}

bool ArchiveIndex::parse(const uint8_t* bytes, size_t length, int64_t fileSize, IndexLayout layout,
                         std::string* error) {
    entries_.clear();
    firstByName_.clear();
    nameWidth_ = ShortNameWidth;
    // A bad entry is found after earlier ones are stored, so a failure has to empty both
    // containers again.
    auto fail = [&](std::string fault) {
        entries_.clear();
        firstByName_.clear();
        if (error) *error = std::move(fault);
        return false;
    };

    TableShape shape = readShape(bytes, length, layout);
    if (!shape.fault.empty()) return fail(shape.fault);
    // The count is untrusted: the table must lie inside the bytes we hold and inside the
    // file before anything is sized from it.
    int64_t limit = fileSize >= 0 ? std::min<int64_t>(fileSize, int64_t(length)) : int64_t(length);
    // A table that ends exactly at the limit is accepted. A negative file size leaves the held
    // length as the only bound.
    if (shape.tableEnd > limit)
        return fail("entry table (" + std::to_string(shape.count) + " entries) runs past the end of the file");

    size_t width = static_cast<size_t>(shape.nameWidth);
    size_t stride = width + 8;
    entries_.reserve(static_cast<size_t>(shape.count));
    for (int32_t i = 0; i < shape.count; ++i) {
        const uint8_t* field = bytes + headerBytes(layout) + size_t(i) * stride;
        // The search stops at the field's width, so a 16-byte field holds at most 15 name bytes.
        const void* nul = std::memchr(field, 0, width);
        if (!nul) return fail("entry " + std::to_string(i) + ": name field has no terminating NUL");
        size_t nameLength = static_cast<const uint8_t*>(nul) - field;
        ArchiveEntry entry;
        entry.name = upperAscii(std::string_view(reinterpret_cast<const char*>(field), nameLength));
        entry.offset = readInt32(field + width);
        entry.size = readInt32(field + width + 4);
        // Runs before push_back, while the list's size is still this entry's position and the name
        // has not been moved away. try_emplace leaves an existing key alone, so a repeated name
        // keeps its first position.
        firstByName_.try_emplace(entry.name, static_cast<int>(entries_.size()));
        entries_.push_back(std::move(entry));
    }
    nameWidth_ = shape.nameWidth;
    return true;
}

bool ArchiveIndex::load(const std::string& path, IndexLayout layout, std::string* error) {
    clear();
    int64_t size = fileSize(path);
    if (size < 0) {
        if (error) *error = path + ": cannot be opened";
        return false;
    }
    // Read the header, then exactly the table it announces when the file can hold it;
    // otherwise only the header, and parse names the fault.
    auto header = readFileRange(path, 0, int64_t(headerBytes(layout)));
    if (!header) {
        if (error) *error = path + ": cannot be read";
        return false;
    }
    TableShape shape = readShape(header->data(), header->size(), layout);
    std::optional<std::vector<uint8_t>> bytes = header;
    // An empty table ends where the header does, so the bytes already read are enough.
    if (shape.fault.empty() && shape.tableEnd <= size && shape.tableEnd > int64_t(header->size()))
        bytes = readFileRange(path, 0, shape.tableEnd);
    std::string fault;
    if (!bytes || !parse(bytes->data(), bytes->size(), size, layout, &fault)) {
        if (error) *error = path + ": " + (bytes ? fault : std::string("cannot be read"));
        return false;
    }
    // Set only after success: readEntry and openEntry refuse an index whose path is empty.
    path_ = path;
    return true;
}

int ArchiveIndex::find(std::string_view name) const {
    auto found = firstByName_.find(upperAscii(name));
    return found == firstByName_.end() ? -1 : found->second;
}

}  // namespace orv
