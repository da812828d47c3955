#include "session/game_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/chess_ai.h"

namespace xq {

double win_chance(int red_score) {
    return 1.0 / (1.0 + std::exp(-red_score / GameAnalysis::CHANCE_SCALE));
}

double GameAnalysis::red_chance(std::size_t i) const {
    return i < red_scores.size() ? win_chance(red_scores[i]) : 0.5;
}

void judge_moves(const Game& game, GameAnalysis& a) {
    a.marks.assign(game.size(), GameAnalysis::Mark::NONE);
    double kept[2] = {0, 0};
    int count[2] = {0, 0};
    for (std::size_t i = 0; i < game.size() && i + 1 < a.red_scores.size(); ++i) {
        const int mover = game.moves()[i].side;
        auto mine = [&](std::size_t at) {
            const double red = a.red_chance(at);
            return mover == BoardState::RED ? red : 1.0 - red;
        };
        double after = mine(i + 1);
        if (a.played_red_scores.size() == game.size()) {
            const double red = win_chance(a.played_red_scores[i]);
            after = mover == BoardState::RED ? red : 1.0 - red;
        }
        const double loss = std::max(0.0, mine(i) - after);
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

std::optional<GameAnalysis> analyse_game(const Game& game, int depth, std::stop_token stop,
                                         const std::function<void(int, int)>& progress) {
    // No clock: the depth alone bounds each search, the stop token ends it early.
    ChessAI ai([] { return std::int64_t{0}; });
    std::stop_callback on_stop(stop, [&ai] { ai.request_stop(); });
    GameAnalysis a;
    const int total = static_cast<int>(game.size()) + 1;
    BoardState board = game.start();
    for (int i = 0; i < total; ++i) {
        if (stop.stop_requested()) return std::nullopt;
        const int side = game.side_at(static_cast<std::size_t>(i));
        ai.begin_search(std::numeric_limits<std::int64_t>::max(), false, 0.0);
        bool timed_out = false;
        const ChessAI::Ranked ranked =
            ai.root_search(board, side, std::max(1, depth), false, timed_out);
        if (timed_out || stop.stop_requested()) return std::nullopt;
        // For the side to move; without a move it has lost (mate or stalemate alike).
        int score = -GameAnalysis::MATE_SCORE;
        if (!ranked.empty())
            score =
                static_cast<int>(std::clamp(ranked.front().first, -double(GameAnalysis::MATE_SCORE),
                                            double(GameAnalysis::MATE_SCORE)));
        auto red_view = [side](int s) { return side == BoardState::RED ? s : -s; };
        a.red_scores.push_back(red_view(score));
        a.best.push_back(ranked.empty() ? NO_MOVE : ranked.front().second);
        if (i < total - 1) {
            const Move played = game.moves()[static_cast<std::size_t>(i)].move();
            int played_score = score;
            for (const auto& [s, m] : ranked)
                if (m == played)
                    played_score = static_cast<int>(std::clamp(s, -double(GameAnalysis::MATE_SCORE),
                                                               double(GameAnalysis::MATE_SCORE)));
            a.played_red_scores.push_back(red_view(played_score));
        }
        if (progress) progress(i + 1, total);
        if (i < total - 1) {
            const MoveRecord& r = game.moves()[static_cast<std::size_t>(i)];
            board.make_move(r.from, r.to);
        }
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

std::string AnalysisCache::_key(const Game& game) {
    std::string key = game.initial_fen();
    for (const std::string& c : game.codes()) key += ' ' + c;
    return key;
}

const GameAnalysis* AnalysisCache::find(const Game& game) const {
    auto it = _games.find(_key(game));
    return it == _games.end() ? nullptr : &it->second;
}

void AnalysisCache::put(const Game& game, GameAnalysis analysis) {
    const std::string key = _key(game);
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
