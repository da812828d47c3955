// Replaying a finished game on the same board: every step shows a stored position of the
// game, the move that led there in Chinese notation, its last-move marker and the
// captures up to that point. Nothing is replayed; the position history is the source.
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
    if (!game_over || _initial_fen.empty() || _position_history.size() != move_history.size() + 1)
        return;
    _invalidate_async_work();
    selected_pos = Point{};
    legal_moves.clear();
    legal_captures.clear();
    _view.clear_targets();
    _view.set_selected(Point{}, false);
    _hide_check_notice();
    _reviewing = true;
    _view.show_review_panel(review_panel(0, static_cast<int>(move_history.size())));
    _overlay_shown = false;
    _view.hide_result_overlay();
    _seek_review(0);
    _relayout();
}

void MainScreen::_seek_review(int index) {
    if (!_reviewing) return;
    const int total = static_cast<int>(move_history.size());
    index = std::clamp(index, 0, total);

    BoardState shown;
    if (index >= static_cast<int>(_position_history.size()) ||
        shown.from_fen(_position_history[index]) < 0) {
        _stop_review(true);
        return;
    }
    _review_index = index;
    _review_state = shown;
    _review_captured[BoardState::RED].clear();
    _review_captured[BoardState::BLACK].clear();
    for (int i = 0; i < index; ++i) {
        const MoveRecord& r = move_history[i];
        if (r.captured != 0) _review_captured[r.side].push_back(r.captured);
    }
    _view.set_pieces(shown);
    _refresh_captured_trays();
    _view.clear_targets();
    _view.clear_hint();
    _view.clear_last_move();

    const std::string& fen = _position_history[index];
    const auto space = fen.find(' ');
    const bool black = space != std::string::npos && fen.compare(space + 1, 1, "b") == 0;
    const int side = black ? BoardState::BLACK : BoardState::RED;
    _view.set_turn_text(BoardState::side_name(side) + "行棋",
                        side == BoardState::RED ? TextInk::RED : TextInk::BLACK);

    if (index == 0) {
        _set_status("开局");
    } else {
        const MoveRecord& r = move_history[index - 1];
        BoardState before;
        if (before.from_fen(_position_history[index - 1]) >= 0)
            _set_status(move_chinese(r.move(), before));
        else
            _set_status(BoardState::move_to_ucci(r.move()));
        _view.set_last_move(r.from, r.to, shown, r.side);
    }
    _view.show_review_panel(review_panel(index, total));
}

void MainScreen::_stop_review(bool show_result) {
    if (!_reviewing) return;
    _reviewing = false;
    _review_index = 0;
    _review_state = BoardState();
    _review_captured.clear();
    _view.hide_review_panel();
    _rebuild_piece_nodes();
    _refresh_captured_trays();
    _view.clear_targets();
    _view.clear_hint();
    _view.clear_last_move();
    if (!move_history.empty()) {
        const MoveRecord& r = move_history.back();
        _view.set_last_move(r.from, r.to, board_state, r.side);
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
