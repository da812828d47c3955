// The editor board's rules: limits, kings that move instead of doubling, taps of each
// tool, refused moves, the undo depth, guides, zoom and pan.
#include "endgames/custom_board_model.h"

#include <gtest/gtest.h>

#include "endgames/custom_endgames.h"

namespace xq {
namespace {

constexpr int K = BoardState::KING, E = BoardState::ELEPHANT, H = BoardState::HORSE,
              R = BoardState::CHARIOT, P = BoardState::SOLDIER;

class BoardModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        board.changed = [this] { ++changes; };
        board.notice = [this](const std::string& m) { notices.push_back(m); };
        board.validation_failed = [this](const std::string& m) { failures.push_back(m); };
    }
    CustomBoardModel board;
    int changes = 0;
    std::vector<std::string> notices, failures;
};

TEST_F(BoardModelTest, EnforcesLimitsAndMovesKingsInsteadOfDoublingThem) {
    EXPECT_EQ(board.fen(), CustomEndgames::DEFAULT_FEN);
    EXPECT_TRUE(board.place_piece(H, {0, 0}));
    EXPECT_TRUE(board.place_piece(H, {1, 0}));
    const std::string before = board.fen();
    EXPECT_FALSE(board.place_piece(H, {2, 0}));
    EXPECT_EQ(failures.back(), "此类棋子已用完，请先移动或擦除已有棋子。");
    EXPECT_EQ(board.fen(), before);
    EXPECT_EQ(board.history_size(), 2u);
    EXPECT_TRUE(board.place_piece(-H, {2, 0}));  // the other side's horses are separate
    EXPECT_EQ(board.count(H), 2);
    EXPECT_EQ(board.count(-H), 1);

    const std::size_t history = board.history_size();
    const int changed_before = changes;
    EXPECT_TRUE(board.place_piece(K, {3, 8}));
    EXPECT_EQ(board.count(K), 1);
    EXPECT_EQ(board.state().get_piece({3, 8}), K);
    EXPECT_EQ(board.state().get_piece({4, 9}), BoardState::EMPTY);
    EXPECT_EQ(board.history_size(), history + 1);
    EXPECT_EQ(changes, changed_before + 1);

    EXPECT_FALSE(board.place_piece(E, {4, 5}));
    EXPECT_EQ(failures.back(), "相象不能过河，请放在己方象位。");

    // Over an opposing piece: it is replaced.
    EXPECT_TRUE(board.place_piece(R, {2, 0}));
    EXPECT_EQ(board.count(-H), 0);
    EXPECT_EQ(board.state().get_piece({2, 0}), R);
}

TEST_F(BoardModelTest, TapsFollowTheActiveTool) {
    board.choose(P);
    board.tap_grid({4, 6});  // the same soldier already stands there
    EXPECT_EQ(board.history_size(), 0u);
    EXPECT_EQ(changes, 0);
    board.tap_grid({2, 6});
    EXPECT_EQ(board.count(P), 2);
    EXPECT_EQ(board.guide_code(), P);
    for (const Point p : board.guide_points()) {
        EXPECT_EQ(board.state().get_piece(p), 0);
        EXPECT_EQ(CustomEndgames::placement_error(P, p), "");
    }
    // Rows 0-4 but the black king's point, and the even files of rows 5 and 6 but the two
    // soldiers' points.
    EXPECT_EQ(board.guide_points().size(), 45u - 1u + 10u - 2u);

    board.choose(CustomBoardModel::ERASE_TOOL);
    EXPECT_TRUE(board.guide_points().empty());
    board.tap_grid({0, 0});  // empty: nothing
    board.tap_grid({2, 6});
    EXPECT_EQ(board.count(P), 1);
    EXPECT_EQ(board.history_size(), 2u);
    board.tap_grid({9, 0});  // off the board: ignored

    board.choose(CustomBoardModel::MOVE_TOOL);
    EXPECT_TRUE(board.guide_points().empty());
    board.tap_grid({0, 0});
    EXPECT_FALSE(board.selected().valid());
    board.tap_grid({4, 6});
    EXPECT_EQ(board.selected(), (Point{4, 6}));
    EXPECT_EQ(notices.back(), "已选中棋子，点击目标位置或拖动即可移动。");
    board.tap_grid({4, 8});  // behind its start line: refused, still selected
    EXPECT_EQ(failures.back(), "兵卒不能退到出发线后，未过河时只能在原兵线上。");
    EXPECT_EQ(board.selected(), (Point{4, 6}));
    board.tap_grid({4, 6});  // the same point again: deselects
    EXPECT_FALSE(board.selected().valid());
    board.tap_grid({4, 6});
    board.tap_grid({4, 5});
    EXPECT_EQ(board.state().get_piece({4, 5}), P);
    EXPECT_FALSE(board.selected().valid());

    // A drag off the board is refused with the off-board message.
    EXPECT_FALSE(board.move_piece({4, 5}, {-1, 3}));
    EXPECT_EQ(failures.back(), "请放在棋盘交叉点上。");
    EXPECT_EQ(board.state().get_piece({4, 5}), P);
    EXPECT_FALSE(board.move_piece({0, 0}, {1, 1}));  // no piece
}

TEST_F(BoardModelTest, KeepsTwoHundredUndoStepsAndLoadingClearsThem) {
    for (int i = 0; i < 201; ++i) {
        ASSERT_TRUE(board.move_piece({4, 6}, {4, 5}) || board.move_piece({4, 5}, {4, 6}));
    }
    EXPECT_EQ(board.history_size(), 200u);
    int undone = 0;
    for (int i = 0; i < 201; ++i) {
        if (!board.can_undo()) break;
        board.undo();
        ++undone;
    }
    EXPECT_EQ(undone, 200);
    EXPECT_FALSE(board.can_undo());
    // The first change fell off the end: the soldier is where that change put it.
    EXPECT_EQ(board.state().get_piece({4, 5}), P);

    board.reset_position("9/9/9/9/9/9/9/9/9/9 w - - 0 1");
    EXPECT_EQ(board.count(P), 0);
    board.undo();
    EXPECT_EQ(board.count(P), 1);
    board.reset_position("4k4/9/9/9/9/9/9/9/9/3K5 w - - 0 1");
    EXPECT_TRUE(board.load_position(CustomEndgames::DEFAULT_FEN));
    EXPECT_FALSE(board.can_undo());
    EXPECT_FALSE(board.load_position("junk"));
    EXPECT_EQ(board.fen(), CustomEndgames::DEFAULT_FEN);
}

TEST_F(BoardModelTest, ZoomAnnouncesItselfAndPanStaysWithinTheBoard) {
    EXPECT_DOUBLE_EQ(board.scale_for(656, 1440), 1.0);
    board.toggle_zoom();
    EXPECT_TRUE(board.zoomed());
    EXPECT_EQ(notices.back(), "已放大，可拖动空白处平移棋盘。");
    EXPECT_DOUBLE_EQ(board.scale_for(656, 1440), 1.9);
    board.toggle_zoom();
    EXPECT_EQ(notices.back(), "已恢复全盘。");
    EXPECT_DOUBLE_EQ(CustomBoardModel::clamp_pan(500, 1246.4, 656), 295.2);
    EXPECT_DOUBLE_EQ(CustomBoardModel::clamp_pan(-10, 1246.4, 656), -10);
    EXPECT_DOUBLE_EQ(CustomBoardModel::clamp_pan(40, 600, 656), 0);
}

}  // namespace
}  // namespace xq
