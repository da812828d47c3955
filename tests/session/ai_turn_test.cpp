// The computer's turn with the built-in opponent on its background thread: first move
// as Red, take-backs against the computer, stale answers after a change of game, the
// one-slot queue, the level's settings and the no-check rule.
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
    EXPECT_TRUE(screen->ai_thinking);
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
    EXPECT_TRUE(screen->ai_thinking);  // at once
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
    EXPECT_FALSE(screen->ai_thinking);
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
    ASSERT_TRUE(screen->game_over);
    ASSERT_TRUE(view->shown().overlay);
    EXPECT_TRUE(view->shown().history.undo_enabled);
    screen->press(B::UNDO);
    EXPECT_FALSE(screen->game_over);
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
    EXPECT_TRUE(screen->ai_thinking);
    // Never released, the old search is stopped by the new game; the queued one starts.
    wait_started(2);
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
    for (int i = 0; i < 50; ++i) sched.run_frames(1);
    EXPECT_EQ(search.stopped(), 1);  // and its answer went nowhere:
    EXPECT_EQ(screen->game().moves().size(), 1u);
    EXPECT_EQ(search.started(), 2);
    expect_invariants();
}

TEST_F(SessionFixture, MenuDuringAComputerMoveThenResume) {
    start_ai(1, BoardState::RED);
    play("h2e2");
    ASSERT_TRUE(screen->ai_thinking);
    search.hold();
    screen->press(B::MENU);
    EXPECT_FALSE(screen->ai_thinking);
    // (The search had already started or has not; either way its answer is void.)
    search.unhold();
    for (int i = 0; i < 100; ++i) sched.run_frames(1);
    EXPECT_EQ(screen->game().moves().size(), 1u);
    restart();
    make_screen();
    screen->press(B::CONTINUE);
    EXPECT_EQ(screen->game().moves().size(), 1u);
    EXPECT_EQ(screen->game().side_to_move(), BoardState::BLACK);
    EXPECT_TRUE(screen->ai_thinking);  // the computer moves again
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
    EXPECT_TRUE(screen->ai_thinking);
    settle_ai();
    EXPECT_EQ(screen->game().moves().size(), 3u);
}

TEST_F(SessionFixture, BackgroundRestartsTheComputersMove) {
    search.hold();
    start_ai(1, BoardState::BLACK);
    wait_started(1);
    screen->go_background();
    EXPECT_FALSE(screen->ai_thinking);
    screen->go_foreground();
    EXPECT_TRUE(screen->ai_thinking);
    search.unhold();
    settle_ai();
    EXPECT_EQ(screen->game().moves().size(), 1u);
}

TEST_F(SessionFixture, LevelSettingsAndTheNoCheckRule) {
    for (int level = 0; level <= 5; ++level) {
        start_ai(level, BoardState::RED);
        play("h2e2");
        settle_ai();
        ASSERT_FALSE(search.requests.empty());
        const BuiltinSearchRequest& req = search.requests.back();
        EXPECT_EQ(req.depth, DIFFICULTY[level].depth) << level;
        EXPECT_EQ(req.time, DIFFICULTY[level].time) << level;
        EXPECT_FALSE(req.no_check) << level;  // no run of checks yet
        EXPECT_EQ(req.side, BoardState::BLACK);
        EXPECT_EQ(req.history, (std::vector<std::string>{"h2e2"}));
        EXPECT_EQ(req.position_history.size(), 2u);
        if (level == 5) {
            EXPECT_EQ(req.style, 0.0);
        }
    }
    // A saved game in which the computer (Black) checked with each of its last three
    // moves: below the fifth level its next search may not check again.
    Game checks = *Game::from_fen("4k4/r8/9/9/9/9/9/9/9/3K5 b - - 0 1");
    for (const char* code : {"a8a0", "d0d1", "a0a1", "d1d0", "a1a0"})
        ASSERT_TRUE(checks.play(code));
    for (int level = 0; level <= 5; ++level) {
        SavedGame saved;
        saved.game = checks;
        saved.mode = MainScreen::MODE_AI;
        saved.difficulty = level;
        GameResume::save(saved.to_json());
        screen->press(B::CONTINUE);
        play("d0d1");
        settle_ai();
        const BuiltinSearchRequest& req = search.requests.back();
        EXPECT_EQ(req.check_streak, 3) << level;
        EXPECT_EQ(req.no_check, level <= 3) << level;
    }
}

// Playing styles: levels with a style chance draw one of the four at their first search
// of a game; levels without keep the current style; the top level plays without one.
TEST_F(SessionFixture, PlayingStyleByLevel) {
    struct Case {
        int level;
        double before;
        bool drawn;
        double after;  // when not drawn
    };
    for (const Case& c :
         {Case{0, 0.5, false, 0.5}, Case{1, -1.0, false, -1.0}, Case{2, 0.0, true, 0},
          Case{3, 0.0, true, 0}, Case{4, 0.0, true, 0}, Case{5, 1.0, false, 0.0}}) {
        screen->ai_style = c.before;
        start_ai(c.level, BoardState::BLACK);
        settle_ai();
        const double style = search.requests.back().style;
        EXPECT_EQ(style, screen->ai_style);
        if (c.drawn) {
            EXPECT_TRUE(style == -1.0 || style == -0.5 || style == 0.5 || style == 1.0)
                << c.level << ": " << style;
        } else {
            EXPECT_EQ(style, c.after) << c.level;
        }
    }
}

// In an endgame the computer plays at the top level at full strength, whatever level was
// chosen; phones cut its time.
TEST_F(SessionFixture, EndgamesSearchAtTheTopLevelAtFullStrength) {
    struct Case {
        bool android;
        int depth, time;
    };
    for (const Case& c : {Case{false, 9, 12000}, Case{true, 9, 4500}}) {
        android = c.android;
        make_screen();
        resume_endgame(0);
        EXPECT_TRUE(screen->ai_thinking);
        settle_ai();
        ASSERT_FALSE(search.requests.empty());
        const BuiltinSearchRequest& req = search.requests.back();
        EXPECT_EQ(req.depth, c.depth) << c.android;
        EXPECT_EQ(req.time, c.time) << c.android;
        EXPECT_EQ(req.mistake, 0.0);
        EXPECT_EQ(req.book, 0.0);
        EXPECT_EQ(req.noise, 0.0);
        EXPECT_EQ(req.style, 0.0);
        EXPECT_TRUE(req.endgame);
        EXPECT_EQ(req.side, BoardState::BLACK);
        EXPECT_EQ(screen->game().moves().size(), 2u);
    }
}

TEST_F(SessionFixture, AComputerWithoutMovesLoses) {
    const std::string fen = "3k5/8R/9/9/9/9/9/9/9/4K4 b - - 0 1";  // Black stalemated
    start_ai(1, BoardState::RED);
    SavedGame saved;
    saved.game = *Game::from_fen(fen);
    saved.mode = MainScreen::MODE_AI;
    GameResume::save(saved.to_json());
    screen->press(B::CONTINUE);  // the computer is to move and has none
    ASSERT_TRUE(screen->game_over);
    EXPECT_EQ(view->shown().overlay->title, "红方获胜");
    EXPECT_EQ(view->shown().overlay->subtitle, "困毙");
}

TEST_F(SessionFixture, AnIllegalAnswerIsSearchedAgain) {
    search.answers = {Move{0, 0, 5, 5}};
    start_ai(1, BoardState::BLACK);
    settle_ai();
    EXPECT_EQ(search.started(), 2);
    EXPECT_EQ(screen->game().moves().size(), 1u);
}

}  // namespace
}  // namespace xq::test
