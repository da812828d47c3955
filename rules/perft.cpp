/*
 * Counts legal lines by playing each move, recursing for the other side and undoing it, so the
 * caller's board is unchanged on return. The divided form runs the same count separately below
 * each root move.
 */
#include "rules/perft.h"

namespace xq {

std::uint64_t perft(BoardState& board, int side_to_move, int depth) {
    if (depth <= 0) return 1;
    MoveList moves;
    board.generate_moves(side_to_move, moves);
    std::uint64_t total = 0;
    // Gives the same total as recursing into depth 0, which returns 1 per move, but without that
    // call.
    if (depth == 1) {
        for (const Move& m : moves) {
            const int captured = board.make_move(m.from(), m.to());
            ++total;
            board.undo_move(m.from(), m.to(), captured);
        }
        return total;
    }
    for (const Move& m : moves) {
        const int captured = board.make_move(m.from(), m.to());
        total += perft(board, -side_to_move, depth - 1);
        board.undo_move(m.from(), m.to(), captured);
    }
    return total;
}

std::vector<std::pair<std::string, std::uint64_t>> perft_divide(BoardState& board, int side_to_move,
                                                                int depth) {
    std::vector<std::pair<std::string, std::uint64_t>> out;
    if (depth < 1) return out;
    for (const Move& m : board.generate_moves(side_to_move)) {
        const int captured = board.make_move(m.from(), m.to());
        // The subtree must be counted before the undo; at depth 1 each entry is 1.
        out.emplace_back(BoardState::move_to_ucci(m), perft(board, -side_to_move, depth - 1));
        board.undo_move(m.from(), m.to(), captured);
    }
    return out;
}

}  // namespace xq
