#include "archive/ArchiveSet.h"

#include <cstdio>
#include <initializer_list>

namespace orv {

namespace {

// The installation medium's directory, or empty when none is configured.
std::string alternateDirectory(const std::string& cdDir) {
    if (cdDir.empty() || cdDir == "NULL") return {};
    return cdDir;
}

// The file an archive is read from for the life of the process: the current directory
// first, then (where the archive allows it) the installation medium, else absent.
std::string choosePath(const std::string& fileName, bool alternateAllowed, const std::string& cdDir) {
    if (fileExists(fileName)) return fileName;
    std::string alternate = alternateDirectory(cdDir);
    // No separator is inserted: the installation value carries its own.
    if (alternateAllowed && !alternate.empty() && fileExists(alternate + fileName)) return alternate + fileName;
    return {};
}

void loadOne(ArchiveIndex& index, const std::string& fileName, IndexLayout layout, bool alternateAllowed,
             const std::string& cdDir, std::vector<std::string>* problems) {
    index.clear();
    std::string path = choosePath(fileName, alternateAllowed, cdDir);
    if (path.empty()) return;
    std::string error;
    // A damaged index loads as empty, like an absent one; the fault is kept for whoever asked.
    if (!index.load(path, layout, &error) && problems) problems->push_back(error);
}

void loadSized(ArchiveIndex& index, const std::string& fileName, bool alternateAllowed, const std::string& cdDir,
               std::vector<std::string>* problems) {
    loadOne(index, fileName, IndexLayout::SizedName, alternateAllowed, cdDir, problems);
}

std::string numbered(const char* pattern, int number) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

ArchiveHit searchIn(std::initializer_list<const ArchiveIndex*> archives, std::string_view name) {
    std::string upper = upperAscii(name);
    for (const ArchiveIndex* archive : archives) {
        int index = archive->find(upper);
        if (index >= 0) return {archive, index};
    }
    return {};
}

}  // namespace

void ArchiveSet::loadAll(const std::string& cdDir, std::vector<std::string>* problems) {
    loadOne(data, "qv_data.kvt", IndexLayout::ShortName, false, cdDir, problems);
    loadOne(data2, "qv_data2.kvt", IndexLayout::ShortName, false, cdDir, problems);
    loadSized(gra[0], "qv_gra.kvt", true, cdDir, problems);
    for (int i = 1; i < 3; ++i) loadSized(gra[i], numbered("qv_gra%d.kvt", i + 1), false, cdDir, problems);
    loadSized(gjp, "qv_gjp.kvt", false, cdDir, problems);
    for (int i = 0; i < 5; ++i) loadSized(wav[i], numbered("qv_wav%d.kvt", i + 1), false, cdDir, problems);
    for (int i = 0; i < 3; ++i) loadSized(se[i], numbered("qv_se%d.kvt", i), true, cdDir, problems);
    for (int i = 0; i < 3; ++i) loadSized(ogg[i], numbered("qv_ogg%d.kvt", i + 1), i == 0, cdDir, problems);
    loadSized(bgm, "qv_bgm.kvt", true, cdDir, problems);
    loadSized(anim[0], "qv_anim.kvt", true, cdDir, problems);
    loadSized(anim[1], "qv_anim2.kvt", false, cdDir, problems);
}

ArchiveHit ArchiveSet::findScript(std::string_view name) const { return searchIn({&data2, &data}, name); }

ArchiveHit ArchiveSet::findPicture(std::string_view name) const {
    return searchIn({&gjp, &gra[2], &gra[1], &gra[0]}, name);
}

ArchiveHit ArchiveSet::findSound(std::string_view name) const {
    return searchIn({&ogg[2], &ogg[1], &ogg[0], &se[0], &se[1], &se[2]}, name);
}

ArchiveHit ArchiveSet::findMusic(int number) const { return searchIn({&bgm}, numbered("M%02d", number)); }

ArchiveHit ArchiveSet::findAnimation(std::string_view name) const { return searchIn({&anim[0], &anim[1]}, name); }

// For the music list the name is the entry name itself ("M05"); findMusic builds it
// from a number.
ArchiveHit ArchiveSet::find(SearchList list, std::string_view name) const {
    switch (list) {
    case SearchList::Script: return findScript(name);
    case SearchList::Picture: return findPicture(name);
    case SearchList::Sound: return findSound(name);
    case SearchList::Music: return searchIn({&bgm}, name);
    case SearchList::Animation: return findAnimation(name);
    }
    return {};
}

bool ArchiveSet::soundExists(std::string_view name) const {
    ArchiveHit hit = searchIn(
        {&ogg[0], &ogg[1], &ogg[2], &wav[0], &wav[1], &wav[2], &wav[3], &wav[4], &se[0], &se[1], &se[2]}, name);
    return static_cast<bool>(hit);
}

namespace {
thread_local EntryReadListener* entryReadListener = nullptr;
}  // namespace

void setEntryReadListener(EntryReadListener* listener) { entryReadListener = listener; }

std::optional<std::vector<uint8_t>> readEntry(const ArchiveHit& hit) {
    if (!hit || hit.archive->path().empty()) return std::nullopt;
    if (entryReadListener) entryReadListener->entryRead(hit);
    const ArchiveEntry& entry = hit.entry();
    // readFileRange never reads, nor allocates, more than the file holds past the offset.
    return readFileRange(hit.archive->path(), entry.offset, entry.size);
}

bool openEntry(const ArchiveHit& hit, InputFile& file) {
    if (!hit || hit.archive->path().empty()) return false;
    if (entryReadListener) entryReadListener->entryRead(hit);
    if (!file.open(hit.archive->path())) return false;
    if (file.seek(hit.entry().offset)) return true;
    file.close();
    return false;
}

bool seekEntry(const ArchiveHit& hit, InputFile& file) {
    if (!hit || !file.isOpen() || !file.seek(hit.entry().offset)) return false;
    if (entryReadListener) entryReadListener->entryRead(hit);
    return true;
}

}  // namespace orv
