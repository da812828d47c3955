#pragma once
// GameResume: the saved unfinished game under "active_game_v1". The decoder trusts
// nothing in the stored object: it type-checks every field, bounds every size, and
// replays the stored moves from the stored start so that only a legal game whose end
// matches the stored position is ever restored. Decoding yields all of it or nothing.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "rules/board_state.h"
#include "session/move_record.h"

namespace xq {

struct DecodedSnapshot {
    // The stored object, with "moves" holding the validated codes and "duel_config" the
    // canonical configuration (an empty object when none).
    nlohmann::json raw;
    BoardState state;                    // the replayed position
    int turn = BoardState::RED;          // side to move there
    std::vector<MoveRecord> history;     // one record per move
    std::vector<std::string> positions;  // start FEN, then one FEN after every move
    std::vector<std::string> moves;      // the move codes
    // Scalar fields, already read (missing ones at their defaults, not yet clamped).
    int mode = 1;
    int difficulty = 1;
    int player_side = 1;
    int hint_uses = 1;
    int undo_uses = 1;
    int hints_used = 0;
};

class GameResume {
  public:
    static constexpr const char* KEY = "active_game_v1";
    static constexpr int MAX_MOVES = 4096;
    // Deepest nesting accepted inside the stored puzzle record.
    static constexpr int MAX_PUZZLE_NESTING = 16;

    static void save(const nlohmann::json& snapshot);
    static void clear();
    static std::optional<DecodedSnapshot> load_validated();
    static std::optional<DecodedSnapshot> decode_snapshot(const nlohmann::json& raw);
};

}  // namespace xq
