// The computer's turn as the session starts it (the turn itself is ComputerTurn's), and
// the one engine request in flight, shared by the computer's moves and the hints: the
// request with the whole game from its start, and its answer checked against request id,
// game generation and position before it goes to the turn or to the hint.
#include "session/main_screen.h"

namespace xq {

void MainScreen::_run_ai() {
    if (_ai_thinking || game_over() || _flow.menu_shown()) return;
    _ai_thinking = true;
    _update_history_btn();
    _computer.run(difficulty, !_endgame_title.empty());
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
        _hints.on_engine_move(move);
        return;
    }
    _computer.on_engine_move(move);
}

}  // namespace xq
