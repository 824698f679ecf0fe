/*
 * Checks how player progress is kept between runs in "save0.dat", "kaiso.dat" and the settings
 * store. Most tests prepare a file on disk or flags in memory, start an engine or call
 * saveGlobalData, and then compare both sides. Saving first merges an intact file into memory and
 * then writes the result, so the state on disk before the call matters. Each test has its own game
 * directory, and the helpers build files with a matching integrity value so that damage can be
 * added on purpose.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "persistence/GlobalData.h"
#include "persistence/Persistence.h"
#include "platform/Files.h"
#include "support/TestGame.h"

namespace orv::test {
namespace {

using Bytes = std::vector<uint8_t>;

std::string inGame(const TestGame& game, const std::string& name) { return game.dir + "/" + name; }

// A file that cannot be read comes back as an empty array, so the size assertions and integrity
// checks then fail instead of the helper.
Bytes fileBytes(const std::string& path) { return readWholeFile(path).value_or(Bytes{}); }

// Flags are numbered from the lowest bit of each byte: flag 12 is bit 4 of byte 1, and flag 1000
// is bit 0 of byte 125.
bool testBit(const uint8_t* bytes, int n) { return (bytes[n >> 3] >> (n & 7)) & 1; }
void setBit(uint8_t* bytes, int n) { bytes[n >> 3] |= uint8_t(1u << (n & 7)); }

// Copied byte by byte because the offset need not be aligned for a 32-bit read.
int32_t le32(const Bytes& bytes, int offset) {
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

void putLe32(Bytes& bytes, int offset, int32_t value) { std::memcpy(bytes.data() + offset, &value, 4); }

// A "save0.dat" made of the given blocks with a correct integrity value.
Bytes stamped(Bytes blocks) {
    // The integrity value covers only the blocks and is stored directly behind them, so the array
    // must be enlarged before it is written.
    blocks.resize(GlobalDataFileSize);
    putLe32(blocks, GlobalBlocksSize, int32_t(globalDataIntegrity({blocks.data(), size_t(GlobalBlocksSize)})));
    return blocks;
}

// The four bit blocks of the file and where the engine keeps each.
struct FlagBlock {
    const char* name;
    int offset;
    // A function and not a pointer, because the table exists before any engine does and each test
    // has an engine of its own.
    uint8_t* (*memory)(Engine&);
    int memoryBit;  // set only in memory before the merge
    int fileBit;    // set only on disk before the merge
};

const FlagBlock FlagBlocks[] = {
    {"E flags", EFlagsBlockOffset, [](Engine& e) { return e.vars.E.bytes.data(); }, 3, 1000},
    {"viewer pictures", ViewerBlockOffset, [](Engine& e) { return e.progress.ViewerPictures.bytes.data(); }, 0, 1999},
    {"recollection flags", RecollectionBlockOffset,
     [](Engine& e) { return e.progress.RecollectionFlags.bytes.data(); }, 1500, 7},
    {"read marks", ReadMarksBlockOffset, [](Engine& e) { return e.text.ReadMarks.data(); }, 80000, 12},
};

const Scripts Main{{"main", "text\n"}};

// The published CRC-32 check value for these nine digits is 0xCBF43926. This routine leaves out
// the final inversion, so the complement is expected. Empty input must return the starting value
// unchanged, which lets a calculation be continued in pieces.
TEST(GlobalData, IntegrityIsTheReflectedCrcWithoutInversion) {
    const char* check = "123456789";
    const Bytes bytes(check, check + 9);
    EXPECT_EQ(crc32Continue(0xFFFFFFFFu, bytes), ~0xCBF43926u);
    EXPECT_EQ(crc32Continue(0x12345678u, {}), 0x12345678u);
}

TEST(GlobalData, FirstStartCreatesBothFiles) {
    TestGame game(Main);
    EngineRun run(game);
    const Bytes global = fileBytes(inGame(game, "save0.dat"));
    ASSERT_EQ(global.size(), size_t(GlobalDataFileSize));
    EXPECT_TRUE(globalDataFileIntact(global));
    EXPECT_EQ(fileBytes(inGame(game, "kaiso.dat")), Bytes(RecordSlotsFileSize, 0));
    EXPECT_FALSE(fileExists(inGame(game, "save0.dat.damaged")));
}

TEST(GlobalData, MergeKeepsEveryFlagSetOnEitherSide) {
    TestGame game(Main);
    EngineRun run(game);
    Engine& e = *run.engine;
    Bytes disk(GlobalBlocksSize, 0);
    for (const FlagBlock& block : FlagBlocks) {
        // Each flag is set on one side only, so finding both on both sides afterwards proves that
        // the merge goes in both directions.
        setBit(block.memory(e), block.memoryBit);
        setBit(disk.data() + block.offset, block.fileBit);
    }
    // Byte 300 lies beyond the last picture flag used here, 1999, which is in byte 249.
    disk[ViewerBlockOffset + 300] = 0xAB;  // a spare byte: the engine keeps what it finds
    // The two counters share no bits, so a merge by OR would show up as 0x3F3F.
    putLe32(disk, ViewerBlockOffset + SpriteChangeCountOffset, 0x0F0F);
    e.scene.SpriteChangeCount = 0x3030;
    ASSERT_TRUE(writeFileAtomic(inGame(game, "save0.dat"), stamped(disk)));

    saveGlobalData(e);

    const Bytes written = fileBytes(inGame(game, "save0.dat"));
    ASSERT_TRUE(globalDataFileIntact(written));
    for (const FlagBlock& block : FlagBlocks) {
        SCOPED_TRACE(block.name);
        for (int bit : {block.memoryBit, block.fileBit}) {
            EXPECT_TRUE(testBit(block.memory(e), bit)) << "memory bit " << bit;
            EXPECT_TRUE(testBit(written.data() + block.offset, bit)) << "file bit " << bit;
        }
    }
    EXPECT_EQ(written[ViewerBlockOffset + 300], 0xAB);
    // The counter is the engine's in write mode, not an OR of both.
    EXPECT_EQ(le32(written, ViewerBlockOffset + SpriteChangeCountOffset), 0x3030);
    EXPECT_EQ(e.scene.SpriteChangeCount, 0x3030);
    EXPECT_FALSE(fileExists(inGame(game, "save0.dat.damaged")));
}

// A file that cannot be trusted gives nothing: memory keeps its flags but loses its read
// marks, the file is rebuilt from memory, and a damaged original is kept beside it.
TEST(GlobalData, DamagedOrMissingFileIsRebuiltFromMemory) {
    struct Damage {
        const char* name;
        // `apply` changes the finished file after its integrity value was computed. With `removed`
        // set, the file is deleted instead.
        void (*apply)(Bytes&);
        bool removed;
    };
    const Damage damages[] = {
        {"a flipped flag byte", [](Bytes& b) { b[EFlagsBlockOffset + 125] ^= 0x10; }, false},
        {"a flipped read-mark byte", [](Bytes& b) { b[GlobalBlocksSize - 1] ^= 0x01; }, false},
        {"a flipped integrity byte", [](Bytes& b) { b[GlobalBlocksSize + 3] ^= 0x80; }, false},
        {"one byte short", [](Bytes& b) { b.pop_back(); }, false},
        {"empty", [](Bytes& b) { b.clear(); }, false},
        {"deleted while playing", [](Bytes&) {}, true},
    };
    TestGame game(Main);
    EngineRun run(game);
    Engine& e = *run.engine;
    const std::string path = inGame(game, "save0.dat"), copy = path + ".damaged";
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // A copy left by the previous case would hide a missing one, and the flags are reset for
        // the same reason.
        removeFile(copy);
        e.vars.E.clear();
        e.vars.E.set(3, true);
        e.text.ReadMarks.fill(0);
        // This read mark exists only in memory and must be gone afterwards, unlike E flag 3, which
        // must survive.
        setBit(e.text.ReadMarks.data(), 77);
        Bytes disk(GlobalBlocksSize, 0);
        // Set only in the damaged file, so neither flag may turn up in memory or in the rebuilt
        // file.
        setBit(disk.data() + EFlagsBlockOffset, 1000);
        setBit(disk.data() + ReadMarksBlockOffset, 12);
        disk = stamped(disk);
        damage.apply(disk);
        if (damage.removed) removeFile(path);
        else ASSERT_TRUE(writeFileAtomic(path, disk));

        saveGlobalData(e);

        EXPECT_TRUE(e.vars.E.test(3));
        EXPECT_FALSE(e.vars.E.test(1000));
        EXPECT_EQ(e.text.ReadMarks, decltype(e.text.ReadMarks){});
        const Bytes written = fileBytes(path);
        ASSERT_TRUE(globalDataFileIntact(written));
        EXPECT_TRUE(testBit(written.data() + EFlagsBlockOffset, 3));
        EXPECT_FALSE(testBit(written.data() + EFlagsBlockOffset, 1000));
        // A missing file leaves nothing to keep; otherwise the copy must match the damaged bytes
        // exactly.
        if (damage.removed) EXPECT_FALSE(fileExists(copy));
        else EXPECT_EQ(fileBytes(copy), disk);
    }
}

TEST(GlobalData, ProgressSurvivesARestart) {
    TestGame game(Main);
    // Includes both ends of the 32-bit range, since the globals are stored as decimal text and
    // must be read back without loss.
    const std::array<int32_t, 10> globals{0, -5, 7, 0, 2147483647, 0, 0, 0, 0, -2147483647 - 1};
    {
        EngineRun run(game);
        Engine& e = *run.engine;
        e.vars.G = globals;
        e.scene.SpriteChangeCount = 1234;
        e.vars.E.set(4, true);
        e.progress.ViewerPictures.set(10, true);
        e.progress.RecordSlots[3].entries[0] = 5;
        e.progress.RecordSlots[3].entries[1] = 9;
        std::strcpy(e.progress.RecordSlots[3].name.data(), sjis("回想").c_str());
        saveGlobalData(e);
        // The engine is destroyed at the end of this block without saving the counter again, so
        // 1234 is what the file and the second engine must show.
        e.scene.SpriteChangeCount = 99;  // changes after the last synchronisation are not kept
    }
    const Bytes written = fileBytes(inGame(game, "save0.dat"));
    ASSERT_EQ(written.size(), size_t(GlobalDataFileSize));
    EXPECT_EQ(le32(written, ViewerBlockOffset + SpriteChangeCountOffset), 1234);
    SettingsStore store(game.configDir);
    EXPECT_EQ(store.readText(SettingsKey, SettingsSection, "GV01", ""), "-5");
    EXPECT_EQ(store.readText(SettingsKey, SettingsSection, "GV09", ""), "-2147483648");

    // A second engine on the same directory has only the files and the settings to restore from.
    EngineRun again(game);
    const Engine& e = *again.engine;
    EXPECT_EQ(e.vars.G, globals);
    EXPECT_EQ(e.scene.SpriteChangeCount, 1234);
    EXPECT_TRUE(e.vars.E.test(4));
    EXPECT_TRUE(e.progress.ViewerPictures.test(10));
    EXPECT_EQ(e.progress.RecordSlots[3].entries[0], 5);
    EXPECT_EQ(e.progress.RecordSlots[3].entries[1], 9);
    EXPECT_EQ(e.progress.RecordSlots[3].entries[2], 0);
    EXPECT_STREQ(e.progress.RecordSlots[3].name.data(), sjis("回想").c_str());
}

// The file holds ten slots of 50 four-byte entries, 2000 bytes in all, followed by names of 64
// bytes each. This one ends ten bytes into the second name.
TEST(GlobalData, RecordSlotsOfTheWrongSizeAreReadAsFarAsTheyGo) {
    TestGame game(Main);
    Bytes slots(2000 + 64 + 10, 0);
    putLe32(slots, 0, 7);                      // slot 0, entry 0
    putLe32(slots, 2000 - 4, -1);              // slot 9, entry 49
    std::memset(slots.data() + 2000, 'A', 64);  // slot 0's name fills its field
    std::memcpy(slots.data() + 2064, "BCDEFGHIJK", 10);  // slot 1's name, cut off by the end
    ASSERT_TRUE(writeFileAtomic(inGame(game, "kaiso.dat"), slots));

    EngineRun run(game);
    const auto& loaded = run.engine->progress.RecordSlots;
    EXPECT_EQ(loaded[0].entries[0], 7);
    EXPECT_EQ(loaded[9].entries[49], -1);
    // A name that fills its field has no terminator, so the last byte is given up for one and 63
    // letters remain.
    EXPECT_EQ(std::string(loaded[0].name.data()), std::string(63, 'A'));
    EXPECT_STREQ(loaded[1].name.data(), "BCDEFGHIJK");
    EXPECT_STREQ(loaded[2].name.data(), "");
    // The short original is kept beside the file, which is then written again in full from what
    // could be read.
    EXPECT_EQ(fileBytes(inGame(game, "kaiso.dat.damaged")), slots);
    EXPECT_EQ(fileBytes(inGame(game, "kaiso.dat")), encodeRecordSlots(loaded));
}

// A directory under the file's name can be neither read nor replaced. Start and save must get past
// it, and the globals must still reach the settings store.
TEST(GlobalData, DirectoriesInTheWayBreakNothing) {
    TestGame game(Main);
    std::filesystem::create_directory(inGame(game, "save0.dat"));
    std::filesystem::create_directory(inGame(game, "kaiso.dat"));
    EngineRun run(game);
    run.engine->vars.G[2] = 8;
    saveGlobalData(*run.engine);
    EXPECT_TRUE(std::filesystem::is_directory(inGame(game, "save0.dat")));
    EXPECT_TRUE(std::filesystem::is_directory(inGame(game, "kaiso.dat")));
    EXPECT_EQ(SettingsStore(game.configDir).readInt(SettingsKey, SettingsSection, "GV02", 0), 8);
}

// The test never calls saveGlobalData, so E flag 999 in the file shows that the script run itself
// saved it.
TEST(GlobalData, GameclrTwiceCountsTwoAndSavesTheClearFlag) {
    TestGame game(Scripts{{"main", "*gameclr\n*gameclr\n=\n"}});
    SettingsStore(game.configDir).writeInt(ClearCountKey, ClearCountSection, "Clear", 3);
    SettingsStore(game.configDir).writeInt(SettingsKey, SettingsSection, "Clear", 1);
    EngineRun run(game);
    run.untilTextWait();
    const SettingsStore& store = run.engine->store;
    EXPECT_EQ(store.readInt(ClearCountKey, ClearCountSection, "Clear", 0), 5);
    EXPECT_EQ(store.readInt(SettingsKey, SettingsSection, "Clear", 0), 1);
    EXPECT_EQ(run.engine->vars.S[100], 5);
    const Bytes written = fileBytes(inGame(game, "save0.dat"));
    ASSERT_TRUE(globalDataFileIntact(written));
    EXPECT_TRUE(testBit(written.data() + EFlagsBlockOffset, 999));
}

}  // namespace
}  // namespace orv::test
