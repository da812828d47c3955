// GameRules: mate, stalemate, a missing king, then the repetition rule.
#include "rules/game_rules.h"

namespace xq {

// The switch has no default; the empty text after it covers a value outside the enum.
const char* end_reason_text(EndReason reason) {
    switch (reason) {
        case EndReason::MATE:
            return "将死";
        case EndReason::STALEMATE:
            return "困毙";
        case EndReason::PERPETUAL_CHECK:
            return "长将判负";
        case EndReason::REPETITION:
            return "重复局面";
        case EndReason::MOVE_LIMIT:
            return "步数上限";
    }
    return "";
}

// The first matching rule decides, so the order matters. `legal_moves` must belong to
// `side_to_move` in `position`, because an empty list is read as that side's loss.
std::optional<GameResult> GameRules::outcome(const BoardState& position, int side_to_move,
                                             const std::vector<std::string>& position_list,
                                             const std::vector<MoveSideCheck>& move_list,
                                             const std::vector<Move>& legal_moves) {
    const int other = side_to_move == BoardState::RED ? BoardState::BLACK : BoardState::RED;
    // Tested before the empty move list, so a side without a king loses by MATE and the check test
    // below is not asked about a missing king.
    if (!position.find_king(side_to_move).valid()) return GameResult{other, EndReason::MATE};
    if (legal_moves.empty())
        return GameResult{
            other, position.is_in_check(side_to_move) ? EndReason::MATE : EndReason::STALEMATE};
    if (!position.find_king(other).valid()) return GameResult{side_to_move, EndReason::MATE};
    return repetition_outcome(position_list, move_list);
}

// Expects the start text plus one text per move, so move i leads from position i to position i +
// 1. Texts are compared whole, including the side to move that to_fen receives.
std::optional<GameResult> GameRules::repetition_outcome(
    const std::vector<std::string>& position_list, const std::vector<MoveSideCheck>& move_list) {
    if (position_list.empty()) return std::nullopt;
    const std::size_t last = position_list.size() - 1;
    const std::string& current = position_list[last];
    // Walk back to the third occurrence of the current text (the current one included).
    int found = 0;
    std::size_t first = last;
    // Testing i before decrementing lets the unsigned index reach 0 without wrapping.
    for (std::size_t i = last + 1; i-- > 0;) {
        if (position_list[i] == current && ++found == 3) {
            // For the texts A B C D A B C D A, last is 8 and the third match sets first to 0, so
            // moves 0 to 7 are judged, four for each side.
            first = i;
            break;
        }
    }
    if (found < 3) return std::nullopt;
    // The moves played from the earliest occurrence to now: did one side check with each?
    int moves[2] = {0, 0};
    bool always_check[2] = {true, true};
    for (std::size_t i = first; i < last; ++i) {
        // A move list too short for the positions gives no verdict instead of reading past its
        // end.
        if (i >= move_list.size()) return std::nullopt;
        const MoveSideCheck& m = move_list[i];
        if (m.side != BoardState::RED && m.side != BoardState::BLACK) return std::nullopt;
        const int s = m.side == BoardState::RED ? 0 : 1;
        ++moves[s];
        if (!m.gives_check) always_check[s] = false;
    }
    // always_check starts true, so a side with no moves in the cycle must be ruled out by its
    // count.
    const bool red_perpetual = moves[0] > 0 && always_check[0];
    const bool black_perpetual = moves[1] > 0 && always_check[1];
    // Only a one-sided perpetual check loses. If both sides checked throughout, or neither did,
    // the flags are equal and the game is drawn.
    if (red_perpetual != black_perpetual)
        return GameResult{red_perpetual ? BoardState::BLACK : BoardState::RED,
                          EndReason::PERPETUAL_CHECK};
    return GameResult{0, EndReason::REPETITION};
}

}  // namespace xq
