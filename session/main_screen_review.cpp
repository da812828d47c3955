// Review from the session's side: it starts only on a finished game, after the game's
// other business is settled, and ends with the result card back (GameReview does the
// replaying).
#include "session/main_screen.h"

namespace xq {

void MainScreen::_start_review() {
    if (!game_over() || !_game_started) return;
    _invalidate_async_work();
    _moves.forget_selection();
    _view.clear_targets();
    _view.set_selected(Point{});
    _hide_check_notice();
    _flow.hide_overlay();
    _review_eval.start(_game);
    _review.start();
    _refresh_captured_trays();
    _publish_review_analysis();
    _relayout();
}

void MainScreen::_seek_review(int index) {
    if (!_review.active()) return;
    _review.seek(index);
    _refresh_captured_trays();
    _publish_review_analysis();
}

void MainScreen::_publish_review_analysis() {
    if (!_review.active()) return;
    _view.set_review_curve(_review_eval.curve(_review.index()));
    _view.set_better_move(_review_eval.better_move(_review.index()));
}

void MainScreen::_stop_review(bool show_result) {
    if (!_review.active()) return;
    // The result card sums up the analysed moves: the player's against the computer,
    // each side's in a game between two people. An unfinished analysis keeps the card's
    // earlier summary of the same game.
    std::string summary;
    if (mode == MODE_AI) {
        summary = _review_eval.summary_text(_human_side_for_game(), true);
    } else if (const std::string red = _review_eval.summary_text(BoardState::RED, false);
               !red.empty()) {
        summary = red + "\n" + _review_eval.summary_text(BoardState::BLACK, false);
    }
    if (!summary.empty()) _moves.result().analysis = summary;
    _review_eval.stop();
    _view.set_review_curve(std::nullopt);
    _view.set_better_move(std::nullopt);
    _review.stop();
    _refresh_captured_trays();
    _set_status(_moves.result().title, _moves.result().title_ink);
    if (show_result && game_over()) {
        _flow.show_overlay(_moves.result());
    }
    _update_history_btn();
    _relayout();
}

}  // namespace xq
