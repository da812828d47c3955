/*
 * Turns board presses into moves and carries each move through to the judgement of the game. A
 * press selects a piece or starts a slide, the slide's timer executes the move if the position is
 * still the same, and execution updates the game, the view and the session's hooks before the end
 * is judged. A network game splits this path: a press only sends the move, and playing it needs
 * the controller to be applying one. Take-backs run the other way and can bring a finished game
 * back to life. The game over, thinking and sliding flags gate these entries, so the order in
 * which they change matters.
 */
#include "session/move_flow.h"

#include <algorithm>

#include "persistence/storage.h"

namespace xq {

MoveFlow::MoveFlow(Shared shared, ScreenPublisher& view, Scheduler& scheduler, LanBoardHooks* lan,
                   Hooks hooks)
    : _g(shared), _view(view), _scheduler(scheduler), _lan(lan), _hooks(std::move(hooks)) {}

bool MoveFlow::_lan_blocks_input() const {
    return _g.mode == GameMode::LAN && !(_lan && _lan->can_move());
}

// Input and play have separate network gates: can_move lets the player send a move, while
// applying_move lets a move reach the board. A missing controller blocks both.
bool MoveFlow::_lan_blocks_play() const {
    return _g.mode == GameMode::LAN && !(_lan && _lan->applying_move());
}

// ---- clicks and selection ---------------------------------------------------------------

void MoveFlow::press(Point point) {
    if (_game_over || _g.thinking || _animating || _hooks.computer_to_move()) return;
    if (_lan_blocks_input()) return;
    _handle_click(point);
}

// click() arrives here without passing press(), so the computer and network guards are repeated. A
// slide in flight or a finished game is refused later, in _animate_move.
void MoveFlow::_handle_click(Point point) {
    if (_hooks.computer_to_move()) return;
    if (_lan_blocks_input()) return;
    _view.clear_hint();
    if (!BoardState::is_inside(point)) {
        _clear_selection();
        return;
    }
    const bool own =
        BoardState::side_of(_g.game.board().get_piece(point)) == _g.game.side_to_move();
    if (!_selected_pos.valid()) {
        if (own) _select(point);
        return;
    }
    if (point == _selected_pos) {
        _clear_selection();
        return;
    }
    // Tested before the targets, so pressing another of one's own pieces switches the selection
    // instead of dropping it.
    if (own) {
        _select(point);
        return;
    }
    const auto listed = [point](const std::vector<Point>& targets) {
        return std::find(targets.begin(), targets.end(), point) != targets.end();
    };
    if (!listed(_legal_moves) && !listed(_legal_captures)) {
        _clear_selection();
        return;
    }
    // The controller exists here, since _lan_blocks_input has already refused a network game
    // without one. The selection is left standing; the slide of the applied move clears it.
    if (_g.mode == GameMode::LAN) {
        _lan->send_move(_selected_pos, point);
        return;
    }
    _animate_move(_selected_pos, point, {});
}

void MoveFlow::_select(Point point) {
    _selected_pos = point;
    _legal_moves.clear();
    _legal_captures.clear();
    // A piece without legal moves is still selected, with both lists empty, so the next press on a
    // foreign or empty square drops it.
    for (const Move& m : _g.game.legal_moves()) {
        if (m.from() != point) continue;
        if (_g.game.board().get_piece(m.to()) == 0)
            _legal_moves.push_back(m.to());
        else
            _legal_captures.push_back(m.to());
    }
    _view.set_targets(_legal_moves, _legal_captures);
    _view.set_selected(point);
    _hooks.refresh();
}

void MoveFlow::_clear_selection() {
    forget_selection();
    _view.clear_targets();
    _view.set_selected(Point{});
    _hooks.refresh();
}

void MoveFlow::forget_selection() {
    _selected_pos = Point{};
    _legal_moves.clear();
    _legal_captures.clear();
}

// ---- playing and executing a move ------------------------------------------------------

void MoveFlow::_animate_move(Point from, Point to, std::function<void()> done) {
    // Every refusal runs `done` at once, so a caller waiting for the move is not left hanging.
    auto finish_now = [&done] {
        if (done) done();
    };
    if (_lan_blocks_play()) return finish_now();
    if (!BoardState::is_inside(from) || !BoardState::is_inside(to)) return finish_now();
    if (_g.game.board().get_piece(from) == 0 || _animating || _game_over) return finish_now();
    if (!_g.game.is_legal(Move{from.x, from.y, to.x, to.y})) return finish_now();

    // The generation and the position are noted now and compared when the wait ends, which tells
    // whether the game changed under the slide.
    auto anim = std::make_shared<Animation>();
    anim->generation = _g.generation;
    anim->fen = _g.game.fen();
    anim->from = from;
    anim->to = to;
    // finish_now refers to `done`, so it must not be called after this move empties it.
    anim->done = std::move(done);
    _animating = true;
    _animation = anim;

    const int mover = _g.game.side_to_move();
    _clear_selection();
    _view.play_move_sound();
    _view.animate_move(from, to, mover, MOVE_ANIM_MS, MOVE_FADE_MS);
    // The callback shares ownership of the animation, so its `done` survives a cancel() that drops
    // the member pointer.
    _scheduler.call_later(MOVE_WAIT_MS, [this, anim] {
        auto batch = _view.batch();
        _finish_animation(anim);
    });
}

void MoveFlow::_finish_animation(const std::shared_ptr<Animation>& anim) {
    // Only the slide in flight owns the sliding flag. A cancelled slide is void, and the
    // flag may belong to a slide started after it.
    const bool current = _animation == anim;
    if (current) _animation.reset();
    const bool stale =
        !current || anim->generation != _g.generation || anim->fen != _g.game.fen() || _game_over;
    // The sliding flag is still up while the move executes, so the history buttons refreshed in
    // there show the take-back disabled. That is why they are refreshed again once the flag falls.
    if (!stale) _execute_move(anim->from, anim->to);
    if (current) {
        // Played or void, the board takes presses again.
        _animating = false;
        _hooks.refresh_history();
    }
    // Runs last, with the flag down after a current slide, so the callback can start the next one.
    if (anim->done) anim->done();
}

// The timer is not stopped. Dropping the pointer is enough, because _finish_animation then no
// longer recognises the slide as current and skips the move.
void MoveFlow::cancel() {
    _animating = false;
    _animation.reset();
}

void MoveFlow::_execute_move(Point from, Point to) {
    if (_lan_blocks_play()) return;
    const Move move{from.x, from.y, to.x, to.y};
    if (_game_over || !_g.game.is_legal(move)) return;

    // Read before play(), which passes the turn to the other side.
    const int mover = _g.game.side_to_move();
    _g.game.play(move);
    if (_g.game.moves().back().captured != 0) _hooks.captured();

    _view.set_pieces(_g.game.board());
    _view.set_last_move(from, to, mover);
    _view.show_water_ripple(to, RIPPLE_SCALE, mover);
    _view.clear_hint();
    _hooks.executed(mover);

    // A move that ends the game announces no check: the result overlay says it all.
    std::optional<GameResult> result;
    if (_g.mode != GameMode::LAN) result = _g.game.outcome();
    if (!result) _hooks.refresh();
    _hooks.refresh_history();
    // Saved before the judgement, because ending the game drops the saved unfinished game; the
    // other order would leave a finished one stored.
    _hooks.save();
    _check_game_end(result);
}

// ---- the end of a game -------------------------------------------------------------------

void MoveFlow::_check_game_end() {
    // A network game's controller judges its own (the overload below hands it over).
    _check_game_end(_g.mode == GameMode::LAN ? std::nullopt : _g.game.outcome());
}

void MoveFlow::_check_game_end(const std::optional<GameResult>& result) {
    if (_g.mode == GameMode::LAN) {
        if (_lan) _lan->check_game_end();
        return;
    }
    if (result) {
        _end_game(result->winner, result->winner == 0, end_reason_text(result->reason));
        return;
    }
    if (_hooks.computer_to_move()) _hooks.run_computer();
}

void MoveFlow::_end_game(int winner, bool drawn, const std::string& given_reason) {
    if (_game_over) return;
    std::string reason = given_reason;

    // A side without any legal move has lost, whatever was reported.
    const int turn = _g.game.side_to_move();
    const bool no_moves = _g.game.legal_moves().empty();
    // Example: a draw is reported, but red is to move and has no legal move. The winner becomes
    // -red, which is black, and the reason tells mate from stalemate by whether red is in check.
    if (reason == "困毙" || ((drawn || winner == 0) && no_moves)) {
        winner = -turn;
        drawn = false;
        reason = _g.game.board().is_in_check(turn) ? "将死" : "困毙";
    }

    // Set before the hooks run, so they see a finished game and a nested call to end it returns at
    // once.
    _game_over = true;
    _g.thinking = false;
    _hooks.ended();
    const bool draw = drawn || winner == 0;
    const bool completion_recorded = _hooks.record(draw ? 0 : winner);
    _view.clear_targets();

    ResultOverlayView overlay;
    if (draw) {
        overlay.title = "和棋";
        overlay.title_ink = TextInk::DIM;
        overlay.subtitle = reason.empty() ? "握手言和" : reason;
        if (completion_recorded) overlay.subtitle += " · 已记录通关";
    } else {
        overlay.title = BoardState::side_name(winner) + "获胜";
        overlay.title_ink = winner == BoardState::RED ? TextInk::CINNABAR : TextInk::BLACK;
        overlay.subtitle = reason;
        if (completion_recorded)
            overlay.subtitle = reason.empty() ? "已记录通关" : reason + " · 已记录通关";
    }
    _result = overlay;
    _hooks.show_result(overlay);
}

// ---- take-backs ---------------------------------------------------------------------------

void MoveFlow::_undo_move() {
    _hooks.stop_review();
    if (_g.mode == GameMode::LAN) {
        _hooks.hide_result();
        if (_lan) _lan->request_operation("undo");
        return;
    }
    if (_g.thinking || _animating || _g.game.empty()) return;
    const int human = _hooks.human_side();
    const bool against_computer = _g.mode == GameMode::AI;
    if (against_computer && !_game_over && _g.game.side_to_move() != human) return;
    if (against_computer) {
        if (_undo_uses <= 0) {
            _hooks.offer_undo();
            return;
        }
        --_undo_uses;
        Storage::set_value("undos_used", store::get_int("undos_used", 0) + 1);
        _hooks.uses_changed();
    }

    // Pending asynchronous work is voided before the position changes, so a late answer cannot
    // land on the shortened game.
    _hooks.invalidate();
    _undo_last();
    // After the computer's reply two moves go: its reply, then the player's own. If the computer
    // opened and only that move exists, the loop stops at the empty game and the computer is
    // started again below.
    if (against_computer)
        while (_g.game.side_to_move() != human && !_g.game.empty()) _undo_last();

    _clear_selection();
    _hooks.taken_back();
    _hooks.refresh();
    _hooks.refresh_history();
    _hooks.relayout();
    _hooks.save();
    if (_hooks.computer_to_move()) _hooks.run_computer();
}

void MoveFlow::_undo_last() {
    if (_g.game.empty()) return;
    // Copied first, because take_back() removes the entry and its capture is still needed.
    const MoveRecord record = _g.game.moves().back();
    _g.game.take_back();
    _view.clear_hint();

    _view.set_pieces(_g.game.board());
    if (record.captured != 0) _hooks.captured();
    _view.clear_targets();
    _view.clear_last_move();
    _game_over = false;
    _hooks.hide_result();
    _hooks.status("", TextInk::NORMAL);
}

}  // namespace xq
