// The computer's turn through the engine: the request, the stale-answer rules, weakening,
// and the fallback to the built-in opponent with the engine report.
#include "ai/pikafish_difficulty.h"
#include "fakes.h"
#include "session_fixture.h"

namespace xq::test {
namespace {

// The opening position written out in full, because the engine command is expected to contain this
// exact text.
const std::string START = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";

// The client's record, decoded once: ids under the one integer rule, moves only from
// four-character codes.
TEST(EngineAnswer, DecodesTheClientsRecord) {
    using Json = nlohmann::json;
    const Move h2e2 = BoardState::ucci_to_move("h2e2");
    // Id and move are decoded independently: a bad id leaves the move intact and a bad move leaves
    // the id. 7.0 counts as the integer 7, while 7.5 and the text "7" give no id. z9z9 has the
    // right length but names no squares, and a record that is an array yields neither value.
    const struct {
        Json record;
        std::optional<std::int64_t> id;
        Move move;
    } cases[] = {
        {{{"request_id", 7}, {"move", "h2e2"}}, 7, h2e2},
        {{{"request_id", 7.0}, {"move", "h2e2"}}, 7, h2e2},
        {{{"request_id", 7.5}, {"move", "h2e2"}}, std::nullopt, h2e2},
        {{{"request_id", "7"}, {"move", "h2e2"}}, std::nullopt, h2e2},
        {{{"move", "h2e2"}}, std::nullopt, h2e2},
        {{{"request_id", 7}, {"move", "(none)"}}, 7, NO_MOVE},
        {{{"request_id", 7}, {"move", "h2e2q"}}, 7, NO_MOVE},
        {{{"request_id", 7}, {"move", "z9z9"}}, 7, NO_MOVE},
        {{{"request_id", 7}, {"move", 1234}}, 7, NO_MOVE},
        {{{"request_id", 7}}, 7, NO_MOVE},
        {Json::array({7, "h2e2"}), std::nullopt, NO_MOVE},
    };
    for (const auto& c : cases) {
        const EngineAnswer a = EngineAnswer::from_result(c.record);
        EXPECT_EQ(a.request_id, c.id) << c.record.dump();
        EXPECT_EQ(a.move, c.move) << c.record.dump();
    }
}

class EngineSession : public SessionFixture {
  protected:
    void SetUp() override {
        // The engine is set before the base SetUp, so the first screen already works with the
        // fake. Tests that change its availability afterwards build a new screen.
        engine = &fake;
        SessionFixture::SetUp();
    }
    FakeEngine fake;
};

TEST_F(EngineSession, RequestCarriesTheWholeGameAndTheLevelsLimits) {
    struct Case {
        int level, time_ms, threads;
    };
    // The thinking time rises with the level, but the threads do not: level 3 has two, level 4 one
    // and level 5 two again.
    for (const Case& c : {Case{0, 100, 1}, Case{3, 800, 2}, Case{4, 3500, 1}, Case{5, 4500, 2}}) {
        start_ai(c.level, BoardState::RED);
        EXPECT_EQ(view->shown().mode_text.substr(view->shown().mode_text.size() - 2), "AI");
        play("h2e2");
        ASSERT_TRUE(screen->ai_thinking());
        // The reference points into the fake's growing vector, so it is taken anew in each round,
        // after the request has been added.
        const FakeEngine::Request& r = fake.requests.back();
        // The command holds the starting position and the moves since then, not the position now
        // on the board.
        EXPECT_EQ(r.command, "position fen " + START + " moves h2e2");
        EXPECT_EQ(r.time_ms, c.time_ms) << c.level;
        EXPECT_EQ(r.threads, c.threads) << c.level;
        EXPECT_EQ(r.multipv, PikafishDifficulty::multipv_for(c.level));
        EXPECT_EQ(view->shown().status.text, "AI思考中…");
    }
}

TEST_F(EngineSession, AcceptedAnswerIsPlayed) {
    start_ai(5, BoardState::RED);  // the top level plays the engine's move as it is
    play("h2e2");
    fake.answer_last("h9g7");
    EXPECT_FALSE(screen->ai_thinking());
    // The computer stops thinking as soon as the answer arrives, but the move has its own wait,
    // which must pass before the game is compared.
    sched.advance(MainScreen::MOVE_WAIT_MS);
    ASSERT_EQ(screen->game().codes(), (std::vector<std::string>{"h2e2", "h9g7"}));
    EXPECT_TRUE(engine_reports.empty());
    EXPECT_EQ(search.started(), 0);
}

TEST_F(EngineSession, StaleAnswersAreIgnored) {
    start_ai(5, BoardState::BLACK);  // the computer opens
    ASSERT_EQ(fake.requests.size(), 1u);
    const std::int64_t first = fake.requests.back().id;
    // No request has this id, so the computer must go on thinking about the real one.
    fake.answer(first + 7, "h2e2");  // another request's id
    EXPECT_TRUE(screen->ai_thinking());
    EXPECT_TRUE(screen->game().moves().empty());
    fake.analysis_ready(EngineAnswer::from_result({{"move", "h2e2"}}));  // no id at all
    EXPECT_TRUE(screen->game().moves().empty());

    const int cancels = fake.cancels;
    // The restart cancels request 100 and sends 101, as the computer opens the new game too. The
    // late answer to 100 names a move that would be legal here, so only its id can rule it out;
    // the answer to 101 is played.
    screen->press(B::RESTART);  // a new game: the first request is void
    EXPECT_GT(fake.cancels, cancels);
    ASSERT_EQ(fake.requests.size(), 2u);
    fake.answer(first, "h2e2");
    EXPECT_TRUE(screen->ai_thinking());
    fake.answer_last("b2e2");
    sched.advance(MainScreen::MOVE_WAIT_MS);
    EXPECT_EQ(screen->game().codes(), (std::vector<std::string>{"b2e2"}));
    fake.answer_last("h2e2");  // the same answer twice: the job is gone
    sched.advance(MainScreen::MOVE_WAIT_MS);
    EXPECT_EQ(screen->game().moves().size(), 1u);
}

TEST_F(EngineSession, NoMoveFallsBackToTheBuiltInOpponent) {
    start_ai(2, BoardState::RED);
    play("h2e2");
    // Emptied first, so the E1 text below must come from the session, which writes it through the
    // reference that last_error returns. A text already set by the client is left alone, as
    // AnEngineErrorTextIsKept shows.
    fake.error.clear();
    fake.answer_last("(none)");
    EXPECT_EQ(fake.error, "E1: Pikafish 未返回着法");
    EXPECT_EQ(engine_reports, (std::vector<std::string>{"AI 落子请求失败"}));
    // The turn is not over: the built-in search takes on the same move, so thinking continues and
    // the mode text changes to the local opponent.
    EXPECT_TRUE(screen->ai_thinking());
    EXPECT_EQ(view->shown().mode_text, "人机对战 · 你执红 · 进阶 · 本地AI");
    settle_ai();
    EXPECT_EQ(screen->game().moves().size(), 2u);
    EXPECT_EQ(search.started(), 1);
    ASSERT_EQ(search.requests.size(), 1u);
    EXPECT_EQ(search.requests[0].depth, 3);
}

// Phones always ask the engine first; without its plugin the client gives up with an error
// and the built-in opponent plays the move.
TEST_F(EngineSession, PhoneWithoutTheEnginePluginFallsBack) {
    // Both settings are made before the new screen is built. On a phone the request goes out
    // although the engine reports itself unavailable, and the mode text names the local opponent
    // only after the failure. WithoutAnInstalledEngineTheBuiltInOpponentPlays shows the other
    // case, with no request at all.
    fake.available = false;
    android = true;
    make_screen();
    start_ai(1, BoardState::BLACK);
    EXPECT_EQ(view->shown().mode_text, "人机对战 · 你执黑 · 入门 · AI");
    ASSERT_EQ(fake.requests.size(), 1u);
    fake.error = "E0: 未找到 Pikafish 插件";
    fake.answer_last("(none)");
    EXPECT_EQ(engine_reports, (std::vector<std::string>{"AI 落子请求失败"}));
    settle_ai();
    EXPECT_EQ(view->shown().mode_text, "人机对战 · 你执黑 · 入门 · 本地AI");
    ASSERT_EQ(screen->game().moves().size(), 1u);
    EXPECT_EQ(screen->game().moves()[0].side, BoardState::RED);
}

TEST_F(EngineSession, MenuCancelsTheRequestAndResumingAsksAgain) {
    start_ai(2, BoardState::RED);
    play("h2e2");
    const std::int64_t first = fake.requests.back().id;
    const int cancels = fake.cancels;
    screen->press(B::MENU);
    EXPECT_GT(fake.cancels, cancels);
    EXPECT_FALSE(screen->ai_thinking());
    fake.answer(first, "h9g7");  // too late: nothing happens
    EXPECT_EQ(screen->game().moves().size(), 1u);
    screen->press(B::CONTINUE);
    EXPECT_TRUE(screen->ai_thinking());
    // Resuming sends a new request with its own id for the same position, so an answer to the
    // first one stays void.
    ASSERT_EQ(fake.requests.size(), 2u);
    EXPECT_EQ(fake.requests.back().command, "position fen " + START + " moves h2e2");
    fake.answer_last("h9g7");
    sched.advance(MainScreen::MOVE_WAIT_MS);
    EXPECT_EQ(screen->game().codes(), (std::vector<std::string>{"h2e2", "h9g7"}));
}

TEST_F(EngineSession, AnEngineErrorTextIsKept) {
    start_ai(1, BoardState::RED);
    play("h2e2");
    fake.error = "E1-T: Pikafish 分析超时";
    fake.answer_last("(none)");
    EXPECT_EQ(fake.error, "E1-T: Pikafish 分析超时");
    settle_ai();
    EXPECT_EQ(screen->game().moves().size(), 2u);
}

TEST_F(EngineSession, IllegalMoveFallsBackWithItsOwnReport) {
    start_ai(1, BoardState::RED);
    play("h2e2");
    // a0a9 is well formed but is a Red rook's move on Black's turn, and Red's own pawn on a3
    // blocks the file. It passes the decoder and is refused only against the legal moves.
    fake.answer_last("a0a9");
    EXPECT_EQ(fake.error, "E2: Pikafish 返回非法着法 a0a9");
    EXPECT_EQ(engine_reports, (std::vector<std::string>{"AI 返回非法着法"}));
    settle_ai();
    EXPECT_EQ(screen->game().moves().size(), 2u);
    // The piece now on the target square of the second move must be Black's, which shows that the
    // built-in opponent replied and Red's rook did not move.
    EXPECT_EQ(BoardState::side_of(screen->game().board().get_piece(screen->game().moves()[1].to)),
              BoardState::BLACK);
}

// An endgame asks the engine at the top level for one line and plays its move unweakened,
// even at the weakest level (which would otherwise replace most engine moves).
TEST_F(EngineSession, EndgamesPlayTheEnginesMoveAsItIs) {
    // Weakening depends on chance, so a single unchanged move would prove little; six rounds in a
    // row make a lucky pass unlikely.
    for (int round = 0; round < 6; ++round) {  // one screen: its random source moves on
        resume_endgame(0);
        ASSERT_TRUE(screen->ai_thinking());
        const FakeEngine::Request& r = fake.requests.back();
        // These are the limits of level 5, although the game is resumed at level 0, which would
        // otherwise get 100 ms and one thread.
        EXPECT_EQ(r.time_ms, 4500);
        EXPECT_EQ(r.threads, 2);
        EXPECT_EQ(r.multipv, 1);
        EXPECT_EQ(r.command, "position fen 8r/4k4/9/9/9/9/9/9/9/R2K5 w - - 0 1 moves a0a1");
        fake.answer_last("i9i8");
        sched.advance(MainScreen::MOVE_WAIT_MS);
        EXPECT_EQ(screen->game().codes(), (std::vector<std::string>{"a0a1", "i9i8"})) << round;
    }
}

TEST_F(EngineSession, WithoutAnInstalledEngineTheBuiltInOpponentPlays) {
    fake.available = false;
    make_screen();
    start_ai(1, BoardState::RED);
    EXPECT_EQ(view->shown().mode_text, "人机对战 · 你执红 · 入门 · 本地AI");
    play("h2e2");
    settle_ai();
    EXPECT_TRUE(fake.requests.empty());
    EXPECT_EQ(screen->game().moves().size(), 2u);
}

}  // namespace
}  // namespace xq::test
