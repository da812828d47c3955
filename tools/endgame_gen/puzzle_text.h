#pragma once
// Titles and descriptions of generated puzzles, written by rule from the mating pattern,
// the material and the grading, so that the same puzzle always gets the same words.
#include <cstdint>
#include <string>

#include "rules/board_state.h"

namespace xq::endgame {

// What one side has: "车马炮" for the attacking pieces (doubled ones as "双车"), and the
// guards as "士象全", "双士", "单士象", ...; "" when it has none of that kind.
std::string attacking_material(const BoardState& board, int side);
std::string guard_material(const BoardState& board, int side);

// Chinese numerals for 1..9 ("一" .. "九").
std::string chinese_number(int n);

struct PuzzleFacts {
    int side = BoardState::RED;  // who moves first and mates
    int moves = 1;               // mate in this many moves
    std::string pattern;         // "" when no named pattern applies
    bool all_checks = true;      // every attacking move of the main line checks
    int tempting_checks = 0;     // checks at the first move that do not mate in time
    std::uint64_t salt = 0;      // picks the title's closing word
};

std::string puzzle_title(const BoardState& board, const PuzzleFacts& facts);
std::string puzzle_description(const BoardState& board, const PuzzleFacts& facts);

}  // namespace xq::endgame
