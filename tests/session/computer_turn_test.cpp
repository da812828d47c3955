// The computer's turn on its own: the search settings each level row gives (and a
// phone's shorter think), the no-check rule after a run of checks, the playing styles,
// a puzzle's full strength, and an illegal answer searched again. The session around it
// (stale answers after a new game, take-backs, the menu) is tested through its commands
// in ai_turn_test.cpp and engine_turn_test.cpp.
#include "session/computer_turn.h"

#include "ai/difficulty_levels.h"
#include "frames_until.h"
#include "session_fixture.h"

namespace xq::test {
namespace {

class ComputerTurnTest : public ::testing::Test {
  protected:
    void SetUp() override { make(false); }
    void TearDown() override { search.unhold(); }
    void make(bool android) {
        turn.reset();
        turn = std::make_unique<ComputerTurn>(
            ComputerTurn::Shared{game, generation, thinking, game_over}, view, sched,
            ComputerTurn::Services{search.fn(), nullptr, android, 7, {}, {}},
            ComputerTurn::Hooks{[this](const Move& m) { played.push_back(m); }, [this] { ++lost; },
                                [this](const std::string& text) { status = text; }, [] {},
                                [](int, int, int) { FAIL() << "no engine here"; }});
    }
    // The computer thinks at `level` until it has chosen a move; its search's settings.
    BuiltinSearchRequest think(int level, bool endgame = false) {
        played.clear();
        thinking = true;
        turn->run(level, endgame);
        frames_until(sched, [&] { return !thinking; });
        EXPECT_FALSE(thinking);
        EXPECT_EQ(played.size(), 1u);
        EXPECT_TRUE(played.empty() || game.is_legal(played[0]));
        return search.requests.empty() ? BuiltinSearchRequest{} : search.requests.back();
    }

    Game game;
    std::int64_t generation = 1;
    bool thinking = false;
    bool game_over = false;
    VirtualScheduler sched;
    testing::RecordingScreen screen;
    ScreenPublisher view{screen};
    ScriptedSearch search;
    std::unique_ptr<ComputerTurn> turn;
    std::vector<Move> played;
    int lost = 0;
    std::string status;
};

TEST_F(ComputerTurnTest, EachLevelSearchesWithItsRow) {
    ASSERT_TRUE(game.play("h2e2"));
    for (const bool android : {false, true}) {
        make(android);
        for (int level = 0; level <= 5; ++level) {
            const BuiltinSearchRequest req = think(level);
            const DifficultyLevel& row = DIFFICULTY[level];
            EXPECT_EQ(req.depth, row.depth) << level;
            // A phone thinks at most 4.5 s at the two strongest levels.
            EXPECT_EQ(req.time, android && level >= 4 ? std::min(row.time, 4500) : row.time)
                << level << " " << android;
            EXPECT_EQ(req.mistake, row.mistake) << level;
            EXPECT_EQ(req.book, row.book) << level;
            EXPECT_EQ(req.noise, row.noise) << level;
            EXPECT_FALSE(req.no_check) << level;  // no run of checks yet
            EXPECT_FALSE(req.endgame);
            EXPECT_EQ(req.side, BoardState::BLACK);
            EXPECT_EQ(req.history, (std::vector<std::string>{"h2e2"}));
            EXPECT_EQ(req.position_history.size(), 2u);
            EXPECT_EQ(turn->label(), "本地AI");
        }
    }
    EXPECT_EQ(status, "");  // "AI思考中…" while it thought, cleared with the answer
}

// After three checks in a row a computer below the fifth level may not check again;
// a quiet move ends the run, and a take-back counts it again from the game.
TEST_F(ComputerTurnTest, NoCheckAfterARunOfThree) {
    game = *Game::from_fen("4k4/r8/9/9/9/9/9/9/9/3K5 b - - 0 1");
    for (const char* code : {"a8a0", "d0d1", "a0a1", "d1d0", "a1a0", "d0d1"})
        ASSERT_TRUE(game.play(code));
    for (int i = 0; i < 3; ++i) turn->count_move(true);
    for (int level = 0; level <= 5; ++level) {
        const BuiltinSearchRequest req = think(level);
        EXPECT_EQ(req.check_streak, 3) << level;
        EXPECT_EQ(req.no_check, level <= 3) << level;
    }
    turn->count_move(false);
    EXPECT_FALSE(think(0).no_check);
    EXPECT_EQ(search.requests.back().check_streak, 0);
    turn->recount_checks(BoardState::BLACK);  // the game's last three Black moves checked
    EXPECT_TRUE(think(0).no_check);
    turn->new_game();
    EXPECT_FALSE(think(0).no_check);
}

// Levels with a style chance draw one of the four at their first search of a game;
// levels without keep the current style; the top level plays without one.
TEST_F(ComputerTurnTest, PlayingStyleByLevel) {
    struct Case {
        int level;
        double before;
        bool drawn;
        double after;  // when not drawn
    };
    for (const Case& c :
         {Case{0, 0.5, false, 0.5}, Case{1, -1.0, false, -1.0}, Case{2, 0.0, true, 0},
          Case{3, 0.0, true, 0}, Case{4, 0.0, true, 0}, Case{5, 1.0, false, 0.0}}) {
        turn->new_game();
        turn->ai_style = c.before;
        const double style = think(c.level).style;
        EXPECT_EQ(style, turn->ai_style);
        if (c.drawn) {
            EXPECT_TRUE(style == -1.0 || style == -0.5 || style == 0.5 || style == 1.0)
                << c.level << ": " << style;
        } else {
            EXPECT_EQ(style, c.after) << c.level;
        }
    }
}

// In a puzzle the computer plays at the top level at full strength, whatever level was
// chosen; phones cut its time.
TEST_F(ComputerTurnTest, PuzzlesSearchAtTheTopLevelAtFullStrength) {
    struct Case {
        bool android;
        int depth, time;
    };
    for (const Case& c : {Case{false, 9, 12000}, Case{true, 9, 4500}}) {
        make(c.android);
        turn->ai_style = 1.0;
        const BuiltinSearchRequest req = think(0, true);
        EXPECT_EQ(req.depth, c.depth) << c.android;
        EXPECT_EQ(req.time, c.time) << c.android;
        EXPECT_EQ(req.mistake, 0.0);
        EXPECT_EQ(req.book, 0.0);
        EXPECT_EQ(req.noise, 0.0);
        EXPECT_EQ(req.style, 0.0);
        EXPECT_TRUE(req.endgame);
        EXPECT_FALSE(req.no_check);
    }
}

TEST_F(ComputerTurnTest, AnIllegalAnswerIsSearchedAgainAndNoMoveLoses) {
    search.answers = {Move{0, 0, 5, 5}};
    think(1);
    EXPECT_EQ(search.started(), 2);
    EXPECT_EQ(lost, 0);

    game = *Game::from_fen("3k5/8R/9/9/9/9/9/9/9/4K4 b - - 0 1");  // Black stalemated
    search.answers = {NO_MOVE};
    played.clear();
    thinking = true;
    turn->run(1, false);
    frames_until(sched, [&] { return !thinking; });
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(played.empty());
}

// An answer for another game or position is never played; the session has moved on.
TEST_F(ComputerTurnTest, AnAnswerForAnotherGameIsDropped) {
    search.hold();
    thinking = true;
    turn->run(1, false);
    wait_until([&] { return search.started() >= 1; });
    ++generation;  // a new game while it searches
    search.release();
    for (int i = 0; i < 2000; ++i) {
        sched.run_frames(1);
        std::this_thread::yield();
    }
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace xq::test
