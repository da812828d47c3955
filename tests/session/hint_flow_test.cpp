// The hint flow on its own: when a hint is refused, what a spent hint asks of the
// built-in search and the engine, the puzzle's stored move, the answers it cannot use,
// and a hint overtaken by a change of game. Through the session (the badges, the offer,
// take-backs, the engine request's id, the puzzle's line) it is tested in hints_test.cpp.
#include "session/hint_flow.h"

#include <functional>

#include "frames_until.h"
#include "persistence/storage.h"
#include "session_fixture.h"

namespace xq::test {
namespace {

constexpr const char* UNTOUCHED = "(untouched)";

class HintFlowTest : public StoreFixture {
  protected:
    struct EngineAsk {
        int time_ms, threads, multipv;
    };

    void SetUp() override {
        StoreFixture::SetUp();
        flow = std::make_unique<HintFlow>(
            HintFlow::Shared{game, generation, mode, game_over, thinking, animating, active}, view,
            sched, search.fn(),
            HintFlow::Hooks{[this] { return human; }, [this] { return solution; },
                            [this] { return puzzle; }, [this] { return engine; },
                            [this](int time_ms, int threads, int multipv) {
                                asks.push_back({time_ms, threads, multipv});
                            },
                            [this](const std::string& text) { status = text; },
                            [this] { ++offers; }, [] {}, [] {}, [this] { ++saves; }});
    }
    void TearDown() override {
        search.unhold();
        flow.reset();
        StoreFixture::TearDown();
    }
    // Runs frames until the hint on its way has been answered.
    void wait_answer() {
        frames_until(sched, [&] { return !flow->requested(); });
        ASSERT_FALSE(flow->requested());
    }
    std::string marker() const {
        const auto& hint = screen.shown().hint;
        if (!hint) return "";
        return BoardState::move_to_ucci(Move{hint->from.x, hint->from.y, hint->to.x, hint->to.y});
    }

    Game game;
    std::int64_t generation = 1;
    GameMode mode = GameMode::AI;
    bool game_over = false;
    bool thinking = false;
    bool animating = false;
    bool active = true;
    int human = BoardState::RED;
    Move solution = NO_MOVE;
    bool puzzle = false;
    bool engine = false;
    VirtualScheduler sched;
    testing::RecordingScreen screen;
    ScreenPublisher view{screen};
    ScriptedSearch search;
    std::unique_ptr<HintFlow> flow;
    std::vector<EngineAsk> asks;
    std::string status = UNTOUCHED;
    int offers = 0;
    int saves = 0;
};

// Every refusal keeps the allowance and asks nothing; some say why, one offers more.
TEST_F(HintFlowTest, RefusedHintsSpendNothing) {
    struct Case {
        const char* name;
        std::function<void()> set;
        std::string status;
        int offers;
    };
    const Case cases[] = {
        {"game over", [this] { game_over = true; }, UNTOUCHED, 0},
        {"move sliding", [this] { animating = true; }, UNTOUCHED, 0},
        {"no game", [this] { active = false; }, UNTOUCHED, 0},
        {"computer thinking", [this] { thinking = true; }, "", 0},
        {"two players", [this] { mode = GameMode::HOTSEAT; }, "提示仅在人机对战可用", 0},
        {"network", [this] { mode = GameMode::LAN; }, "提示仅在人机对战可用", 0},
        {"computer's turn", [this] { human = BoardState::BLACK; }, "", 0},
        {"none left", [this] { flow->restore(0, 1); }, UNTOUCHED, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_over = animating = thinking = false;
        active = true;
        mode = GameMode::AI;
        human = BoardState::RED;
        flow->restore(1, 0);
        status = UNTOUCHED;
        offers = 0;
        c.set();
        const int uses = flow->uses();
        flow->press();
        EXPECT_FALSE(flow->requested());
        EXPECT_EQ(flow->uses(), uses);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(offers, c.offers);
    }
    EXPECT_EQ(search.started(), 0);
    EXPECT_EQ(store::get_int("hints_used", 0), 0);
}

TEST_F(HintFlowTest, BuiltInHintIsSearchedShownAndCounted) {
    ASSERT_TRUE(game.play("h2e2"));
    ASSERT_TRUE(game.play("h9g7"));
    puzzle = true;
    search.hold();
    search.answers = {BoardState::ucci_to_move("b2c2")};
    flow->press();
    EXPECT_TRUE(flow->requested());
    EXPECT_EQ(status, "AI思考中…");
    EXPECT_EQ((std::pair{flow->uses(), flow->used()}), (std::pair{0, 1}));
    EXPECT_EQ(store::get_int("hints_used", 0), 1);
    flow->press();  // a second press while it is on its way asks nothing more
    search.release();
    wait_answer();
    ASSERT_EQ(search.started(), 1);
    const BuiltinSearchRequest& req = search.requests.back();
    EXPECT_EQ(req.depth, HintFlow::HINT_SEARCH_DEPTH);
    EXPECT_EQ(req.time, HintFlow::HINT_SEARCH_MS);
    EXPECT_EQ(req.side, BoardState::RED);
    EXPECT_EQ(req.position, game.board());
    EXPECT_EQ(req.history, (std::vector<std::string>{"h2e2", "h9g7"}));
    EXPECT_TRUE(req.endgame);
    EXPECT_EQ(marker(), "b2c2");
    EXPECT_EQ(status, "建议：砲八平七");
    EXPECT_EQ(flow->uses(), 0);
    EXPECT_GE(saves, 2);  // the spend and the answer are saved with the game
    EXPECT_TRUE(asks.empty());
}

// The puzzle's stored move comes at once; the engine is asked only when it answers hints,
// and a move it gives that the position cannot use goes to the built-in search.
TEST_F(HintFlowTest, SolutionEngineAndBuiltInSources) {
    solution = BoardState::ucci_to_move("b2e2");
    engine = true;
    flow->press();
    EXPECT_FALSE(flow->requested());
    EXPECT_EQ(marker(), "b2e2");
    EXPECT_EQ(status, "建议：砲八平五");
    EXPECT_TRUE(asks.empty());

    solution = NO_MOVE;
    flow->grant(3);
    flow->press();
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].time_ms, HintFlow::HINT_ENGINE_MS);
    EXPECT_EQ(asks[0].threads, 2);
    EXPECT_EQ(asks[0].multipv, 1);
    EXPECT_FALSE(screen.shown().hint);  // the old marker went with the new request
    flow->on_engine_move(BoardState::ucci_to_move("h2e2"));
    EXPECT_EQ(marker(), "h2e2");
    EXPECT_EQ(status, "建议：砲二平五");

