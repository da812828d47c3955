// Replaying a finished game on the same board: every step shows a stored position of the
// game, the move that led there in Chinese notation, its last-move marker and the
// captures up to that point, all read from the game's record.
#include <algorithm>

#include "session/main_screen.h"
#include "session/move_notation.h"

namespace xq {

namespace {

ReviewPanelView review_panel(int index, int total) {
    ReviewPanelView p;
    p.index = index;
    p.total = total;
    p.progress_text = "复盘  " + std::to_string(index) + " / " + std::to_string(total) + " 手";
    p.first_enabled = index > 0;
    p.prev_enabled = index > 0;
    p.next_enabled = index < total;
    p.last_enabled = index < total;
    p.slider_enabled = total > 0;
    p.slider_max = std::max(1, total);
    return p;
}

}  // namespace

void MainScreen::_start_review() {
    if (!game_over || !_game_started) return;
    _invalidate_async_work();
    selected_pos = Point{};
    legal_moves.clear();
    legal_captures.clear();
    _view.clear_targets();
    _view.set_selected(Point{});
    _hide_check_notice();
    _reviewing = true;
    _view.show_review_panel(review_panel(0, static_cast<int>(_game.size())));
    _overlay_shown = false;
    _view.hide_result_overlay();
    _seek_review(0);
    _relayout();
}

void MainScreen::_seek_review(int index) {
    if (!_reviewing) return;
    const int total = static_cast<int>(_game.size());
    index = std::clamp(index, 0, total);
    const auto ply = static_cast<std::size_t>(index);

    const BoardState shown = _game.position_at(ply);
    _review_index = index;
    _review_state = shown;
    _view.set_pieces(shown);
    _refresh_captured_trays();
    _view.clear_targets();
    _view.clear_hint();
    _view.clear_last_move();

    const int side = _game.side_at(ply);
    _view.set_turn_text(BoardState::side_name(side) + "行棋",
                        side == BoardState::RED ? TextInk::RED : TextInk::BLACK);

    if (index == 0) {
        _set_status("开局");
    } else {
        const MoveRecord& r = _game.moves()[ply - 1];
        _set_status(move_chinese(r.move(), _game.position_at(ply - 1)));
        _view.set_last_move(r.from, r.to, r.side);
    }
    _view.show_review_panel(review_panel(index, total));
}

void MainScreen::_stop_review(bool show_result) {
    if (!_reviewing) return;
    _reviewing = false;
    _review_index = 0;
    _review_state = BoardState();
    _view.hide_review_panel();
    _rebuild_piece_nodes();
    _refresh_captured_trays();
    _view.clear_targets();
    _view.clear_hint();
    _view.clear_last_move();
    if (!_game.empty()) {
        const MoveRecord& r = _game.moves().back();
        _view.set_last_move(r.from, r.to, r.side);
    }
    _view.set_turn_text("对局结束", TextInk::NORMAL);
    _set_status(_overlay.title, _overlay.title_ink);
    if (show_result && game_over) {
        _overlay_shown = true;
        _view.show_result_overlay(_overlay);
    }
    _update_history_btn();
    _relayout();
}

}  // namespace xq
