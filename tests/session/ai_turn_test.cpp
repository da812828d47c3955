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
    ASSERT_EQ(screen->game.moves().size(), 1u);
    EXPECT_EQ(screen->game.moves()[0].side, BoardState::RED);
    EXPECT_EQ(screen->game.side_to_move(), BoardState::BLACK);
    EXPECT_TRUE(view->shown().history.undo_enabled);
    expect_invariants();
}

TEST_F(SessionFixture, TakeBackOfTheComputersOpeningMoveLetsItMoveAgain) {
    start_ai(1, BoardState::BLACK);
    settle_ai();
    const int undos = store::get_int("undos_used", 0);
    screen->_undo_move();
    EXPECT_EQ(screen->_undo_uses, 0);
    EXPECT_EQ(store::get_int("undos_used", 0), undos + 1);
    EXPECT_EQ(view->shown().badges.undo_uses, 0);
    EXPECT_EQ(view->shown().badges.undo_ink, TextInk::CINNABAR);
    EXPECT_TRUE(screen->game.moves().empty());
    EXPECT_TRUE(screen->ai_thinking);  // at once
    settle_ai();
    EXPECT_EQ(screen->game.moves().size(), 1u);
    // No take-back left: the offer instead, nothing taken back.
    screen->_undo_move();
    ASSERT_TRUE(view->shown().offer_dialog);
    EXPECT_EQ(view->shown().offer_dialog->title, "悔棋次数已用完");
    EXPECT_EQ(screen->game.moves().size(), 1u);
    // With today's advertisements used up, the daily-limit view.
    screen->ad_dialog().hide_dialog();
    use_up_ads("悔棋");
    screen->_undo_move();
    ASSERT_TRUE(view->shown().offer_dialog);
    EXPECT_EQ(view->shown().offer_dialog->title, "今日悔棋广告次数已用完");
    EXPECT_FALSE(view->shown().offer_dialog->watch_enabled);
    EXPECT_EQ(view->shown().offer_dialog->watch_caption, "今日不可观看");
}

TEST_F(SessionFixture, TakeBackAgainstTheComputerRemovesBothMoves) {
    start_ai(2, BoardState::RED);
    play("h2e2");
    settle_ai();
    ASSERT_EQ(screen->game.moves().size(), 2u);
    screen->_undo_move();
    EXPECT_TRUE(screen->game.moves().empty());
    EXPECT_EQ(screen->game.side_to_move(), BoardState::RED);
    EXPECT_FALSE(screen->ai_thinking);
    expect_invariants();
}

TEST_F(SessionFixture, TakeBackAfterTheComputerLostReturnsToThePlayer) {
    // The player (Red) mates; after the game a take-back removes the mating move.
    screen->_on_player_side_selected(BoardState::RED);
    screen->_on_difficulty_selected(0);
    settle_ai();
    const std::string fen = "3k5/8R/9/9/9/R8/9/9/9/4K4 w - - 0 1";
    ASSERT_TRUE(screen->_load_human_duel_snapshot(
        {{"initial_fen", fen}, {"fen", fen}, {"moves", nlohmann::json::array()}},
        MainScreen::MODE_AI, false));
    play("a4d4");
    ASSERT_TRUE(screen->game_over);
    ASSERT_TRUE(view->shown().overlay);
    EXPECT_TRUE(view->shown().history.undo_enabled);
    screen->_undo_move();
    EXPECT_FALSE(screen->game_over);
    EXPECT_FALSE(view->shown().overlay);
    EXPECT_TRUE(screen->game.moves().empty());
    EXPECT_EQ(screen->game.side_to_move(), BoardState::RED);
    EXPECT_EQ(view->shown().turn.text, "红方行棋");
}

TEST_F(SessionFixture, AnswerForAnOldGameIsDroppedAndOneMoveFollows) {
    search.hold();
    start_ai(1, BoardState::BLACK);
    wait_started(1);
    screen->_on_restart();  // a new game while the first search still runs
    EXPECT_TRUE(screen->ai_thinking);
    search.release();  // the old search answers: dropped, the queued one starts
    wait_started(2);
    EXPECT_TRUE(screen->game.moves().empty());
    search.release();
    settle_ai();
    EXPECT_EQ(screen->game.moves().size(), 1u);
    EXPECT_EQ(search.started(), 2);
    for (int i = 0; i < 50; ++i) sched.run_frames(1);
    EXPECT_EQ(screen->game.moves().size(), 1u);  // exactly one computer move
}

