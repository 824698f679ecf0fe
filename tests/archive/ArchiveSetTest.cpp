/*
 * Tests how ArchiveSet loads the game's archives and in which order it searches them. The fixture
 * gives each test fresh game and medium directories; a test packs small archives there, calls
 * loadAll and looks names up. Since each packed entry's content names its archive and itself,
 * reading a hit back proves which file answered. Archive names are relative, so the tests depend
 * on the current directory that SetUp sets.
 */
#include "archive/ArchiveSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "tools/ToolGame.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// A game directory and an installation-medium directory beside it; the test runs with
// the game directory as the current one, as the engine does.
class ArchiveSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X characters, so the pattern has to be a
        // modifiable string.
        std::string pattern = (fs::temp_directory_path() / "orv-archiveset-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        fs::create_directories(root_ / "game");
        fs::create_directories(root_ / "cd");
        // Saved before the change, as TearDown needs it to return.
        previous_ = fs::current_path();
        fs::current_path(root_ / "game");
    }
    void TearDown() override {
        // Leave the directory before deleting it, since the current one lies inside root_.
        fs::current_path(previous_);
        fs::remove_all(root_);
    }

    // Ends in a slash because file names are appended to it directly.
    std::string cdDir() const { return (root_ / "cd").string() + "/"; }

    // Each entry's bytes are "<file>:<name>", so a read shows where it came from.
    static void pack(const std::string& path, const std::vector<std::string>& names) {
        // Only the file name counts, so an archive packed into the medium directory gets the same
        // layout and entry texts as one in the game directory.
        std::string file = fs::path(path).filename().string();
        // A prefix test: both qv_data.kvt and qv_data2.kvt get the short-name layout, all others
        // the sized one.
        IndexLayout layout = file.rfind("qv_data", 0) == 0 ? IndexLayout::ShortName : IndexLayout::SizedName;
        std::vector<tool::PackEntry> entries;
        for (const std::string& name : names) {
            std::string text = file + ":" + name;
            entries.push_back({name, std::vector<uint8_t>(text.begin(), text.end())});
        }
        ASSERT_TRUE(writeFileAtomic(path, tool::buildArchive(layout, 32, entries)));
    }

    static std::string text(const std::optional<std::vector<uint8_t>>& bytes) {
        // A failed read gives "(nothing)", which keeps it apart from an entry that is empty.
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(nothing)");
    }

    fs::path root_;
    fs::path previous_;
};

// The alternate-directory test pairs this list by position with its list of index members, so the
// two must keep the same order.
const std::vector<std::string> AllArchives = {
    "qv_data.kvt", "qv_data2.kvt", "qv_gra.kvt",  "qv_gra2.kvt", "qv_gra3.kvt", "qv_gjp.kvt",
    "qv_wav1.kvt", "qv_wav2.kvt",  "qv_wav3.kvt", "qv_wav4.kvt", "qv_wav5.kvt", "qv_se0.kvt",
    "qv_se1.kvt",  "qv_se2.kvt",   "qv_ogg1.kvt", "qv_ogg2.kvt", "qv_ogg3.kvt", "qv_bgm.kvt",
    "qv_anim.kvt", "qv_anim2.kvt"};

TEST_F(ArchiveSetTest, ScriptsComeFromThePatchArchiveFirst) {
    pack("qv_data.kvt", {"main", "abcdefghijklmno", "common"});
    ArchiveSet archives;
    archives.loadAll("NULL");
    EXPECT_EQ(text(readEntry(archives.findScript("Main"))), "qv_data.kvt:main");
    // Fifteen characters, the longest name a 16-byte field holds with its NUL.
    EXPECT_EQ(text(readEntry(archives.findScript("ABCDEFGHIJKLMNO"))), "qv_data.kvt:abcdefghijklmno");

    pack("qv_data2.kvt", {"main"});
    // Loading again picks up the archive added since. "main" now comes from qv_data2.kvt, while
    // "common", which that one lacks, still falls through to qv_data.kvt.
    archives.loadAll("NULL");
    EXPECT_EQ(text(readEntry(archives.findScript("main"))), "qv_data2.kvt:main");
    EXPECT_EQ(text(readEntry(archives.findScript("common"))), "qv_data.kvt:common");
    EXPECT_FALSE(archives.findScript("missing"));
}

