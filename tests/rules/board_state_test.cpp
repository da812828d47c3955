// BoardState: set-up, piece targets and their order, legality, check, make/undo, the
// search key and the static evaluation.
#include "rules/board_state.h"

#include <gtest/gtest.h>

#include <random>

#include "board_test_util.h"

namespace xq {
namespace {

using test::board_with;
using test::Placed;
using test::targets_of;
// The sign of a board value is its side: red pieces are positive, black ones negative, and 0 is an
// empty point.
constexpr int R = BoardState::RED;
constexpr int B = BoardState::BLACK;
// C is the chariot and N the cannon, so the two are easily confused in the tables below.
constexpr int K = BoardState::KING, A = BoardState::ADVISOR, E = BoardState::ELEPHANT,
              H = BoardState::HORSE, C = BoardState::CHARIOT, N = BoardState::CANNON,
              S = BoardState::SOLDIER;

TEST(BoardStateSetup, StartingPositionLayout) {
    BoardState b;
    // The array is indexed row first, board[y][x], while Point and Move give x first. Row 0 is
    // Black's back rank and row 9 Red's; one list serves both because the rank is symmetric.
    const int back[9] = {C, H, E, A, K, A, E, H, C};
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(b.board[0][x], -back[x]);
        EXPECT_EQ(b.board[9][x], back[x]);
    }
    EXPECT_EQ(b.board[2][1], -N);
    EXPECT_EQ(b.board[7][7], N);
    EXPECT_EQ(b.board[3][4], -S);
    EXPECT_EQ(b.board[6][8], S);
    EXPECT_EQ(b.board[5][4], 0);
    // One changed point is enough to show that reset rebuilds the whole starting position.
    b.board[5][4] = S;
    b.reset();
    EXPECT_EQ(b, BoardState());
}

TEST(BoardStateSetup, StartingMovesAndTheirOrder) {
    BoardState b;
    for (int side : {R, B}) {
        MoveList legal;
        MoveList pseudo;
        b.generate_moves(side, legal);
        b.generate_pseudo_moves(side, pseudo);
        ASSERT_EQ(legal.size(), 44u) << side;
        ASSERT_EQ(pseudo.size(), 44u) << side;
        // No opening move exposes a king, so the legal list must equal the pseudo-legal one, order
        // included. The sizes are asserted first so that the indexing stays in range.
        for (std::size_t i = 0; i < legal.size(); ++i) EXPECT_EQ(legal[i], pseudo[i]);
        const auto as_vector = b.generate_moves(side);
        ASSERT_EQ(as_vector.size(), 44u);
        for (std::size_t i = 0; i < legal.size(); ++i) EXPECT_EQ(as_vector[i], legal[i]);
    }
    // Moves come out in board scan order, row by row from row 0 and left to right. Red's soldiers
    // on row 6 therefore precede the cannon on (1,7), whose first target is one step to the right.
    const auto red = b.generate_moves(R);
    const Move red_first[] = {{0, 6, 0, 5}, {2, 6, 2, 5}, {4, 6, 4, 5},
                              {6, 6, 6, 5}, {8, 6, 8, 5}, {1, 7, 2, 7}};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(red[i], red_first[i]) << i;
    const auto black = b.generate_moves(B);
    // The chariot on (0,0) is hemmed in by its horse and can only go down, to rows 1 and 2, before
    // its own soldier on row 3.
    EXPECT_EQ(black[0], (Move{0, 0, 0, 1}));
    EXPECT_EQ(black[1], (Move{0, 0, 0, 2}));
}

TEST(BoardStateSetup, PointAccessOutsideTheBoard) {
    BoardState b;
    // Columns run from 0 to 8 and rows from 0 to 9. Reading a point beyond them gives EMPTY, and
    // writing to one is ignored, as the comparison with the saved board shows.
    EXPECT_EQ(b.get_piece({-1, 0}), BoardState::EMPTY);
    EXPECT_EQ(b.get_piece({9, 0}), BoardState::EMPTY);
    EXPECT_EQ(b.get_piece({0, 10}), BoardState::EMPTY);
    const BoardState before = b;
    b.set_piece({9, 9}, S);
    b.set_piece({0, -1}, S);
    EXPECT_EQ(b, before);
    b.set_piece({4, 4}, -H);
    EXPECT_EQ(b.get_piece({4, 4}), -H);
    EXPECT_TRUE(BoardState::is_inside(Point{8, 9}));
    EXPECT_FALSE(BoardState::is_inside(Point{8, 10}));
    // side_of keeps only the sign, with 0 for an empty point, and type_of drops the sign.
    EXPECT_EQ(BoardState::side_of(-3), B);
    EXPECT_EQ(BoardState::side_of(0), 0);
    EXPECT_EQ(BoardState::type_of(-6), 6);
    EXPECT_TRUE(b.is_king({4, 0}));
    EXPECT_TRUE(b.is_king({4, 9}));
    EXPECT_FALSE(b.is_king({3, 9}));
}

struct TargetCase {
    const char* name;
    BoardState board;
    Point from;
    std::vector<Point> expected;
};

// Kings are kept off the columns used so that no case is about facing kings.
std::vector<TargetCase> target_cases() {
    // Each Placed entry is x, y and signed piece. A case that needs its king elsewhere leaves out
    // the shared one, so that side does not end up with two.
    const Placed rk{3, 9, K}, bk{5, 0, -K};
    // The order of the expected points is part of each case. Sliding pieces list right, left,
    // down, then up, each from near to far. For the cannon on (0,5), the soldier on (2,5) is the
    // screen: it may move to (1,5) and take on (4,5), but the chariot on (5,5) lies behind the
    // first target and is out of reach.
    return {
        {"horse free, eight jumps in order",
         board_with({rk, bk, {4, 5, H}}),
         {4, 5},
         {{6, 6}, {6, 4}, {2, 6}, {2, 4}, {5, 7}, {3, 7}, {5, 3}, {3, 3}}},
        {"horse leg to the right held by an enemy",
         board_with({rk, bk, {4, 5, H}, {5, 5, -S}}),
         {4, 5},
         {{2, 6}, {2, 4}, {5, 7}, {3, 7}, {5, 3}, {3, 3}}},
        {"horse leg above held by its own side",
         board_with({rk, bk, {4, 5, H}, {4, 4, S}}),
         {4, 5},
         {{6, 6}, {6, 4}, {2, 6}, {2, 4}, {5, 7}, {3, 7}}},
        {"horse in the corner", board_with({rk, bk, {0, 0, H}}), {0, 0}, {{2, 1}, {1, 2}}},
        {"horse does not land on its own piece",
         board_with({rk, bk, {0, 0, H}, {2, 1, A}}),
         {0, 0},
         {{1, 2}}},
        {"elephant on the back rank", board_with({rk, bk, {2, 9, E}}), {2, 9}, {{4, 7}, {0, 7}}},
        {"elephant eye held", board_with({rk, bk, {2, 9, E}, {3, 8, -S}}), {2, 9}, {{0, 7}}},
        {"elephant never crosses the river",
         board_with({rk, bk, {2, 5, E}}),
         {2, 5},
         {{4, 7}, {0, 7}}},
        {"black elephant stays on rows 0..4",
         board_with({rk, bk, {2, 4, -E}}),
         {2, 4},
         {{4, 2}, {0, 2}}},
        {"king in the middle of the palace",
         board_with({{4, 8, K}, bk}),
         {4, 8},
         {{5, 8}, {3, 8}, {4, 9}, {4, 7}}},
        {"king in the palace corner", board_with({rk, bk}), {3, 9}, {{4, 9}, {3, 8}}},
        {"advisor in the centre",
         board_with({{4, 9, K}, bk, {4, 8, A}}),
         {4, 8},
         {{5, 9}, {5, 7}, {3, 9}, {3, 7}}},
        {"advisor in the corner may not leave the palace",
         board_with({{4, 9, K}, bk, {3, 9, A}}),
         {3, 9},
         {{4, 8}}},
        {"chariot stops at the first piece, takes enemies only",
         board_with({rk, bk, {0, 5, C}, {2, 5, -H}, {0, 7, S}}),
         {0, 5},
         {{1, 5}, {2, 5}, {0, 6}, {0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}},
        {"cannon takes only the first piece beyond its screen",
         board_with({rk, bk, {0, 5, N}, {2, 5, S}, {4, 5, -H}, {5, 5, -C}}),
         {0, 5},
         {{1, 5}, {4, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}, {0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}},
        {"cannon without a screen takes nothing",
         board_with({rk, bk, {0, 5, N}, {3, 5, -H}}),
         {0, 5},
         {{1, 5}, {2, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}, {0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}},
        {"cannon does not take its own piece over a screen",
         board_with({rk, bk, {0, 9, N}, {0, 8, -S}, {0, 6, S}, {1, 9, H}}),
         {0, 9},
         {}},
        {"red soldier across the river moves sideways",
         board_with({rk, bk, {4, 4, S}}),
         {4, 4},
         {{4, 3}, {3, 4}, {5, 4}}},
        {"red soldier on row 5 only forward", board_with({rk, bk, {4, 5, S}}), {4, 5}, {{4, 4}}},
        {"red soldier on the last rank",
         board_with({rk, {5, 2, -K}, {4, 0, S}}),
         {4, 0},
         {{3, 0}, {5, 0}}},
        {"red soldier on the edge", board_with({rk, bk, {0, 4, S}}), {0, 4}, {{0, 3}, {1, 4}}},
        {"black soldier across the river",
         board_with({rk, bk, {4, 5, -S}}),
         {4, 5},
         {{4, 6}, {3, 5}, {5, 5}}},
        {"black soldier before the river", board_with({rk, bk, {4, 4, -S}}), {4, 4}, {{4, 5}}},
    };
}

TEST(BoardStateMoves, TargetsOfOnePieceInOrder) {
    for (const TargetCase& c : target_cases()) {
        // Comparing vectors checks the order as well as the set of targets. These targets are not
        // filtered for the safety of the king; the pinned chariot below shows the difference.
        EXPECT_EQ(targets_of(c.board, c.from), c.expected) << c.name;
    }
}

TEST(BoardStateMoves, ShieldingPieceIsPinnedByTheFacingKings) {
    BoardState b = board_with({{4, 9, K}, {4, 0, -K}, {4, 5, C}});
    // The chariot may slide along the file (and even take the king), never leave it.
    EXPECT_EQ(test::legal_targets_of(b, {4, 5}),
              (std::vector<Point>{{4, 6}, {4, 7}, {4, 8}, {4, 4}, {4, 3}, {4, 2}, {4, 1}, {4, 0}}));
    // Unfiltered, the chariot has 8 points along its row, 3 below it up to its own king, and 5
    // above it including the black king. The legal list keeps only the 8 on the file.
    EXPECT_EQ(targets_of(b, {4, 5}).size(), 16u);
    EXPECT_FALSE(b.facing_kings(R));
    // make_move carries out the move without testing legality, which lets the test open the file
    // on purpose. Facing kings then count as check for both sides.
    b.make_move({4, 5}, {0, 5});
    EXPECT_TRUE(b.facing_kings(R));
    EXPECT_TRUE(b.facing_kings(B));
    EXPECT_TRUE(b.is_in_check(R));
    EXPECT_TRUE(b.is_in_check(B));
}

TEST(BoardStateMoves, KingMayNotStepOntoTheOpenFileOfTheOtherKing) {
    BoardState b = board_with({{3, 9, K}, {4, 0, -K}});
    // The unfiltered steps are (4,9) and (3,8). The first shares column 4 with the black king with
    // nothing between them, so only the second remains.
    EXPECT_EQ(test::legal_targets_of(b, {3, 9}), (std::vector<Point>{{3, 8}}));
    EXPECT_TRUE(b.would_be_in_check(R, {3, 9}, {4, 9}));
    EXPECT_EQ(b, board_with({{3, 9, K}, {4, 0, -K}}));  // the test move was taken back
}

TEST(BoardStateMoves, LegalMovesOfACheckedSide) {
    // Red king on (4,9) checked along the file by a black chariot on (4,5). The red chariot
    // on (0,7) can only block on (4,7); the king can only step right, since the left
    // corner lies on the open file of the black king.
    BoardState b = board_with({{4, 9, K}, {3, 0, -K}, {4, 5, -C}, {0, 7, C}});
    ASSERT_TRUE(b.is_in_check(R));
    const auto moves = b.generate_moves(R);
    // The chariot on row 7 is scanned before the king on row 9, so the block comes first. Stepping
    // up to (4,8) is missing because the king would still stand on the checked file.
    const std::vector<Move> expected = {{0, 7, 4, 7}, {4, 9, 5, 9}};
    EXPECT_EQ(moves, expected);
}

TEST(BoardStateCheck, SideWithoutKing) {
    BoardState b = board_with({{4, 9, K}, {0, 0, -C}});
    // A missing king is reported as (-1,-1) and counts as being in check. Every pseudo-legal move
    // then fails the check test, so the side has no legal move and the game is over even though
    // its chariot could move.
    EXPECT_EQ(b.find_king(B), (Point{-1, -1}));
    EXPECT_TRUE(b.is_in_check(B));
    EXPECT_FALSE(b.is_in_check(R));
    EXPECT_TRUE(b.generate_moves(B).empty());
    EXPECT_FALSE(b.generate_pseudo_moves(B).empty());
    EXPECT_EQ(b.who_in_check(), B);
    EXPECT_TRUE(b.is_game_over());
}

TEST(BoardStateCheck, FindKingTakesTheFirstInScanOrder) {
    BoardState b = board_with({{5, 8, K}, {3, 9, K}, {4, 0, -K}});
    // The scan goes by row before column: (5,8) is met on row 8 before (3,9) on row 9, despite its
    // higher column.
    EXPECT_EQ(b.find_king(R), (Point{5, 8}));
    EXPECT_EQ(b.find_king(B), (Point{4, 0}));
}

struct AttackCase {
    const char* name;
    BoardState board;
    Point from, to;
    bool expected;
};

TEST(BoardStateCheck, CanAttack) {
    // can_attack looks at the geometry of the piece on the from-point and not at who holds the
    // target. A cannon needs exactly one piece in between, even when the target is empty: (0,0) to
    // (0,9) holds with a piece on (0,4), and fails with none or with two. A horse going from (4,5)
    // to (6,4) depends on (5,5), but to (5,3) it depends on (4,4).
    const std::vector<AttackCase> cases = {
        {"empty from-point", board_with({}), {0, 0}, {0, 5}, false},
        {"off the board", board_with({{0, 0, C}}), {0, 0}, {-1, 0}, false},
        {"chariot clear file", board_with({{0, 0, C}}), {0, 0}, {0, 9}, true},
        {"chariot blocked", board_with({{0, 0, C}, {0, 4, S}}), {0, 0}, {0, 9}, false},
        {"chariot not diagonal", board_with({{0, 0, C}}), {0, 0}, {1, 1}, false},
        {"chariot not itself", board_with({{0, 0, C}}), {0, 0}, {0, 0}, false},
        {"cannon over one", board_with({{0, 0, N}, {0, 4, S}}), {0, 0}, {0, 9}, true},
        {"cannon over none", board_with({{0, 0, N}}), {0, 0}, {0, 9}, false},
        {"cannon over two", board_with({{0, 0, N}, {0, 4, S}, {0, 5, -S}}), {0, 0}, {0, 9}, false},
        {"horse free", board_with({{4, 5, H}}), {4, 5}, {6, 4}, true},
        {"horse leg held", board_with({{4, 5, H}, {5, 5, -S}}), {4, 5}, {6, 4}, false},
        {"horse other leg irrelevant", board_with({{4, 5, H}, {4, 4, -S}}), {4, 5}, {6, 4}, true},
        {"horse long vertical leg", board_with({{4, 5, H}, {4, 4, -S}}), {4, 5}, {5, 3}, false},
        {"elephant eye held", board_with({{2, 9, E}, {3, 8, S}}), {2, 9}, {4, 7}, false},
        {"elephant across the river", board_with({{2, 5, E}}), {2, 5}, {4, 3}, false},
        {"king outside own palace target", board_with({{3, 7, K}}), {3, 7}, {2, 7}, false},
        {"king step in palace", board_with({{3, 7, K}}), {3, 7}, {4, 7}, true},
        {"advisor out of palace", board_with({{3, 7, A}}), {3, 7}, {2, 6}, false},
        {"red soldier sideways before the river", board_with({{4, 5, S}}), {4, 5}, {5, 5}, false},
        {"red soldier sideways after the river", board_with({{4, 4, S}}), {4, 4}, {5, 4}, true},
        {"soldier backward", board_with({{4, 4, S}}), {4, 4}, {4, 5}, false},
        {"black soldier forward", board_with({{4, 4, -S}}), {4, 4}, {4, 5}, true},
        {"purely geometric: own piece on target",
         board_with({{0, 0, C}, {0, 1, S}}),
         {0, 0},
         {0, 1},
         true},
    };
    for (const AttackCase& c : cases)
        EXPECT_EQ(c.board.can_attack(c.from, c.to), c.expected) << c.name;
}

TEST(BoardStateCheck, WhoInCheck) {
    // The result is 0 when neither side is in check, otherwise the side that is, with Red tested
    // first.
    EXPECT_EQ(BoardState().who_in_check(), 0);
    EXPECT_EQ(board_with({{4, 9, K}, {3, 0, -K}, {4, 2, -C}}).who_in_check(), R);
    EXPECT_EQ(board_with({{4, 9, K}, {3, 0, -K}, {3, 5, C}}).who_in_check(), B);
    EXPECT_EQ(board_with({{4, 9, K}, {4, 0, -K}}).who_in_check(), R);  // facing: both, Red first
}

TEST(BoardStateCheck, MateEndsTheGame) {
    // Two red chariots on rows 0 and 1 mate the bare black king on (4,0).
    BoardState b = board_with({{3, 9, K}, {4, 0, -K}, {0, 0, C}, {0, 1, C}});
    EXPECT_TRUE(b.is_in_check(B));
    // The chariot on row 0 gives check and also covers (3,0) and (5,0); the one on row 1 covers
    // (4,1). That accounts for every step of the king.
    EXPECT_TRUE(b.generate_moves(B).empty());
    EXPECT_TRUE(b.is_game_over());
    EXPECT_FALSE(BoardState().is_game_over());
}

TEST(BoardStateMakeUndo, CaptureAndRestore) {
    BoardState b;
    const BoardState start = b;
    // Red cannon (1,7) takes the black horse on (1,0) over the black cannon screen.
    EXPECT_EQ(b.make_move({1, 7}, {1, 0}), -H);
    // make_move hands back the captured piece with its sign, or EMPTY, and leaves the from-point
    // empty.
    EXPECT_EQ(b.get_piece({1, 0}), N);
    EXPECT_EQ(b.get_piece({1, 7}), BoardState::EMPTY);
    // The caller must keep the captured value and pass it back, since undo_move puts that piece on
    // the target point.
    b.undo_move({1, 7}, {1, 0}, -H);
    EXPECT_EQ(b, start);
    EXPECT_EQ(b.make_move({0, 6}, {0, 5}), BoardState::EMPTY);
    b.undo_move({0, 6}, {0, 5}, BoardState::EMPTY);
    EXPECT_EQ(b, start);
    BoardState copy = b.clone();
    // Moving on the clone must leave the original alone, so the two boards have to differ
    // afterwards.
    copy.make_move({0, 9}, {0, 8});
    EXPECT_NE(copy, b);
}

TEST(BoardStateHash, KnownValuesSideAndUndo) {
    BoardState b;
    // Reference values of the FNV-style key, computed independently.
    EXPECT_EQ(b.search_hash(R), 274848420655223568LL);
    // The same position gives a different key for each side to move, here ending in 568 for Red
    // and 570 for Black.
    EXPECT_EQ(b.search_hash(B), 274848420655223570LL);
    const BoardState empty = board_with({});
    EXPECT_EQ(empty.search_hash(R), 8807040910066410376LL);
    const auto before = b.search_hash(R);
    const int cap = b.make_move({7, 7}, {7, 0});
    EXPECT_NE(b.search_hash(R), before);
    // cap is the horse taken on (7,0) over the screen on (7,2). Without restoring it the key could
    // not return to its earlier value.
    b.undo_move({7, 7}, {7, 0}, cap);
    EXPECT_EQ(b.search_hash(R), before);
    // The fixed seed makes the boards repeatable for a given generator. The keys must never be
    // negative, and must tell the two sides apart on each board.
    std::mt19937 rng(7);
    for (int i = 0; i < 50; ++i) {
        const BoardState r = test::random_board(rng, 30);
        EXPECT_GE(r.search_hash(R), 0);
        EXPECT_GE(r.search_hash(B), 0);
        EXPECT_NE(r.search_hash(R), r.search_hash(B));
    }
}

struct EvalCase {
    const char* name;
    BoardState board;
    int side;
    double style;
    bool advanced;
    int expected;
};

TEST(BoardStateEvaluate, Table) {
    // With both kings present their 10000 points cancel, which leaves the smaller terms visible in
    // the expected sums.
    const Placed rk{3, 9, K}, bk{5, 0, -K};
    // Mixed board: red horse (2,4) table 10 and across the river, red soldier (4,6) table
    // 20, red chariot (0,9) undeveloped; style 0.3 gives weight 1.3, aggression factor 60,
    // defence factor -45 (only the king is near the king).
    const BoardState mixed = board_with({rk, bk, {2, 4, H}, {4, 6, S}, {0, 9, C}});
    // Table values are scaled by the style weight: the horse gives 400 + 10 * 1.3 = 413 and the
    // soldier 100 + 20 * 1.3 = 126. Black reads the tables with rows mirrored, 9 - y, so row 3
    // reads row 6. The advanced flag takes 15 for each undeveloped chariot or horse and adds 30
    // for a piece across the river. A style of 0 removes the aggression and defence terms.
    const std::vector<EvalCase> cases = {
        {"start red", BoardState(), R, 0.0, false, 0},
        {"start black", BoardState(), B, 0.0, false, 0},
        {"red soldier at home", board_with({rk, bk, {4, 6, S}}), R, 0.0, false, 120},
        {"red soldier crossed", board_with({rk, bk, {4, 4, S}}), R, 0.0, false, 100},
        {"black soldier (4,3) reads row 6", board_with({rk, bk, {4, 3, -S}}), B, 0.0, false, 120},
        {"black soldier from red's view", board_with({rk, bk, {4, 3, -S}}), R, 0.0, false, -120},
        {"black horse (4,2) reads row 7 col 4", board_with({rk, bk, {4, 2, -H}}), B, 0.0, false,
         460},
        {"mixed, style 0.3", mixed, R, 0.3, false, 10000 + 413 + 126 + 900 - 10000 + 60 - 45},
        {"mixed, advanced", mixed, R, 0.3, true,
         10000 + 413 + 126 + 900 - 10000 + 60 - 45 - 15 + 30},
        {"mixed from black: no aggression, king alone near", mixed, B, 0.3, false,
         -(413 + 126 + 900) - 45},
        {"black undeveloped and crossed",
         board_with({rk, bk, {0, 0, -C}, {1, 0, -H}, {3, 0, -A}, {4, 5, -S}}), B, 0.0, true,
         900 + 400 + 200 + 100 - 15 * 2 + 30},
        {"no own king: no defence count", board_with({bk, {4, 4, S}}), R, 1.0, false,
         100 + 0 - 10000 + 200},
    };
    for (const EvalCase& c : cases)
        EXPECT_EQ(c.board.evaluate(c.side, c.style, c.advanced), c.expected) << c.name;
}

TEST(BoardStateNames, SideName) {
    EXPECT_EQ(BoardState::side_name(R), "红方");
    EXPECT_EQ(BoardState::side_name(B), "黑方");
    // A side of 0 gets Black's name as well, so the name alone does not show that a side is valid.
    EXPECT_EQ(BoardState::side_name(0), "黑方");
}

// The fast generator and check test against the plain definitions, on positions from
// random play and on random boards with any number of kings.
TEST(BoardStateAgreement, FastPathsMatchTheDefinitions) {
    std::mt19937 rng(20240601);
    auto compare = [](BoardState& b, const char* what, int n) {
        for (int side : {R, B}) {
            // ASSERT_EQ leaves only this lambda when it fails, so the loops below go on to the
            // next position. The label and number in the message tell which one failed.
            ASSERT_EQ(b.is_in_check(side), test::plain_in_check(b, side)) << what << n;
            const auto pseudo = b.generate_pseudo_moves(side);
            // Both lists are sorted because only the set of moves has to agree with the plain
            // definition, not the order in which it finds them.
            ASSERT_EQ(test::sorted(pseudo), test::sorted(test::plain_pseudo_moves(b, side)))
                << what << n << " " << b.to_fen(side);
            // Filtering the pseudo-legal list move by move keeps its order, so generate_moves is
            // compared here without sorting: it must drop the illegal moves and leave the rest in
            // place.
            std::vector<Move> legal;
            for (const Move& m : pseudo)
                if (!b.would_be_in_check(side, m.from(), m.to())) legal.push_back(m);
            ASSERT_EQ(b.generate_moves(side), legal) << what << n << " " << b.to_fen(side);
            MoveList list;
            b.generate_moves(side, list);
            ASSERT_EQ(std::vector<Move>(list.begin(), list.end()), legal);
        }
    };
    for (int game = 0; game < 20; ++game) {
        BoardState b;
        int side = R;
        for (int ply = 0; ply < 120; ++ply) {
            compare(b, "game ply ", ply);
            const auto moves = b.generate_moves(side);
            // A side with no legal move ends the game. The test must come before the draw, because
            // size() - 1 would wrap around on an empty list.
            if (moves.empty()) break;
            const Move m =
                moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)];
            b.make_move(m.from(), m.to());
            // The sides are opposite numbers, so negating one gives the other.
            side = -side;
        }
    }
    for (int i = 0; i < 400; ++i) {
        // The second argument cycles from 4 to 43, so sparse and crowded boards both occur.
        BoardState b = test::random_board(rng, 4 + i % 40);
        compare(b, "random board ", i);
    }
    // Kings standing in each other's reach out of their palaces, with two kings a side.
    for (int i = 0; i < 300; ++i) {
        BoardState b = test::random_board(rng, 10);
        std::uniform_int_distribution<int> sq(0, 89);
        // There are one to three rounds, each writing a king of either colour straight into the
        // array. A square number splits into row and column, for example 40 into row 4, column 4,
        // and 89 into row 9, column 8. Squares may repeat, in which case the later king replaces
        // what stood there.
        for (int k = 0; k < 1 + i % 3; ++k) {
            const int s1 = sq(rng), s2 = sq(rng);
            b.board[s1 / 9][s1 % 9] = K;
            b.board[s2 / 9][s2 % 9] = -K;
        }
        compare(b, "kings anywhere ", i);
    }
}

}  // namespace
}  // namespace xq
