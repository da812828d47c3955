#pragma once
// The analysis behind a finished game's review: every position searched by the built-in
// search at a fixed depth, its score turned into Red's winning chance (a logistic of the
// score), and each move judged by how much of the mover's chance it gave away (mistakes
// and blunders, with the search's better move), plus an accuracy figure per side.
// Plain C++ without threads of its own: the caller runs `analyse_game` where it likes
// (a background thread) and stops it through the stop token; results are kept per game
// in an AnalysisCache so a game reviewed again is not searched again.
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "rules/game.h"
#include "session/game_screen_model.h"

namespace xq {

struct GameAnalysis {
    static constexpr int REVIEW_DEPTH = 3;
    static constexpr double CHANCE_SCALE = 400.0;  // a score of 400 is 73 % for its side
    static constexpr int MATE_SCORE = 30000;
    static constexpr double MISTAKE_LOSS = 0.10;  // of the mover's winning chance
    static constexpr double BLUNDER_LOSS = 0.20;

    enum class Mark { NONE, MISTAKE, BLUNDER };

    std::vector<int> red_scores;  // one per position (the start, then after every move)
    // One per move: the move played, scored by the same search of the position it was
    // played in (so a move is measured against the best one at the same depth, free of
    // the swing between odd and even depths from one position to the next).
    std::vector<int> played_red_scores;
    std::vector<Move> best;       // the search's move in each position (NO_MOVE when none)
    std::vector<Mark> marks;      // one per move
    double red_accuracy = 100.0;  // 0..100
    double black_accuracy = 100.0;

    // Red's winning chance in position `i`.
    double red_chance(std::size_t i) const;
};

// Red's winning chance for a score in Red's view: 1 / (1 + e^(-score / CHANCE_SCALE)).
double win_chance(int red_score);

// Fills the marks and the accuracies from the scores (pure; `game` gives the movers): a
// move loses what separates the best score of its position from its own; without scores
// of the played moves, from the next position's.
void judge_moves(const Game& game, GameAnalysis& analysis);

// Searches every position of `game` at `depth`; `progress(done, total)` after each one.
// Nothing when stopped before the end.
std::optional<GameAnalysis> analyse_game(const Game& game, int depth, std::stop_token stop,
                                         const std::function<void(int, int)>& progress = {});

// The curve and marks as the review shows them (`analysed` positions known so far).
ReviewCurveView review_curve_view(const GameAnalysis& analysis, int analysed, int total);

// Finished analyses by game (its start and moves).
class AnalysisCache {
  public:
    static constexpr std::size_t MAX_GAMES = 8;
    const GameAnalysis* find(const Game& game) const;
    void put(const Game& game, GameAnalysis analysis);

  private:
    static std::string _key(const Game& game);
    std::map<std::string, GameAnalysis> _games;
    std::vector<std::string> _order;  // oldest first
};

}  // namespace xq
