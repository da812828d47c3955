// MateSolver against a plain reference search (every move, every reply, no table, no
// ordering, no shortcuts) on random sparse positions, plus the main line's shape, the
// checks-only policy and the node budget.
#include "tools/endgame_solver/mate_solver.h"

#include <gtest/gtest.h>

#include <random>

#include "rules/board_state.h"

namespace xq::endgame {
namespace {

// Fewest moves (1..max) in which `side` mates by the plain definition, 0 when none.
bool reference_mates(BoardState& b, int side, int n) {
    for (const Move& m : b.generate_moves(side)) {
        const int cap = b.make_move(m.from(), m.to());
        const auto replies = b.generate_moves(-side);
        bool wins = replies.empty();
        if (!wins && n > 1) {
            wins = true;
            for (const Move& d : replies) {
                const int cap2 = b.make_move(d.from(), d.to());
                const bool ok = reference_mates(b, side, n - 1);
                b.undo_move(d.from(), d.to(), cap2);
                if (!ok) {
                    wins = false;
                    break;
                }
            }
        }
        b.undo_move(m.from(), m.to(), cap);
        if (wins) return true;
    }
    return false;
}

int reference_distance(BoardState b, int side, int max) {
    for (int n = 1; n <= max; ++n)
        if (reference_mates(b, side, n)) return n;
    return 0;
}

// Kings in their palaces and a few pieces anywhere, kept only when the side not to move
// is not in check and the side to move has a move.
BoardState random_position(std::mt19937& rng, int side, int attackers, int defenders) {
    for (;;) {
        BoardState b;
        for (auto& row : b.board) row.fill(0);
        auto pick = [&](int lo_x, int hi_x, int lo_y, int hi_y) {
            return Point{std::uniform_int_distribution<int>(lo_x, hi_x)(rng),
                         std::uniform_int_distribution<int>(lo_y, hi_y)(rng)};
        };
        b.set_piece(pick(3, 5, 7, 9), BoardState::KING);
        b.set_piece(pick(3, 5, 0, 2), -BoardState::KING);
        const int strong[] = {BoardState::CHARIOT, BoardState::HORSE, BoardState::CANNON};
        const int weak[] = {BoardState::ADVISOR, BoardState::HORSE, BoardState::CANNON};
        auto drop = [&](int code, int lo_y, int hi_y) {
            for (;;) {
                const Point p = pick(0, 8, lo_y, hi_y);
                if (b.get_piece(p) == 0) {
                    b.set_piece(p, code);
                    return;
                }
            }
        };
        for (int i = 0; i < attackers; ++i)
            drop(side * strong[std::uniform_int_distribution<int>(0, 2)(rng)], 0, 9);
        for (int i = 0; i < defenders; ++i) {
            const int t = weak[std::uniform_int_distribution<int>(0, 2)(rng)];
            if (t == BoardState::ADVISOR)
                drop(-side * t, side > 0 ? 0 : 7, side > 0 ? 2 : 9);
            else
                drop(-side * t, 0, 9);
        }
        if (b.is_in_check(-side) || b.generate_moves(side).empty()) continue;
        return b;
    }
}

TEST(MateSolver, AgreesWithThePlainSearchOnRandomPositions) {
    std::mt19937 rng(20261230);
    MateSolver solver(16);
    int mates = 0;
    for (int i = 0; i < 150; ++i) {
        const int side = i % 3 == 2 ? BoardState::BLACK : BoardState::RED;
        const BoardState b = random_position(rng, side, 2 + i % 2, 1);
        const int expected = reference_distance(b, side, 2);
        EXPECT_EQ(solver.mate_distance(b, side, 2), expected) << b.to_fen(side);
        if (expected > 0) ++mates;
    }
    // The sample must exercise both answers to be worth anything.
    EXPECT_GT(mates, 10);
    EXPECT_LT(mates, 140);
}

// Red: king d0, chariot a7 and i6 (our ranks). Black: king alone on d9. The chariot's
// check on the d-file wins at once because the Red king's open e-file covers e9 and e8.
constexpr const char* ONE = "3k5/9/R8/8R/9/9/9/9/9/4K4 w - - 0 1";
// A longer one: Red chariot, horse and cannon against a full palace guard.
constexpr const char* FOUR = "2bak4/4a4/4b4/9/9/2N6/9/2C6/4R4/3K5 w - - 0 1";

TEST(MateSolver, MainLineIsLegalEndsInMateAndHasNoShorterMate) {
    MateSolver solver(18);
    for (const char* fen : {ONE, FOUR}) {
        BoardState b;
        ASSERT_GE(b.from_fen(fen), 0);
        const MateLine line = solver.solve(b, BoardState::RED, 6);
        ASSERT_EQ(line.verdict, Verdict::MATES) << fen;
        ASSERT_EQ(static_cast<int>(line.line.size()), 2 * line.moves - 1) << fen;
        int side = BoardState::RED;
        for (const Move& m : line.line) {
            const auto legal = b.generate_moves(side);
            ASSERT_NE(std::find(legal.begin(), legal.end(), m), legal.end()) << fen;
            b.make_move(m.from(), m.to());
            side = -side;
        }
        EXPECT_TRUE(b.generate_moves(side).empty()) << fen;
        BoardState start;
        start.from_fen(fen);
        EXPECT_EQ(solver.mates_within(start, BoardState::RED, line.moves - 1), Verdict::FAILS);
        EXPECT_EQ(solver.mates_within(start, BoardState::RED, line.moves), Verdict::MATES);
    }
    BoardState b;
    b.from_fen(FOUR);
    EXPECT_EQ(solver.solve(b, BoardState::RED, 6).moves, 4);
}

TEST(MateSolver, MatingMovesListsEveryKeyAndChecksOnlyIsNarrower) {
    BoardState b;
    b.from_fen(ONE);
    MateSolver solver(16);
    std::vector<Move> keys;
    ASSERT_EQ(solver.mating_moves(b, BoardState::RED, 1, keys, 10), Verdict::MATES);
    // Exactly the moves after which Black has no reply, in generation order.
    std::vector<Move> expected;
    for (const Move& m : b.generate_moves(BoardState::RED)) {
        const int cap = b.make_move(m.from(), m.to());
        if (b.generate_moves(BoardState::BLACK).empty()) expected.push_back(m);
        b.undo_move(m.from(), m.to(), cap);
    }
    EXPECT_EQ(keys, expected);
    EXPECT_GE(keys.size(), 2u);
    ASSERT_EQ(solver.mating_moves(b, BoardState::RED, 1, keys, 1), Verdict::MATES);
    EXPECT_EQ(keys.size(), 1u);

    // Some random positions mate only, or sooner, with a quiet move somewhere.
    std::mt19937 rng(7);
    MateSolver full(16), checks(16);
    checks.set_checks_only(true);
    int narrower = 0;
    for (int i = 0; i < 40; ++i) {
        const BoardState p = random_position(rng, BoardState::RED, 3, 1);
        const int d_full = full.mate_distance(p, BoardState::RED, 3);
        const int d_checks = checks.mate_distance(p, BoardState::RED, 3);
        // A mate by checks is a mate: never shorter than the real shortest one.
        if (d_checks > 0) {
            EXPECT_GE(d_checks, d_full) << p.to_fen(1);
        }
        if (d_full > 0 && (d_checks == 0 || d_checks > d_full)) ++narrower;
    }
    EXPECT_GT(narrower, 0);
}

TEST(MateSolver, NodeBudgetGivesUnknownNotAGuess) {
    BoardState b;
    b.from_fen(FOUR);
    MateSolver solver(16);
    solver.set_node_limit(200);
    EXPECT_EQ(solver.mates_within(b, BoardState::RED, 4), Verdict::UNKNOWN);
    EXPECT_EQ(solver.solve(b, BoardState::RED, 4).verdict, Verdict::UNKNOWN);
    solver.set_node_limit(0);
    solver.reset_nodes();
    EXPECT_EQ(solver.mates_within(b, BoardState::RED, 4), Verdict::MATES);
}

}  // namespace
}  // namespace xq::endgame
