// Hints against the computer: spending and refunding them, their three sources (the
// endgame's stored solution, the engine, the built-in search on its own thread). More of
// them (and of take-backs) come through TopUps.
#include <algorithm>
#include <memory>
#include <vector>

#include "persistence/storage.h"
#include "session/main_screen.h"

namespace xq {

// ---- hints ------------------------------------------------------------------------------------

void MainScreen::_on_hint_pressed() {
    if (game_over || _animating || _hint_requested || !_has_active_game) return;
    if (ai_thinking) {
        _set_status("");
        return;
    }
    if (mode != MODE_AI) {
        _set_status("提示仅在人机对战可用");
        return;
    }
    if (_turn() != _human_side_for_game()) {
        _set_status("");
        return;
    }
    if (_hint_uses <= 0) {
        _top_ups.offer("hint");
        return;
    }

    --_hint_uses;
    ++_hints_used_this_game;
    _update_use_badges();
    Storage::set_value("hints_used", store::get_int("hints_used", 0) + 1);
    _hint_requested = true;
    _clear_selection();
    _view.clear_hint();
    _set_status("AI思考中…");

    const Move solution = _endgame_solution_hint();
    if (!solution.is_none())
        _show_hint_move(solution);
    else if (_computer.use_engine())
        _request_engine("hint", HINT_ENGINE_MS, 2, 1);
    else
        _start_hint_fallback();
    _save_current_game();
}

Move MainScreen::_endgame_solution_hint() {
    if (!_in_endgame()) return NO_MOVE;
    return _endgame_play.solution_hint(_current_endgame, _game);
}

void MainScreen::_start_hint_fallback() {
    if (_hint_thread.search().exists()) {  // a cancelled search, about to end: this one follows it
        _hint_queued = true;
        _hint_thread.watch();
        return;
    }
    _hint_job = BuiltinJob{_game_generation, _current_fen()};
    BuiltinSearchRequest req;
    req.position = _game.board();
    req.side = _turn();
    req.depth = 6;
    req.time = 3000;
    req.history = _game.codes();
    req.endgame = !_endgame_title.empty();
    BuiltinSearchFn search = _s.hint_search ? _s.hint_search : _s.builtin_search;
    _hint_thread.search().start([search, req = std::move(req)](std::stop_token stop) {
        return search ? search(req, stop) : NO_MOVE;
    });
    _hint_thread.watch();
}

void MainScreen::_poll_hint_search() {
    auto batch = _view.batch();
    BackgroundSearch& thread = _hint_thread.search();
    if (thread.exists() && thread.finished()) {
        const Move move = thread.take();
        if (_hint_queued) {  // the cancelled search's answer is stale; the asked-for one starts
            _hint_queued = false;
            if (_hint_requested) _start_hint_fallback();
        } else {
            if (_hint_job && _hint_job->generation == _game_generation &&
                _hint_job->fen == _current_fen())
                _show_hint_move(move);
            _hint_job.reset();
        }
    }
    _hint_thread.settle();
}

void MainScreen::_refund_hint() {
    ++_hint_uses;
    _hints_used_this_game = std::max(0, _hints_used_this_game - 1);
    _update_use_badges();
}

void MainScreen::_show_hint_move(const Move& move) {
    _hint_requested = false;
    if (game_over || _turn() != _human_side_for_game() || move.is_none() || !_legal(move)) {
        _refund_hint();
        _set_status("暂时无法给出提示，次数已退回");
    } else {
        _view.set_hint(move.from(), move.to());
        _set_status("建议：" + _move_chinese(move));
    }
    _save_current_game();
}

// ---- allowances -------------------------------------------------------------------------------

void MainScreen::_grant_watch_reward(const std::string& kind) {
    if (kind == "undo") _undo_uses += TOP_UP_AMOUNT;
    if (kind == "hint") _hint_uses += TOP_UP_AMOUNT;
    _update_use_badges();
}

}  // namespace xq
