#pragma once
// Longer mates from shorter ones, for the rare long lengths that random material seldom
// gives: from a mate in n, take back one Black move and one checking Red move (a Red
// sacrifice that the reply took comes back to the board), and keep the positions that
// prove to be mates in n + 1 with a unique key at every attacking turn. The candidates are visited
// in a fixed order, so the same seeds give the same puzzles.
#include <array>
#include <vector>

#include "tools/endgame_gen/puzzle_maker.h"

namespace xq::endgame {

// Red-to-move positions one Red check and one Black reply before `start`, which has Red
// to move: Black was in check after the Red move, the reply was legal, and no piece
// stands where the placement rules forbid it.
std::vector<BoardState> positions_one_move_earlier(const BoardState& start);

// Runs `maker` over the positions one move before each seed's start (Red to move) and
// returns what it keeps, at most `per_seed` from one seed. Puzzles it makes become seeds
// in turn, so a mate in five can grow into a mate in seven.
std::vector<Puzzle> longer_mates(PuzzleMaker& maker, std::vector<Puzzle> seeds,
                                 std::array<int, MAX_PUZZLE_MOVES + 1> want, int per_seed);

}  // namespace xq::endgame
