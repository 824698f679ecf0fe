// File services for the engine and the tools: whole-file and ranged reads, an open
// file positioned for streaming readers, atomic writes. Paths are UTF-8, relative ones
// taken from the current directory (the game directory once the engine has started).
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// Takes relative paths from `directory` instead of the current directory ("" goes back
// to the current directory). For a process that must not change its current directory,
// such as a fuzz target whose corpus is named by a relative path.
void setRelativeRoot(const std::string& directory);

bool fileExists(const std::string& path);
// Size in bytes, or -1 when the file cannot be examined.
int64_t fileSize(const std::string& path);
// The whole file, or nothing when it cannot be read.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path);
// Up to `size` bytes from `offset`; fewer when the file ends first (what is there is
// returned), nothing when the file cannot be opened or `offset` is negative.
std::optional<std::vector<uint8_t>> readFileRange(const std::string& path, int64_t offset, int64_t size);
// Writes the bytes to a temporary file beside `path` and renames it over `path`, so a
// reader never sees a half-written file. Returns false on any failure (nothing replaced).
bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes);
bool makeDirectories(const std::string& path);
bool removeFile(const std::string& path);
bool copyFile(const std::string& from, const std::string& to);

// An open file for readers that pull bytes piecewise (the bitmap decoder, the music
// stream, animations). Closed when destroyed.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    void close();
    bool seek(int64_t offset);
    // Reads up to `size` bytes into `out`; returns how many were read (0 at the end).
    size_t read(void* out, size_t size);
    int64_t position() const;

private:
    std::FILE* file_ = nullptr;
};

}  // namespace orv
