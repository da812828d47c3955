#pragma once
// MoveListBuilder: the screen's move list for a game, kept between calls so that the
// notation of a long game is written again only when its moves change (the session asks
// before every model it sends).
#include <string>
#include <vector>

#include "rules/game.h"
#include "session/game_screen_model.h"

namespace xq {

class MoveListBuilder {
  public:
    // The list of `game` with `played` moves shown as played (clamped to the game).
    MoveListView build(const Game& game, int played, bool seekable);

  private:
    std::string _start;
    std::vector<std::string> _codes;
    std::vector<MovePair> _pairs;
};

}  // namespace xq
