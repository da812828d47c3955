#include "tools/endgame_gen/placement.h"

#include <array>

namespace xq::endgame {

namespace {

bool among(int x, int y, std::initializer_list<std::array<int, 2>> points) {
    for (const auto& p : points)
        if (p[0] == x && p[1] == y) return true;
    return false;
}

constexpr int LIMIT[8] = {0, 1, 2, 2, 2, 2, 2, 5};

}  // namespace

bool placement_allowed(int code, int x, int y) {
    if (!BoardState::is_inside(x, y)) return false;
    const int type = BoardState::type_of(code);
    const int oy = code > 0 ? y : 9 - y;  // own-side view: own back rank is row 9
    switch (type) {
        case BoardState::KING:
            return x >= 3 && x <= 5 && oy >= 7;
        case BoardState::ADVISOR:
            return among(x, oy, {{3, 9}, {5, 9}, {4, 8}, {3, 7}, {5, 7}});
        case BoardState::ELEPHANT:
            return among(x, oy, {{2, 9}, {6, 9}, {0, 7}, {4, 7}, {8, 7}, {2, 5}, {6, 5}});
        case BoardState::SOLDIER:
            return oy <= 4 || (oy <= 6 && x % 2 == 0);
        case BoardState::HORSE:
        case BoardState::CHARIOT:
        case BoardState::CANNON:
            return true;
        default:
            return false;
    }
}

std::string position_problem(BoardState& board, int side) {
    int count[15] = {};
    for (int y = 0; y < BoardState::ROWS; ++y) {
        for (int x = 0; x < BoardState::COLS; ++x) {
            const int code = board.board[y][x];
            if (code == 0) continue;
            if (!placement_allowed(code, x, y)) return "piece on a point its kind cannot reach";
            if (++count[code + 7] > LIMIT[BoardState::type_of(code)]) return "too many pieces";
        }
    }
    if (count[BoardState::KING + 7] != 1 || count[-BoardState::KING + 7] != 1)
        return "a king is missing";
    if (board.facing_kings(side)) return "the kings face each other";
    if (board.is_in_check(-side)) return "the side not to move is in check";
    MoveList moves;
    board.generate_moves(side, moves);
    if (moves.empty()) return "the side to move has no move";
    return "";
}

BoardState flipped(const BoardState& board) {
    BoardState out;
    for (int y = 0; y < BoardState::ROWS; ++y)
        for (int x = 0; x < BoardState::COLS; ++x) out.board[9 - y][x] = -board.board[y][x];
    return out;
}

Move flipped(const Move& m) {
    return Move{m.from_x, 9 - m.from_y, m.to_x, 9 - m.to_y};
}

}  // namespace xq::endgame
