#pragma once
// Perft: the number of leaf positions of the legal-move tree to a given depth. Every
// leaf is reached by a real make and undo, so the count also exercises move execution.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "rules/board_state.h"

namespace xq {

std::uint64_t perft(BoardState& board, int side_to_move, int depth);

// One entry per legal root move, in generation order: its move code and its subtree count
// at depth - 1. Empty for depth < 1.
std::vector<std::pair<std::string, std::uint64_t>> perft_divide(BoardState& board, int side_to_move,
                                                                int depth);

}  // namespace xq
