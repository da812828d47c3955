#pragma once
// The pieces of a position in board scan order (internal to BookAI's evaluation files).
// Every evaluation term walks this list in the order a scan of all 90 points visits the
// pieces, so each sum adds the same numbers in the same order as that scan: the terms'
// doubles then do not depend on how the work is grouped.
#include "rules/board_cells.h"
#include "rules/board_state.h"

namespace xq::eval_scan {

struct PieceScan {
    struct Piece {
        int x, y, code;
    };
    Piece pieces[BoardState::ROWS * BoardState::COLS];
    int count = 0;
    int kings = 0;  // pieces of type King, of either side
    // The first king of each side in scan order, as find_king reports it.
    Point red_king, black_king;
    Point king(int side) const { return side == BoardState::RED ? red_king : black_king; }
};

inline void scan_pieces(const BoardState& position, PieceScan& scan) {
    scan.count = 0;
    scan.kings = 0;
    scan.red_king = scan.black_king = Point{};
    for (int y = 0; y < BoardState::ROWS; ++y) {
        for (int x = 0; x < BoardState::COLS; ++x) {
            const int code = position.board[y][x];
            if (code == 0) continue;
            scan.pieces[scan.count++] = {x, y, code};
            if (code == BoardState::KING) {
                ++scan.kings;
                if (!scan.red_king.valid()) scan.red_king = {x, y};
            } else if (code == -BoardState::KING) {
                ++scan.kings;
                if (!scan.black_king.valid()) scan.black_king = {x, y};
            }
        }
    }
}

// BoardState::is_in_check with the kings already found: a side without a king counts as
// in check, as there.
inline bool in_check(const BoardState& position, const PieceScan& scan, int side) {
    const Point own = scan.king(side);
    if (!own.valid()) return true;
    const Point enemy = scan.king(-side);
    return detail::king_attacked(detail::cells(position), side, own.y * BoardState::COLS + own.x,
                                 enemy.valid() ? enemy.y * BoardState::COLS + enemy.x : -1);
}

// BoardState::facing_kings with the kings already found.
inline bool facing_kings(const BoardState& position, const PieceScan& scan) {
    const Point red = scan.red_king;
    const Point black = scan.black_king;
    if (!red.valid() || !black.valid() || red.x != black.x) return false;
    const int lo = red.y < black.y ? red.y : black.y;
    const int hi = red.y < black.y ? black.y : red.y;
    for (int y = lo + 1; y < hi; ++y)
        if (position.board[y][red.x] != 0) return false;
    return true;
}

// Canonical square for the side a network looks from: Black sees the board turned round.
inline int canonical_square(int side, int x, int y) {
    return side == BoardState::RED ? y * 9 + x : (9 - y) * 9 + (8 - x);
}

}  // namespace xq::eval_scan