// Archive k of a search list holds the names N0..Nk, so Nj is first met in archive j:
// each archive must be searched after every one before it and before every one after it.
TEST_F(ArchiveSetTest, EverySearchListKeepsItsOrder) {
    struct List {
        SearchList list;
        std::vector<std::string> files;
    };
    const std::vector<List> lists = {
        {SearchList::Script, {"qv_data2.kvt", "qv_data.kvt"}},
        {SearchList::Picture, {"qv_gjp.kvt", "qv_gra3.kvt", "qv_gra2.kvt", "qv_gra.kvt"}},
        {SearchList::Sound, {"qv_ogg3.kvt", "qv_ogg2.kvt", "qv_ogg1.kvt", "qv_se0.kvt", "qv_se1.kvt", "qv_se2.kvt"}},
        {SearchList::Animation, {"qv_anim.kvt", "qv_anim2.kvt"}},
    };
    for (const List& list : lists) {
        std::vector<std::string> names;
        for (const std::string& file : list.files) {
            // The list grows from file to file. For pictures, qv_gjp.kvt holds N0, qv_gra3.kvt N0
            // and N1, qv_gra2.kvt N0 to N2; if qv_gra2.kvt were searched before qv_gra3.kvt, N1
            // would come from the wrong one.
            names.push_back("N" + std::to_string(names.size()));
            pack(file, names);
        }
    }
    ArchiveSet archives;
    std::vector<std::string> problems;
    archives.loadAll("NULL", &problems);
    // Several archives, such as qv_bgm.kvt, do not exist here, so a missing file must not count as
    // a problem.
    EXPECT_TRUE(problems.empty());
    for (const List& list : lists) {
        for (size_t j = 0; j < list.files.size(); ++j) {
            ArchiveHit hit = archives.find(list.list, "n" + std::to_string(j));
            ASSERT_TRUE(hit) << list.files[j];
            // The path is what proves the order: a name has the same index in every archive of its
            // list that holds it.
            EXPECT_EQ(hit.archive->path(), list.files[j]);
            EXPECT_EQ(hit.index, int(j));
        }
    }
}

TEST_F(ArchiveSetTest, MusicIsNamedByNumberAndSoundsExistInWaveArchives) {
    pack("qv_bgm.kvt", {"M01", "M05"});
    pack("qv_wav3.kvt", {"V0001"});
    pack("qv_se2.kvt", {"LOOP1"});
    ArchiveSet archives;
    archives.loadAll("NULL");
    // Number 5 must find "M05", the second entry. 50 is not stored and must find nothing.
    ArchiveHit music = archives.findMusic(5);
    ASSERT_TRUE(music);
    EXPECT_EQ(music.index, 1);
    EXPECT_FALSE(archives.findMusic(50));
    EXPECT_TRUE(archives.soundExists("v0001"));
    EXPECT_FALSE(archives.findSound("V0001"));  // wave archives are consulted for existence only
    EXPECT_TRUE(archives.soundExists("loop1"));
    // LOOP1 was packed into qv_se2.kvt, the archive whose effects loop.
    EXPECT_TRUE(archives.isLoopingEffectArchive(archives.findSound("LOOP1").archive));
    EXPECT_FALSE(archives.soundExists("nothing"));
}

