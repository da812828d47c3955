// The computer's turn: the engine (weakened to the level) when one is installed, else the
// built-in opponent on one search thread at a time with a one-slot queue, the level's
// settings and playing style and the no-check rule after a run of checks; the fallback
// to the built-in opponent when the engine fails; and the stale-answer rules that discard
// a move computed for another game or another position.
#include <algorithm>
#include <array>

#include "ai/difficulty_levels.h"
#include "ai/pikafish_difficulty.h"
#include "session/main_screen.h"

namespace xq {

namespace {
constexpr std::array<double, 4> AI_STYLES = {-1.0, -0.5, 0.5, 1.0};
constexpr int MOBILE_STRONG_THINK_MS = 4500;
}  // namespace

void MainScreen::_start_builtin_ai(int forced_level) {
    // A cancelled search ends on its own at its next node check; the new one need not
    // wait for that (nor for the main thread to see it end).
    if (_ai_thread.exists() && _ai_thread.cancelled()) _ai_thread.retire();
    if (_ai_thread.exists()) {  // a search still running: this one follows it
        _pending_builtin_job = PendingBuiltinJob{_game_generation, forced_level};
        _poll_while_searching();
        return;
    }
    _builtin_job = BuiltinJob{_game_generation, _current_fen()};
    _ai_backend_label = "本地AI";
    _update_mode_label();

    const bool endgame = !_endgame_title.empty();
    const int active = std::clamp(forced_level >= 0 ? forced_level : difficulty, 0, 5);
    const DifficultyLevel& row = DIFFICULTY[active];
    BuiltinSearchRequest req;
    req.depth = row.depth;
    req.time = row.time;
    req.mistake = row.mistake;
    req.book = row.book;
    req.noise = row.noise;
    if (_s.android && (forced_level >= 4 || difficulty >= 4))
        req.time = std::min(req.time, MOBILE_STRONG_THINK_MS);
    if (endgame) {
        req.depth = std::max(req.depth, 7);
        req.time = std::max(req.time, 8000);
        if (_s.android) {
            req.depth = 9;
            req.time = MOBILE_STRONG_THINK_MS;
        }
        req.mistake = 0.0;
        req.book = 0.0;
        req.noise = 0.0;
    }
    if (!endgame && row.style_rand > 0.0 && (_ai_moves == 0 || _rng.uniform() < row.style_rand))
        ai_style = AI_STYLES[_rng.below(static_cast<int>(AI_STYLES.size()))];
    else if (endgame || active >= 5)
        ai_style = 0.0;
    ++_ai_moves;

    req.position = _game.board();
    req.side = _turn();
    req.style = ai_style;
    req.no_check = !endgame && active <= 3 && _ai_check_count >= MAX_AI_CHECK_STREAK;
    req.history = _game.codes();
    req.endgame = endgame;
    req.position_history = _game.positions();
    req.check_streak = _ai_check_count;

    BuiltinSearchFn search = _s.builtin_search;
    _ai_thread.start([search, req = std::move(req)](std::stop_token stop) {
        return search ? search(req, stop) : NO_MOVE;
    });
    _poll_while_searching();
}

// The searches are polled once per frame only while a thread exists: an idle game
// screen wakes nothing. A cancelled search ends within its next node check, so while one
// is ending the session looks every millisecond, and a search queued behind it starts at
// once rather than at the next frame.
void MainScreen::_poll_while_searching() {
    if (_frame_timer == 0)
        _frame_timer = _scheduler.on_frame([this](double) { poll_background(); });
    if (_wind_down_timer == 0 && (_ai_thread.cancelled() || _hint_thread.cancelled()))
        _wind_down_timer = _scheduler.call_every(1, [this] { poll_background(); });
}

void MainScreen::poll_background() {
    auto batch = _view.batch();
    _ai_thread.reap();
    if (_ai_thread.exists() && _ai_thread.finished()) {
        const Move move = _ai_thread.take();
        if (_pending_builtin_job) {
            const PendingBuiltinJob job = *_pending_builtin_job;
            _pending_builtin_job.reset();
            if (job.generation == _game_generation && ai_thinking)
                _start_builtin_ai(job.difficulty);
            return;
        }
        _on_builtin_result(move);
    }
    if (_hint_thread.exists() && _hint_thread.finished()) {
        const Move move = _hint_thread.take();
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
    if (_wind_down_timer != 0 && !_ai_thread.cancelled() && !_hint_thread.cancelled()) {
        _scheduler.cancel(_wind_down_timer);
        _wind_down_timer = 0;
    }
    if (_frame_timer != 0 && !_ai_thread.exists() && !_hint_thread.exists() &&
        !_ai_thread.retiring()) {
        _scheduler.cancel(_frame_timer);
        _frame_timer = 0;
    }
}

void MainScreen::_on_builtin_result(Move move) {
    if (!ai_thinking || !_builtin_job || _builtin_job->generation != _game_generation ||
        _builtin_job->fen != _current_fen())
        return;
    ai_thinking = false;
    if (game_over) return;
    _set_status("");
    if (move.is_none()) {
        _end_game(-_turn(), false, _game.board().is_in_check(_turn()) ? "" : "困毙");
        return;
    }
    if (!_legal(move)) {
        _set_status("");
        ai_thinking = true;
        _start_builtin_ai(_endgame_title.empty() ? -1 : 5);
        return;
    }
    _animate_move(move.from(), move.to());
}

}  // namespace xq
