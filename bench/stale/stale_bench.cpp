// From a new game started during a 职业 built-in search to the start of the computer's
// next search. The session runs on a virtual scheduler advanced by the wall
// clock one millisecond at a time (as an event loop runs its timers), with the real
// opponent (a fresh BookAI per search on its background thread, reading a steady clock).
// The search function is wrapped to note when each search begins on its thread.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/midgame_resume.h"
#include "persistence/storage.h"
#include "platform/virtual_scheduler.h"
#include "session/book_ai_search.h"
#include "session/game_resume.h"
#include "session/main_screen.h"
#include "tests/session/recording_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Search starts seen so far, and the time of the latest.
struct Starts {
    std::atomic<int> count{0};
    std::atomic<Clock::rep> last{0};
};

// The benches' middle game one move earlier, at 职业 with the player as Black: Red, the
// computer, is to move out of book, and a new game has it open.
nlohmann::json long_search_game() {
    nlohmann::json g = xq::bench::midgame_resume();
    std::vector<std::string> moves = g["moves"];
    moves.pop_back();
    xq::BoardState b;
    b.reset();
    for (const std::string& code : moves) {
        const xq::Move m = xq::BoardState::ucci_to_move(code);
        b.make_move(m.from(), m.to());
    }
    g["moves"] = moves;
    g["fen"] = b.to_fen(xq::BoardState::RED);
    g["player_side"] = xq::BoardState::BLACK;
    g["difficulty"] = 5;
    g.erase("puzzle");
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string assets = argc > 1 ? argv[1] : "assets";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
    std::string tmpl = (std::filesystem::temp_directory_path() / "xq-stale-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    xq::Storage::set_data_dir(tmpl);

    const auto t_origin = Clock::now();
    xq::MonotonicClock steady = [t_origin] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t_origin)
            .count();
    };
    auto starts = std::make_shared<Starts>();
    xq::BuiltinSearchFn real = xq::make_book_ai_search(steady, assets, 1);
    xq::VirtualScheduler scheduler;
    xq::testing::RecordingScreen view;
    xq::MainScreen::Services services;
    services.view = &view;
    services.scheduler = &scheduler;
    services.builtin_search = [real, starts](const xq::BuiltinSearchRequest& r,
                                             std::stop_token stop) {
        starts->last.store(Clock::now().time_since_epoch().count());
        starts->count.fetch_add(1);
        return real(r, stop);
    };
    auto screen = std::make_unique<xq::MainScreen>(std::move(services));
    screen->start_up();

    // Runs the session's timers along the wall clock until `done` or `limit_ms` passes.
    auto run_until = [&](auto done, double limit_ms) {
        const auto t0 = Clock::now();
        auto next = t0;
        while (!done() && ms_between(t0, Clock::now()) < limit_ms) {
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
            scheduler.advance(1);
        }
        return done();
    };
    // The middle game resumed with the computer to move at 职业 (a 12 s search), given
    // 300 ms to get deep into its tree.
    auto resume_long_search = [&] {
        xq::GameResume::save(long_search_game());
        const int before = starts->count.load();
        screen->press(xq::MainScreen::ScreenButton::CONTINUE);
        if (!screen->ai_thinking()) return false;
        if (!run_until([&] { return starts->count.load() > before; }, 2000)) return false;
        run_until([] { return false; }, 300);
        return screen->ai_thinking();
    };

    std::vector<double> waits;
    std::vector<double> calls;
    for (int i = 0; i < rounds; ++i) {
        if (!resume_long_search()) return 2;
        const int before = starts->count.load();
        const auto t0 = Clock::now();
        screen->press(xq::MainScreen::ScreenButton::RESTART);  // a new game: the computer opens
        calls.push_back(ms_between(t0, Clock::now()));
        if (!run_until([&] { return starts->count.load() > before; }, 30000)) return 3;
        const Clock::time_point started{Clock::duration(starts->last.load())};
        waits.push_back(ms_between(t0, started));
    }

    // Closing during a long search: the session goes and takes its searches with it.
    if (!resume_long_search()) return 4;
    const auto t_close = Clock::now();
    screen.reset();
    const double close_ms = ms_between(t_close, Clock::now());
    std::filesystem::remove_all(tmpl);

    std::sort(waits.begin(), waits.end());
    std::sort(calls.begin(), calls.end());
    const double longest = waits.back();
    std::printf("new game to next search, %zu rounds: median %.3f ms, longest %.3f ms\n",
                waits.size(), waits[waits.size() / 2], longest);
    std::printf(
        "of which the new game itself on the main thread (store writes, screen): "
        "median %.3f ms, longest %.3f ms\n",
        calls[calls.size() / 2], calls.back());
    std::printf("closing during a search: %.3f ms\n", close_ms);
    std::printf("longest wait %.3f ms (goal 20 ms, ratio %.4f)\n", longest, longest / 20.0);
    std::printf("stale: %.3f\n", longest);
    return 0;
}
