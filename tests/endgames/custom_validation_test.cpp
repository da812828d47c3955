// Which pieces may stand where and which whole positions may become custom endgames.
#include <gtest/gtest.h>

#include <string>

#include "endgames/custom_endgames.h"

namespace xq {
namespace {

const std::string RED_FIRST = "自定义残局必须红方先行。";
const std::string BAD_BOARD = "棋盘数据无效。";
const std::string TOO_MANY = "棋子数量超过标准象棋数量，请先移除多余棋子。";
const std::string NO_KINGS = "请各摆放一枚红帅和黑将。";
const std::string FACING = "将帅不能直接照面，请错开位置或在中间放置棋子。";
const std::string BLACK_IN_CHECK = "红方先行时黑将不能已被将军，请调整局面。";
const std::string NO_MOVE_LEFT = "红方已无合法走法，请调整为可以继续对弈的局面。";
const std::string OFF_BOARD = "请放在棋盘交叉点上。";
const std::string BAD_TYPE = "棋子类型无效。";
const std::string KING_OUT = "将帅只能放在己方九宫内。";
const std::string ADVISOR_OUT = "士仕只能放在己方九宫的五个斜线落点。";
const std::string ELEPHANT_OUT = "相象不能过河，请放在己方象位。";
const std::string SOLDIER_BACK = "兵卒不能退到出发线后，未过河时只能在原兵线上。";

TEST(PlacementError, JudgesEachPieceInItsOwnSideView) {
    struct Case {
        int code;
        Point point;
        std::string expected;
    };
    const Case cases[] = {
        {7, {1, 5}, SOLDIER_BACK},   // red soldier before the river on an odd file
        {7, {1, 4}, ""},             // across the river any file will do
        {7, {0, 5}, ""},             // on its start line
        {7, {4, 7}, SOLDIER_BACK},   // behind its start line
        {-7, {1, 4}, SOLDIER_BACK},  // black soldier: its own view is (1, 5)
        {-7, {1, 5}, ""},
        {3, {4, 5}, ELEPHANT_OUT},
        {3, {2, 5}, ""},
        {-3, {2, 4}, ""},  // black elephant's (2, 5)
        {-2, {4, 1}, ""},  // black advisor on the palace centre
        {-2, {4, 2}, ADVISOR_OUT},
        {2, {4, 8}, ""},
        {1, {3, 7}, ""},
        {1, {2, 8}, KING_OUT},
        {-1, {5, 3}, KING_OUT},
        {-1, {5, 2}, ""},
        {4, {0, 0}, ""},
        {5, {8, 9}, ""},
        {-6, {4, 9}, ""},
        {0, {0, 0}, BAD_TYPE},
        {8, {3, 3}, BAD_TYPE},
        {-8, {3, 3}, BAD_TYPE},
        {0, {-1, 0}, OFF_BOARD},  // off the board is reported before the type
        {1, {9, 9}, OFF_BOARD},
        {1, {4, 10}, OFF_BOARD},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CustomEndgames::placement_error(c.code, c.point), c.expected)
            << "code " << c.code << " at (" << c.point.x << ", " << c.point.y << ")";
    }
}

TEST(ValidateFen, ReportsTheFirstFailedTestInOrder) {
    struct Case {
        std::string fen;
        std::string expected;
    };
    const std::string tail = " w - - 0 1";
    const Case cases[] = {
        {CustomEndgames::DEFAULT_FEN, ""},
        {"9/9/9/9/9/9/9/9/9/9" + tail, NO_KINGS},
        {"4k4/9/9/9/9/9/4P4/9/9/4K4 b - - 0 1", RED_FIRST},
        {"4k4/9/9/9/9/9/4P4/9/9/4K4 w - - 0 2", RED_FIRST},
        {"4k4/9/9/9/9/9/4P4/9/9/4K4 w", RED_FIRST},
        {"", RED_FIRST},
        {"4k4/54/9/9/9/9/4P4/9/9/4K4" + tail, BAD_BOARD},  // nine empty points as "54"
        {"4k4/9/9/9/9/9/4P4/9/9/4K4  w - - 0 1", BAD_BOARD},
        {"4k4/9/9/9/9/9/4P4/9/9/4K4/9" + tail, BAD_BOARD},
        {"4k4/9/9/9/9/9/4X4/9/9/4K4" + tail, BAD_BOARD},
        {"4k4/9/9/9/9/9/9/9/9/4K4" + tail, FACING},
        {"4k4/9/9/9/9/9/9/9/9/3K5" + tail, ""},  // the red king one file aside
        // Six red soldiers: the sixth in reading order is refused, before the elephant
        // standing across the river further down.
        {"3k5/9/9/9/PPPPPP3/4B4/9/9/9/4K4" + tail, TOO_MANY},
        {"3k5/9/9/NNN6/9/9/9/9/9/4K4" + tail, TOO_MANY},
        {"3k5/9/9/9/9/9/9/9/9/3KK4" + tail, TOO_MANY},  // second king: count, not kings
        // A misplaced piece earlier in reading order wins over a count further down.
        {"3k5/9/9/9/9/4B4/9/9/9/3KK4" + tail, ELEPHANT_OUT},
        {"3k5/9/9/9/9/9/9/9/9/9" + tail, NO_KINGS},
        {"4k4/9/9/9/9/9/9/9/9/3KR4" + tail, BLACK_IN_CHECK},  // chariot on the king's file
        // Red's king boxed in by the black king's file, a chariot's file and a chariot's rank.
        {"3k5/5r3/9/9/9/9/9/9/r8/4K4" + tail, NO_MOVE_LEFT},
        // Red may start in check as long as it has a move.
        {"3k5/9/9/9/9/4r4/9/9/9/4K4" + tail, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CustomEndgames::validate_fen(c.fen), c.expected) << c.fen;
    }
}

TEST(ValidateFen, RefusesOverlongTextsBeforeParsing) {
    const std::string padded = std::string(151, '9') + " w - - 0 1";
    ASSERT_EQ(padded.size(), 161u);
    EXPECT_EQ(CustomEndgames::validate_fen(padded), RED_FIRST);
    // 160 characters reach the board test.
    EXPECT_EQ(CustomEndgames::validate_fen(padded.substr(1)), BAD_BOARD);
}

}  // namespace
}  // namespace xq
