// The saved game's costs: decoding (replaying and validating) a snapshot of the longest
// game the store accepts, and one executed move with all its bookkeeping including the
// store write. Prints medians; the last line is "session: <decode ms>".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "persistence/storage.h"
#include "platform/virtual_scheduler.h"
#include "session/game_resume.h"
#include "session/main_screen.h"
#include "tests/session/recording_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A legal game of up to `n` moves without a repeated position and without an end:
// mostly quiet random play from the opening (seeded, so every run is the same).
Json long_snapshot(int n) {
    xq::BoardState b;
    b.reset();
    const std::string start = b.to_fen(xq::BoardState::RED);
    std::vector<std::string> moves;
    std::set<std::string> seen{start};
    std::mt19937 rng(4096);
    int turn = xq::BoardState::RED;
    while (static_cast<int>(moves.size()) < n) {
        auto legal = b.generate_moves(turn);
        std::shuffle(legal.begin(), legal.end(), rng);
        // Quiet moves first; a capture only when no quiet move leads somewhere new.
        std::stable_partition(legal.begin(), legal.end(),
                              [&b](const xq::Move& m) { return b.get_piece(m.to()) == 0; });
        bool moved = false;
        for (const xq::Move& m : legal) {
            if (xq::BoardState::type_of(b.get_piece(m.to())) == xq::BoardState::KING) continue;
            const int captured = b.get_piece(m.to());
            b.make_move(m.from(), m.to());
            const std::string fen = b.to_fen(-turn);
            if (!seen.count(fen) && !b.generate_moves(-turn).empty()) {
                seen.insert(fen);
                moves.push_back(xq::BoardState::move_to_ucci(m));
                turn = -turn;
                moved = true;
                break;
            }
            b.undo_move(m.from(), m.to(), captured);
        }
        if (!moved) break;
    }
    return Json{{"schema", 1},
                {"initial_fen", start},
                {"fen", b.to_fen(turn)},
                {"moves", moves},
                {"mode", 0}};
}

}  // namespace

int main() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "xq-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    xq::Storage::set_data_dir(tmpl);

    const Json snapshot = long_snapshot(xq::GameResume::MAX_MOVES);
    const int decoded_moves = static_cast<int>(snapshot["moves"].size());
    std::vector<double> decode;
    for (int i = 0; i < 15; ++i) {
        auto t0 = Clock::now();
        auto d = xq::GameResume::decode_snapshot(snapshot);
        decode.push_back(ms_since(t0));
        if (!d) return 2;
    }

    // One move at the end of a long hot-seat game: execute, record, save.
    xq::VirtualScheduler scheduler;
    xq::testing::RecordingScreen view;
    xq::MainScreen::Services services;
    services.view = &view;
    services.scheduler = &scheduler;
    xq::MainScreen screen(std::move(services));
    screen.start_up();
    const Json& game = snapshot;
    if (!screen.load_duel_position(game)) return 3;
    // A quiet move that leads to a new position.
    xq::Move next = xq::NO_MOVE;
    for (const xq::Move& m : screen.game().legal_moves()) {
        xq::BoardState b = screen.game().board();
        b.make_move(m.from(), m.to());
        const std::string fen = b.to_fen(-screen.game().side_to_move());
        if (std::find(screen.game().positions().begin(), screen.game().positions().end(), fen) ==
            screen.game().positions().end()) {
            next = m;
            break;
        }
    }
    if (next.is_none()) return 5;
    std::vector<double> move;
    for (int i = 0; i < 15; ++i) {
        const int writes = xq::Storage::write_count();
        auto t0 = Clock::now();
        screen.press(next.from());
        screen.press(next.to());
        scheduler.advance(xq::MainScreen::MOVE_WAIT_MS);
        move.push_back(ms_since(t0));
        if (static_cast<int>(screen.game().moves().size()) != decoded_moves + 1 ||
            xq::Storage::write_count() != writes + 1)
            return 4;
        screen.press(xq::MainScreen::ScreenButton::UNDO);
    }
    // The store write alone, for comparison: the same snapshot written again.
    std::vector<double> write;
    for (int i = 0; i < 15; ++i) {
        Json s = screen.build_snapshot();
        s["hint_uses"] = i;  // a change, so the store really writes
        auto t0 = Clock::now();
        xq::Storage::set_value(xq::GameResume::KEY, s);
        write.push_back(ms_since(t0));
    }
    std::filesystem::remove_all(tmpl);

    const double d = median(decode), m = median(move);
    std::printf("decode_snapshot, %d moves: %.2f ms (goal 50 ms, ratio %.3f)\n", decoded_moves, d,
                d / 50.0);
    std::printf("a move with its save after %d moves: %.2f ms (goal 5 ms, ratio %.3f)\n",
                decoded_moves, m, m / 5.0);
    std::printf("of which the store write alone: %.2f ms\n", median(write));
    std::printf("session: %.2f\n", d);
    return 0;
}
