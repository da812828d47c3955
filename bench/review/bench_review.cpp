// Analysing a finished game for its review: a 100-ply game (played by the plain search
// from a fixed seed) analysed by the built-in search at the review depth on one core,
// against fairy-stockfish given 100 ms per position. Prints both times and their ratio.
// Then the review's own engine search on the same game (one engine process for the game,
// a node count a position) against the engine client's one-shot dialogue (a fresh
// process per position at 100 ms, as the review ran it before), and whether two runs of
// the review's search give the same scores.
#include <chrono>
#include <cstdio>
#include <stop_token>

#include "ai/chess_ai.h"
#include "ai/uci_engine.h"
#include "session/game_analysis.h"
#include "session/review_search.h"
#include "tools/endgame_gen/fairy_engine.h"

using namespace xq;

namespace {

constexpr int PLIES = 100;

double now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// A game of PLIES moves (or the first seed whose game lasts that long).
Game sample_game() {
    for (std::uint64_t seed = 1;; ++seed) {
        ChessAI ai([] { return std::int64_t{0}; }, seed);
        Game g;
        while (g.size() < PLIES && !g.outcome()) {
            BoardState b = g.board();
            const Move m = ai.best_move(b, g.side_to_move(), ChessAI::MODE_SEARCH, 2, 1 << 30, 0.3);
            if (m.is_none() || !g.play(m)) break;
        }
        if (g.size() == PLIES) return g;
    }
}

}  // namespace

int main() {
    const Game game = sample_game();
    const double t0 = now_ms();
    const auto analysis = analyse_game(game, GameAnalysis::REVIEW_DEPTH, std::stop_token{});
    const double builtin_ms = now_ms() - t0;
    if (!analysis) return 1;
    int mistakes = 0, blunders = 0;
    for (GameAnalysis::Mark m : analysis->marks) {
        mistakes += m == GameAnalysis::Mark::MISTAKE;
        blunders += m == GameAnalysis::Mark::BLUNDER;
    }
    std::printf("positions: %zu\n", game.size() + 1);
    std::printf(
        "builtin depth %d: %.0f ms (%.2f ms per position, one core); %d mistakes, %d blunders\n",
        GameAnalysis::REVIEW_DEPTH, builtin_ms, builtin_ms / (game.size() + 1), mistakes, blunders);
    endgame::FairyEngine fairy;
    if (!fairy.start()) {
        std::printf("fairy-stockfish: not available\n");
        std::printf("review: %.0f\n", builtin_ms);
        return 0;
    }
    const double t1 = now_ms();
    for (const std::string& fen : game.positions()) fairy.go(fen, "movetime 100");
    const double fairy_ms = now_ms() - t1;
    std::printf("fairy-stockfish 100 ms per position: %.0f ms\n", fairy_ms);
    std::printf("builtin / fairy-stockfish time: %.3f\n", builtin_ms / fairy_ms);

    EngineEnvironment env;
    env.assets_dir = "";
    std::vector<PositionScore> runs[2];
    double review_ms[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        const PositionSearchFn search =
            make_review_engine_search(env, GameAnalysis::REVIEW_ENGINE_NODES, {});
        PositionSearchFn own = search;  // one copy, one engine, as an analyzer's run
        const double t = now_ms();
        for (std::size_t i = 0; i <= game.size(); ++i)
            runs[run].push_back(own(game.position_at(i), game.side_at(i),
                                    i < game.size() ? game.moves()[i].move() : NO_MOVE, {}));
        review_ms[run] = now_ms() - t;
    }
    std::printf(
        "review engine search, %d nodes a position, one process: %.0f ms (%.1f ms a "
        "position); same scores on a second run: %s\n",
        GameAnalysis::REVIEW_ENGINE_NODES, review_ms[0], review_ms[0] / (game.size() + 1),
        runs[0] == runs[1] ? "yes" : "no");

    UCIEngine::DesktopJob job;
    job.candidates = UCIEngine::engine_candidates(env);
    job.limits = env.limits;
    const double t2 = now_ms();
    for (std::size_t i = 0; i <= game.size(); ++i) {
        job.request = {{"id", 1},
                       {"position", "position fen " + game.position_at(i).to_fen(game.side_at(i))},
                       {"time", 100},
                       {"threads", 1},
                       {"multipv", 1}};
        UCIEngine::Shared shared;
        shared.active_id = 1;
        UCIEngine::run_desktop_dialogue(job, shared);
    }
    const double fresh_ms = now_ms() - t2;
    std::printf("a fresh process per position at 100 ms: %.0f ms (%.1f ms a position)\n", fresh_ms,
                fresh_ms / (game.size() + 1));
    std::printf("review engine search / fresh process per position time: %.3f\n",
                review_ms[0] / fresh_ms);
    std::printf("review: %.0f\n", builtin_ms);
    return 0;
}
