// The backlog list: the log it shows, its layout, scrolling and voice rows; the views'
// refusal without a game in progress, and a headless run through the input routing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "text/BacklogViewFixture.h"

namespace orv::test {
namespace {

// --- The log -----------------------------------------------------------------------------

TEST(BacklogView, TheTwoHundredAndFirstLineDropsTheOldest) {
    ViewRun v;
    // Counting from 0 to 200 adds 201 lines, one more than the log holds, so L0 is the one that
    // goes.
    for (int n = 0; n <= 200; ++n) v.addLines({"L" + std::to_string(n)});
    const std::vector<std::string> lines = backlogLines(v.e());
    EXPECT_EQ(v.e().backlog.BacklogCount, 200);
    EXPECT_EQ(lines.front(), "L1");
    EXPECT_EQ(lines.back(), "L200");
}

// --- The backlog list --------------------------------------------------------------------

TEST(BacklogView, OpensOverTheDarkenedSceneAndClosesToTheScreenAsItWas) {
    ViewRun v;
    v.addLines(numberedLines(100));
    // Taken before opening, so that closing can be compared with the whole picture and not just a
    // few sampled points.
    const std::vector<uint8_t> before = v.snapshot();
    openBacklog(v.e());
    EXPECT_TRUE(v.e().loop.BacklogOpen);
    EXPECT_TRUE(v.e().loop.OverlayActive);
    // The speed button is switched off while the list is up, and closing has to give it back.
    EXPECT_FALSE(v.e().loop.controls.speedButton[0]);
    EXPECT_EQ(v.sounds(), std::vector<std::string>{"play se SSE09"});
    // A point clear of text and bar. Each channel is scaled by 40/256 and cut down, so 0x80C0F0
    // becomes 0x141E25.
    EXPECT_EQ(v.at(500, 580), darkened(SceneColour));
    EXPECT_EQ(v.at(690, 300), throughFullMask(BarColour));  // the bar blended in at (680, 10)
    EXPECT_EQ(v.at(679, 300), darkened(SceneColour));
    // At offset 0 the cursor's top is at y 510, so this samples its fourth row.
    EXPECT_EQ(v.at(690, 513), throughFullMask(CursorColour));

    closeBacklog(v.e());
    EXPECT_FALSE(v.e().loop.BacklogOpen);
    EXPECT_FALSE(v.e().loop.OverlayActive);
    EXPECT_TRUE(v.e().loop.controls.speedButton[0]);
    EXPECT_EQ(v.e().vars.S[65], 0);
    EXPECT_TRUE(v.e().backlogView.bar.empty());
    EXPECT_TRUE(v.snapshot() == before) << "the screen did not come back";
    // The list must leave the screen buffer's contents alone as well as restore what is visible.
    EXPECT_EQ(colourAt(v.e().ScreenBuffer, 400, 300), ScreenColour);
}

TEST(BacklogView, ShowsTheLinesOfTheOffsetWithTheCursor) {
    struct Case {
        int lines, offset, first, cursorY;  // cursorY -1: no cursor
    };
    // The first line is the line count less 29 visible rows less the offset: 100 - 29 - 35 = 36.
    // The cursor travels 448 pixels up from 510 over the 71 possible offsets, so offset 35 gives
    // 510 - 35 * 448 / 71 = 510 - 220 = 290. Ten lines all fit, so no cursor is drawn.
    const Case cases[] = {{10, 0, 0, -1}, {100, 0, 71, 510}, {100, 71, 0, 62}, {100, 35, 36, 290}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines at offset " << c.offset);
        ViewRun v;
        v.addLines(numberedLines(c.lines));
        openBacklog(v.e());
        v.e().backlogView.ScrollOffset = c.offset;
        drawBacklog(v.e());
        for (int i = 0; i < BacklogVisibleRows; ++i) {
            const int line = c.first + i;
            const bool voice = line < c.lines && line % 5 == 0 && i > 0;
            EXPECT_EQ(v.e().backlogView.RowVoices[i], voice ? numberedLine(line).substr(1) : "") << "row " << i;
            // Voice rows must not count as lit: the strip's colour is bright in one channel only,
            // while rowLit wants all three above 150.
            EXPECT_EQ(rowLit(v.visible(), i), line < c.lines && line % 5 != 0) << "row " << i;
            // A voice line shows its strip, except in the top row, which stays dark.
            if (line < c.lines && line % 5 == 0) {
                EXPECT_EQ(v.at(85, rowTop(i) + 5), voice ? throughFullMask(ReplayColour) : darkened(SceneColour))
                    << "row " << i;
            }
        }
        if (c.cursorY < 0) {
            // Where the cursor would rest at offset 0, the bare bar shows instead.
            EXPECT_EQ(v.at(690, 513), throughFullMask(BarColour));
        } else {
            EXPECT_EQ(v.at(690, c.cursorY + 3), throughFullMask(CursorColour));
            // The pixel just above is still bar, which pins the cursor's top edge exactly.
            EXPECT_EQ(v.at(690, c.cursorY - 1), throughFullMask(BarColour));
        }
    }
}

TEST(BacklogView, FewLinesScrollTheOffsetButNotTheView) {
    ViewRun v;
    v.addLines(numberedLines(10));
    openBacklog(v.e());
    const std::vector<uint8_t> shown = v.snapshot();
    backlogWheel(v.e(), 1);
    // The upper limit is the line count less the visible rows, 10 - 29 = -19, and it is applied
    // even though it is negative: one wheel step from 0 lands on -19, not 4.
    EXPECT_EQ(v.e().backlogView.ScrollOffset, -19);
    EXPECT_TRUE(v.snapshot() == shown);
    backlogMouseDown(v.e(), false, 690, 30);
    backlogMouseUp(v.e());
    EXPECT_TRUE(v.snapshot() == shown);
    // The down arrow applies the lower limit, which brings the negative offset back to 0.
    backlogMouseDown(v.e(), false, 690, 550);
    EXPECT_EQ(v.e().backlogView.ScrollOffset, 0);
    EXPECT_TRUE(v.snapshot() == shown);
}

TEST(BacklogView, WheelArrowsAndTrackScrollWithinTheLog) {
    struct Case {
        const char* name;
        int start;
        int wheel;  // 0: a left press at (x, y) instead
        int x, y;
        int offset, pressState;
    };
    // A wheel step moves 4 lines and an arrow press 2, both held within 0 to 71: 69 + 4 stops at
    // 71. A track press sets the offset from its height, (510 - y) * 71 / 448, so y 286 gives 35
    // (35.5 cut down) and anything below 510 gives 0. The edge cases fix the hit areas: x 681 and
    // 711 count but 680 and 712 do not, and y 61 is still the arrow while 62 is already the track.
    const Case cases[] = {
        {"wheel forward", 0, 1, 0, 0, 4, 0},
        {"wheel forward stops at the oldest", 69, 1, 0, 0, 71, 0},
        {"wheel back stops at the newest", 2, -1, 0, 0, 0, 0},
        {"up arrow", 0, 0, 690, 30, 2, 1},
        {"up arrow stops at the oldest", 70, 0, 681, 61, 71, 1},
        {"down arrow", 10, 0, 711, 532, 8, 2},
        {"down arrow stops at the newest", 1, 0, 690, 577, 0, 2},
        {"track top", 20, 0, 690, 62, 71, 3},
        {"track middle", 0, 0, 690, 286, 35, 3},
        {"track at 510", 20, 0, 690, 510, 0, 3},
        {"track bottom", 20, 0, 690, 527, 0, 3},
        {"left of the bar", 20, 0, 680, 30, 20, 0},
        {"right of the bar", 20, 0, 712, 300, 20, 0},
        {"above the up arrow", 20, 0, 690, 9, 20, 0},
        {"between track and down arrow", 20, 0, 690, 530, 20, 0},
    };
    ViewRun v;
    v.addLines(numberedLines(100));
    openBacklog(v.e());
    for (const Case& c : cases) {
        // All cases share one view, so the press left by the case before is released first;
        // otherwise its PressState would show up in the wheel and miss cases, which expect 0.
        backlogMouseUp(v.e());
        v.e().backlogView.ScrollOffset = c.start;
        if (c.wheel != 0) backlogWheel(v.e(), c.wheel);
        else backlogMouseDown(v.e(), false, c.x, c.y);
        EXPECT_EQ(v.e().backlogView.ScrollOffset, c.offset) << c.name;
        EXPECT_EQ(v.e().backlogView.PressState, c.pressState) << c.name;
    }
}

TEST(BacklogView, DraggingTheBarFollowsThePointerUntilRelease) {
    ViewRun v;
    v.addLines(numberedLines(100));
    openBacklog(v.e());
    backlogMouseDown(v.e(), false, 690, 300);
    // The pointer is at x 100, far left of the bar, so once the track is held only the height
    // counts. Heights of 0 and 599 lie beyond the cursor's travel and stop at its ends.
    const std::pair<int, int> moves[] = {{62, 71}, {0, 71}, {510, 0}, {599, 0}, {286, 35}};
    for (auto [y, offset] : moves) {
        backlogMouseMove(v.e(), 100, y);
        EXPECT_EQ(v.e().backlogView.ScrollOffset, offset) << "y " << y;
    }
    EXPECT_EQ(v.at(690, 510 - 35 * 448 / 71 + 3), throughFullMask(CursorColour));
    backlogMouseUp(v.e());
    // Height 62 would mean offset 71 if the drag were still on; the offset must stay at 35.
    backlogMouseMove(v.e(), 690, 62);
    EXPECT_EQ(v.e().backlogView.ScrollOffset, 35);
}

TEST(BacklogView, HoveredArrowsLightUntilThePointerLeaves) {
    ViewRun v;
    v.addLines(numberedLines(100));
    openBacklog(v.e());
    backlogMouseMove(v.e(), 690, 30);
    // The lit arrow is expected in its plain colour, whereas the resting bar is expected as
    // blended through its mask.
    EXPECT_EQ(v.at(690, 30), LitColour);
    EXPECT_EQ(v.e().backlogView.ArrowHover, 1);
    // Goes straight from one arrow to the other, with no move outside the bar in between.
    backlogMouseMove(v.e(), 690, 550);
    EXPECT_EQ(v.at(690, 550), LitColour);
    EXPECT_EQ(v.e().backlogView.ArrowHover, 2);
    backlogMouseMove(v.e(), 500, 300);
    EXPECT_EQ(v.at(690, 30), throughFullMask(BarColour));
    EXPECT_EQ(v.at(690, 550), throughFullMask(BarColour));
    EXPECT_EQ(v.e().backlogView.ArrowHover, 0);
}

TEST(BacklogView, VoiceRowsLightAndReplayAndOtherRowsDoNot) {
    ViewRun v;
    // A long log first leaves voices in rows that the short one leaves empty, as a load
    // that replaces the log does.
    v.addLines(numberedLines(100));
    openBacklog(v.e());
    ASSERT_EQ(v.e().backlogView.RowVoices[9], "V080");
    closeBacklog(v.e());
    // Only the log is replaced; the view's own row data stays, and the next opening has to refresh
    // it.
    v.e().backlog = Backlog();
    v.addLines({"@VTOP", sjis("■■■"), "@VONE", sjis("■■■")});
    openBacklog(v.e());

    EXPECT_EQ(v.at(85, rowTop(2) + 5), throughFullMask(ReplayColour));
    backlogMouseMove(v.e(), 100, rowTop(2) + 5);
    EXPECT_EQ(v.at(85, rowTop(2) + 5), throughFullMask(ReplayLitColour));
    EXPECT_EQ(v.e().backlogView.HoverRow, 2);
    // Same row, but to the right of the strip: the light depends on x as well as on the row.
    backlogMouseMove(v.e(), 500, rowTop(2) + 5);
    EXPECT_EQ(v.at(85, rowTop(2) + 5), throughFullMask(ReplayColour));
    // Zero can stand for no hovered row because the top row never acts as a voice row.
    EXPECT_EQ(v.e().backlogView.HoverRow, 0);

    const struct {
        int row;
        std::vector<std::string> sounds;
    } clicks[] = {
        {0, {}},                  // a voice in the top row replays nothing
        {9, {}},                  // below the last line
        {2, {"play se VONE"}},
    };
    for (const auto& click : clicks) {
        // Drops the opening sound and those of earlier clicks, so each click is judged alone.
        v.e().Log.clear();
        backlogMouseDown(v.e(), false, 100, rowTop(click.row) + 5);
        EXPECT_EQ(v.sounds(), click.sounds) << "row " << click.row;
    }
}

// --- Refusals and a headless run ---------------------------------------------------------

TEST(BacklogView, ViewsRefuseToOpenWithoutAGameInProgress) {
    struct Case {
        const char* name;
        int s028;
        int pages;
        std::function<void(Engine&)> open;
    };
    // The first three cases store two pages and a log line, which leaves S[28] = 0 as the reason
    // to refuse. The last has a game in progress but just one page, which gives the rewind nothing
    // to go back to.
    const Case cases[] = {
        {"backlog", 0, 2, openBacklog},
        {"page rewind", 0, 2, enterPageRewind},
        {"hidden window", 0, 2, hideWindowView},
        {"page rewind with one page stored", 1, 1, enterPageRewind},
    };
    for (const Case& c : cases) {
        ViewRun v;
        Engine& e = v.e();
        // Overrides the 1 that ViewRun has set.
        e.vars.S[28] = c.s028;
        v.addLines({"x"});
        storeNumberedPages(e, c.pages);
        const std::vector<uint8_t> before = v.snapshot();
        c.open(e);
        EXPECT_FALSE(e.loop.BacklogOpen || e.loop.OverlayActive) << c.name;
        EXPECT_EQ(e.loop.EngineMode, ModeScript) << c.name;
        EXPECT_TRUE(v.snapshot() == before && v.sounds().empty()) << c.name;
    }
}

TEST(BacklogView, HeadlessRunOpensAndClosesTheBacklogAndTheRewind) {
    // The script sets S028 itself, since no ViewRun does it here and the views would otherwise
    // refuse to open.
    TestGame game(Scripts{{"main", "!S028=1\n*voice VA\npage one\n\\\n*voice VB\npage two\n\\\npage three\n\\\n"}});
    packPictures(game, viewPictures());
    writeSoundArchive(game, "qv_se0.kvt", effects());
    const std::string input =
        "1000 click 400 300\n"      // to page two
        "2000 key Backspace\n"      // the backlog
        "2500 wheel 1\n"
        "3000 rclick 400 300\n"     // closed
        "4000 wheel 1\n"            // page one again
        "5000 rclick 400 300\n"     // back to page two
        "6000 click 400 300\n";     // to page three
    std::string output;
    // Two seconds remain after the last input at 6000, for page three to appear before the dump.
    auto dump = playHeadless(game.dir, game.configDir, input, 8000, &output);
    ASSERT_TRUE(dump) << output;
    nlohmann::json state = nlohmann::json::parse(*dump);
    std::vector<std::string> sounds;
    for (const std::string entry : state["Log"])
        if (entry.starts_with("play ")) sounds.push_back(entry);
    // In order: page one, page two, the backlog opening, then page one and page two again as the
    // rewind enters and leaves. Scrolling and closing the backlog add nothing, and page three has
    // no voice.
    EXPECT_EQ(sounds, (std::vector<std::string>{"play se VA", "play se VB", "play se SSE09", "play se VA", "play se VB"}));
    EXPECT_EQ(state["EngineMode"], 0);
    EXPECT_EQ(state["TextGrid"][1], "page three");
}

}  // namespace
}  // namespace orv::test
