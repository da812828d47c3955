#pragma once
// The match tools keep one game as the rules' Game value; these names are theirs for it.
#include <string>

#include "rules/game.h"

namespace xq::play {

using GameTrack = Game;

// The standard starting position with Red to move, as to_fen writes it.
inline const std::string& start_fen() {
    return Game::standard_start_fen();
}

}  // namespace xq::play
