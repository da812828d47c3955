/*
 * Starts a round's game from its position text and reads it for its result and take-backs, holding
 * no state of its own.
 */
#include "duel/lan_match.h"

#include "duel/lan_protocol.h"

namespace xq::lan {

std::optional<Game> start_game(const std::string& initial_fen, int first_side) {
    if (first_side != BoardState::RED && first_side != BoardState::BLACK) return std::nullopt;
    BoardState board;
    if (board.from_fen(initial_fen) < 0) return std::nullopt;
    return Game(board, first_side);
}

std::optional<GameResult> match_outcome(const Game& game) {
    auto result = game.outcome();
    // The rules' verdict comes first, so a win on move 1024 does not become a draw.
    if (!result && static_cast<int>(game.size()) >= MAX_MOVES)
        result = GameResult{0, EndReason::MOVE_LIMIT};
    return result;
}

int undo_count(const Game& game, int side) {
    const auto& moves = game.moves();
    const std::size_t n = moves.size();
    if (n >= 1 && moves[n - 1].side == side) return 1;
    // The opponent has already replied, so that reply goes too.
    if (n >= 2 && moves[n - 2].side == side) return 2;
    return 0;
}

void take_back(Game& game, int n) {
    for (; n > 0 && game.take_back(); --n) {
    }
}

}  // namespace xq::lan
