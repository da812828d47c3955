#pragma once
// How a LAN room reads a Game (rules/game.h): the rules' verdict with the room's own
// 1024-move draw, how many moves a take-back removes for a side, and the start of a round.
// The Game itself accepts only legal moves, so whatever a peer claims, a room's copy only
// ever holds positions the rules reach.
#include <optional>
#include <string>

#include "rules/game.h"

namespace xq::lan {

// The game from a round's start position with `first_side` to move; nothing when the text
// is not a position or the side is not 1 or -1.
std::optional<Game> start_game(const std::string& initial_fen, int first_side);
// GameRules' verdict, or a draw "步数上限" once the game holds MAX_MOVES moves.
std::optional<GameResult> match_outcome(const Game& game);
// How many moves `side` takes back with an "undo": 1 when the last move was its own, 2
// when the one before was, else 0.
int undo_count(const Game& game, int side);
// Takes back the last `n` moves (no more than were played).
void take_back(Game& game, int n);

}  // namespace xq::lan
