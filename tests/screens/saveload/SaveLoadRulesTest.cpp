// The save/load dialog's rows read from slot files, sorting, the remembered row and the
// comment's limit.
#include <gtest/gtest.h>

#include <cstring>

#include "persistence/SaveSlotFile.h"
#include "platform/TextCodec.h"
#include "screens/saveload/SaveLoadRules.h"

namespace orv::test {
namespace {

std::string sjis(const char* utf8) { return utf8ToSjis(utf8); }

// Builds a header with a fixed time, 2026/05/02 09:08:07, as a vector so that the tests can damage
// single bytes. The single-digit month, day and times also check that the row shows them padded
// with zeros.
std::vector<uint8_t> header(int32_t day, const std::string& commentSjis) {
    auto h = buildSlotHeader(SaveTime{2026, 5, 2, 9, 8, 7}, day, false, commentSjis);
    return {h.begin(), h.end()};
}

TEST(SaveLoadRules, ASlotRowComesFromItsHeaderWithinTheFieldsOrShowsDamaged) {
    struct Case {
        const char* name;
        std::vector<uint8_t> head;
        int64_t size;
        SlotRow::State state;
        std::string time, details, comment;
    };
    std::vector<uint8_t> noNul = header(2, "");
    // Bytes 20 to 95 lose every 0, so the details text has no end within its field. The time in
    // the first 19 bytes stays readable, which leaves the details as the only reason for the
    // damage.
    std::fill(noNul.begin() + 20, noNul.begin() + 96, uint8_t('x'));
    std::vector<uint8_t> notSjis = header(0, "");
    notSjis[SlotCommentOffset] = 0x81;  // a lead byte with a 0 after it
    std::vector<uint8_t> badTime = header(0, "");
    // Puts a byte that is not valid Shift-JIS into the last digit of the year.
    badTime[3] = 0xFD;
    // A size of -1 stands for a file that does not exist and gives an unused row. A file one byte
    // short is damaged even though its header is perfect, so the header alone never decides.
    const Case cases[] = {
        {"missing", {}, -1, SlotRow::State::Empty, sjis(" 未登録"), " ", " "},
        {"a day and a comment", header(2, sjis("灯台")), SlotFileSize, SlotRow::State::Used,
         "2026/05/02 09:08:07", sjis(" 2日目"), sjis("灯台")},
        {"no day", header(0, ""), SlotFileSize, SlotRow::State::Used, "2026/05/02 09:08:07", " ", ""},
        {"short file", header(0, ""), SlotFileSize - 1, SlotRow::State::Damaged, sjis(" 破損"), " ", " "},
        {"shorter than a header", std::vector<uint8_t>(40, '2'), 40, SlotRow::State::Damaged, sjis(" 破損"), " ", " "},
        {"details without their end", noNul, SlotFileSize, SlotRow::State::Damaged, sjis(" 破損"), " ", " "},
        {"comment not Shift-JIS", notSjis, SlotFileSize, SlotRow::State::Damaged, sjis(" 破損"), " ", " "},
        {"time not Shift-JIS", badTime, SlotFileSize, SlotRow::State::Damaged, sjis(" 破損"), " ", " "},
    };
    for (const Case& c : cases) {
        SlotRow row = slotRowFromFile(7, c.head, c.size);
        EXPECT_EQ(row.state, c.state) << c.name;
        // The slot number comes from the argument and not from the file, so unused and damaged
        // rows show it too.
        EXPECT_EQ(row.cells[0], "07") << c.name;
        EXPECT_EQ(row.cells[1], c.time) << c.name;
        EXPECT_EQ(row.cells[2], c.details) << c.name;
        EXPECT_EQ(row.cells[3], c.comment) << c.name;
    }
}

TEST(SaveLoadRules, AHeaderClickSortsAscendingThenReversesAndAscendsAgain) {
    SaveLoadSort sort;
    const struct {
        int click;
        SaveLoadSort expected;
    } steps[] = {{1, {1, false}}, {1, {1, true}}, {1, {1, false}}, {3, {3, false}}, {9, {3, false}}};
    // The sort is carried from step to step, so the order of the steps matters. Column 9 is not
    // one to sort by, and a click on it leaves column 3 ascending as it was.
    for (const auto& step : steps) {
        sort = nextSort(sort, step.click);
        EXPECT_EQ(sort.column, step.expected.column) << "click " << step.click;
        EXPECT_EQ(sort.descending, step.expected.descending) << "click " << step.click;
    }
}

TEST(SaveLoadRules, RowsSortByTheirTextWithoutCaseAndKeepSlotOrderInTies) {
    auto row = [](int slot, const char* time, const char* comment) {
        return SlotRow{slot, SlotRow::State::Used, {std::to_string(slot), time, " ", comment}};
    };
    // The rows are given out of slot order on purpose: a sort that merely kept the order of its
    // input in ties would put 12 before 5.
    const std::vector<SlotRow> rows = {row(12, "2026/05/01 09:00:00", "b"), row(3, "2026/05/02 10:00:00", "A"),
                                       row(5, "2026/05/01 09:00:00", "a"), emptySlotRow(1)};
    const struct {
        const char* name;
        SaveLoadSort sort;
        std::vector<int> slots;
    } cases[] = {
        {"slot order", {-1, false}, {1, 3, 5, 12}},
        {"time ascending", {1, false}, {1, 5, 12, 3}},
        {"time descending", {1, true}, {3, 5, 12, 1}},
        {"comment without case", {3, false}, {1, 3, 5, 12}},
    };
    // Slots 5 and 12 share a time and stay in that order even when descending, so descending is
    // not ascending read backwards. The unused row comes first when ascending because its text
    // starts with a space, which is lower than any digit.
    for (const auto& c : cases) {
        std::vector<int> slots;
        // sortedRows gives indices into rows, not slot numbers.
        for (int index : sortedRows(rows, c.sort)) slots.push_back(rows[index].slot);
        EXPECT_EQ(slots, c.slots) << c.name;
    }
}

TEST(SaveLoadRules, TheRememberedRowStaysInTheListAndTheCommentEndsOnACharacter) {
    EXPECT_EQ(clampRow(98, slotRowCount(SaveLoadMode::Save)), 97);
    EXPECT_EQ(clampRow(98, slotRowCount(SaveLoadMode::Load)), 98);
    EXPECT_EQ(clampRow(-4, 98), 0);
    EXPECT_EQ(slotRowCount(SaveLoadMode::Save), 98);
    EXPECT_EQ(slotRowCount(SaveLoadMode::Load), 99);
    const struct {
        std::string in, out;
    } comments[] = {
        {sjis("一二三四五六七八九十一二三四五六七八九十"), sjis("一二三四五六七八九十一二三四五")},
        {"a" + sjis("一二三四五六七八九十一二三四五"), "a" + sjis("一二三四五六七八九十一二三四")},
        {"short", "short"},
    };
    // One letter and fifteen full-width characters make 31 bytes. Cutting at 30 would split the
    // last character, so only fourteen stay, 29 bytes in all.
    for (const auto& c : comments) EXPECT_EQ(cutSlotComment(c.in), c.out) << sjisToUtf8(c.in);
}

TEST(SaveLoadRules, AnEditBoxRefusesWhatShiftJisCannotHoldAndKeepsItsLimit) {
    const struct {
        const char* name;
        const char* typed;
        size_t limit;
        const char* kept;
        bool refused;
    } cases[] = {
        {"kana and letters", "灯台 ab", 30, "灯台 ab", false},
        {"half-width katakana", "ｱ灯ｲ", 30, "灯", true},
        {"emoji and hangul", "光😀한る", 30, "光る", true},
        {"control character", "a\tb", 30, "ab", true},
        {"cut at a character", "aあい", 4, "aあ", true},
    };
    // The limit counts Shift-JIS bytes although the text goes in and comes out as UTF-8: "aあ"
    // takes 3 bytes and い would make it 5, over the limit of 4. Characters refused in the middle
    // are dropped and the rest moves together. Half-width katakana are refused as well, although
    // Shift-JIS has codes for them.
    for (const auto& c : cases) {
        bool refused = false;
        EXPECT_EQ(fitToShiftJis(c.typed, c.limit, &refused), c.kept) << c.name;
        EXPECT_EQ(refused, c.refused) << c.name;
    }
}

}  // namespace
}  // namespace orv::test
