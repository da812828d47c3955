#pragma once
// The session's view of a two-player duel configuration (first mover, host side and the
// removed pieces of each side, a JSON record): acceptance check, canonical form and the
// starting position. Kept behind these three calls so the session depends on nothing
// else of the duel code.
#include <nlohmann/json.hpp>
#include <string>

namespace xq::duel_link {

// "" when acceptable, else the first problem as a message to show.
std::string validation_error(const nlohmann::json& config);
// The canonical record (never fails).
nlohmann::json normalize(const nlohmann::json& config);
// The start position with the first mover to move, "" when not acceptable.
std::string starting_fen(const nlohmann::json& config);

}  // namespace xq::duel_link
