// GameRules: the order of the end tests, the winner of each, and the repetition rule.
#include "rules/game_rules.h"

#include <gtest/gtest.h>

#include "board_test_util.h"

namespace xq {

void PrintTo(const GameResult& r, std::ostream* os) {
    *os << "{" << r.winner << ", " << end_reason_text(r.reason) << "}";
}

namespace {

constexpr int R = BoardState::RED;
constexpr int B = BoardState::BLACK;
using test::board_with;

std::optional<GameResult> judge(BoardState b, int side, std::vector<std::string> positions = {},
                                std::vector<MoveSideCheck> moves = {}) {
    if (positions.empty()) positions.push_back(b.to_fen(side));
    const auto legal = b.generate_moves(side);
    return GameRules::outcome(b, side, positions, moves, legal);
}

TEST(GameRulesOutcome, EndOfGameCases) {
    // Two red chariots mate the bare black king; the same with Red's chariot further off
    // leaves Black without a move but not in check.
    const BoardState mate = board_with({{3, 9, 1}, {4, 0, -1}, {0, 0, 5}, {0, 1, 5}});
    const BoardState stalemate =
        board_with({{3, 9, 1}, {4, 0, -1}, {0, 1, 5}, {3, 5, 5}, {5, 5, 5}});
    EXPECT_EQ(judge(mate, B), (GameResult{R, EndReason::MATE}));
    EXPECT_EQ(judge(stalemate, B), (GameResult{R, EndReason::STALEMATE}));
    // The side to move without its king loses even with moves left.
    const BoardState no_black_king = board_with({{3, 9, 1}, {0, 0, -5}});
    EXPECT_EQ(judge(no_black_king, B), (GameResult{R, EndReason::MATE}));
    // Only the other side lacks its king: the side to move wins.
    EXPECT_EQ(judge(no_black_king, R), (GameResult{R, EndReason::MATE}));
    EXPECT_EQ(judge(board_with({{4, 0, -1}, {0, 9, 5}}), B), (GameResult{B, EndReason::MATE}));
    EXPECT_EQ(judge(BoardState(), R), std::nullopt);
}

TEST(GameRulesOutcome, MateIsJudgedBeforeRepetition) {
    const BoardState mate = board_with({{3, 9, 1}, {4, 0, -1}, {0, 0, 5}, {0, 1, 5}});
    const std::string now = mate.to_fen(B);
    const std::vector<std::string> positions = {now, "x", now, "y", now};
    const std::vector<MoveSideCheck> moves = {{R, true}, {B, false}, {R, true}, {B, false}};
    // Red checked with every move of the cycle, so the repetition alone would be lost by Red.
    EXPECT_EQ(GameRules::repetition_outcome(positions, moves),
              (GameResult{B, EndReason::PERPETUAL_CHECK}));
    EXPECT_EQ(judge(mate, B, positions, moves), (GameResult{R, EndReason::MATE}));
    // Without a mate, the same history is decided by repetition.
    EXPECT_EQ(judge(BoardState(), R, positions, moves),
              (GameResult{B, EndReason::PERPETUAL_CHECK}));
}

struct RepetitionCase {
    const char* name;
    std::vector<std::string> positions;
    std::vector<MoveSideCheck> moves;
    std::optional<GameResult> expected;
};

TEST(GameRulesRepetition, Table) {
    const std::string P = "P w", Q = "Q b", S = "S w", T = "T b", Pb = "P b";
    const MoveSideCheck rc{R, true}, rq{R, false}, bc{B, true}, bq{B, false};
    const std::vector<RepetitionCase> cases = {
        {"empty list", {}, {}, std::nullopt},
        {"one element", {P}, {}, std::nullopt},
        {"seen twice", {P, Q, P}, {rq, bq}, std::nullopt},
        {"red checks every move",
         {P, Q, P, Q, P},
         {rc, bq, rc, bq},
         GameResult{B, EndReason::PERPETUAL_CHECK}},
        {"black checks every move",
         {P, Q, P, Q, P},
         {rq, bc, rq, bc},
         GameResult{R, EndReason::PERPETUAL_CHECK}},
        {"both check", {P, Q, P, Q, P}, {rc, bc, rc, bc}, GameResult{0, EndReason::REPETITION}},
        {"neither checks", {P, Q, P, Q, P}, {rq, bq, rq, bq}, GameResult{0, EndReason::REPETITION}},
        {"red checks only sometimes",
         {P, Q, P, Q, P},
         {rc, bq, rq, bq},
         GameResult{0, EndReason::REPETITION}},
        {"other side letter is not the same position",
         {P, Pb, P, Pb, S},
         {rq, bq, rq, bq},
         std::nullopt},
        {"occurrences need not be consecutive cycles",
         {P, Q, S, T, P, Q, P},
         {rq, bq, rq, bq, rq, bq},
         GameResult{0, EndReason::REPETITION}},
        {"only the stretch since the earliest of the last three counts",
         {P, Q, P, Q, P, Q, P},
         {rq, bq, rc, bq, rc, bq},
         GameResult{B, EndReason::PERPETUAL_CHECK}},
        {"move list too short", {P, Q, P, Q, P}, {rc, bq, rc}, std::nullopt},
        {"bad side in a record", {P, Q, P, Q, P}, {rc, {0, true}, rc, bq}, std::nullopt},
        {"side 2 in a record", {P, Q, P, Q, P}, {rc, bq, {2, false}, bq}, std::nullopt},
        {"moves before the stretch are ignored",
         {S, P, Q, P, Q, P},
         {{9, true}, rc, bq, rc, bq},
         GameResult{B, EndReason::PERPETUAL_CHECK}},
        {"one side moves alone (handicap cycles)",
         {P, S, P, S, P},
         {rc, rc, rc, rc},
         GameResult{B, EndReason::PERPETUAL_CHECK}},
    };
    for (const RepetitionCase& c : cases)
        EXPECT_EQ(GameRules::repetition_outcome(c.positions, c.moves), c.expected) << c.name;
}

}  // namespace
}  // namespace xq
