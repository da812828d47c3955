#pragma once
// ReviewEvaluation: the review's analysis as the game screen shows it. It runs a
// ReviewAnalyzer over the reviewed game, polls it once per frame only while it runs, and
// turns what is known so far into the view under the board: the progress, the curve of
// Red's winning chances with the marked moves, the note and better-move arrow of the
// shown move, and the result card's summary of a side's moves.
//
// Main thread only; time comes from the Scheduler's frames.
#include <functional>
#include <optional>
#include <string>

#include "platform/scheduler.h"
#include "rules/game.h"
#include "session/game_screen_model.h"
#include "session/review_analyzer.h"

namespace xq {

class ReviewEvaluation {
  public:
    // `changed` runs after each frame that brought new scores (the session republishes).
    ReviewEvaluation(Scheduler& scheduler, PositionSearchFn search, std::function<void()> changed);
    ~ReviewEvaluation();
    ReviewEvaluation(const ReviewEvaluation&) = delete;
    ReviewEvaluation& operator=(const ReviewEvaluation&) = delete;

    // Analyses `game` (nothing without a search; the cached scores show at once) / stops the run (a
    // left review, a new game); what was found stays cached for the game.
    void start(const Game& game);
    void stop();

    bool active() const { return _game.has_value(); }
    bool complete() const { return _analyzer.complete(); }
    const GameAnalysis& analysis() const { return _analyzer.analysis(); }

    // The view under the board with position `index` shown (nothing when no game).
    std::optional<ReviewCurveView> curve(int index) const;
    // The better move of the move that led to position `index`, when it is marked.
    std::optional<MoveArrowView> better_move(int index) const;
    // The result card's line for `side`'s moves ("" until the analysis is complete);
    // `own` speaks to the player ("你的着法") rather than naming the side.
    std::string summary_text(int side, bool own) const;

  private:
    void _poll();

    Scheduler& _scheduler;
    bool _enabled;  // a search was given
    ReviewAnalyzer _analyzer;
    std::function<void()> _changed;
    std::optional<Game> _game;
    TimerId _frame = 0;
};

// The name of a mark in the note under the curve: "失误" / "败着" ("" for none); the
// note adds the better move in Chinese notation ("更佳：…") when there is one.
std::string review_mark_text(GameAnalysis::Mark mark);

}  // namespace xq
