#pragma once
// Root move filtering shared by both searchers. Runs once per root, not per node, and
// touches no node counter, so the searched tree is the same as with the filter inline.
#include "rules/board_state.h"
#include "rules/move.h"

namespace xq {

// Drops from `moves` every move by `side` that gives check, unless all of them do (then
// the list stays whole, so a side that can only check still has moves).
inline void drop_checking_moves(BoardState& position, int side, MoveList& moves) {
    MoveList quiet;
    for (const Move& m : moves) {
        const int captured = position.make_move(m.from(), m.to());
        const bool check = position.is_in_check(-side);
        position.undo_move(m.from(), m.to(), captured);
        if (!check) quiet.push_back(m);
    }
    if (!quiet.empty()) moves = quiet;
}

}  // namespace xq
