// The index of one archive file: entry names, offsets and sizes.
//
// Two layouts exist. The short-name layout (data archives): a 32-bit count, then per
// entry a 16-byte NUL-terminated name, a 32-bit offset and a 32-bit size. The sized-name
// layout (all others): a 32-bit count, a 32-bit name width W, then per entry a W-byte
// name, offset and size. Integers are little-endian and signed; offsets are absolute.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv {

enum class IndexLayout { ShortName, SizedName };

struct ArchiveEntry {
    std::string name;  // upper-cased, up to the field's first NUL
    int32_t offset = 0;
    int32_t size = 0;
};

class ArchiveIndex {
public:
    // Parses an index from the archive's bytes (at least the index part of the file;
    // `fileSize` is the whole file's size, which bounds every count and entry). Returns
    // false with `error` set when the index is damaged; the index is then empty.
    bool parse(const uint8_t* bytes, size_t length, int64_t fileSize, IndexLayout layout,
               std::string* error = nullptr);
    // Reads and parses the index of the file at `path`. A missing file gives an empty
    // index and false; `path()` stays empty then.
    bool load(const std::string& path, IndexLayout layout, std::string* error = nullptr);
    void clear();

    const std::string& path() const { return path_; }
    int count() const { return static_cast<int>(entries_.size()); }
    int nameWidth() const { return nameWidth_; }
    const std::vector<ArchiveEntry>& entries() const { return entries_; }
    const ArchiveEntry& entry(int index) const { return entries_[index]; }

    // The position of the first entry (in file order) named `name`, compared after
    // upper-casing ASCII letters; -1 when there is none.
    int find(std::string_view name) const;

private:
    std::string path_;
    int nameWidth_ = 16;
    std::vector<ArchiveEntry> entries_;
    std::unordered_map<std::string, int> firstByName_;
};

// Upper-cases ASCII letters; other bytes stay as they are.
std::string upperAscii(std::string_view text);

}  // namespace orv
