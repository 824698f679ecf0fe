// The build-game stage for sounds. From the source tree:
//   voices/*.ogg        -> qv_ogg1.kvt  (stored as they are)
//   effects/*.wav       -> qv_se0.kvt   (effect codec, played once)
//   effects/loop/*.wav  -> qv_se2.kvt   (effect codec, played looping)
//   music/NN.wav        -> qv_bgm.kvt   as "MNN" (music codec; music/NN.loop may hold
//                                        the loop-start sample, else the track loops whole)
// Entry names are the file stems upper-cased, as the engine looks sounds up. A folder
// that is absent writes no archive.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/Files.h"
#include "sound/OggVoice.h"
#include "tools/ParallelWork.h"
#include "tools/ToolCommand.h"
#include "tools/ToolGame.h"
#include "tools/WadyEncoder.h"
#include "tools/WavFile.h"

namespace orv::tool {
namespace {

namespace fs = std::filesystem;

constexpr int SoundNameWidth = 32;

// The regular files of `folder` with the extension `extension` (any case), by name.
std::vector<fs::path> filesWithExtension(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error))
        if (item.is_regular_file() && lowerAscii(item.path().extension().string()) == extension)
            files.push_back(item.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Turns one source file into an entry named `name`; ToolErrors become problems.
using MakeEntry = std::function<std::vector<uint8_t>(const fs::path& file)>;

struct PendingEntry {
    fs::path file;
    std::string name;
    MakeEntry make;
};

struct ArchiveBuild {
    std::vector<PendingEntry> pending;  // named and checked, made all at once
    std::vector<PackEntry> entries;
    std::set<std::string> names;
    bool failed = false;
};

void addEntry(ArchiveBuild& build, const GameSource& source, const fs::path& file, const std::string& name,
              const MakeEntry& make) {
    auto problem = [&](const std::string& line) {
        source.problems->push_back(line);
        build.failed = true;
    };
    if (name.empty() || name.size() >= SoundNameWidth)
        return problem(file.string() + ": entry name must be 1 to " + std::to_string(SoundNameWidth - 1) + " characters");
    if (!build.names.insert(name).second) return problem(file.string() + ": a second sound named " + name);
    build.pending.push_back({file, name, make});
}

// One archive's entries, made from its pending ones.
struct PendingArchive {
    ArchiveBuild build;
    const char* name = nullptr;
};

// Encodes the pending entries of every archive on every core, the largest sources
// first, keeping each archive's order, and writes the archives that had no problem.
void makeAndWrite(std::vector<PendingArchive>& archives, const GameSource& source) {
    std::vector<std::pair<size_t, size_t>> items;  // archive, entry
    std::vector<uint64_t> costs;
    for (size_t a = 0; a < archives.size(); ++a)
        for (size_t e = 0; e < archives[a].build.pending.size(); ++e) {
            items.emplace_back(a, e);
            std::error_code error;
            const uintmax_t size = fs::file_size(archives[a].build.pending[e].file, error);
            costs.push_back(error ? 0 : uint64_t(size));
        }
    auto outcomes = makeInParallel<std::vector<uint8_t>>(
        items.size(),
        [&](size_t i) {
            const PendingEntry& entry = archives[items[i].first].build.pending[items[i].second];
            return entry.make(entry.file);
        },
        costs);
    for (size_t i = 0; i < outcomes.size(); ++i) {
        ArchiveBuild& build = archives[items[i].first].build;
        if (outcomes[i].result) {
            build.entries.push_back({build.pending[items[i].second].name, std::move(*outcomes[i].result)});
        } else {
            source.problems->push_back(outcomes[i].problem);
            build.failed = true;
        }
    }
    for (PendingArchive& archive : archives) {
        if (archive.build.failed) continue;
        try {
            writeArchive((fs::path(source.outputDir) / archive.name).string(), IndexLayout::SizedName, SoundNameWidth,
                         archive.build.entries);
        } catch (const ToolError& error) {
            source.problems->push_back(error.what());
        }
    }
}

std::vector<uint8_t> readSource(const fs::path& file) {
    auto bytes = readWholeFile(file.string());
    if (!bytes) throw ToolError(file.string() + ": cannot read the file");
    return std::move(*bytes);
}

std::vector<uint8_t> voiceEntry(const fs::path& file) {
    std::vector<uint8_t> bytes = readSource(file);
    std::string error;
    if (!decodeOggVoice(bytes, &error)) throw ToolError(file.string() + ": " + error);
    return bytes;
}

std::vector<uint8_t> effectEntry(const fs::path& file) { return encodeEffect(readWav(file.string()), file.string()); }

// The loop start of music/NN.wav from music/NN.loop: one non-negative sample number.
int64_t musicLoopStart(const fs::path& wav) {
    fs::path loopFile = wav;
    loopFile.replace_extension(".loop");
    if (!fs::exists(loopFile)) return 0;
    const std::vector<uint8_t> bytes = readSource(loopFile);
    const std::string text(bytes.begin(), bytes.end());
    long long value = -1;
    char rest = 0;
    if (std::sscanf(text.c_str(), " %lld %c", &value, &rest) != 1 || value < 0)
        throw ToolError(loopFile.string() + ": expected one non-negative sample number");
    return value;
}

std::vector<uint8_t> musicEntry(const fs::path& file) {
    return encodeMusic(readWav(file.string()), musicLoopStart(file), file.string());
}

void addFolder(std::vector<PendingArchive>& archives, const GameSource& source, const char* folder,
               const std::string& extension, const char* archiveName, const MakeEntry& make) {
    const fs::path path = fs::path(source.sourceDir) / folder;
    if (!fs::is_directory(path)) return;
    PendingArchive& archive = archives.emplace_back();
    archive.name = archiveName;
    for (const auto& file : filesWithExtension(path, extension))
        addEntry(archive.build, source, file, upperAscii(file.stem().string()), make);
}

void addMusic(std::vector<PendingArchive>& archives, const GameSource& source) {
    const fs::path path = fs::path(source.sourceDir) / "music";
    if (!fs::is_directory(path)) return;
    PendingArchive& archive = archives.emplace_back();
    archive.name = "qv_bgm.kvt";
    for (const auto& file : filesWithExtension(path, ".wav")) {
        const std::string stem = file.stem().string();
        const bool numbered = !stem.empty() && stem.size() <= 4 &&
                              std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!numbered || std::stoi(stem) == 0) {
            source.problems->push_back(file.string() + ": music files are named by their positive number, as 01.wav");
            archive.build.failed = true;
            continue;
        }
        char name[16];
        std::snprintf(name, sizeof name, "M%02d", std::stoi(stem));
        addEntry(archive.build, source, file, name, musicEntry);
    }
}

const GamePacker soundPacker(30, "sounds", [](const GameSource& source) {
    std::vector<PendingArchive> archives;
    archives.reserve(4);
    addFolder(archives, source, "voices", ".ogg", "qv_ogg1.kvt", voiceEntry);
    addFolder(archives, source, "effects", ".wav", "qv_se0.kvt", effectEntry);
    addFolder(archives, source, "effects/loop", ".wav", "qv_se2.kvt", effectEntry);
    addMusic(archives, source);
    makeAndWrite(archives, source);
});

}  // namespace
}  // namespace orv::tool
