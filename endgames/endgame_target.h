#pragma once
// What a puzzle asks of the player and whether a finished game met it: the side that
// moves first (the record's `side`, whatever the position text says), the target, the
// note the mode text shows for it, and the result to record on success. The session
// judges completion through these, so menu, library and session agree on one rule.
#include <nlohmann/json.hpp>
#include <string>

namespace xq::endgame_target {

// 1 (Red) or -1 (Black): the puzzle's `side`; Red when absent or not ±1.
int side_to_move(const nlohmann::json& puzzle);
// "red_win", "draw" or "black_win"; anything else, or nothing, counts as "red_win".
std::string target_of(const nlohmann::json& puzzle);
// " · 谋和" for a draw target, " · 黑胜目标" for a Black win, "" for a Red win.
std::string note(const std::string& target);
// The achieved result to record when a game that ended with `winner` (1 Red, -1 Black,
// 0 a draw) meets `target`: "red_win", "draw" or "black_win"; "" when it does not. A
// draw target is met by a draw or a Red win.
std::string achieved(const std::string& target, int winner);

}  // namespace xq::endgame_target
