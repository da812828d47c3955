// The review's analysis of a 100-move game, timed three ways:
//   1. in the session, as a player sees it: the game is pasted (it opens in review), the
//      built-in analysis runs on its thread, and every 16 ms frame advances the virtual
//      scheduler (the session's poll) and steps the review one move; each main-thread
//      step is timed, and the longest is the stall;
//   2. the same game's built-in analysis time, from the paste to the complete curve;
//   3. the same game through fairy-stockfish at the review's node count a position (skipped
//      when it is not installed).
// The game is the built-in opponent playing itself at depth 2 with a fixed seed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ai/book_ai.h"
#include "persistence/storage.h"
#include "platform/virtual_scheduler.h"
#include "session/game_text.h"
#include "session/main_screen.h"
#include "session/review_analyzer.h"
#include "session/review_search.h"
#include "tests/session/recording_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t GAME_MOVES = 100;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Self-play at depth 2 with a little noise, never into a finished position before the
// last move, so the game has GAME_MOVES moves.
xq::Game sample_game(const xq::MonotonicClock& clock, const std::string& assets) {
    xq::Game game;
    xq::BookAI ai(clock, assets, 7);
    ai.load_evaluation_profile();
    while (game.size() < GAME_MOVES) {
        xq::BoardState board = game.board().clone();
        xq::Move m = ai.best_move(board, game.side_to_move(), 2, 5000, 0.0, 0.0, 0.0, 20.0, false,
                                  game.codes(), false, game.positions());
        xq::Game next = game;
        if (m.is_none() || !next.play(m) || (next.outcome() && next.size() < GAME_MOVES)) {
            // Any move that keeps the game going.
            bool found = false;
            for (const xq::Move& alt : game.legal_moves()) {
                next = game;
                next.play(alt);
                if (!next.outcome()) {
                    found = true;
                    break;
                }
            }
            if (!found) break;
        }
        game = next;
    }
    return game;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string assets = argc > 1 ? argv[1] : "assets";
    std::string tmpl = (std::filesystem::temp_directory_path() / "xq-review-stall-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    xq::Storage::set_data_dir(tmpl);
    const auto t_origin = Clock::now();
    const xq::MonotonicClock steady = [t_origin] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t_origin)
            .count();
    };

    const xq::Game game = sample_game(steady, assets);
    const std::size_t positions = game.size() + 1;
    std::printf("game: %zu moves, %zu positions\n", game.size(), positions);

    // 1 and 2: the session with the built-in analysis.
    const std::string text = xq::format_game_text(game, xq::GameTextHeader{});
    xq::VirtualScheduler scheduler;
    xq::testing::RecordingScreen view;
    xq::MainScreen::Services services;
    services.view = &view;
    services.scheduler = &scheduler;
    services.review_search = xq::builtin_review_search();
    services.read_clipboard = [&text] { return text; };
    xq::MainScreen screen(std::move(services));
    screen.start_up();

    double longest = 0.0;
    auto t0 = Clock::now();
    const auto start = t0;
    screen.paste();
    longest = std::max(longest, ms_since(t0));
    const auto complete = [&] {
        const auto& curve = view.shown().review_curve;
        return curve && curve->analysed == curve->total;
    };
    if (!view.shown().review_curve) return 2;
    std::vector<double> frames;
    auto next_frame = Clock::now();
    int step = 0;
    while (!complete() && ms_since(start) < 600000) {
        next_frame += std::chrono::milliseconds(16);
        std::this_thread::sleep_until(next_frame);
        t0 = Clock::now();
        scheduler.advance(16);
        screen.seek_review(++step % static_cast<int>(positions));
        const double ms = ms_since(t0);
        frames.push_back(ms);
        longest = std::max(longest, ms);
    }
    const double builtin_ms = ms_since(start);
    if (!complete()) return 3;
    std::sort(frames.begin(), frames.end());

    // 3: fairy-stockfish on the same game, through the review's own engine search.
    double engine_ms = 0.0;
    xq::EngineEnvironment env;
    env.assets_dir = assets;
    if (xq::UCIEngine::find_engine(env)) {
        xq::ReviewAnalyzer engine(
            xq::make_review_engine_search(env, xq::GameAnalysis::REVIEW_ENGINE_NODES, {}));
        t0 = Clock::now();
        engine.start(game);
        while (engine.running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            engine.poll();
        }
        engine_ms = ms_since(t0);
        if (!engine.complete()) return 4;
    }
    std::filesystem::remove_all(tmpl);

    std::printf("built-in, depth %d, one thread: %.0f ms for the game, %.1f ms a position\n",
                xq::GameAnalysis::REVIEW_DEPTH, builtin_ms, builtin_ms / positions);
    if (engine_ms > 0) {
        std::printf(
            "fairy-stockfish, %d nodes a position: %.0f ms for the game, %.1f ms a position\n",
            xq::GameAnalysis::REVIEW_ENGINE_NODES, engine_ms, engine_ms / positions);
        std::printf("built-in / fairy-stockfish time: %.3f\n", builtin_ms / engine_ms);
    } else {
        std::printf("fairy-stockfish: not installed, skipped\n");
    }
    std::printf(
        "frames: %zu, median step %.3f ms; longest main-thread stall %.3f ms (goal 16 ms, "
        "ratio %.4f)\n",
        frames.size(), frames.empty() ? 0.0 : frames[frames.size() / 2], longest, longest / 16.0);
    std::printf("review_stall: %.3f\n", longest);
    return 0;
}
