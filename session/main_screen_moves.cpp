// The move list as the screen shows it: the game's moves in pairs, the marked move
// following the game (moves, take-backs, a restored game) or the review's index.
#include "session/main_screen.h"

namespace xq {

void MainScreen::_fill_move_list(GameScreenModel& model) {
    if (!_game_started) {
        model.move_list = MoveListView{};
        return;
    }
    const int played = _review.active() ? _review.index() : static_cast<int>(_game.size());
    model.move_list = _move_list.build(_game, played, _review.active());
    if (model.review_curve) model.move_list.marks = model.review_curve->marks;
}

}  // namespace xq
