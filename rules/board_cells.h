#pragma once
// Flat access to the grid (internal): the 10 x 9 grid is stored contiguously, so point
// sq = y * 9 + x is cell sq of one 90-element run. The hot loops index it directly.
#include "rules/board_state.h"

namespace xq::detail {

static_assert(sizeof(BoardState::board) == sizeof(int) * BoardState::ROWS * BoardState::COLS,
              "the grid must be one contiguous run of cells");

inline int* cells(BoardState& b) {
    return b.board[0].data();
}
inline const int* cells(const BoardState& b) {
    return b.board[0].data();
}

inline int find_first(const int* c, int code) {
    for (int sq = 0; sq < BoardState::ROWS * BoardState::COLS; ++sq)
        if (c[sq] == code) return sq;
    return -1;
}

// Exact check test for the king of `side` standing on ksq (the first king of that side in
// scan order), with the first enemy king on eksq (-1 when the enemy has none).
bool king_attacked(const int* c, int side, int ksq, int eksq);
// Parts of that test: the chariot, cannon and facing-king line along direction d (as in
// the ray table), and the blockable jumps (horses, elephants) onto ksq.
bool line_attacked(const int* c, int side, int ksq, int d, int eksq);
bool jump_attacked(const int* c, int side, int ksq);

}  // namespace xq::detail
