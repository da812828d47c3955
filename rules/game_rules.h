#pragma once
// GameRules: after a move, has the game ended, who won and why. Mate and stalemate are
// judged before repetition; a third occurrence of a position is lost by the side that
// checked with every move of the cycle, and drawn otherwise.
#include <optional>
#include <string>
#include <vector>

#include "rules/board_state.h"

namespace xq {

// The two fields the rules read from a move record. The session's full record
// (from, to, captured, side, gives_check) converts to this.
struct MoveSideCheck {
    int side = 0;  // the mover: 1 or -1; anything else makes the repetition rule give no result
    bool gives_check = false;
};

// Why a game ended by the rules. The texts are the screen's and the records' business
// (end_reason_text); the rules only say which.
enum class EndReason {
    MATE,             // "将死" (also a missing king)
    STALEMATE,        // "困毙": no legal move, not in check
    PERPETUAL_CHECK,  // "长将判负": a third repetition, one side checked throughout
    REPETITION,       // "重复局面": a third repetition, drawn
    MOVE_LIMIT,       // "步数上限": a network game's move limit, drawn
};

// The reason as the game writes it on screen and in its records.
const char* end_reason_text(EndReason reason);

struct GameResult {
    int winner = 0;  // RED, BLACK, or 0 for a draw
    EndReason reason = EndReason::MATE;
    friend bool operator==(const GameResult&, const GameResult&) = default;
};

class GameRules {
  public:
    static std::optional<GameResult> outcome(const BoardState& position, int side_to_move,
                                             const std::vector<std::string>& position_list,
                                             const std::vector<MoveSideCheck>& move_list,
                                             const std::vector<Move>& legal_moves);
    static std::optional<GameResult> repetition_outcome(
        const std::vector<std::string>& position_list, const std::vector<MoveSideCheck>& move_list);
};

}  // namespace xq
