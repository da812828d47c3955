/*
 * Reads a puzzle's starting side and target, and turns a finished game's winner into the result to
 * record. Unknown values fall back to Red and "red_win".
 */
#include "endgames/endgame_target.h"

#include "endgames/endgame_data.h"
#include "persistence/json_values.h"

namespace xq::endgame_target {

int side_to_move(const nlohmann::json& puzzle) {
    if (!puzzle.is_object()) return 1;
    const auto it = puzzle.find("side");
    // An unreadable side is an empty optional, which never equals -1, so it gives 1.
    return it != puzzle.end() && json_value::integer(*it) == -1 ? -1 : 1;
}

std::string target_of(const nlohmann::json& puzzle) {
    const std::string target = endgame_text::text_member(puzzle, "target_result");
    return target == "draw" || target == "black_win" ? target : "red_win";
}

std::string note(const std::string& target) {
    if (target == "draw") return " · 谋和";
    if (target == "black_win") return " · 黑胜目标";
    return "";
}

std::string achieved(const std::string& target, int winner) {
    const std::string result = winner > 0 ? "red_win" : (winner < 0 ? "black_win" : "draw");
    // Returns the actual outcome, so a Red win under a draw target is "red_win", not "draw".
    if (target == "draw") return result == "black_win" ? "" : result;
    if (target == "black_win") return result == "black_win" ? result : "";
    return result == "red_win" ? result : "";
}

}  // namespace xq::endgame_target
