// The computer's turn through the external engine: the backend choice, the request with
// the whole game from its start, the answer checked against request id, generation and
// position, weakening to the level, and the fallback to the built-in opponent (with the
// engine report) when the engine gives no move or an illegal one.
#include <algorithm>

#include "ai/difficulty_levels.h"
#include "ai/pikafish_difficulty.h"
#include "session/main_screen.h"

namespace xq {

namespace {
constexpr int ENGINE_TIME_CAP_MS = 4500;
}  // namespace

bool MainScreen::_engine_available() const {
    return _s.engine && _s.engine->is_engine_available();
}

// Phones always try the engine first (its plugin may still turn out to be missing, which
// ends in the built-in fallback); elsewhere only when an engine is installed.
bool MainScreen::_use_engine() const {
    return _s.engine && (_s.android || _engine_available());
}

void MainScreen::_run_ai() {
    if (ai_thinking || game_over || _menu_shown) return;
    ai_thinking = true;
    const bool endgame = !_endgame_title.empty();
    _update_history_btn();
    if (_use_engine()) {
        const int level = endgame ? 5 : std::clamp(difficulty, 0, 5);
        int time_ms = DIFFICULTY[level].engine_time;
        if (level >= 4) time_ms = std::min(time_ms, ENGINE_TIME_CAP_MS);
        int threads = DIFFICULTY[level].threads;
        if (_s.android) threads = std::min(threads, 2);
        _ai_backend_label = "AI";
        _update_mode_label();
        _set_status("AI思考中…");
        const int multipv =
            endgame ? 1 : PikafishDifficulty::multipv_for(std::clamp(difficulty, 0, 5));
        _request_engine("ai", time_ms, threads, multipv);
        return;
    }
    _set_status("AI思考中…");
    _start_builtin_ai(endgame ? 5 : -1);
}

void MainScreen::_request_engine(const std::string& purpose, int time_ms, int threads,
                                 int multipv) {
    std::string command = "position fen " + _game.initial_fen();
    if (!_game.codes().empty()) {
        command += " moves";
        for (const std::string& code : _game.codes()) command += " " + code;
    }
    const std::int64_t generation = _game_generation;
    _engine_job = EngineJob{generation, _current_fen(), purpose, 0};
    const std::int64_t id = _s.engine->request_analysis(command, time_ms, threads, multipv);
    if (_engine_job && _engine_job->generation == generation && _engine_job->purpose == purpose)
        _engine_job->id = id;
}

void MainScreen::_drop_engine_job() {
    if (_s.engine) _s.engine->cancel();
    _engine_job.reset();
}

void MainScreen::_on_engine_analysis(const EngineAnswer& answer) {
    if (!_engine_job || answer.request_id != _engine_job->id) return;
    const EngineJob job = *_engine_job;
    _engine_job.reset();
    if (job.generation != _game_generation || job.fen != _current_fen()) return;
    const Move move = answer.move;
    if (job.purpose == "hint") {
        if (!move.is_none() && _legal(move))
            _show_hint_move(move);
        else
            _start_hint_fallback();
        return;
    }
    _on_engine_move(move);
}

void MainScreen::_on_engine_move(const Move& move) {
    if (!ai_thinking || game_over) {
        ai_thinking = false;
        return;
    }
    const bool endgame = !_endgame_title.empty();
    const std::vector<Move> legal = _legal_moves_for_turn();
    if (legal.empty()) {
        ai_thinking = false;
        _end_game(-_turn(), false, _game.board().is_in_check(_turn()) ? "" : "困毙");
        return;
    }
    if (move.is_none() || !_legal(move)) {
        std::string trigger;
        if (move.is_none()) {
            if (_s.engine->last_error().empty())
                _s.engine->last_error() = "E1: Pikafish 未返回着法";
            trigger = "AI 落子请求失败";
        } else {
            _s.engine->last_error() = "E2: Pikafish 返回非法着法 " + _s.engine->last_raw_move();
            trigger = "AI 返回非法着法";
        }
        _set_status("");
        if (_s.show_engine_error) _s.show_engine_error(trigger);
        _start_builtin_ai(endgame ? 5 : -1);  // still thinking: the game goes on
        return;
    }
    // Which back end answered is otherwise visible only as "AI" in the mode line.
    if (_s.log) _s.log("[AI] 引擎着法 " + BoardState::move_to_ucci(move));
    _ai_backend_label = "AI";
    _update_mode_label();
    const Move chosen =
        endgame ? move
                : PikafishDifficulty::choose_move(move, _s.engine->last_candidates(), legal,
                                                  std::clamp(difficulty, 0, 5), _difficulty_rng);
    ai_thinking = false;
    _animate_move(chosen.from(), chosen.to());
}

}  // namespace xq
