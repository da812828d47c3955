#pragma once
// The player always plays Red, so every packaged puzzle is one that Red solves. A mate
// found for Black is colour-flipped into Red's: the board turned half a turn, the colours
// swapped, the side to move swapped and every move mirrored on both axes. The proof, the
// grades and the pattern carry over unchanged.
//
// Puzzles that were first offered from Black's side keep the id (and the title words
// drawn from it) of that Black form, so an id once handed out never changes.
#include <string>

#include "tools/endgame_gen/puzzle_maker.h"

namespace xq::endgame {

BoardState colour_flipped(const BoardState& board);
Move colour_flipped(const Move& m);
// The puzzle for the other side; its id comes from the form it had before, unless it
// already names one.
Puzzle colour_flipped(const Puzzle& p);

// The position text an entry's id was made from: the position's own, or the colour-flipped
// form of a Red puzzle whose id is that form's (one first offered from Black's side).
std::string id_source_fen(const BoardState& board, int side, const std::string& id);

}  // namespace xq::endgame
