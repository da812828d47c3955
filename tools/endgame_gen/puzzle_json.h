#pragma once
// Puzzle entries as the game reads them (title, category, description, fen, side,
// solution, target_result, id, difficulty) plus the grades that made them (mate_in,
// tempting_checks, ai_level, pattern), and the checks that every packaged entry passes.
#include <nlohmann/json.hpp>
#include <string>

#include "tools/endgame_gen/puzzle_maker.h"

namespace xq::endgame {

using Entry = nlohmann::ordered_json;

// A stable id from the start position: the same position always gets the same id.
std::string puzzle_id(const std::string& prefix, const std::string& fen);

// The entry of a generated mate (category left empty for the collection to fill in),
// always with Red to mate: a mate for Black comes back colour-flipped (red_side.h).
Entry puzzle_entry(const Puzzle& p);

// Recomputes what follows from the position, the solution and the grades (pattern,
// title, description, difficulty), so that the words can be improved without searching
// again; the id stays, and a Black mate becomes Red's. False when the entry is not a sound
// mate entry.
bool refresh_mate_entry(Entry& e);

// What is wrong with an entry, or "" when it is sound: the fields and their types, the
// position under the placement rules, the solution legal move by move and reaching the
// target at its end (the side that must win has mated), never a target the computer's
// side reaches. With `prove`, a mate entry's
// length is proven again with the solver, shortest and with a unique key at every
// attacking turn of the line.
std::string entry_problem(const nlohmann::json& entry, bool prove, MateSolver* solver = nullptr);

}  // namespace xq::endgame