    flow->press();
    flow->on_engine_move(BoardState::ucci_to_move("a0a9"));  // not legal here
    EXPECT_TRUE(flow->requested());
    wait_answer();
    EXPECT_EQ(search.started(), 1);
    EXPECT_EQ(status.rfind("建议：", 0), 0u) << status;
    EXPECT_EQ(flow->uses(), 1);  // one of the three granted is left
    EXPECT_EQ(store::get_int("hints_used", 0), 3);
}

TEST_F(HintFlowTest, UnusableAnswerIsRefundedWithAMessage) {
    struct Case {
        const char* name;
        Move answer;
        bool over;  // the game ended while the search ran
    };
    const Case cases[] = {
        {"no move", NO_MOVE, false},
        {"illegal", Move{0, 0, 0, 5}, false},
        {"game over", BoardState::ucci_to_move("h2e2"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_over = false;
        flow->restore(1, 0);
        search.hold();
        search.answers = {c.answer};
        flow->press();
        ASSERT_TRUE(flow->requested());
        if (c.over) {
            game_over = true;
            flow->forget();
        }
        search.unhold();
        frames_until(sched, [&] { return status != "AI思考中…"; });
        EXPECT_EQ(status, "暂时无法给出提示，次数已退回");
        EXPECT_EQ((std::pair{flow->uses(), flow->used()}), (std::pair{1, 0}));
        EXPECT_FALSE(screen.shown().hint);
    }
}

// A change of game gives a hint on its way back, once; a hint asked for right after is
// searched on the new position as soon as the stopped search has ended, and the stopped
// one's answer is never shown.
TEST_F(HintFlowTest, OvertakenHintIsRefundedAndTheNextOneFollowsTheStoppedSearch) {
    search.hold();
    search.slow_stop();
    flow->press();
    wait_until([&] { return search.started() >= 1; });
    ASSERT_EQ(search.started(), 1);
    ASSERT_TRUE(game.play("h2e2"));
    ASSERT_TRUE(game.play("h9g7"));
    ++generation;
    flow->cancel();
    flow->cancel();
    EXPECT_FALSE(flow->requested());
    EXPECT_EQ((std::pair{flow->uses(), flow->used()}), (std::pair{1, 0}));
    flow->press();  // the stopped search is still running: this one waits for it
    sched.run_frames(3);
    EXPECT_EQ(search.started(), 1);
    EXPECT_EQ(flow->uses(), 0);
    search.release();  // the stopped search ends
    search.unhold();
    wait_answer();
    ASSERT_EQ(search.started(), 2);
    EXPECT_EQ(search.requests.back().position, game.board());
    EXPECT_EQ(search.requests.back().history, (std::vector<std::string>{"h2e2", "h9g7"}));
    EXPECT_EQ(status.rfind("建议：", 0), 0u) << status;
    EXPECT_EQ(flow->uses(), 0);
}

}  // namespace
}  // namespace xq::test
