// The fixed set of archive files a game is made of, and the search lists every
// consumer looks names up through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ArchiveIndex.h"
#include "platform/Files.h"

namespace orv {

// Which archive a lookup found; `index` is the entry's 0-based position in it.
struct ArchiveHit {
    const ArchiveIndex* archive = nullptr;
    int index = -1;
    const ArchiveEntry& entry() const { return archive->entry(index); }
    explicit operator bool() const { return archive != nullptr; }
};

enum class SearchList { Script, Picture, Sound, Music, Animation };

struct ArchiveSet {
    ArchiveIndex data;       // "qv_data.kvt"
    ArchiveIndex data2;      // "qv_data2.kvt", the patch archive
    ArchiveIndex gra[3];     // "qv_gra.kvt", "qv_gra2.kvt", "qv_gra3.kvt"
    ArchiveIndex gjp;        // "qv_gjp.kvt", JPEG pictures
    ArchiveIndex wav[5];     // "qv_wav1.kvt" .. "qv_wav5.kvt", consulted for existence only
    ArchiveIndex se[3];      // "qv_se0.kvt" .. "qv_se2.kvt"; the third holds looping effects
    ArchiveIndex ogg[3];     // "qv_ogg1.kvt" .. "qv_ogg3.kvt", voices
    ArchiveIndex bgm;        // "qv_bgm.kvt", music "M%02d"
    ArchiveIndex anim[2];    // "qv_anim.kvt", "qv_anim2.kvt"

    // Loads every index once, in the order data, data2, pictures, JPEG, wave, effect,
    // voice, music, animation. `cdDir` is the installation value: for the archives that
    // allow it, a file missing from the current directory is looked for as cdDir + name.
    // Damaged indexes load as empty; their faults are appended to `problems`.
    void loadAll(const std::string& cdDir, std::vector<std::string>* problems = nullptr);

    // Scripts and text definitions: "qv_data2.kvt", then "qv_data.kvt".
    ArchiveHit findScript(std::string_view name) const;
    // Pictures: "qv_gjp.kvt", then "qv_gra3.kvt", "qv_gra2.kvt", "qv_gra.kvt".
    ArchiveHit findPicture(std::string_view name) const;
    // Voices and effects: "qv_ogg3.kvt" .. "qv_ogg1.kvt", then "qv_se0.kvt" .. "qv_se2.kvt".
    ArchiveHit findSound(std::string_view name) const;
    // Music number n: entry "M%02d" of "qv_bgm.kvt".
    ArchiveHit findMusic(int number) const;
    // Animations: "qv_anim.kvt", then "qv_anim2.kvt".
    ArchiveHit findAnimation(std::string_view name) const;
    ArchiveHit find(SearchList list, std::string_view name) const;
    // True when any voice, wave or effect archive holds the name.
    bool soundExists(std::string_view name) const;
    bool isJpegArchive(const ArchiveIndex* archive) const { return archive == &gjp; }
    bool isLoopingEffectArchive(const ArchiveIndex* archive) const { return archive == &se[2]; }
};

// Told of every entry whose bytes are read or opened on this thread: a tool that plays
// the game by itself learns from it which pictures and sounds a path uses. Null (the
// default) when nobody listens; the listener must outlive its installation.
struct EntryReadListener {
    virtual ~EntryReadListener() = default;
    virtual void entryRead(const ArchiveHit& hit) = 0;
};
void setEntryReadListener(EntryReadListener* listener);

// The whole entry's bytes; nothing when the archive cannot be opened at request time.
// An entry running past the file's end yields what is there.
std::optional<std::vector<uint8_t>> readEntry(const ArchiveHit& hit);
// The archive opened and positioned at the entry's offset, for streaming readers.
bool openEntry(const ArchiveHit& hit, InputFile& file);
// `file`, already open on the entry's archive, positioned at the entry's offset: for a
// reader that keeps one archive open across entries. Told to the listener as a read.
bool seekEntry(const ArchiveHit& hit, InputFile& file);

}  // namespace orv
