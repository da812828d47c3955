// Longest main-thread stall during a 12 s built-in search. The session runs on a virtual
// scheduler advanced by the wall clock, one 16 ms frame at a time, with the real opponent
// (a fresh BookAI on its background thread, reading a steady clock). Every main-thread
// step is timed: the resume that starts the search, each frame's poll, a press on the
// board per frame (refused while the computer thinks, as a player's tap would be), and
// the frame that joins the thread and starts the move.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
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

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string assets = argc > 1 ? argv[1] : "assets";
    std::string tmpl = (std::filesystem::temp_directory_path() / "xq-stall-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    xq::Storage::set_data_dir(tmpl);

    xq::GameResume::save(xq::bench::midgame_resume());

    const auto t_origin = Clock::now();
    xq::MonotonicClock steady = [t_origin] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t_origin)
            .count();
    };
    xq::VirtualScheduler scheduler;
    xq::testing::RecordingScreen view;
    xq::MainScreen::Services services;
    services.view = &view;
    services.scheduler = &scheduler;
    services.builtin_search = xq::make_book_ai_search(steady, assets, 1);
    xq::MainScreen screen(std::move(services));
    screen.start_up();

    double longest = 0.0;
    const std::size_t models_before = view.models.size();
    auto t0 = Clock::now();
    screen.press(xq::MainScreen::ScreenButton::CONTINUE);
    const double resume_ms = ms_since(t0);
    const std::size_t resume_models = view.models.size() - models_before;
    longest = std::max(longest, resume_ms);
    if (!screen.ai_thinking()) return 2;

    std::vector<double> frames;
    const auto search_start = Clock::now();
    auto next_frame = Clock::now();
    while (screen.ai_thinking() && ms_since(search_start) < 30000) {
        next_frame += std::chrono::milliseconds(16);
        std::this_thread::sleep_until(next_frame);
        t0 = Clock::now();
        scheduler.advance(16);
        screen.press({4, 6});
        const double step = ms_since(t0);
        frames.push_back(step);
        longest = std::max(longest, step);
    }
    const double search_ms = ms_since(search_start);
    if (screen.ai_thinking()) return 3;
    scheduler.advance(xq::MainScreen::MOVE_WAIT_MS);
    std::filesystem::remove_all(tmpl);
    if (screen.game().moves().size() != 6) return 4;

    std::sort(frames.begin(), frames.end());
    std::printf("search: %.0f ms, %zu frames, median frame step %.3f ms\n", search_ms,
                frames.size(), frames[frames.size() / 2]);
    std::printf("the resume that starts the search: %.3f ms, %zu models sent to the screen\n",
                resume_ms, resume_models);
    std::printf("longest main-thread stall: %.3f ms (goal 16 ms, ratio %.4f)\n", longest,
                longest / 16.0);
    std::printf("stall: %.3f\n", longest);
    return 0;
}
