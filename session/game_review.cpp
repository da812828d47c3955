/*
 * Steps through a finished game by publishing its stored positions to the screen; the game is only
 * read. Opening and stepping share one path: seek clamps the index, then republishes board,
 * markers, turn, status and panel, so a step does not depend on the one before. stop puts the
 * final position back.
 */
#include "session/game_review.h"

#include <algorithm>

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
    // Kept at 1 for a game without moves, where the slider is disabled anyway.
    p.slider_max = std::max(1, total);
    return p;
}

}  // namespace

void GameReview::start() {
    // Set first, because seek does nothing while inactive.
    _active = true;
    seek(0);
}

void GameReview::seek(int index) {
    if (!_active) return;
    const int total = static_cast<int>(_game.size());
    _index = std::clamp(index, 0, total);
    const auto ply = static_cast<std::size_t>(_index);

    _view.set_pieces(_game.position_at(ply));
    _view.clear_targets();
    _view.clear_hint();
    const int side = _game.side_at(ply);
    _view.set_turn_text(BoardState::side_name(side) + "行棋",
                        side == BoardState::RED ? TextInk::RED : TextInk::BLACK);
    if (_index == 0) {
        _view.clear_last_move();
        _view.set_status_text("开局", TextInk::NORMAL);
    } else {
        const MoveRecord& r = _game.moves()[ply - 1];
        // The notation is read on the board before the move: at index 3 the move is moves()[2],
        // taken with position 2.
        _view.set_status_text(move_chinese(r.move(), _game.position_at(ply - 1)), TextInk::NORMAL);
        _view.set_last_move(r.from, r.to, r.side);
    }
    _view.show_review_panel(review_panel(_index, total));
}

void GameReview::stop() {
    if (!_active) return;
    _active = false;
    _index = 0;
    _view.hide_review_panel();
    _view.set_pieces(_game.board());
    _view.clear_targets();
    _view.clear_hint();
    if (_game.empty()) {
        _view.clear_last_move();
    } else {
        const MoveRecord& r = _game.moves().back();
        _view.set_last_move(r.from, r.to, r.side);
    }
    _view.set_turn_text("对局结束", TextInk::NORMAL);
}

}  // namespace xq
