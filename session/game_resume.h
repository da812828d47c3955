#pragma once
// GameResume: the saved unfinished game under "active_game_v1". The decoder trusts
// nothing in the stored object: it type-checks every field, bounds every size, and
// replays the stored moves from the stored start into a Game, so that only a legal game
// whose end matches the stored position is ever restored. Decoding yields all of it or
// nothing; SavedGame::to_json writes what the decoder reads.
#include <nlohmann/json.hpp>
#include <optional>

#include "rules/board_state.h"
#include "rules/game.h"
#include "session/game_mode.h"

namespace xq {

// The unfinished game as the session saves it. Scalars are as stored (missing ones at
// their defaults, not yet clamped).
struct SavedGame {
    Game game;
    GameMode mode = GameMode::AI;  // HOTSEAT or AI
    int difficulty = 1;
    int player_side = BoardState::RED;
    int hint_uses = 1;
    int undo_uses = 1;
    int hints_used = 0;
    nlohmann::json puzzle = nlohmann::json::object();       // the endgame record, or empty
    nlohmann::json duel_config = nlohmann::json::object();  // canonical, or empty

    nlohmann::json to_json() const;
};

class GameResume {
  public:
    static constexpr const char* KEY = "active_game_v1";
    static constexpr int MAX_MOVES = 4096;
    // Deepest nesting accepted inside the stored puzzle record.
    static constexpr int MAX_PUZZLE_NESTING = 16;

    static void save(const nlohmann::json& snapshot);
    static void clear();
    static std::optional<SavedGame> load_validated();
    static std::optional<SavedGame> decode_snapshot(const nlohmann::json& raw);
};

}  // namespace xq
