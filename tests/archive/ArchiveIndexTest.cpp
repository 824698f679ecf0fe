/*
 * Tests how ArchiveIndex parses the table of names, offsets and sizes at the head of an archive,
 * in both layouts. Bytes builds an index in memory, parsed() runs it through a parse that must
 * succeed, and the tests then look at the entries and at find. Damaged tables and a missing file
 * must instead fail with a message and leave the index empty.
 */
#include "archive/ArchiveIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// Index bytes put together field by field, so each damaged case shows its fault.
struct Bytes {
    std::vector<uint8_t> data;
    Bytes& int32(int32_t value) {
        // Stored lowest byte first. The cast to unsigned makes the shifts work on the bit pattern,
        // so -1 becomes four 0xff bytes.
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(uint32_t(value) >> (8 * i)));
        return *this;
    }
    Bytes& field(const std::string& text, size_t width) {
        std::string padded = text;
        // Pads with NULs or cuts to the width. A text exactly as long as the width gets no NUL,
        // which the damaged cases use to make unterminated names.
        padded.resize(width, '\0');
        data.insert(data.end(), padded.begin(), padded.end());
        return *this;
    }
    Bytes& entry(const std::string& name, size_t width, int32_t offset, int32_t size) {
        return field(name, width).int32(offset).int32(size);
    }
};

ArchiveIndex parsed(const Bytes& bytes, IndexLayout layout) {
    ArchiveIndex index;
    std::string error;
    // The buffer is given as the whole file. EXPECT is used because ASSERT cannot return from a
    // function with a result; a failed parse still hands back the index.
    EXPECT_TRUE(index.parse(bytes.data.data(), bytes.data.size(), int64_t(bytes.data.size()), layout, &error))
        << error;
    return index;
}

TEST(ArchiveIndexTest, ShortNameLayoutUpperCasesNamesUpToTheirNul) {
    Bytes bytes;
    // The count takes 4 bytes and each entry 16 + 4 + 4, so the table ends at 52, where the first
    // entry's data starts. The second name has 15 characters, the most that leaves room for its
    // NUL.
    bytes.int32(2).entry("main", 16, 52, 3).entry("fifteen_chars__", 16, 55, 1);
    bytes.data.resize(bytes.data.size() + 4, 'x');
    ArchiveIndex index = parsed(bytes, IndexLayout::ShortName);
    ASSERT_EQ(index.count(), 2);
    EXPECT_EQ(index.nameWidth(), 16);
    EXPECT_EQ(index.entry(0).name, "MAIN");
    EXPECT_EQ(index.entry(0).offset, 52);
    EXPECT_EQ(index.entry(0).size, 3);
    EXPECT_EQ(index.entry(1).name, "FIFTEEN_CHARS__");
    EXPECT_EQ(index.find("fifteen_chars__"), 1);
}

TEST(ArchiveIndexTest, SizedNameLayoutUsesTheStoredWidth) {
    Bytes bytes;
    // Here the header is 8 bytes and an entry 28, so the table ends at 64. The explicit length 7
    // keeps the NUL inside the string; the name must stop there and drop the junk. A size of -1
    // comes through unchanged.
    bytes.int32(2).int32(20).entry("bg01", 20, 64, 10).field(std::string("ev\0junk", 7), 20).int32(74).int32(-1);
    ArchiveIndex index = parsed(bytes, IndexLayout::SizedName);
    ASSERT_EQ(index.count(), 2);
    EXPECT_EQ(index.nameWidth(), 20);
    EXPECT_EQ(index.entry(0).name, "BG01");
    EXPECT_EQ(index.entry(1).name, "EV");
    EXPECT_EQ(index.entry(1).offset, 74);
    EXPECT_EQ(index.entry(1).size, -1);
}

TEST(ArchiveIndexTest, FindIgnoresAsciiCaseAndKeepsTheFirstDuplicate) {
    Bytes bytes;
    // Entries 0 and 2 are the same name once upper-cased, and the lower index must win. The x ends
    // the hex escape before it, since it is not a hex digit.
    bytes.int32(3).int32(8).entry("Main", 8, 0, 1).entry("\x82\xa0x", 8, 1, 1).entry("MAIN", 8, 2, 1);
    ArchiveIndex index = parsed(bytes, IndexLayout::SizedName);
    for (const char* name : {"main", "Main", "MAIN"}) EXPECT_EQ(index.find(name), 0) << name;
    // Bytes above ASCII are not letters: only the trailing x is upper-cased.
    EXPECT_EQ(index.entry(1).name, "\x82\xa0X");
    EXPECT_EQ(index.find("\x82\xa0x"), 1);
    // A prefix of a stored name is no match, and neither is an empty name.
    EXPECT_EQ(index.find("mai"), -1);
    EXPECT_EQ(index.find(""), -1);
}

