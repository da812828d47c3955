#pragma once
// Small helpers for the rules tests: boards built from a few pieces, target lists of one
// piece, and a straightforward restatement of the check and pseudo-move definitions that
// the fast generator is compared with.
#include <algorithm>
#include <initializer_list>
#include <random>
#include <tuple>
#include <vector>

#include "rules/board_state.h"

namespace xq::test {

struct Placed {
    int x, y, code;
};

// An empty board with the given pieces (no kings unless listed).
inline BoardState board_with(std::initializer_list<Placed> pieces) {
    BoardState b;
    for (auto& row : b.board) row.fill(BoardState::EMPTY);
    for (const Placed& p : pieces) b.board[p.y][p.x] = p.code;
    return b;
}

// Pseudo-legal targets of the piece on `from`, in generation order.
inline std::vector<Point> targets_of(const BoardState& b, Point from) {
    std::vector<Point> out;
    for (const Move& m : b.generate_pseudo_moves(BoardState::side_of(b.get_piece(from))))
        if (m.from() == from) out.push_back(m.to());
    return out;
}

inline std::vector<Point> legal_targets_of(BoardState& b, Point from) {
    std::vector<Point> out;
    for (const Move& m : b.generate_moves(BoardState::side_of(b.get_piece(from))))
        if (m.from() == from) out.push_back(m.to());
    return out;
}

// Check as defined: no king, facing kings, or any enemy piece attacking the first king.
inline bool plain_in_check(const BoardState& b, int side) {
    const Point k = b.find_king(side);
    if (!k.valid()) return true;
    if (b.facing_kings(side)) return true;
    for (int y = 0; y < BoardState::ROWS; ++y)
        for (int x = 0; x < BoardState::COLS; ++x)
            if (BoardState::side_of(b.board[y][x]) == -side && b.can_attack({x, y}, k)) return true;
    return false;
}

// Pseudo-legal moves as a set, from the attack geometry: every piece but the cannon moves
// exactly where it attacks; a cannon moves over clear lines and captures over one screen.
inline std::vector<Move> plain_pseudo_moves(const BoardState& b, int side) {
    std::vector<Move> out;
    for (int fy = 0; fy < BoardState::ROWS; ++fy)
        for (int fx = 0; fx < BoardState::COLS; ++fx) {
            const int code = b.board[fy][fx];
            if (BoardState::side_of(code) != side) continue;
            for (int ty = 0; ty < BoardState::ROWS; ++ty)
                for (int tx = 0; tx < BoardState::COLS; ++tx) {
                    const int there = b.board[ty][tx];
                    if (BoardState::side_of(there) == side) continue;
                    bool ok;
                    if (BoardState::type_of(code) == BoardState::CANNON) {
                        if (there == BoardState::EMPTY) {
                            BoardState as_chariot = b;
                            as_chariot.board[fy][fx] = side * BoardState::CHARIOT;
                            ok = as_chariot.can_attack({fx, fy}, {tx, ty});
                        } else {
                            ok = b.can_attack({fx, fy}, {tx, ty});
                        }
                    } else {
                        ok = b.can_attack({fx, fy}, {tx, ty});
                    }
                    if (ok) out.push_back({fx, fy, tx, ty});
                }
        }
    return out;
}

inline std::vector<Move> sorted(std::vector<Move> v) {
    std::sort(v.begin(), v.end(), [](const Move& a, const Move& b) {
        return std::tie(a.from_y, a.from_x, a.to_y, a.to_x) <
               std::tie(b.from_y, b.from_x, b.to_y, b.to_x);
    });
    return v;
}

// A board of random pieces (any counts, kings anywhere or missing), for comparing the fast
// paths with the definitions on positions no game reaches.
inline BoardState random_board(std::mt19937& rng, int pieces) {
    BoardState b = board_with({});
    std::uniform_int_distribution<int> sq(0, 89), type(1, 7), side(0, 1);
    for (int i = 0; i < pieces; ++i) {
        const int s = sq(rng);
        b.board[s / 9][s % 9] = type(rng) * (side(rng) ? 1 : -1);
    }
    return b;
}

}  // namespace xq::test
