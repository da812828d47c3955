/*
 * Runs the analyzer over one reviewed game from the scheduler's frames and turns its scores into
 * texts and views. start remembers the game and registers a frame callback if a run is under way;
 * _poll then fetches scores and reports them through _changed. The const methods compute their
 * answer from the current analysis on each call, and give nothing while _game is empty, as it is
 * before start and after stop.
 */
#include "session/review_evaluation.h"

#include <cmath>

#include "session/move_notation.h"

namespace xq {

std::string review_mark_text(GameAnalysis::Mark mark) {
    switch (mark) {
        case GameAnalysis::Mark::MISTAKE:
            return "失误";
        case GameAnalysis::Mark::BLUNDER:
            return "败着";
        case GameAnalysis::Mark::NONE:
            break;
    }
    return "";
}

// _enabled is declared before _analyzer, so it tests search before the move empties it; keep that
// member order.
ReviewEvaluation::ReviewEvaluation(Scheduler& scheduler, PositionSearchFn search,
                                   std::function<void()> changed)
    : _scheduler(scheduler),
      _enabled(static_cast<bool>(search)),
      _analyzer(std::move(search)),
      _changed(std::move(changed)) {}

// The frame callback captures this, so it must be gone before the members are.
ReviewEvaluation::~ReviewEvaluation() {
    _scheduler.cancel(_frame);
}

void ReviewEvaluation::start(const Game& game) {
    if (!_enabled) return;
    _game = game;
    _analyzer.start(game);
    // After a stop the old callback may still be waiting to join a thread, and is then reused. A
    // fully cached game has no run and needs no frame.
    if (_analyzer.running() && _frame == 0)
        _frame = _scheduler.on_frame([this](double) { _poll(); });
}

void ReviewEvaluation::stop() {
    _analyzer.cancel();
    _game.reset();
    // The frame poll goes on until the cancelled thread is joined (at its next node check).
}

void ReviewEvaluation::_poll() {
    const bool changed = _analyzer.poll();
    // Released before _changed runs, so a start called from there finds _frame at 0 and can
    // register again.
    if (!_analyzer.running() && !_analyzer.has_retired()) {
        _scheduler.cancel(_frame);
        _frame = 0;
    }
    if (changed && _game && _changed) _changed();
}

std::optional<ReviewCurveView> ReviewEvaluation::curve(int index) const {
    if (!_game) return std::nullopt;
    const GameAnalysis& a = _analyzer.analysis();
    ReviewCurveView v = review_curve_view(a, _analyzer.done(), _analyzer.total());
    if (!_analyzer.complete()) {
        v.progress_text = "分析中  " + std::to_string(v.analysed) + " / " + std::to_string(v.total);
    }
    v.index = index;
    // Position 5 was reached by move 4, counted from 0: its mark is marks[4], and best[4] is the
    // choice in position 4, before that move. A move not judged yet gets no note.
    if (index > 0 && static_cast<std::size_t>(index) <= a.marks.size()) {
        const std::size_t move = static_cast<std::size_t>(index) - 1;
        v.note = review_mark_text(a.marks[move]);
        if (!v.note.empty() && move < a.best.size() && !a.best[move].is_none())
            v.note += "  更佳：" + move_chinese(a.best[move], _game->position_at(move));
    }
    return v;
}

std::optional<MoveArrowView> ReviewEvaluation::better_move(int index) const {
    const GameAnalysis& a = _analyzer.analysis();
    if (!_game || index <= 0 || static_cast<std::size_t>(index) > a.marks.size())
        return std::nullopt;
    const std::size_t move = static_cast<std::size_t>(index) - 1;
    if (a.marks[move] == GameAnalysis::Mark::NONE || move >= a.best.size() ||
        a.best[move].is_none())
        return std::nullopt;
    return MoveArrowView{a.best[move].from(), a.best[move].to()};
}

std::string ReviewEvaluation::summary_text(int side, bool own) const {
    if (!_game || !_analyzer.complete()) return "";
    const SideSummary s = side_summary(*_game, _analyzer.analysis(), side);
    if (s.moves == 0) return "";
    std::string text = own ? "你的着法" : BoardState::side_name(side);
    text += "：失误 " + std::to_string(s.mistakes) + " · 败着 " + std::to_string(s.blunders) +
            " · 准确率 " + std::to_string(static_cast<int>(std::lround(s.accuracy))) + "%";
    return text;
}

}  // namespace xq
