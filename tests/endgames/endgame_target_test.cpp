// Judging a finished puzzle game against its target, and recording what was achieved.
#include "endgames/endgame_target.h"

#include <gtest/gtest.h>

#include "endgames/endgame_clock.h"
#include "endgames/endgame_progress.h"
#include "tests/persistence/temp_dir.h"

namespace xq {
namespace {

using Json = nlohmann::json;

// Checks how missing or odd fields are read: the side falls back to 1 and the target to red_win.
TEST(EndgameTarget, ReadsSideAndTargetWithTheirDefaults) {
    // The record's side decides, not the position text's letter.
    EXPECT_EQ(endgame_target::side_to_move({{"fen", "x b - - 0 1"}, {"side", -1}}), -1);
    EXPECT_EQ(endgame_target::side_to_move({{"fen", "x b - - 0 1"}}), 1);
    // The side must be a number; the text "-1" is not converted and gives the default.
    EXPECT_EQ(endgame_target::side_to_move({{"side", "-1"}}), 1);
    EXPECT_EQ(endgame_target::target_of({{"target_result", "draw"}}), "draw");
    EXPECT_EQ(endgame_target::target_of({{"target_result", "black_win"}}), "black_win");
    // A name outside the known targets is treated like a missing one.
    EXPECT_EQ(endgame_target::target_of({{"target_result", "win"}}), "red_win");
    EXPECT_EQ(endgame_target::target_of(Json::object()), "red_win");
    EXPECT_EQ(endgame_target::note("draw"), " · 谋和");
    EXPECT_EQ(endgame_target::note("black_win"), " · 黑胜目标");
    // The default target gets no note, so only the two special targets add text.
    EXPECT_EQ(endgame_target::note("red_win"), "");
}

// Covers all nine pairs of target and winner, where 1 is red, 0 a draw and -1 black. An empty
// result means the target was missed. Only the draw target accepts two endings, and a red win
// there is reported as red_win, not as draw.
TEST(EndgameTarget, JudgesEveryTargetAgainstEveryEnding) {
    struct Case {
        const char* target;
        int winner;
        const char* achieved;
    };
    const Case cases[] = {
        {"red_win", 1, "red_win"},      {"red_win", 0, ""},   {"red_win", -1, ""},
        {"draw", 1, "red_win"},         {"draw", 0, "draw"},  {"draw", -1, ""},
        {"black_win", -1, "black_win"}, {"black_win", 0, ""}, {"black_win", 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(endgame_target::achieved(c.target, c.winner), c.achieved)
            << c.target << " " << c.winner;
    }
}

class TargetRecordTest : public test::StoreFixture {};

TEST_F(TargetRecordTest, ADrawTargetMetByARedWinCountsAsAWin) {
    FakeWallClock clock;
    EndgameClock::set(&clock);
    const Json puzzle = {{"id", "draw-target"}, {"target_result", "draw"}};
    // The achieved result, not the target, is what gets recorded. Target draw with winner 1 gives
    // red_win, so the wins counter goes up and no draws field is created.
    const std::string result = endgame_target::achieved(endgame_target::target_of(puzzle), 1);
    EndgameProgress::record_result(puzzle, 11, 0, result);
    const Json record = EndgameProgress::get_record(puzzle);
    EXPECT_EQ(record["last_result"], "red_win");
    EXPECT_EQ(record["wins"], 1);
    EXPECT_FALSE(record.contains("draws"));
    EXPECT_TRUE(EndgameProgress::is_completed(puzzle));
    // The clock is local to this test, so the global pointer must be cleared before it goes out of
    // scope.
    EndgameClock::set(nullptr);
}

}  // namespace
}  // namespace xq