TEST_F(SessionFixture, MenuDuringAComputerMoveThenResume) {
    start_ai(1, BoardState::RED);
    play("h2e2");
    ASSERT_TRUE(screen->ai_thinking);
    search.hold();
    screen->_show_menu();
    EXPECT_FALSE(screen->ai_thinking);
    // (The search had already started or has not; either way its answer is void.)
    search.unhold();
    for (int i = 0; i < 100; ++i) sched.run_frames(1);
    EXPECT_EQ(screen->game.moves().size(), 1u);
    restart();
    make_screen();
    screen->_resume_saved_game();
    EXPECT_EQ(screen->game.moves().size(), 1u);
    EXPECT_EQ(screen->game.side_to_move(), BoardState::BLACK);
    EXPECT_TRUE(screen->ai_thinking);  // the computer moves again
    settle_ai();
    EXPECT_EQ(screen->game.moves().size(), 2u);
}

TEST_F(SessionFixture, ResumingAsBlackFlipsAndStartsTheComputer) {
    start_ai(3, BoardState::BLACK);
    settle_ai();
    screen->on_board_press({0, 0});
    screen->on_board_press({0, 1});  // a chariot step
    sched.advance(MainScreen::MOVE_WAIT_MS);
    ASSERT_EQ(screen->game.moves().size(), 2u);
    screen->_on_app_paused();
    restart();
    make_screen();
    screen->_resume_saved_game();
    EXPECT_TRUE(view->shown().flipped);
    EXPECT_EQ(screen->difficulty, 3);
    EXPECT_TRUE(screen->ai_thinking);
    settle_ai();
    EXPECT_EQ(screen->game.moves().size(), 3u);
}

TEST_F(SessionFixture, BackgroundRestartsTheComputersMove) {
    search.hold();
    start_ai(1, BoardState::BLACK);
    wait_started(1);
    screen->_on_app_paused();
    EXPECT_FALSE(screen->ai_thinking);
    screen->_on_app_resumed();
    EXPECT_TRUE(screen->ai_thinking);
    search.unhold();
    settle_ai();
    EXPECT_EQ(screen->game.moves().size(), 1u);
}

TEST_F(SessionFixture, LevelSettingsAndTheNoCheckRule) {
    for (int level = 0; level <= 5; ++level) {
        start_ai(level, BoardState::RED);
        screen->_ai_check_count = MainScreen::MAX_AI_CHECK_STREAK;
        play("h2e2");
        settle_ai();
        ASSERT_FALSE(search.requests.empty());
        const BuiltinSearchRequest& req = search.requests.back();
        EXPECT_EQ(req.depth, DIFFICULTY[level].depth) << level;
        EXPECT_EQ(req.time, DIFFICULTY[level].time) << level;
        EXPECT_EQ(req.no_check, level <= 3) << level;
        EXPECT_EQ(req.side, BoardState::BLACK);
        EXPECT_EQ(req.history, (std::vector<std::string>{"h2e2"}));
        EXPECT_EQ(req.position_history.size(), 2u);
        if (level == 5) {
            EXPECT_EQ(req.style, 0.0);
        }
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
        EXPECT_EQ(screen->game.moves().size(), 2u);
    }
}

TEST_F(SessionFixture, AComputerWithoutMovesLoses) {
    const std::string fen = "3k5/8R/9/9/9/9/9/9/9/4K4 b - - 0 1";  // Black stalemated
    start_ai(1, BoardState::RED);
    ASSERT_TRUE(screen->_load_human_duel_snapshot(
        {{"initial_fen", fen}, {"fen", fen}, {"moves", nlohmann::json::array()}},
        MainScreen::MODE_AI, false));
    screen->_check_game_end();
    ASSERT_TRUE(screen->game_over);
    EXPECT_EQ(view->shown().overlay->title, "红方获胜");
    EXPECT_EQ(view->shown().overlay->subtitle, "困毙");
}

TEST_F(SessionFixture, AnIllegalAnswerIsSearchedAgain) {
    search.answers = {Move{0, 0, 5, 5}};
    start_ai(1, BoardState::BLACK);
    settle_ai();
    EXPECT_EQ(search.started(), 2);
    EXPECT_EQ(screen->game.moves().size(), 1u);
}

}  // namespace
}  // namespace xq::test
