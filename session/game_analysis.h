#pragma once
// The analysis behind a finished game's review: every position searched (by the built-in
// search at a fixed depth, or an engine), its score turned into Red's winning chance (a
// logistic of the score), and each move judged by how much of the mover's chance it gave
// away (mistakes and blunders, with the search's better move), plus an accuracy figure
// per side. Plain C++ without threads of its own: ReviewAnalyzer (review_analyzer.h) runs
// the searches on a background thread, one position at a time, and fills a GameAnalysis
// as they arrive; analyse_game does the same in the caller's thread. Analyses are kept
// per game in an AnalysisCache, so a game reviewed again is not searched again.
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "rules/game.h"
#include "session/game_screen_model.h"

namespace xq {

// One analysed position, in Red's view.
struct PositionScore {
    int red_score = 0;    // clamped to +-GameAnalysis::MATE_SCORE
    Move best = NO_MOVE;  // the search's move; NO_MOVE when the side to move has none
    // The move played from here, scored by the same search (absent when the search
    // gives only its best line, as an engine does: then the next position's score).
    std::optional<int> played_red_score;
    friend bool operator==(const PositionScore&, const PositionScore&) = default;
};

struct GameAnalysis {
    static constexpr int REVIEW_DEPTH = 3;  // the built-in search's depth
    // An engine's search a position: a node count, not a time, so its scores do not
    // depend on how busy the machine is (about 100 ms of fairy-stockfish here).
    static constexpr int REVIEW_ENGINE_NODES = 30000;
    static constexpr double CHANCE_SCALE = 400.0;  // a score of 400 is 73 % for its side
    static constexpr int MATE_SCORE = 30000;
    static constexpr double MISTAKE_LOSS = 0.10;  // of the mover's winning chance
    static constexpr double BLUNDER_LOSS = 0.20;

    enum class Mark { NONE, MISTAKE, BLUNDER };

    std::vector<int> red_scores;  // one per position (the start, then after every move)
    // One per move: the move played, scored by the same search of the position it was
    // played in (so a move is measured against the best one at the same depth, free of
    // the swing between odd and even depths from one position to the next); absent where
    // the search gave no score for it (and after the last move).
    std::vector<std::optional<int>> played_red_scores;
    std::vector<Move> best;       // the search's move in each position (NO_MOVE when none)
    std::vector<Mark> marks;      // one per move
    double red_accuracy = 100.0;  // 0..100
    double black_accuracy = 100.0;

    // Red's winning chance in position `i`.
    double red_chance(std::size_t i) const;
    // Positions analysed so far (from the start).
    std::size_t analysed() const { return red_scores.size(); }
    // Appends the next position's scores (judge_moves then judges the moves again).
    void add(const PositionScore& position);
};

// One side's judged moves summed up (the result card's line).
struct SideSummary {
    int moves = 0;  // moves of the side whose positions before and after were analysed
    int mistakes = 0;
    int blunders = 0;
    double accuracy = 100.0;
};
SideSummary side_summary(const Game& game, const GameAnalysis& analysis, int side);

// Red's winning chance for a score in Red's view: 1 / (1 + e^(-score / CHANCE_SCALE)).
double win_chance(int red_score);

// Fills the marks and the accuracies from the scores (pure; `game` gives the movers): a
// move loses what separates the best score of its position from its own; without a score
// of the played move, from the next position's, except that the search's own choice
// loses nothing. Moves whose next position is not analysed yet stay unmarked.
void judge_moves(const Game& game, GameAnalysis& analysis);

// The built-in search of one position at `depth`, with `played` (NO_MOVE after the last
// move) scored too. Nothing when stopped.
std::optional<PositionScore> analyse_position(const BoardState& position, int side, Move played,
                                              int depth, std::stop_token stop);

// Searches every position of `game` at `depth`; `progress(done, total)` after each one.
// Nothing when stopped before the end.
std::optional<GameAnalysis> analyse_game(const Game& game, int depth, std::stop_token stop,
                                         const std::function<void(int, int)>& progress = {});

// The curve and marks as the review shows them (`analysed` positions known so far).
ReviewCurveView review_curve_view(const GameAnalysis& analysis, int analysed, int total);

// Analyses by game (its start and moves), the latest MAX_GAMES; a partial one too, so a
// review cut short goes on from its first missing position.
class AnalysisCache {
  public:
    static constexpr std::size_t MAX_GAMES = 8;
    static std::string key(const Game& game);
    const GameAnalysis* find(const Game& game) const { return find(key(game)); }
    const GameAnalysis* find(const std::string& key) const;
    void put(const Game& game, GameAnalysis analysis) { put(key(game), std::move(analysis)); }
    void put(const std::string& key, GameAnalysis analysis);

  private:
    std::map<std::string, GameAnalysis> _games;
    std::vector<std::string> _order;  // oldest first
};

}  // namespace xq
