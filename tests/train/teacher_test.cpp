// The teacher as the labelling stage asks it: fairy-stockfish's MultiPV answer in this
// system's move codes, the same every time for the same position.
#include "tools/train/teacher.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "rules/board_state.h"

namespace xq::train {
namespace {

TEST(Teacher, MultiPvRankingInOurCodesAndRepeatable) {
    Teacher teacher;
    ASSERT_TRUE(teacher.start());
    TeacherLimits limits;
    limits.nodes = 3000;
    limits.multipv = 3;
    // A position where Red wins a chariot at once (ranks 0..9 in our codes).
    const std::string fen = "4k4/9/9/9/4r4/9/9/9/4R4/3K5 w - - 0 1";
    LabelRecord first, again;
    ASSERT_TRUE(teacher.analyse(fen, limits, first));
    ASSERT_TRUE(teacher.analyse(fen, limits, again));
    ASSERT_EQ(first.moves.size(), 3u);
    EXPECT_EQ(first.moves.front().code, "e1e5");
    EXPECT_GT(first.cp, 300);
    BoardState board;
    board.from_fen(fen);
    const auto legal = board.generate_moves(BoardState::RED);
    for (std::size_t i = 0; i < first.moves.size(); ++i) {
        const Move m = BoardState::ucci_to_move(first.moves[i].code);
        EXPECT_NE(std::find(legal.begin(), legal.end(), m), legal.end()) << first.moves[i].code;
        if (i > 0) {
            EXPECT_LE(first.moves[i].cp, first.moves[i - 1].cp);
        }
        EXPECT_EQ(first.moves[i].code, again.moves[i].code);
        EXPECT_EQ(first.moves[i].cp, again.moves[i].cp);
    }
}

}  // namespace
}  // namespace xq::train
