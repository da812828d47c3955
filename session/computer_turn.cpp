/*
 * Carries one computer turn from the request to the played move along two paths. On the engine
 * path the request leaves through a hook and its answer comes back through on_engine_move; on the
 * built-in path a search runs on the slot's thread and poll_background collects it. Both share the
 * session's thinking flag and finish in the play or no_move hook, after clearing it. A bad engine
 * answer crosses to the built-in path with the flag still set. Each built-in search records its
 * generation and position so that a late answer can be recognised and dropped.
 */
#include "session/computer_turn.h"

#include <algorithm>
#include <array>

#include "ai/difficulty_levels.h"
#include "ai/pikafish_difficulty.h"

namespace xq {

namespace {
constexpr std::array<double, 4> AI_STYLES = {-1.0, -0.5, 0.5, 1.0};
constexpr int MOBILE_STRONG_THINK_MS = 4500;
constexpr int ENGINE_TIME_CAP_MS = 4500;
}  // namespace

// The generators get different seeds derived from one value, so style draws and engine weakening
// do not use up each other's sequence. They read _s.seed because the parameter has been moved
// from; _s is declared before them and so is already initialised.
ComputerTurn::ComputerTurn(Shared shared, ScreenPublisher& view, Scheduler& scheduler,
                           Services services, Hooks hooks)
    : _g(shared),
      _view(view),
      _s(std::move(services)),
      _hooks(std::move(hooks)),
      _rng(_s.seed),
      _difficulty_rng(_s.seed ^ 0x9e3779b97f4a7c15ULL),
      _ai_thread(scheduler, [this] { poll_background(); }) {}

bool ComputerTurn::engine_available() const {
    return _s.engine && _s.engine->is_engine_available();
}

// Phones always try the engine first (its plugin may still turn out to be missing, which
// ends in the built-in fallback); elsewhere only when an engine is installed.
bool ComputerTurn::use_engine() const {
    return _s.engine && (_s.android || engine_available());
}

void ComputerTurn::_set_label(const std::string& label) {
    _ai_backend_label = label;
    if (_hooks.label_changed) _hooks.label_changed();
}

// The queued job goes first, so the end of the cancelled search cannot start it. The thinking flag
// is left to the caller.
void ComputerTurn::cancel() {
    _pending_builtin_job.reset();
    _ai_thread.cancel();
}

void ComputerTurn::_run_ai(int level, bool endgame) {
    // Keeps the later table lookups within rows 0 to 5 whatever level comes in.
    _difficulty = std::clamp(level, 0, 5);
    _endgame = endgame;
    if (use_engine()) {
        const int engine_level = endgame ? 5 : _difficulty;
        int time_ms = DIFFICULTY[engine_level].engine_time;
        if (engine_level >= 4) time_ms = std::min(time_ms, ENGINE_TIME_CAP_MS);
        int threads = DIFFICULTY[engine_level].threads;
        if (_s.android) threads = std::min(threads, 2);
        _set_label("AI");
        _hooks.status("AI思考中…");
        // A puzzle plays the engine's move unchanged and needs one line; otherwise choose_move
        // picks among the candidates.
        const int multipv = endgame ? 1 : PikafishDifficulty::multipv_for(_difficulty);
        _hooks.ask_engine(time_ms, threads, multipv);
        return;
    }
    _hooks.status("AI思考中…");
    _start_builtin_ai(endgame ? 5 : -1);
}

// A negative forced_level means the turn's own _difficulty; puzzles pass 5.
void ComputerTurn::_start_builtin_ai(int forced_level) {
    BackgroundSearch& thread = _ai_thread.search();
    // A cancelled search ends on its own at its next node check; the new one need not
    // wait for that (nor for the main thread to see it end).
    if (thread.exists() && thread.cancelled()) thread.retire();
    if (thread.exists()) {  // a search still running: this one follows it
        // There is one slot, so a newer request overwrites an older one. The generation lets
        // poll_background discard the job if the game has changed by then.
        _pending_builtin_job = PendingBuiltinJob{_g.generation, forced_level};
        _ai_thread.watch();
        return;
    }
    _builtin_job = BuiltinJob{_g.generation, _g.game.fen()};
    _set_label("本地AI");

    const int active = std::clamp(forced_level >= 0 ? forced_level : _difficulty, 0, 5);
    const DifficultyLevel& row = DIFFICULTY[active];
    BuiltinSearchRequest req;
    req.depth = row.depth;
    req.time = row.time;
    req.mistake = row.mistake;
    req.book = row.book;
    req.noise = row.noise;
    if (_s.android && (forced_level >= 4 || _difficulty >= 4))
        req.time = std::min(req.time, MOBILE_STRONG_THINK_MS);
    // The Android values must come after the two floors: the other way round, the 8000 floor would
    // raise the 4500 limit again.
    if (_endgame) {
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
    // The style is drawn for the first search of a game, then redrawn with probability style_rand.
    // In between ai_style keeps its last value, so the opponent stays consistent; puzzles and
    // level 5 fall to neutral 0.0.
    if (!_endgame && row.style_rand > 0.0 && (_ai_moves == 0 || _rng.uniform() < row.style_rand))
        ai_style = AI_STYLES[_rng.below(static_cast<int>(AI_STYLES.size()))];
    else if (_endgame || active >= 5)
        ai_style = 0.0;
    ++_ai_moves;

    req.position = _g.game.board();
    req.side = _g.game.side_to_move();
    req.style = ai_style;
    // At levels 0 to 3, a run of three checks turns this on; one move without check resets the
    // count and lifts it.
    req.no_check = !_endgame && active <= 3 && _ai_check_count >= MAX_AI_CHECK_STREAK;
    req.history = _g.game.codes();
    req.endgame = _endgame;
    req.position_history = _g.game.positions();
    req.check_streak = _ai_check_count;

    BuiltinSearchFn search = _s.search;
    // The worker owns its request and a copy of the function, so it never reads this object's
    // members while the main thread changes them.
    thread.start([search, req = std::move(req)](std::stop_token stop) {
        return search ? search(req, stop) : NO_MOVE;
    });
    _ai_thread.watch();
}

void ComputerTurn::poll_background() {
    auto batch = _view.batch();
    BackgroundSearch& thread = _ai_thread.search();
    thread.reap();
    if (thread.exists() && thread.finished()) {
        const Move move = thread.take();
        if (_pending_builtin_job) {
            // Copied and cleared before the restart, because _start_builtin_ai may fill the slot
            // again. The finished search's move is dropped, since a newer request replaced it.
            const PendingBuiltinJob job = *_pending_builtin_job;
            _pending_builtin_job.reset();
            if (job.generation == _g.generation && _g.thinking) _start_builtin_ai(job.difficulty);
        } else {
            _on_builtin_result(move);
        }
    }
    _ai_thread.settle();
}

void ComputerTurn::_on_builtin_result(Move move) {
    if (!_g.thinking || !_builtin_job || _builtin_job->generation != _g.generation ||
        _builtin_job->fen != _g.game.fen())
        return;
    _g.thinking = false;
    if (_g.game_over) return;
    _hooks.status("");
    if (move.is_none()) {
        _hooks.no_move();
        return;
    }
    if (!_g.game.is_legal(move)) {
        // The flag must be set again before the new search, or its answer would be rejected at the
        // top of this method.
        _g.thinking = true;
        _start_builtin_ai(_endgame ? 5 : -1);
        return;
    }
    _hooks.play(move);
}

void ComputerTurn::_on_engine_move(const Move& move) {
    if (!_g.thinking || _g.game_over) {
        _g.thinking = false;
        return;
    }
    const std::vector<Move>& legal = _g.game.legal_moves();
    if (legal.empty()) {
        _g.thinking = false;
        _hooks.no_move();
        return;
    }
    if (move.is_none() || !_g.game.is_legal(move)) {
        std::string trigger;
        if (move.is_none()) {
            // An error the engine already reported is kept; E1 only fills an empty one, while E2
            // below replaces whatever was there.
            if (_s.engine->last_error().empty())
                _s.engine->last_error() = "E1: Pikafish 未返回着法";
            trigger = "AI 落子请求失败";
        } else {
            _s.engine->last_error() = "E2: Pikafish 返回非法着法 " + _s.engine->last_raw_move();
            trigger = "AI 返回非法着法";
        }
        _hooks.status("");
        if (_s.show_engine_error) _s.show_engine_error(trigger);
        _start_builtin_ai(_endgame ? 5 : -1);  // still thinking: the game goes on
        return;
    }
    // Which back end answered is otherwise visible only as "AI" in the mode line.
    if (_s.log) _s.log("[AI] 引擎着法 " + BoardState::move_to_ucci(move));
    _set_label("AI");
    const Move chosen = _endgame
                            ? move
                            : PikafishDifficulty::choose_move(move, _s.engine->last_candidates(),
                                                              legal, _difficulty, _difficulty_rng);
    // Cleared before the hook runs, so the session plays the move with the turn already over.
    _g.thinking = false;
    _hooks.play(chosen);
}

void ComputerTurn::_recompute_ai_check_count(int computer_side) {
    _ai_check_count = _g.game.check_streak(computer_side);
}

}  // namespace xq
