// Review from the session's side: it starts only on a finished game, after the game's
// other business is settled, and ends with the result card back (GameReview does the
// replaying).
#include "session/main_screen.h"

namespace xq {

void MainScreen::_start_review() {
    if (!game_over || !_game_started) return;
    _invalidate_async_work();
    selected_pos = Point{};
    legal_moves.clear();
    legal_captures.clear();
    _view.clear_targets();
    _view.set_selected(Point{});
    _hide_check_notice();
    _flow.hide_overlay();
    _review.start();
    _refresh_captured_trays();
    _relayout();
}

void MainScreen::_seek_review(int index) {
    if (!_review.active()) return;
    _review.seek(index);
    _refresh_captured_trays();
}

void MainScreen::_stop_review(bool show_result) {
    if (!_review.active()) return;
    _review.stop();
    _refresh_captured_trays();
    _set_status(_overlay.title, _overlay.title_ink);
    if (show_result && game_over) {
        _flow.show_overlay(_overlay);
    }
    _update_history_btn();
    _relayout();
}

}  // namespace xq