TEST(ArchiveIndexTest, CountZeroIsAnEmptyIndex) {
    Bytes bytes;
    // The sized layout needs its width field even when no entries follow.
    bytes.int32(0).int32(32);
    ArchiveIndex index = parsed(bytes, IndexLayout::SizedName);
    EXPECT_EQ(index.count(), 0);
    EXPECT_EQ(index.find("A"), -1);
}

TEST(ArchiveIndexTest, EntriesBeyondTheFileAreKept) {
    Bytes bytes;
    // Offset and size each exceed the 28 bytes given, and their sum, 2147483648, no longer fits an
    // int32. Only the table itself has to lie within the file.
    bytes.int32(1).entry("far", 16, 1 << 30, 1 << 30);
    ArchiveIndex index = parsed(bytes, IndexLayout::ShortName);
    ASSERT_EQ(index.count(), 1);
    EXPECT_EQ(index.entry(0).offset, 1 << 30);
}

// One broken index and the layout it is parsed with; `what` names the case in failure messages. A
// fileSize set by hand lets the file be smaller than the buffer: one case has 28 bytes of table
// but a file of 20.
struct DamagedCase {
    const char* what;
    IndexLayout layout;
    Bytes bytes;
    int64_t fileSize = -1;  // -1: the bytes are the whole file
};

TEST(ArchiveIndexTest, DamagedIndexesAreRejectedAndLeaveItEmpty) {
    const IndexLayout S = IndexLayout::ShortName, W = IndexLayout::SizedName;
    // Each case breaks one rule. Two short entries need 4 + 2 * 24 = 52 bytes, so dropping one
    // leaves 51 and must fail. The absurd width comes with a count of 0, so a width is refused
    // even when no entry would use it.
    std::vector<DamagedCase> cases = {
        {"empty file", S, Bytes{}},
        {"count cut short", S, Bytes{{1, 0}}},
        {"sized header without width", W, Bytes().int32(0)},
        {"negative count", S, Bytes().int32(-1)},
        {"negative count, sized", W, Bytes().int32(-5).int32(16)},
        {"absurd count", S, Bytes().int32(0x7fffffff).entry("a", 16, 0, 0)},
        {"table one byte short", S, [] { Bytes b; b.int32(2).entry("a", 16, 0, 0).entry("b", 16, 0, 0);
                                          b.data.pop_back(); return b; }()},
        {"table past the real file", S, Bytes().int32(1).entry("a", 16, 0, 0), 20},
        {"short name without nul", S, Bytes().int32(1).field("sixteen_chars___", 16).int32(0).int32(0)},
        {"sized name without nul", W, Bytes().int32(1).int32(4).field("abcd", 4).int32(0).int32(0)},
        {"second name without nul", W, Bytes().int32(2).int32(4).entry("ab", 4, 0, 0).field("wxyz", 4)
                                           .int32(0).int32(0)},
        {"zero name width", W, Bytes().int32(1).int32(0).int32(0).int32(0)},
        {"negative name width", W, Bytes().int32(1).int32(-8).int32(0).int32(0)},
        {"absurd name width", W, Bytes().int32(0).int32(0x7fffffff)},
        {"width wider than the file", W, Bytes().int32(1).int32(1 << 20).field("a", 64)},
    };
    for (const DamagedCase& c : cases) {
        ArchiveIndex index;
        std::string error;
        int64_t size = c.fileSize >= 0 ? c.fileSize : int64_t(c.bytes.data.size());
        EXPECT_FALSE(index.parse(c.bytes.data.data(), c.bytes.data.size(), size, c.layout, &error)) << c.what;
        // Failing is not enough: the caller must get a reason, and no entries read before the
        // fault may remain.
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(index.count(), 0) << c.what;
    }
}

TEST(ArchiveIndexTest, MissingFileLoadsEmptyWithoutPath) {
    ArchiveIndex index;
    std::string error;
    EXPECT_FALSE(index.load("/nonexistent/qv_gra.kvt", IndexLayout::SizedName, &error));
    EXPECT_EQ(index.count(), 0);
    EXPECT_TRUE(index.path().empty());
    // The message has to name the path that was tried, because the index itself keeps none after a
    // failed load.
    EXPECT_NE(error.find("/nonexistent/qv_gra.kvt: "), std::string::npos) << error;
}

}  // namespace
}  // namespace orv
