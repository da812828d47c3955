#pragma once
// ReviewAnalyzer: analyses every position of a finished game on one background thread,
// so a review can show its curve while the player steps through the moves.
//
// The thread gets copies of the positions and the search function; it appends one
// PositionScore per position, in order, under a mutex. The main thread calls `poll` each
// frame, which only copies the new scores (a few bytes) and judges the moves again, so it
// never waits for a search. `cancel` sets the stop token and returns at once; the
// cancelled thread is joined by a later poll once it has ended (or by the destructor).
//
// Finished and partial analyses stay in an AnalysisCache: reviewing the same game again
// shows its curve at once, and an analysis cut short goes on from its first missing
// position.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "rules/board_state.h"
#include "rules/game.h"
#include "session/game_analysis.h"

namespace xq {

// Runs on the background thread: the scores of `position` with `side` to move, and of
// `played` (the move made from it; NO_MOVE after the last one). Once `stop` is set it
// should return soon; its answer is then dropped.
using PositionSearchFn = std::function<PositionScore(const BoardState& position, int side,
                                                     Move played, std::stop_token stop)>;

// The built-in search at `depth` (analyse_position), the same curve for a game every time.
PositionSearchFn builtin_review_search(int depth = GameAnalysis::REVIEW_DEPTH);

class ReviewAnalyzer {
  public:
    explicit ReviewAnalyzer(PositionSearchFn search) : _search(std::move(search)) {}
    ~ReviewAnalyzer();
    ReviewAnalyzer(const ReviewAnalyzer&) = delete;
    ReviewAnalyzer& operator=(const ReviewAnalyzer&) = delete;

    // Shows `game`'s analysis: its cached scores at once, and a background run for the
    // positions still missing. Any other game's run is cancelled. The same game again
    // while it runs changes nothing.
    void start(const Game& game);
    // Stops the running analysis (its scores so far stay cached); returns at once.
    void cancel();
    // Main thread, each frame: takes the scores found since the last call and joins
    // threads that ended. True when the shown analysis changed.
    bool poll();

    // The game shown ("" before the first start, AnalysisCache::key) and its analysis so
    // far, from the start, with its moves judged.
    const std::string& key() const { return _key; }
    const GameAnalysis& analysis() const { return _analysis; }
    int done() const { return static_cast<int>(_analysis.analysed()); }
    int total() const { return _total; }
    bool complete() const { return !_key.empty() && done() == _total; }
    bool running() const { return _run != nullptr; }
    // Cancelled threads that a poll has still to join.
    bool has_retired() const { return !_retired.empty(); }

  private:
    struct Run {
        std::stop_source stop;
        std::mutex mutex;
        std::vector<PositionScore> found;  // appended by the thread, taken by poll
        std::atomic<bool> ended{false};
        std::thread thread;
    };

    bool _take_found();  // under the run's mutex; true when something arrived
    void _retire_run();
    void _store();

    PositionSearchFn _search;
    std::string _key;
    std::optional<Game> _game;
    int _total = 0;
    GameAnalysis _analysis;
    std::shared_ptr<Run> _run;
    std::vector<std::shared_ptr<Run>> _retired;  // cancelled, not yet joined
    AnalysisCache _cache;
};

}  // namespace xq
