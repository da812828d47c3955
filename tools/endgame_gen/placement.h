#pragma once
// Where the generator may put pieces: the custom-position rules of endgames/ (each piece on
// a point its kind can reach in a real game, no more pieces of a kind than a game has),
// both kings present and not facing, the side not to move not in check, and the side to
// move with a legal move. Judged for either side to move, so that Black-to-move puzzles
// obey the same rules as Red-to-move ones.
#include <string>

#include "rules/board_state.h"

namespace xq::endgame {

// May a piece of `code` stand on (x, y)? Judged in the own-side view (a Black piece on
// (x, y) as a Red one on (x, 9 - y)).
bool placement_allowed(int code, int x, int y);

// "" when the position may be a puzzle with `side` to move, else what is wrong.
std::string position_problem(BoardState& board, int side);

// The same position seen from the other side: colours swapped and the board turned over
// top to bottom, so a Red-to-move puzzle becomes a Black-to-move one and back.
BoardState flipped(const BoardState& board);
Move flipped(const Move& m);

}  // namespace xq::endgame
