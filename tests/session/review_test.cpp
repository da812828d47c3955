// Replaying a finished game: the steps, their texts and trays, clamping, and what ends
// a review.
#include "session_fixture.h"

namespace xq::test {
namespace {

// The chariot on i8 holds the rank below the king, and the open e-file facing Red's king shuts e9,
// so a check along the d-file leaves no escape.
const std::string MATE_IN_ONE = "3k5/8R/9/9/9/R8/9/9/9/4K4 w - - 0 1";  // a4d4 mates

TEST_F(SessionFixture, ReviewClampsAndShowsTraysPerStep) {
    // Red's chariot takes a soldier, the Black king steps; three positions to review.
    start_from("3k5/9/9/9/9/R3p4/9/9/9/4K4 w - - 0 1");
    // Rank 4 is row 9 - 4 = 5, so the soldier is taken on point (4, 5), the one checked again
    // after rewinding.
    play("a4e4");
    play("d9d8");
    ASSERT_EQ(screen->game().side_to_move(), BoardState::RED);
    ASSERT_FALSE(screen->game_over());
    // Neither move finished the game, so it is ended by hand before the review is opened.
    screen->end_game(BoardState::RED, false, "认输");
    screen->press(B::REVIEW);
    ASSERT_TRUE(view->shown().review_panel);
    EXPECT_EQ(view->shown().review_panel->progress_text, "复盘  0 / 2 手");
    EXPECT_FALSE(view->shown().review_panel->first_enabled);
    EXPECT_FALSE(view->shown().review_panel->prev_enabled);
    EXPECT_TRUE(view->shown().review_panel->next_enabled);
    EXPECT_EQ(view->shown().status.text, "开局");
    EXPECT_TRUE(view->shown().bottom_tray.codes.empty());
    EXPECT_FALSE(view->shown().bar.visible);

    // Two moves give steps 0 to 2, so 99 lands on 2, where there is nothing further to step to.
    screen->seek_review(99);
    EXPECT_EQ(view->shown().review_panel->index, 2);
    EXPECT_FALSE(view->shown().review_panel->next_enabled);
    EXPECT_FALSE(view->shown().review_panel->last_enabled);
    // The code is negative because the captured piece is Black's.
    EXPECT_EQ(view->shown().bottom_tray.codes, (std::vector<int>{-BoardState::SOLDIER}));
    EXPECT_EQ(view->shown().status.text, "將四进一");
    ASSERT_TRUE(view->shown().last_move);
    EXPECT_EQ(view->shown().last_move->to, (Point{3, 1}));
    EXPECT_TRUE(view->pieces_match(screen->game().board()));

    screen->seek_review(1);
    // Red's files count from the other edge: x = 0 gives 9 - 0 = 九 and x = 4 gives 9 - 4 = 五.
    // Black's king on x = 3 above is 3 + 1 = 四.
    EXPECT_EQ(view->shown().status.text, "車九平五");
    EXPECT_EQ(view->shown().turn.text, "黑方行棋");
    // Going back must undo the capture too: the tray empties and the soldier returns to the board.
    screen->seek_review(-3);
    EXPECT_EQ(view->shown().review_panel->index, 0);
    EXPECT_TRUE(view->shown().bottom_tray.codes.empty());
    EXPECT_EQ(view->piece_at(4, 5), -BoardState::SOLDIER);

    // Restart during review ends it and starts the new game.
    screen->press(B::RESTART);
    EXPECT_FALSE(view->shown().review_panel.has_value());
    EXPECT_FALSE(view->shown().review_panel);
    EXPECT_TRUE(screen->game().moves().empty());
    EXPECT_FALSE(screen->game_over());
}

TEST_F(SessionFixture, AGameEndedOnItsFirstMoveReviewsTwoPositions) {
    start_from(MATE_IN_ONE);
    // The mate ends the game by itself, so no end_game call is needed here.
    play("a4d4");
    screen->press(B::REVIEW);
    // The total counts moves, one less than the positions that can be shown.
    EXPECT_EQ(view->shown().review_panel->total, 1);
    EXPECT_EQ(view->shown().review_panel->slider_max, 1);
    EXPECT_EQ(view->shown().status.text, "开局");
    screen->seek_review(1);
    EXPECT_EQ(view->shown().status.text, "車九平六");
    // Leaving the review brings back the result card and the final texts in place of the step's
    // own.
    screen->press(B::REVIEW_EXIT);
    EXPECT_TRUE(view->shown().overlay);
    EXPECT_EQ(view->shown().turn.text, "对局结束");
    EXPECT_EQ(view->shown().status.text, "红方获胜");
}

}  // namespace
}  // namespace xq::test
