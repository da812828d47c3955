// ChessAI: no-move in every mode, leaves without quiescence below depth 3, the deadline
// floor, mistakes among the best k, the no-check filter and king-capture scores.
#include "ai/chess_ai.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <set>

namespace xq {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

BoardState board(const std::string& fen) {
    BoardState b;
    EXPECT_GE(b.from_fen(fen), 0) << fen;
    return b;
}

bool is_legal(BoardState b, int side, const Move& m) {
    for (const Move& l : b.generate_moves(side))
        if (l == m) return true;
    return false;
}

std::int64_t total_history(const ChessAI& ai) {
    std::int64_t sum = 0;
    for (int from = 0; from < 90; ++from)
        for (int to = 0; to < 90; ++to)
            sum += ai.history_score(Move{from % 9, from / 9, to % 9, to / 9});
    return sum;
}

TEST(PlainOpponent, NoLegalMoveInEveryMode) {
    BoardState mated = board("R3k4/8R/9/9/9/9/9/9/9/3K5");
    ChessAI ai(nullptr);
    for (int mode : {ChessAI::MODE_RANDOM, ChessAI::MODE_NAIVE, ChessAI::MODE_SEARCH})
        EXPECT_EQ(ai.best_move(mated, BoardState::BLACK, mode), NO_MOVE) << mode;
}

TEST(PlainOpponent, RandomModesPlayLegalMovesAndNaiveFollowsItsWeights) {
    BoardState start;
    ChessAI ai(nullptr, 3);
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(is_legal(start, 1, ai.best_move(start, 1, ChessAI::MODE_RANDOM)));
        EXPECT_TRUE(is_legal(start, -1, ai.best_move(start, -1, ChessAI::MODE_NAIVE)));
    }
    // Red: king (3,9) with moves (4,9) and (3,8) forward; a soldier (0,3) across the
    // river with forward (0,2) and side (1,3). Weights: king sideways 0.3, king forward
    // 3 x 0.3 = 0.9, soldier forward 1 + 2 + 1.5 = 4.5, soldier sideways 1.
    BoardState b = board("5k3/9/9/P8/9/9/9/9/9/3K5");
    std::map<std::string, int> counts;
    const int trials = 6700;
    for (int i = 0; i < trials; ++i) ++counts[BoardState::move_to_ucci(ai.best_move(b, 1, 1))];
    const double total = 0.3 + 0.9 + 4.5 + 1.0;
    EXPECT_NEAR(counts["a6a7"] / double(trials), 4.5 / total, 0.03);
    EXPECT_NEAR(counts["a6b6"] / double(trials), 1.0 / total, 0.02);
    EXPECT_NEAR(counts["d0d1"] / double(trials), 0.9 / total, 0.02);
    EXPECT_NEAR(counts["d0e0"] / double(trials), 0.3 / total, 0.015);
}

TEST(PlainOpponent, CutoffsAndQuiescenceOnlyFromDepthThree) {
    BoardState start;
    for (int depth : {1, 2}) {
        ChessAI ai(nullptr);
        ai.best_move(start, 1, ChessAI::MODE_SEARCH, depth, 100000);
        EXPECT_EQ(total_history(ai), 0) << depth;
        EXPECT_EQ(ai.last_completed_depth(), depth);
    }
    ChessAI ai(nullptr);
    ai.best_move(start, 1, ChessAI::MODE_SEARCH, 3, 100000);
    EXPECT_GT(total_history(ai), 0);
    EXPECT_EQ(ai.last_completed_depth(), 3);
    EXPECT_EQ(start, BoardState());

    // Depth-2 leaves are plain evaluations; from depth 3 quiescence resolves captures.
    BoardState b = board("4k4/9/9/9/4p4/9/4R4/9/9/3K5");
    ChessAI plain(nullptr);
    plain.begin_search(1'000'000, false, 0.0);
    EXPECT_EQ(plain.negamax(b, 1, 0, -INF, INF), b.evaluate(1, 0.0, false));
    ChessAI q(nullptr);
    q.begin_search(1'000'000, true, 0.0);
    EXPECT_EQ(q.negamax(b, 1, 0, -INF, INF), q.quiescence(b, 1, -INF, INF));
    EXPECT_GT(q.quiescence(b, 1, -INF, INF), b.evaluate(1, 0.0, true));  // the soldier falls
}

