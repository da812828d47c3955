#include "tools/endgame_gen/placement.h"

#include "endgames/custom_endgames.h"

namespace xq::endgame {

bool placement_allowed(int code, int x, int y) {
    return BoardState::is_inside(x, y) && CustomEndgames::placement_error(code, {x, y}).empty();
}

std::string position_problem(BoardState& board, int side) {
    // The custom-position rules are written for Red to move; a Black-to-move position is
    // judged turned over, where every rule reads the same.
    const BoardState red_view = side == BoardState::RED ? board : flipped(board);
    return CustomEndgames::validate_fen(red_view.to_fen(BoardState::RED));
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
