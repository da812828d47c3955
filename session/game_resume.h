#pragma once
// GameResume: the saved unfinished game under "active_game_v1". The decoder trusts
// nothing in the stored object: it type-checks every field, bounds every size, and
// replays the stored moves from the stored start into a Game, so that only a legal game
// whose end matches the stored position is ever restored. Decoding yields all of it or
// nothing; SavedGame::to_json writes what the decoder reads.
//
// The game itself is never given up for a bad side number: a level, player side or
// allowance that is not an integer ("3", 0.5, null) takes its default, one out of range
// is brought into it (level 0..5, allowances not below 0, a side other than 1 or -1 is
// Red). Only what cannot be repaired (the position, the moves, the mode, the
// configuration, the puzzle record) refuses the snapshot.
#include <nlohmann/json.hpp>
#include <optional>

#include "duel/duel_setup.h"
#include "rules/board_state.h"
#include "rules/game.h"
#include "session/game_mode.h"

namespace xq {

// The unfinished game as the session saves it. Scalars are repaired into their ranges
// (missing or wrongly typed ones at their defaults).
struct SavedGame {
    Game game;
    GameMode mode = GameMode::AI;  // HOTSEAT or AI
    int difficulty = 1;
    int player_side = BoardState::RED;
    int hint_uses = 1;
    int undo_uses = 1;
    int hints_used = 0;
    nlohmann::json puzzle = nlohmann::json::object();  // the endgame record, or empty
    std::optional<DuelConfig> duel_config;             // a hot-seat game's, when it had one

    nlohmann::json to_json() const;
};

class GameResume {
  public:
    static constexpr const char* KEY = "active_game_v1";
    static constexpr int MAX_MOVES = 4096;
    static constexpr int MAX_LEVEL = 5;
    // Far above any count a player collects; keeps top-ups clear of integer overflow.
    static constexpr int MAX_ALLOWANCE = 1000000;
    // Deepest nesting accepted inside the stored puzzle record.
    static constexpr int MAX_PUZZLE_NESTING = 16;

    static void save(const nlohmann::json& snapshot);
    static void clear();
    static std::optional<SavedGame> load_validated();
    static std::optional<SavedGame> decode_snapshot(const nlohmann::json& raw);
};

}  // namespace xq
