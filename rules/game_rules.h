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

struct GameResult {
    int winner = 0;      // RED, BLACK, or 0 for a draw
    std::string reason;  // "将死", "困毙", "长将判负", "重复局面" (callers add their own)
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