TEST(PlainOpponent, ZeroBudgetStillSearchesUntilTheFloorDeadline) {
    std::int64_t now = 0;
    ChessAI ai([&now] { return now += 5; });
    BoardState start;
    EXPECT_EQ(ai.best_move(start, 1, ChessAI::MODE_SEARCH, 3, 0), start.generate_moves(1).front());
    EXPECT_EQ(ai.last_completed_depth(), 0);
}

TEST(PlainOpponent, MistakeChoosesAmongTheTopK) {
    BoardState start;
    ChessAI ref(nullptr);
    ref.begin_search(1'000'000, false, 0.0);
    bool timed_out = false;
    const ChessAI::Ranked ranked = ref.root_search(start, 1, 1, false, timed_out);
    ASSERT_EQ(ranked.size(), 44u);
    auto index_of = [&](const Move& m) {
        for (std::size_t i = 0; i < ranked.size(); ++i)
            if (ranked[i].second == m) return static_cast<int>(i);
        return -1;
    };
    auto picks = [&](double mistake) {
        std::set<int> seen;
        for (int seed = 0; seed < 200; ++seed) {
            ChessAI ai(nullptr, static_cast<std::uint64_t>(seed));
            seen.insert(index_of(ai.best_move(start, 1, ChessAI::MODE_SEARCH, 1, 1000, mistake)));
        }
        return seen;
    };
    const std::set<int> wide = picks(0.6);
    EXPECT_GE(*wide.begin(), 0);
    EXPECT_LE(*wide.rbegin(), 11);  // k = 12
    EXPECT_GE(*wide.rbegin(), 6);
    EXPECT_EQ(picks(0.05), (std::set<int>{0, 1}));  // k = 2
    // k never exceeds the list: nine moves, mistake 1 (k would be 20).
    BoardState two = board("4k4/9/9/9/9/9/9/3A1A3/3KRP3/3A5");
    for (int seed = 0; seed < 20; ++seed) {
        ChessAI ai(nullptr, static_cast<std::uint64_t>(seed));
        EXPECT_TRUE(is_legal(two, 1, ai.best_move(two, 1, ChessAI::MODE_SEARCH, 1, 1000, 1.0)));
    }
}

TEST(PlainOpponent, NoCheckFilterAndItsFallback) {
    // Every Red move keeps the chariot on the Black king's file.
    BoardState boxed = board("4k4/9/9/9/9/9/9/3A1A3/3KRP3/3A5");
    ChessAI ai(nullptr);
    ai.begin_search(1'000'000, false, 0.0);
    bool timed_out = false;
    EXPECT_EQ(ai.root_search(boxed, 1, 1, true, timed_out).size(), 9u);
    // Mate in one is on the board, but no checks are wanted.
    BoardState b = board("4k4/8R/9/9/9/R8/9/9/9/3K5");
    const Move m = ai.best_move(b, 1, ChessAI::MODE_SEARCH, 3, 100000, 0.0, 0.0, true);
    BoardState after = b;
    after.make_move(m.from(), m.to());
    EXPECT_FALSE(after.is_in_check(BoardState::BLACK));
    const Move free = ai.best_move(b, 1, ChessAI::MODE_SEARCH, 3, 100000);
    BoardState mated = b;
    mated.make_move(free.from(), free.to());
    EXPECT_TRUE(mated.is_in_check(BoardState::BLACK));
    EXPECT_TRUE(mated.generate_moves(BoardState::BLACK).empty());
}

