/*
 * Opens a game directory for the subcommands and builds archives for the packers. openGame moves
 * the whole process into that directory, which changes what later relative paths mean.
 * buildArchive checks names and total size before it allocates, then fills a zeroed index in place
 * while appending entry data behind it; writeArchive stores the finished bytes.
 */
#include "tools/ToolGame.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <limits>

#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "tools/ToolCommand.h"

namespace orv::tool {

namespace {

// Overwrites four existing bytes, lowest first: 300 becomes 2C 01 00 00. The caller must have
// sized `out` already.
void putInt32(std::vector<uint8_t>& out, size_t at, int64_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

void checkName(const std::string& name, int maxLength) {
    if (name.empty()) throw ToolError("entry name is empty");
    if (name.find('\0') != std::string::npos) throw ToolError(name + ": entry name holds a NUL byte");
    if (static_cast<int64_t>(name.size()) > maxLength)
        throw ToolError(name + ": entry name is longer than " + std::to_string(maxLength) + " characters");
}

}  // namespace

void GameOptions::addTo(CLI::App& command) {
    command.add_option("--game", gameDir, "game directory (the archives)")->required();
    command.add_option("--config-dir", configDir, "settings store directory");
}

std::string absolutePath(const std::string& path) {
    if (path.empty()) return path;
    // With the error_code overload a failure does not throw; the path comes back unchanged.
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

ArchiveSet openGame(const GameOptions& options) {
    // The store is read before entering the game directory, so a relative --config-dir
    // means what it meant on the command line.
    std::string configDir = options.configDir.empty() ? SettingsStore::defaultConfigDir() : options.configDir;
    std::string cdDir = SettingsStore(configDir).readText("Software\\VORNHALDE", "KORDAVEN", "CDDir", "NULL");
    if (::chdir(options.gameDir.c_str()) != 0) throw ToolError(options.gameDir + ": cannot enter the game directory");
    ArchiveSet archives;
    std::vector<std::string> problems;
    archives.loadAll(cdDir, &problems);
    // The engine plays on with a damaged archive as if it were absent; the tool does the
    // same so that its answers match, but says what it skipped.
    for (const std::string& problem : problems) std::fprintf(stderr, "orvante-tool: warning: %s\n", problem.c_str());
    return archives;
}

std::vector<uint8_t> buildArchive(IndexLayout layout, int nameWidth, const std::vector<PackEntry>& entries) {
    bool shortNames = layout == IndexLayout::ShortName;
    int width = shortNames ? 16 : nameWidth;
    if (width <= 0 || width > 65536) throw ToolError("name width " + std::to_string(nameWidth) + " is out of range");
    size_t header = shortNames ? 4 : 8;
    // An index row is the name field plus two 32-bit numbers, offset and size: 24 bytes with short
    // names, 40 with a width of 32.
    size_t stride = size_t(width) + 8;
    int64_t total = int64_t(header) + int64_t(entries.size()) * int64_t(stride);
    for (const PackEntry& entry : entries) {
        // One byte less than the field, so the zeroed buffer always leaves a 0 after the name.
        checkName(entry.name, width - 1);
        total += int64_t(entry.bytes.size());
    }
    // Offsets and sizes are signed 32-bit fields.
    if (total > std::numeric_limits<int32_t>::max()) throw ToolError("archive would be larger than 2 GiB");

    std::vector<uint8_t> out(header + entries.size() * stride, 0);
    putInt32(out, 0, int64_t(entries.size()));
    if (!shortNames) putInt32(out, 4, width);
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t field = header + i * stride;
        std::copy(entries[i].name.begin(), entries[i].name.end(), out.begin() + static_cast<std::ptrdiff_t>(field));
        // The offset counts from the start of the archive and is the current end of `out`, so it
        // must be taken before the data is appended. Two entries of width 32 make an index of 8 +
        // 80 bytes: the first starts at 88 and, if 100 bytes long, puts the second at 188.
        putInt32(out, field + width, int64_t(out.size()));
        putInt32(out, field + width + 4, int64_t(entries[i].bytes.size()));
        out.insert(out.end(), entries[i].bytes.begin(), entries[i].bytes.end());
    }
    return out;
}

void writeArchive(const std::string& path, IndexLayout layout, int nameWidth, const std::vector<PackEntry>& entries) {
    // Built completely first, so a rejected name or size throws before the file at `path` is
    // touched.
    std::vector<uint8_t> bytes = buildArchive(layout, nameWidth, entries);
    if (!writeFileAtomic(path, bytes)) throw ToolError(path + ": cannot be written");
}

}  // namespace orv::tool