TEST_F(ArchiveSetTest, AlternateDirectoryAppliesToExactlyTheListedArchives) {
    // The game directory stays empty, so whatever loads can only have come from the medium.
    for (const std::string& file : AllArchives) pack(cdDir() + file, {"X"});
    const std::vector<std::string> alternateAllowed = {"qv_gra.kvt", "qv_se0.kvt",  "qv_se1.kvt", "qv_se2.kvt",
                                                       "qv_ogg1.kvt", "qv_bgm.kvt", "qv_anim.kvt"};
    ArchiveSet archives;
    archives.loadAll(cdDir());
    const std::vector<const ArchiveIndex*> indexes = {
        &archives.data,   &archives.data2,  &archives.gra[0], &archives.gra[1], &archives.gra[2],
        &archives.gjp,    &archives.wav[0], &archives.wav[1], &archives.wav[2], &archives.wav[3],
        &archives.wav[4], &archives.se[0],  &archives.se[1],  &archives.se[2],  &archives.ogg[0],
        &archives.ogg[1], &archives.ogg[2], &archives.bgm,    &archives.anim[0], &archives.anim[1]};
    for (size_t i = 0; i < AllArchives.size(); ++i) {
        bool allowed = std::find(alternateAllowed.begin(), alternateAllowed.end(), AllArchives[i]) !=
                       alternateAllowed.end();
        // An archive that may not use the alternate directory stays without path or entries,
        // although its file is there.
        EXPECT_EQ(indexes[i]->path(), allowed ? cdDir() + AllArchives[i] : "") << AllArchives[i];
        EXPECT_EQ(indexes[i]->count(), allowed ? 1 : 0) << AllArchives[i];
    }
    // The picture archives searched earlier are all empty here, so the search has to go on to
    // qv_gra.kvt.
    ArchiveHit picture = archives.findPicture("x");
    ASSERT_TRUE(picture);
    EXPECT_EQ(text(readEntry(picture)), "qv_gra.kvt:X");

    // Both values mean no alternate directory. Reusing the loaded set also shows that loadAll
    // drops the path found before.
    for (const char* none : {"NULL", ""}) {
        archives.loadAll(none);
        EXPECT_TRUE(archives.gra[0].path().empty()) << none;
    }
}

TEST_F(ArchiveSetTest, CurrentDirectoryWinsOverTheAlternate) {
    pack("qv_gra.kvt", {"HERE"});
    pack(cdDir() + "qv_gra.kvt", {"THERE"});
    ArchiveSet archives;
    archives.loadAll(cdDir());
    // The bare name shows that the file was opened from the current directory.
    EXPECT_EQ(archives.gra[0].path(), "qv_gra.kvt");
    EXPECT_TRUE(archives.findPicture("here"));
}

TEST_F(ArchiveSetTest, DamagedIndexLoadsEmptyAndIsReported) {
    // The first four bytes read as a count of -1, which no index may have; the name width of 32
    // after it is fine.
    std::vector<uint8_t> damaged = {0xff, 0xff, 0xff, 0xff, 32, 0, 0, 0};
    ASSERT_TRUE(writeFileAtomic("qv_gra2.kvt", damaged));
    pack("qv_gra3.kvt", {"FINE"});
    ArchiveSet archives;
    std::vector<std::string> problems;
    archives.loadAll("NULL", &problems);
    // Exactly one problem, starting with the archive's path: the absent archives add none, and the
    // archive packed beside the damaged one still loads.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("qv_gra2.kvt: ", 0), 0u) << problems[0];
    EXPECT_EQ(archives.gra[1].count(), 0);
    EXPECT_TRUE(archives.findPicture("fine"));
}

TEST_F(ArchiveSetTest, EntryReadsSeeWhatTheFileHolds) {
    pack("qv_anim.kvt", {"A", "B"});
    ArchiveSet archives;
    archives.loadAll("NULL");
    ArchiveHit last = archives.findAnimation("b");
    ASSERT_TRUE(last);

    InputFile file;
    ASSERT_TRUE(openEntry(last, file));
    // One byte more than is read, so the zeroed last element ends the string for the comparison.
    char first[13] = {};
    ASSERT_EQ(file.read(first, 12), 12u);
    EXPECT_STREQ(first, "qv_anim.kvt:");

    // The last entry cut short by two bytes: the read returns what is there.
    fs::resize_file("qv_anim.kvt", fs::file_size("qv_anim.kvt") - 2);
    // The entry held "qv_anim.kvt:B", and the cut takes off ":B". The set is not reloaded, so the
    // read works from the old index entry but sees the file as it is now.
    EXPECT_EQ(text(readEntry(last)), "qv_anim.kvt");

    // An archive gone at request time: the request does nothing.
    fs::remove("qv_anim.kvt");
    EXPECT_FALSE(readEntry(last));
    EXPECT_FALSE(openEntry(last, file));
    // A hit that found nothing can be passed on without a check and reads as nothing.
    EXPECT_FALSE(readEntry(ArchiveHit{}));
}

}  // namespace
}  // namespace orv
