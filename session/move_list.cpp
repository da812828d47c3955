/*
 * Builds the move list view, renewing the notation only when the game's content differs.
 */
#include "session/move_list.h"

#include <algorithm>

#include "session/game_text.h"

namespace xq {

MoveListView MoveListBuilder::build(const Game& game, int played, bool seekable) {
    // The start counts too: equal codes from another position can read differently.
    if (game.initial_fen() != _start || game.codes() != _codes) {
        _start = game.initial_fen();
        _codes = game.codes();
        _pairs = move_pairs(game);
    }
    MoveListView v;
    v.pairs = _pairs;
    v.played = std::clamp(played, 0, static_cast<int>(game.size()));
    v.seekable = seekable;
    return v;
}

}  // namespace xq
