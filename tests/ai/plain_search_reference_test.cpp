// The plain opponent's search against a restatement of its rules in the plainest form:
// maps for history and killers, vectors and a stable sort for the move lists. The two must
// agree node for node and on every root score, so the move ordering (captures by the
// victim's value, history, killers) is pinned: a change to it, a flipped sign included,
// changes the searched tree and fails here even where the chosen move happens to stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "ai/chess_ai.h"

namespace xq {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double LOSS = -100000.0;
using B = BoardState;
using Ranked = std::vector<std::pair<double, Move>>;

struct PlainReference {
    bool advanced = false;  // cutoffs recorded and quiescence at the leaves
    std::map<int, long long> history;
    std::map<int, Move> killer1, killer2;
    long long nodes = 0;

    static int key_of(const Move& m) {
        return (m.from_y * 9 + m.from_x) * 90 + (m.to_y * 9 + m.to_x);
    }

    std::vector<Move> ordered(const B& b, const MoveList& list, int depth) {
        std::vector<std::pair<long long, Move>> keyed;
        for (const Move& m : list) {
            long long key = 0;
            const int victim = b.board[m.to_y][m.to_x];
            if (victim != 0) key += B::PIECE_VALUE[B::type_of(victim)] * 10;  // bigger prey first
            key += history[key_of(m)];
            if (killer1.count(depth) && killer1[depth] == m)
                key += 90;
            else if (killer2.count(depth) && killer2[depth] == m)
                key += 70;
            keyed.emplace_back(key, m);
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& c) { return a.first > c.first; });
        std::vector<Move> out;
        for (const auto& [key, m] : keyed) out.push_back(m);
        return out;
    }

    void cutoff(const Move& m, int depth) {
        history[key_of(m)] += static_cast<long long>(depth) * depth;
        if (!killer1.count(depth) || killer1[depth] != m) {
            if (killer1.count(depth)) killer2[depth] = killer1[depth];
            killer1[depth] = m;
        }
    }

    double quiescence(B& b, int side, double alpha, double beta, int capture_depth) {
        ++nodes;
        const double stand_pat = b.evaluate(side, 0.0, advanced);
        if (stand_pat >= beta) return stand_pat;
        alpha = std::max(alpha, stand_pat);
        if (capture_depth >= 2) return alpha;
        MoveList pseudo, captures;
        b.generate_pseudo_moves(side, pseudo);
        for (const Move& m : pseudo)
            if (b.board[m.to_y][m.to_x] != 0) captures.push_back(m);
        if (captures.empty()) return alpha;
        for (const Move& m : ordered(b, captures, 0)) {
            const int cap = b.make_move(m.from(), m.to());
            const double score = -quiescence(b, -side, -beta, -alpha, capture_depth + 1);
            b.undo_move(m.from(), m.to(), cap);
            if (score >= beta) return score;
            alpha = std::max(alpha, score);
        }
        return alpha;
    }

    double negamax(B& b, int side, int depth, double alpha, double beta) {
        ++nodes;
        if (!b.find_king(side).valid()) return LOSS + 100.0 * depth;
        MoveList moves;
        b.generate_pseudo_moves(side, moves);
        if (moves.empty()) return LOSS + 100.0 * depth;
        if (depth == 0)
            return advanced ? quiescence(b, side, alpha, beta, 0) : b.evaluate(side, 0.0, false);
        double best = -INF;
        for (const Move& m : ordered(b, moves, depth)) {
            const int cap = b.make_move(m.from(), m.to());
            best = std::max(best, -negamax(b, -side, depth - 1, -beta, -alpha));
            b.undo_move(m.from(), m.to(), cap);
            alpha = std::max(alpha, best);
            if (alpha >= beta) {
                if (advanced) cutoff(m, depth);
                break;
            }
        }
        return best;
    }

    Ranked root(B& b, int side, int depth) {
        MoveList legal;
        b.generate_moves(side, legal);
        Ranked ranked;
        for (const Move& m : ordered(b, legal, depth)) {
            const int cap = b.make_move(m.from(), m.to());
            ranked.emplace_back(-negamax(b, -side, depth - 1, -INF, INF), m);
            b.undo_move(m.from(), m.to(), cap);
        }
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& c) { return a.first > c.first; });
        return ranked;
    }

    // Iterative deepening to `max_depth` with the tables kept from one depth to the next.
    Ranked search(B& b, int side, int max_depth) {
        advanced = max_depth >= 3;
        Ranked ranked;
        for (int depth = 1; depth <= max_depth; ++depth) ranked = root(b, side, depth);
        return ranked;
    }
};

TEST(PlainOpponentReference, SameTreeNodeForNodeAndSameRootScores) {
    struct Case {
        const char* fen;
        int side;
        int depth;
    };
    const Case cases[] = {
        // The opening, where history and killers steer most of the tree.
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1", 1, 3},
        // A middle game full of captures for both sides, Black to move.
        {"1n1akab1r/r8/bC6n/2p3p2/p7p/P5P2/1CP1P2cP/8N/4Kc3/RNBA1ABR1 b - - 0 1", -1, 3},
        // Few pieces, so depth 4: chariot, cannon and horse against guards.
        {"3akab2/9/4b4/9/2n6/9/4C4/9/4A4/3AK1R2 w - - 0 1", 1, 4},
        // Depths 1 and 2: no cutoffs recorded, plain leaves.
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        B position;
        ASSERT_GE(position.from_fen(c.fen), 0);
        B copy = position;
        PlainReference ref;
        const Ranked expected = ref.search(copy, c.side, c.depth);
        ASSERT_FALSE(expected.empty());

        ChessAI ai(nullptr);  // no clock: no deadline is ever passed
        const Move chosen = ai.best_move(position, c.side, ChessAI::MODE_SEARCH, c.depth, 1 << 30);
        EXPECT_EQ(ai.last_completed_depth(), c.depth);
        EXPECT_EQ(ai.last_node_count(), ref.nodes);
        EXPECT_EQ(chosen, expected.front().second);

        // One more root pass on the tables both hold now, compared score for score.
        bool timed_out = false;
        const ChessAI::Ranked ranked = ai.root_search(position, c.side, c.depth, false, timed_out);
        ASSERT_FALSE(timed_out);
        B copy2 = position;
        const Ranked root = ref.root(copy2, c.side, c.depth);
        ASSERT_EQ(ranked.size(), root.size());
        for (std::size_t i = 0; i < root.size(); ++i) {
            EXPECT_EQ(ranked[i].second, root[i].second) << i;
            EXPECT_EQ(ranked[i].first, root[i].first) << i;
        }
        EXPECT_EQ(copy2, position);
    }
}

}  // namespace
}  // namespace xq
