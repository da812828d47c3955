/*
 * Takes a hint from the button press to the marker on the board. A press spends the use up front
 * and raises _hint_requested; the stored solution answers within the same call, while the engine
 * and the background search answer later. Their answers meet in _show_hint_move, which lowers the
 * flag and either draws the move or returns the use. _hint_job remembers the game and position a
 * search was started for, so the poll can drop an answer that no longer fits.
 */
#include "session/hint_flow.h"

#include <algorithm>

#include "persistence/storage.h"
#include "session/move_notation.h"

namespace xq {

// The hooks solution and puzzle may be left empty; the others are called without a test, and an
// empty std::function throws when called.
HintFlow::HintFlow(Shared shared, ScreenPublisher& view, Scheduler& scheduler,
                   BuiltinSearchFn search, Hooks hooks)
    : _g(shared),
      _view(view),
      _search(std::move(search)),
      _hooks(std::move(hooks)),
      _hint_thread(scheduler, [this] { _poll_hint_search(); }) {}

HintFlow::~HintFlow() {
    _hint_thread.cancel();
    _hint_thread.search().wait();
}

void HintFlow::_on_hint_pressed() {
    if (_g.game_over || _g.animating || _hint_requested || !_g.active) return;
    if (_g.thinking) {
        _hooks.status("");
        return;
    }
    if (_g.mode != GameMode::AI) {
        _hooks.status("提示仅在人机对战可用");
        return;
    }
    if (_g.game.side_to_move() != _hooks.human_side()) {
        _hooks.status("");
        return;
    }
    if (_hint_uses <= 0) {
        _hooks.offer();
        return;
    }

    --_hint_uses;
    ++_hints_used_this_game;
    _hooks.uses_changed();
    Storage::set_value("hints_used", store::get_int("hints_used", 0) + 1);
    // Raised before the lookup because a stored solution is shown, and the flag lowered, inside
    // this call. Raised afterwards, it would stay up and block the next press.
    _hint_requested = true;
    _hooks.clear_selection();
    _view.clear_hint();
    _hooks.status("AI思考中…");

    const Move solution = _endgame_solution_hint();
    if (!solution.is_none())
        _show_hint_move(solution);
    else if (_hooks.use_engine())
        _hooks.ask_engine(HINT_ENGINE_MS, 2, 1);
    else
        _start_hint_fallback();
    _hooks.save();
}

Move HintFlow::_endgame_solution_hint() {
    return _hooks.solution ? _hooks.solution() : NO_MOVE;
}

void HintFlow::on_engine_move(const Move& move) {
    // After cancel() the use has already been returned, so a late engine move must not reach
    // _show_hint_move and refund it again.
    if (!_hint_requested) return;
    // An engine move the position cannot use goes to the built-in search instead.
    if (!move.is_none() && _g.game.is_legal(move))
        _show_hint_move(move);
    else
        _start_hint_fallback();
}

bool HintFlow::_current(std::int64_t generation, const std::string& fen) const {
    // Both parts are needed: a new game can reach the same fen, and a move inside one game leaves
    // the generation unchanged.
    return generation == _g.generation && fen == _g.game.fen();
}

void HintFlow::_start_hint_fallback() {
    if (_hint_thread.search().exists()) {  // a cancelled search, about to end: this one follows it
        _hint_queued = true;
        _hint_thread.watch();
        return;
    }
    _hint_job = BuiltinJob{_g.generation, _g.game.fen()};
    BuiltinSearchRequest req;
    req.position = _g.game.board();
    req.side = _g.game.side_to_move();
    req.depth = HINT_SEARCH_DEPTH;
    req.time = HINT_SEARCH_MS;
    req.history = _g.game.codes();
    req.endgame = _hooks.puzzle && _hooks.puzzle();
    _hint_thread.search().start([search = _search, req = std::move(req)](std::stop_token stop) {
        return search ? search(req, stop) : NO_MOVE;
    });
    _hint_thread.watch();
}

void HintFlow::_poll_hint_search() {
    auto batch = _view.batch();
    BackgroundSearch& thread = _hint_thread.search();
    if (thread.exists() && thread.finished()) {
        const Move move = thread.take();
        if (_hint_queued) {  // the cancelled search's answer is stale; the asked-for one starts
            _hint_queued = false;
            // forget() lowers _hint_requested but leaves _hint_queued up, so a queued search may
            // no longer be wanted by the time its turn comes.
            if (_hint_requested) _start_hint_fallback();
        } else {
            if (_hint_job && _current(_hint_job->generation, _hint_job->fen)) _show_hint_move(move);
            _hint_job.reset();
        }
    }
    _hint_thread.settle();
}

void HintFlow::_refund_hint() {
    ++_hint_uses;
    // new_game() may have zeroed the count while the hint was on its way; the clamp keeps the
    // refund from making it -1.
    _hints_used_this_game = std::max(0, _hints_used_this_game - 1);
    _hooks.uses_changed();
}

void HintFlow::_show_hint_move(const Move& move) {
    _hint_requested = false;
    if (_g.game_over || _g.game.side_to_move() != _hooks.human_side() || move.is_none() ||
        !_g.game.is_legal(move)) {
        _refund_hint();
        _hooks.status("暂时无法给出提示，次数已退回");
    } else {
        _view.set_hint(move.from(), move.to());
        _hooks.status("建议：" + move_chinese(move, _g.game.board()));
    }
    _hooks.save();
}

void HintFlow::cancel() {
    // The flag is the record of an unanswered use, so it is read before being lowered. A second
    // cancel() refunds nothing: uses go from 0 to 1 and stay at 1.
    if (_hint_requested) _refund_hint();
    _hint_requested = false;
    _hint_queued = false;
    // Whatever the search finds now is stale: it stops at its next node check, and a
    // search asked for from here on starts as soon as it has.
    _hint_thread.cancel();
}

void HintFlow::reset_uses() {
    _hint_uses = 1;
    _hooks.uses_changed();
}

void HintFlow::restore(int uses, int used) {
    _hint_uses = std::max(0, uses);
    _hints_used_this_game = std::max(0, used);
}

void HintFlow::grant(int amount) {
    _hint_uses += amount;
    _hooks.uses_changed();
}

}  // namespace xq
