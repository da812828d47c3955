// The computer's turn in the session, with the built-in opponent on its background
// thread: first move as Red, take-backs against the computer, stale answers after a
// change of game, the one-slot queue, the menu and the background. The turn's own
// settings are tested on ComputerTurn (computer_turn_test.cpp).
#include "ai/difficulty_levels.h"
#include "persistence/storage.h"
#include "session/game_resume.h"
#include "session_fixture.h"

namespace xq::test {
namespace {

TEST_F(SessionFixture, ComputerOpensWhenThePlayerIsBlack) {
    start_ai(1, BoardState::BLACK);
    EXPECT_TRUE(view->shown().flipped);
    EXPECT_EQ(view->shown().bottom_tray.caption, "黑方所吃");
    EXPECT_EQ(view->shown().mode_text, "人机对战 · 你执黑 · 入门 · 本地AI");
    EXPECT_TRUE(screen->ai_thinking());
    EXPECT_EQ(view->shown().status.text, "AI思考中…");
    EXPECT_FALSE(view->shown().history.undo_enabled);
    settle_ai();
    ASSERT_EQ(screen->game().moves().size(), 1u);
    EXPECT_EQ(screen->game().moves()[0].side, BoardState::RED);
    EXPECT_EQ(screen->game().side_to_move(), BoardState::BLACK);
    EXPECT_TRUE(view->shown().history.undo_enabled);
    expect_invariants();
}

TEST_F(SessionFixture, TakeBackOfTheComputersOpeningMoveLetsItMoveAgain) {
    start_ai(1, BoardState::BLACK);
    settle_ai();
    const int undos = store::get_int("undos_used", 0);
    screen->press(B::UNDO);
    EXPECT_EQ(view->shown().badges.undo_uses, 0);
    EXPECT_EQ(store::get_int("undos_used", 0), undos + 1);
    EXPECT_EQ(view->shown().badges.undo_uses, 0);
    EXPECT_EQ(view->shown().badges.undo_ink, TextInk::CINNABAR);
    EXPECT_TRUE(screen->game().moves().empty());
    EXPECT_TRUE(screen->ai_thinking());  // at once
    settle_ai();
    EXPECT_EQ(screen->game().moves().size(), 1u);
    // No take-back left: the offer instead, nothing taken back.
    screen->press(B::UNDO);
    ASSERT_TRUE(view->shown().offer_dialog);
    EXPECT_EQ(view->shown().offer_dialog->title, "悔棋次数已用完");
    EXPECT_EQ(screen->game().moves().size(), 1u);
    // With today's advertisements used up, the daily-limit view.
    screen->ad_dialog().hide_dialog();
    use_up_ads("悔棋");
    screen->press(B::UNDO);
    ASSERT_TRUE(view->shown().offer_dialog);
    EXPECT_EQ(view->shown().offer_dialog->title, "今日悔棋广告次数已用完");
    EXPECT_FALSE(view->shown().offer_dialog->watch_enabled);
    EXPECT_EQ(view->shown().offer_dialog->watch_caption, "今日不可观看");
}

TEST_F(SessionFixture, TakeBackAgainstTheComputerRemovesBothMoves) {
    start_ai(2, BoardState::RED);
    play("h2e2");
    settle_ai();
    ASSERT_EQ(screen->game().moves().size(), 2u);
    screen->press(B::UNDO);
    EXPECT_TRUE(screen->game().moves().empty());
    EXPECT_EQ(screen->game().side_to_move(), BoardState::RED);
    EXPECT_FALSE(screen->ai_thinking());
    expect_invariants();
}

TEST_F(SessionFixture, TakeBackAfterTheComputerLostReturnsToThePlayer) {
    // The player (Red) mates; after the game a take-back removes the mating move.
    screen->choose_side(BoardState::RED);
    screen->choose_level(0);
    settle_ai();
    const std::string fen = "3k5/8R/9/9/9/R8/9/9/9/4K4 w - - 0 1";
    SavedGame saved;
    saved.game = *Game::from_fen(fen);
    saved.mode = MainScreen::MODE_AI;
    GameResume::save(saved.to_json());
    screen->press(B::CONTINUE);
    play("a4d4");
    ASSERT_TRUE(screen->game_over());
    ASSERT_TRUE(view->shown().overlay);
    EXPECT_TRUE(view->shown().history.undo_enabled);
    screen->press(B::UNDO);
    EXPECT_FALSE(screen->game_over());
    EXPECT_FALSE(view->shown().overlay);
    EXPECT_TRUE(screen->game().moves().empty());
    EXPECT_EQ(screen->game().side_to_move(), BoardState::RED);
    EXPECT_EQ(view->shown().turn.text, "红方行棋");
}

TEST_F(SessionFixture, AnswerForAnOldGameIsDroppedAndOneMoveFollows) {
    search.hold();
    start_ai(1, BoardState::BLACK);
    wait_started(1);
    screen->press(B::RESTART);  // a new game while the first search still runs
    EXPECT_TRUE(screen->ai_thinking());
    // Never released, the old search is stopped by the new game; the queued one starts.
    wait_started(2);
    ASSERT_TRUE(search.wait_stopped(1));
    EXPECT_EQ(search.stopped(), 1);
    EXPECT_TRUE(screen->game().moves().empty());
    search.release();
    settle_ai();
    EXPECT_EQ(screen->game().moves().size(), 1u);
    EXPECT_EQ(search.started(), 2);
    for (int i = 0; i < 50; ++i) sched.run_frames(1);
    EXPECT_EQ(screen->game().moves().size(), 1u);  // exactly one computer move
}

TEST_F(SessionFixture, NewGamesSearchDoesNotWaitForTheStaleOneToEnd) {
    search.hold();
    search.slow_stop();
    start_ai(1, BoardState::BLACK);
    wait_started(1);
    screen->press(B::RESTART);
    wait_started(2);
    EXPECT_EQ(search.stopped(), 0);  // the stale search has not returned yet
    search.unhold();
    settle_ai();
    ASSERT_TRUE(search.wait_stopped(1));
    for (int i = 0; i < 50; ++i) sched.run_frames(1);
    EXPECT_EQ(search.stopped(), 1);  // and its answer went nowhere:
    EXPECT_EQ(screen->game().moves().size(), 1u);
    EXPECT_EQ(search.started(), 2);
    expect_invariants();
}

TEST_F(SessionFixture, MenuDuringAComputerMoveThenResume) {
    start_ai(1, BoardState::RED);
    play("h2e2");
    ASSERT_TRUE(screen->ai_thinking());
    search.hold();
    screen->press(B::MENU);
    EXPECT_FALSE(screen->ai_thinking());
    // (The search had already started or has not; either way its answer is void.)
    search.unhold();
    for (int i = 0; i < 100; ++i) sched.run_frames(1);
    EXPECT_EQ(screen->game().moves().size(), 1u);
    restart();
    make_screen();
    screen->press(B::CONTINUE);
    EXPECT_EQ(screen->game().moves().size(), 1u);
    EXPECT_EQ(screen->game().side_to_move(), BoardState::BLACK);
    EXPECT_TRUE(screen->ai_thinking());  // the computer moves again
    settle_ai();
    EXPECT_EQ(screen->game().moves().size(), 2u);
}

TEST_F(SessionFixture, ResumingAsBlackFlipsAndStartsTheComputer) {
    start_ai(3, BoardState::BLACK);
    settle_ai();
    screen->press({0, 0});
    screen->press({0, 1});  // a chariot step
    sched.advance(MainScreen::MOVE_WAIT_MS);
    ASSERT_EQ(screen->game().moves().size(), 2u);
    screen->go_background();
    restart();
    make_screen();
    screen->press(B::CONTINUE);
    EXPECT_TRUE(view->shown().flipped);
    EXPECT_EQ(screen->difficulty, 3);
    EXPECT_TRUE(screen->ai_thinking());
    settle_ai();
    EXPECT_EQ(screen->game().moves().size(), 3u);
    EXPECT_EQ(search.requests.back().depth, DIFFICULTY[3].depth);  // the saved level's row
    EXPECT_FALSE(search.requests.back().endgame);
}

TEST_F(SessionFixture, BackgroundRestartsTheComputersMove) {
    search.hold();
    start_ai(1, BoardState::BLACK);
    wait_started(1);
    screen->go_background();
    EXPECT_FALSE(screen->ai_thinking());
    screen->go_foreground();
    EXPECT_TRUE(screen->ai_thinking());
    search.unhold();
    settle_ai();
    EXPECT_EQ(screen->game().moves().size(), 1u);
}

// The session hands a puzzle's turn to the computer as a puzzle, whatever level was
// chosen (what that means for the search: computer_turn_test.cpp).
TEST_F(SessionFixture, APuzzlesComputerSearchesAsOne) {
    resume_endgame(0);
    EXPECT_TRUE(screen->ai_thinking());
    settle_ai();
    ASSERT_FALSE(search.requests.empty());
    EXPECT_TRUE(search.requests.back().endgame);
    EXPECT_EQ(search.requests.back().depth, DIFFICULTY[5].depth);
    EXPECT_EQ(screen->game().moves().size(), 2u);
}

TEST_F(SessionFixture, AComputerWithoutMovesLoses) {
    const std::string fen = "3k5/8R/9/9/9/9/9/9/9/4K4 b - - 0 1";  // Black stalemated
    start_ai(1, BoardState::RED);
    SavedGame saved;
    saved.game = *Game::from_fen(fen);
    saved.mode = MainScreen::MODE_AI;
    GameResume::save(saved.to_json());
    screen->press(B::CONTINUE);  // the computer is to move and has none
    ASSERT_TRUE(screen->game_over());
    EXPECT_EQ(view->shown().overlay->title, "红方获胜");
    EXPECT_EQ(view->shown().overlay->subtitle, "困毙");
}

}  // namespace
}  // namespace xq::test
