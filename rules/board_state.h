#pragma once
// BoardState: one Xiangqi position and every rules question about it (moves, check,
// the facing-kings rule, a search key, a simple static evaluation), plus the position
// text (FEN) and four-character move codes.
//
// The grid is the only state; the side to move and all history belong to the owners.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/move.h"

namespace xq {

class BoardState {
  public:
    // Piece types and sides. A piece code is type * side; 0 is an empty point.
    static constexpr int EMPTY = 0;
    static constexpr int KING = 1;
    static constexpr int ADVISOR = 2;
    static constexpr int ELEPHANT = 3;
    static constexpr int HORSE = 4;
    static constexpr int CHARIOT = 5;
    static constexpr int CANNON = 6;
    static constexpr int SOLDIER = 7;
    static constexpr int RED = 1;
    static constexpr int BLACK = -1;
    static constexpr int COLS = 9;
    static constexpr int ROWS = 10;

    // Material values indexed by piece type (index 0 unused).
    static constexpr std::array<int, 8> PIECE_VALUE = {0, 10000, 200, 200, 400, 900, 450, 100};

    BoardState();  // the starting position

    // The grid, read as board[y][x]. Public on purpose: owners read it directly.
    std::array<std::array<int, COLS>, ROWS> board{};

    void reset();
    static constexpr int side_of(int code) { return code > 0 ? RED : (code < 0 ? BLACK : 0); }
    static constexpr int type_of(int code) { return code < 0 ? -code : code; }
    static constexpr bool is_inside(int x, int y) {
        return x >= 0 && x < COLS && y >= 0 && y < ROWS;
    }
    static constexpr bool is_inside(Point p) { return is_inside(p.x, p.y); }

    int get_piece(Point p) const;
    void set_piece(Point p, int code);
    Point find_king(int side) const;
    bool is_king(Point p) const;

    // No checks of any kind: callers pass generated or validated moves only.
    // Inline: the searches call these at every node.
    int make_move(Point from, Point to) {
        const int captured = board[to.y][to.x];
        board[to.y][to.x] = board[from.y][from.x];
        board[from.y][from.x] = EMPTY;
        return captured;
    }
    void undo_move(Point from, Point to, int captured) {
        board[from.y][from.x] = board[to.y][to.x];
        board[to.y][to.x] = captured;
    }

    BoardState clone() const { return *this; }
    std::int64_t search_hash(int side_to_move) const;

    bool facing_kings(int side) const;
    bool is_in_check(int side) const;
    bool would_be_in_check(int side, Point from, Point to);
    bool can_attack(Point from, Point to) const;

    // Allocation-free forms for the searches: fill `out` (cleared first).
    void generate_moves(int side, MoveList& out);
    void generate_pseudo_moves(int side, MoveList& out) const;
    // Convenience forms returning a vector, same order.
    std::vector<Move> generate_moves(int side);
    std::vector<Move> generate_pseudo_moves(int side) const;

    int evaluate(int side, double style = 0.0, bool advanced = false) const;
    bool is_game_over();
    int who_in_check() const;
    static std::string side_name(int side);

    // Position text and move codes.
    std::string to_fen(int side) const;
    int from_fen(std::string_view text);  // pieces placed, or -1 (board unchanged)
    static bool fen_valid(std::string_view text);
    static Move ucci_to_move(std::string_view code);  // NO_MOVE when invalid
    static std::string move_to_ucci(const Move& move);

    friend bool operator==(const BoardState& a, const BoardState& b) { return a.board == b.board; }
};

}  // namespace xq