TEST(PlainOpponent, KingCaptureScoresLowerWithMoreDepthToGo) {
    BoardState boxed = board("4k4/9/9/9/9/9/9/3A1A3/3KRP3/3A5");
    const Move take{4, 8, 4, 0};
    for (int depth : {1, 2, 3}) {
        ChessAI ai(nullptr);
        ai.begin_search(1'000'000, depth >= 3, 0.0);
        bool timed_out = false;
        const auto ranked = ai.root_search(boxed, 1, depth, false, timed_out);
        ASSERT_EQ(ranked.front().second, take);
        EXPECT_EQ(ranked.front().first, 100000.0 - 100.0 * (depth - 1)) << depth;
    }
}

TEST(PlainOpponent, SameSeedSameMoveAndNodes) {
    BoardState b = board("r1bakab1r/9/1cn3nc1/p1p1p3p/6p2/2P6/P3P1P1P/1CN3NC1/9/R1BAKAB1R");
    ChessAI a(nullptr, 5), c(nullptr, 5);
    EXPECT_EQ(a.best_move(b, 1, ChessAI::MODE_SEARCH, 3, 100000, 0.3),
              c.best_move(b, 1, ChessAI::MODE_SEARCH, 3, 100000, 0.3));
    EXPECT_EQ(a.last_node_count(), c.last_node_count());
    EXPECT_GT(a.last_node_count(), 0);
}

// A clock that moves one millisecond at every reading makes the deadline fall at a chosen
// point of the tree. Wherever it falls, the move played is the best move of the deepest
// iteration that finished (searched again without a deadline), never one scored with the
// zeros returned past the deadline: on this position an iteration kept after its last
// root move ran out preferred f1f8 at 0 over b9d8, best at depth 3.
TEST(PlainOpponent, AnIterationThatRanPastTheDeadlineIsDropped) {
    const BoardState start =
        board("1n1akab1r/r8/bC6n/2p3p2/p7p/P5P2/1CP1P2cP/8N/4Kc3/RNBA1ABR1 b - - 0 1");
    const int side = BoardState::BLACK;
    // The iterations of a depth-3 search without a deadline, as best_move runs them.
    Move full_best[4] = {NO_MOVE, NO_MOVE, NO_MOVE, NO_MOVE};
    {
        BoardState b = start;
        ChessAI ai(nullptr, 1);
        ai.begin_search(1, true, 0.0);
        for (int d = 1; d <= 3; ++d) {
            bool timed_out = false;
            const ChessAI::Ranked ranked = ai.root_search(b, side, d, false, timed_out);
            ASSERT_FALSE(timed_out);
            full_best[d] = ranked.front().second;
        }
    }
    EXPECT_EQ(full_best[3], BoardState::ucci_to_move("b9d8"));

    // How many readings a whole depth-3 search takes, then deadlines all through it.
    auto readings = std::make_shared<std::int64_t>(0);
    const MonotonicClock ticking = [readings] { return (*readings)++; };
    std::int64_t total = 0;
    {
        BoardState b = start;
        ChessAI ai(ticking, 1);
        ai.best_move(b, side, ChessAI::MODE_SEARCH, 3, 1 << 30);
        total = *readings;
    }
    MoveList legal;
    BoardState(start).generate_moves(side, legal);
    int checked = 0;
    for (std::int64_t budget = 1; budget < total; budget += 1 + total / 300) {
        *readings = 0;
        BoardState b = start;
        ChessAI ai(ticking, 1);
        const Move m = ai.best_move(b, side, ChessAI::MODE_SEARCH, 3, static_cast<int>(budget));
        const int depth = ai.last_completed_depth();
        const Move want = depth == 0 ? legal[0] : full_best[depth];
        EXPECT_EQ(m, want) << "budget " << budget << " depth " << depth;
        ++checked;
    }
    EXPECT_GT(checked, 250);
}

}  // namespace
}  // namespace xq
