// Which positions a player may compose: placement of single pieces, then the whole
// position in a fixed order of tests so that the same position always gets the same
// message.
#include <algorithm>
#include <array>
#include <string>

#include "endgames/custom_endgames.h"
#include "rules/board_state.h"

namespace xq {

namespace {

constexpr std::string_view RED_TO_MOVE_TAIL = " w - - 0 1";

// Points in Red's own view (row 9 its back rank) where an advisor or an elephant may stand.
constexpr std::array<Point, 5> ADVISOR_POINTS = {{{3, 9}, {5, 9}, {4, 8}, {3, 7}, {5, 7}}};
constexpr std::array<Point, 7> ELEPHANT_POINTS = {
    {{2, 9}, {6, 9}, {0, 7}, {4, 7}, {8, 7}, {2, 5}, {6, 5}}};

template <std::size_t N>
bool one_of(const std::array<Point, N>& points, Point p) {
    return std::find(points.begin(), points.end(), p) != points.end();
}

// The two kings on one file with nothing between them.
bool kings_face(const BoardState& board, Point red, Point black) {
    if (red.x != black.x) return false;
    const int lo = std::min(red.y, black.y);
    const int hi = std::max(red.y, black.y);
    for (int y = lo + 1; y < hi; ++y) {
        if (board.board[y][red.x] != BoardState::EMPTY) return false;
    }
    return true;
}

}  // namespace

std::string CustomEndgames::placement_error(int code, Point point) {
    if (!BoardState::is_inside(point)) return "请放在棋盘交叉点上。";
    const int type = BoardState::type_of(code);
    const int x = point.x;
    const int y = code < 0 ? 9 - point.y : point.y;
    switch (type) {
        case BoardState::KING:
            if (x < 3 || x > 5 || y < 7) return "将帅只能放在己方九宫内。";
            return "";
        case BoardState::ADVISOR:
            if (!one_of(ADVISOR_POINTS, {x, y})) return "士仕只能放在己方九宫的五个斜线落点。";
            return "";
        case BoardState::ELEPHANT:
            if (!one_of(ELEPHANT_POINTS, {x, y})) return "相象不能过河，请放在己方象位。";
            return "";
        case BoardState::SOLDIER:
            if (y >= 7 || (y >= 5 && x % 2 == 1)) {
                return "兵卒不能退到出发线后，未过河时只能在原兵线上。";
            }
            return "";
        case BoardState::HORSE:
        case BoardState::CHARIOT:
        case BoardState::CANNON:
            return "";
        default:
            return "棋子类型无效。";
    }
}

std::string CustomEndgames::validate_fen(std::string_view fen) {
    // 1. Red to move with the fixed tail and nothing else set.
    if (fen.size() > MAX_FEN_LENGTH || fen.size() < RED_TO_MOVE_TAIL.size() ||
        fen.substr(fen.size() - RED_TO_MOVE_TAIL.size()) != RED_TO_MOVE_TAIL) {
        return "自定义残局必须红方先行。";
    }
    // 2. Only the canonical text: parsing and writing back must give the same text.
    BoardState board;
    if (board.from_fen(fen) < 0 || board.to_fen(BoardState::RED) != fen) return "棋盘数据无效。";

    // 3. Placement and counts, in reading order, so the first offending piece decides.
    std::array<int, 2 * BoardState::SOLDIER + 1> counts{};  // indexed by code + 7
    for (int y = 0; y < BoardState::ROWS; ++y) {
        for (int x = 0; x < BoardState::COLS; ++x) {
            const int code = board.board[y][x];
            if (code == BoardState::EMPTY) continue;
            std::string error = placement_error(code, {x, y});
            if (!error.empty()) return error;
            if (++counts[code + BoardState::SOLDIER] > LIMITS[BoardState::type_of(code)]) {
                return "棋子数量超过标准象棋数量，请先移除多余棋子。";
            }
        }
    }
    // 4. A second king already failed the count, so this catches a missing one.
    if (counts[BoardState::KING + BoardState::SOLDIER] != 1 ||
        counts[-BoardState::KING + BoardState::SOLDIER] != 1) {
        return "请各摆放一枚红帅和黑将。";
    }
    // 5.-7. A position Red can actually start from.
    if (kings_face(board, board.find_king(BoardState::RED), board.find_king(BoardState::BLACK))) {
        return "将帅不能直接照面，请错开位置或在中间放置棋子。";
    }
    if (board.is_in_check(BoardState::BLACK)) return "红方先行时黑将不能已被将军，请调整局面。";
    if (board.generate_moves(BoardState::RED).empty()) {
        return "红方已无合法走法，请调整为可以继续对弈的局面。";
    }
    return "";
}

}  // namespace xq
