/*
 * Turns a position, move or puzzle by half a board and swaps the colours, so (0, 9) becomes (8, 0)
 * and piece codes change sign; id_source_fen uses the flip to find which position a stored id was
 * made from.
 */
#include "tools/endgame_gen/red_side.h"

#include "tools/endgame_gen/puzzle_json.h"

namespace xq::endgame {

BoardState colour_flipped(const BoardState& board) {
    BoardState out;
    for (int y = 0; y < BoardState::ROWS; ++y)
        for (int x = 0; x < BoardState::COLS; ++x)
            out.board[BoardState::ROWS - 1 - y][BoardState::COLS - 1 - x] = -board.board[y][x];
    return out;
}

Move colour_flipped(const Move& m) {
    constexpr int X = BoardState::COLS - 1, Y = BoardState::ROWS - 1;
    return Move{X - m.from_x, Y - m.from_y, X - m.to_x, Y - m.to_y};
}

Puzzle colour_flipped(const Puzzle& p) {
    Puzzle out = p;
    out.board = colour_flipped(p.board);
    out.side = -p.side;
    for (Move& m : out.line) m = colour_flipped(m);
    // Kept when already set, so a second flip still points to the first position.
    if (out.id_fen.empty()) out.id_fen = p.board.to_fen(p.side);
    return out;
}

std::string id_source_fen(const BoardState& board, int side, const std::string& id) {
    const std::string fen = board.to_fen(side);
    const std::string prefix = id.substr(0, 3);
    if (side != BoardState::RED || id == puzzle_id(prefix, fen)) return fen;
    const std::string other = colour_flipped(board).to_fen(BoardState::BLACK);
    // An id that matches neither text falls back to the board's own.
    return id == puzzle_id(prefix, other) ? other : fen;
}

}  // namespace xq::endgame
