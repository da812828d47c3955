/*
 * Searches the positions of a game in order and turns the scores into marks and accuracies.
 * analyse_position gives scores in Red's view, add appends them to parallel vectors indexed by
 * position, and judge_moves rates a move once the position after it is scored too. side_summary
 * and review_curve_view only read the results, so marks and accuracies are current only after
 * judge_moves has run. The cache keeps analyses under a key made of the start and the moves.
 */
#include "session/game_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/chess_ai.h"

namespace xq {

namespace {

// Clamped while still a double, because converting a double outside int's range is undefined.
int clamp_score(double s) {
    return static_cast<int>(
        std::clamp(s, -double(GameAnalysis::MATE_SCORE), double(GameAnalysis::MATE_SCORE)));
}

}  // namespace

double win_chance(int red_score) {
    return 1.0 / (1.0 + std::exp(-red_score / GameAnalysis::CHANCE_SCALE));
}

double GameAnalysis::red_chance(std::size_t i) const {
    return i < red_scores.size() ? win_chance(red_scores[i]) : 0.5;
}

void GameAnalysis::add(const PositionScore& p) {
    red_scores.push_back(p.red_score);
    best.push_back(p.best);
    played_red_scores.push_back(p.played_red_score);
}

// Scores are Red's, so a Black mover's chance is 1 minus Red's. With Red to move at score 0
// (0.50), a move scored -200 leaves about 0.38, a loss of 0.12 and a mistake; one scored -400
// leaves about 0.27, a loss of 0.23 and a blunder.
void judge_moves(const Game& game, GameAnalysis& a) {
    a.marks.assign(game.size(), GameAnalysis::Mark::NONE);
    double kept[2] = {0, 0};
    int count[2] = {0, 0};
    for (std::size_t i = 0; i < game.size() && i + 1 < a.red_scores.size(); ++i) {
        const MoveRecord& played = game.moves()[i];
        const int mover = played.side;
        auto mine = [&](double red) { return mover == BoardState::RED ? red : 1.0 - red; };
        double after = mine(a.red_chance(i + 1));
        if (i < a.played_red_scores.size() && a.played_red_scores[i])
            after = mine(win_chance(*a.played_red_scores[i]));
        else if (i < a.best.size() && a.best[i] == played.move())
            after = mine(a.red_chance(i));
        // Without its own score a move is measured by the next position's search, which may come
        // out better for the mover than this one's; that counts as no loss, not as a gain.
        const double loss = std::max(0.0, mine(a.red_chance(i)) - after);
        if (loss >= GameAnalysis::BLUNDER_LOSS)
            a.marks[i] = GameAnalysis::Mark::BLUNDER;
        else if (loss >= GameAnalysis::MISTAKE_LOSS)
            a.marks[i] = GameAnalysis::Mark::MISTAKE;
        const int k = mover == BoardState::RED ? 0 : 1;
        kept[k] += 1.0 - std::min(1.0, loss);
        ++count[k];
    }
    a.red_accuracy = count[0] ? 100.0 * kept[0] / count[0] : 100.0;
    a.black_accuracy = count[1] ? 100.0 * kept[1] / count[1] : 100.0;
}

SideSummary side_summary(const Game& game, const GameAnalysis& a, int side) {
    SideSummary s;
    // The last analysed position has no successor to judge by; the empty case is split off because
    // size() - 1 would wrap around.
    const std::size_t judged =
        a.red_scores.empty() ? 0 : std::min(game.size(), a.red_scores.size() - 1);
    for (std::size_t i = 0; i < judged && i < a.marks.size(); ++i) {
        if (game.moves()[i].side != side) continue;
        ++s.moves;
        s.mistakes += a.marks[i] == GameAnalysis::Mark::MISTAKE;
        s.blunders += a.marks[i] == GameAnalysis::Mark::BLUNDER;
    }
    s.accuracy = side == BoardState::RED ? a.red_accuracy : a.black_accuracy;
    return s;
}

std::optional<PositionScore> analyse_position(const BoardState& position, int side, Move played,
                                              int depth, std::stop_token stop) {
    if (stop.stop_requested()) return std::nullopt;
    // No clock: the depth alone bounds the search, the stop token ends it early.
    ChessAI ai([] { return std::int64_t{0}; });
    // Declared after ai, so destroyed before it: the destructor waits for a callback running on
    // another thread, which could otherwise touch a dead ai.
    std::stop_callback on_stop(stop, [&ai] { ai.request_stop(); });
    ai.begin_search(std::numeric_limits<std::int64_t>::max(), false, 0.0);
    BoardState board = position.clone();
    bool timed_out = false;
    const ChessAI::Ranked ranked =
        ai.root_search(board, side, std::max(1, depth), false, timed_out);
    if (timed_out || stop.stop_requested()) return std::nullopt;
    auto red_view = [side](int s) { return side == BoardState::RED ? s : -s; };
    PositionScore p;
    // For the side to move; without a move it has lost (mate or stalemate alike).
    p.red_score =
        red_view(ranked.empty() ? -GameAnalysis::MATE_SCORE : clamp_score(ranked.front().first));
    p.best = ranked.empty() ? NO_MOVE : ranked.front().second;
    if (!played.is_none()) {
        // Starts from the best score, so a played move that the ranking lacks costs nothing.
        p.played_red_score = p.red_score;
        for (const auto& [s, m] : ranked)
            if (m == played) p.played_red_score = red_view(clamp_score(s));
    }
    return p;
}

std::optional<GameAnalysis> analyse_game(const Game& game, int depth, std::stop_token stop,
                                         const std::function<void(int, int)>& progress) {
    GameAnalysis a;
    const int total = static_cast<int>(game.size()) + 1;
    for (int i = 0; i < total; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const Move played = at < game.size() ? game.moves()[at].move() : NO_MOVE;
        const auto p =
            analyse_position(game.position_at(at), game.side_at(at), played, depth, stop);
        if (!p) return std::nullopt;
        a.add(*p);
        if (progress) progress(i + 1, total);
    }
    judge_moves(game, a);
    return a;
}

ReviewCurveView review_curve_view(const GameAnalysis& a, int analysed, int total) {
    ReviewCurveView v;
    v.analysed = std::clamp(analysed, 0, static_cast<int>(a.red_scores.size()));
    v.total = total;
    for (int i = 0; i < v.analysed; ++i) v.red_chances.push_back(a.red_chance(std::size_t(i)));
    for (GameAnalysis::Mark m : a.marks) v.marks.push_back(static_cast<int>(m));
    return v;
}

std::string AnalysisCache::key(const Game& game) {
    std::string key = game.initial_fen();
    for (const std::string& c : game.codes()) key += ' ' + c;
    return key;
}

// Points into the map: it stays valid while other games are put, until its own entry is evicted,
// and a put under the same key overwrites what it points to.
const GameAnalysis* AnalysisCache::find(const std::string& key) const {
    auto it = _games.find(key);
    return it == _games.end() ? nullptr : &it->second;
}

void AnalysisCache::put(const std::string& key, GameAnalysis analysis) {
    // A known key is overwritten in place and keeps its age, so eviction goes by first insertion:
    // a ninth game removes the one added first.
    if (!_games.count(key)) {
        _order.push_back(key);
        if (_order.size() > MAX_GAMES) {
            _games.erase(_order.front());
            _order.erase(_order.begin());
        }
    }
    _games[key] = std::move(analysis);
}

}  // namespace xq
