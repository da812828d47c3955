/*
 * Plays a match between two complete game screens in one process, joined over loopback, and
 * measures how soon the guest's own board starts to apply a move. Both sides share one virtual
 * scheduler, so neither advances unless the benchmark pumps it. The room must be joined, both
 * players ready and the match started before the first press. The first error stops the later
 * stages and is returned beside the times gathered so far.
 */
#include "board_round_trip.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "duel/lan_session.h"
#include "persistence/storage.h"
#include "platform/net/system_network.h"
#include "platform/virtual_scheduler.h"
#include "session/lan_board_controller.h"
#include "session/main_screen.h"

namespace xq::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Discards all output, so the times contain no drawing.
struct NoScreen : GameScreenSink {
    void show(const GameScreenModel&) override {}
    void play(const ScreenEffect&) override {}
};

// One player's side. The controller refers to room, and the screen is given pointers to view and
// controller, so the member order matters: screen is destroyed first and room outlives the
// controller. The screen must exist before controller.setup, which takes it by reference.
struct Device {
    NoScreen view;
    LanSession room;
    LanBoardController controller{room};
    std::unique_ptr<MainScreen> screen;
    Device(Scheduler& s, const WallClock& wall, net::Network& net, LanSession::Settings settings)
        : room(s, wall, net, settings) {
        MainScreen::Services services;
        services.view = &view;
        services.scheduler = &s;
        services.lan = &controller;
        screen = std::make_unique<MainScreen>(std::move(services));
        controller.setup(*screen, {});
        screen->start_up();
    }
};

}  // namespace

// Returns one time for each odd ply, so 10 plies give 5 samples. codes must hold at least `plies`
// moves, legal in sequence from the start.
BoardTrips board_round_trips(const std::vector<std::string>& codes, std::size_t plies, int port) {
    BoardTrips out;
    std::string data = (std::filesystem::temp_directory_path() / "xq-lan-bench-XXXXXX").string();
    if (!mkdtemp(data.data())) return {{}, "no temporary folder"};
    Storage::set_data_dir(data);
    VirtualScheduler scheduler(1);
    SystemWallClock wall;
    net::SystemNetwork network;
    LanSession::Settings settings;
    settings.bind_address = "127.0.0.1";
    settings.game_port = port;
    // The port after the game port is used too, so the caller must leave both free.
    settings.discovery_port = port + 1;
    {
        // Declared in an inner block so that both devices are gone before the data folder is
        // deleted.
        Device host(scheduler, wall, network, settings), guest(scheduler, wall, network, settings);
        // Tests the condition first, then steps virtual time by 1 until it holds. The 5 second
        // limit is real time, so a lost message ends in an error and not an endless loop.
        auto pump = [&](const std::function<bool()>& done) {
            const auto end = Clock::now() + std::chrono::seconds(5);
            while (!done())
                if (Clock::now() > end)
                    return false;
                else
                    scheduler.advance(1);
            return true;
        };
        // True once the board has n moves and neither a move nor input is in progress. Both sides
        // must reach this before the next ply.
        auto settled = [](Device& d, std::size_t n) {
            return d.screen->game().size() == n && !d.controller.applying_move() &&
                   !d.controller.input_pending();
        };
        if (host.room.host_room("基准", "房主", nlohmann::json::object()) != LanSession::Result::OK)
            out.error = "no room";
        else
            guest.room.join_room("127.0.0.1", port, "客人");
        if (out.error.empty() && !pump([&] { return guest.room.is_room_connected(); }))
            out.error = "the guest did not join";
        if (out.error.empty()) {
            host.room.set_ready(true);
            guest.room.set_ready(true);
            // The host waits until its own lobby shows the guest as ready before it calls
            // start_match; the || chain stops at the first step that fails.
            if (!pump([&] { return host.room.get_lobby()["guest_ready"] == true; }) ||
                !host.room.start_match() || !pump([&] { return guest.controller.is_active(); }))
                out.error = "the match did not start";
        }
        for (std::size_t i = 0; out.error.empty() && i < plies; ++i) {
            const Move m = BoardState::ucci_to_move(codes[i]);
            Device& mover = i % 2 == 0 ? host : guest;
            if (!mover.controller.can_move()) {
                out.error = "not the mover's turn at ply " + std::to_string(i);
                break;
            }
            mover.screen->press(m.from());
            // The clock starts after the piece is selected, so only the press on the target square
            // and what follows it are timed.
            const auto t0 = Clock::now();
            mover.screen->press(m.to());
            if (i % 2 == 1) {
                if (!pump([&] { return guest.controller.applying_move(); })) {
                    out.error = "no commit shown at ply " + std::to_string(i);
                    break;
                }
                out.ms.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
            if (!pump([&] { return settled(host, i + 1) && settled(guest, i + 1); }))
                out.error = "the boards did not settle at ply " + std::to_string(i);
            // Players' pace between moves (untimed): keeps both sides inside the rate limit.
            scheduler.advance(60);
        }
    }
    std::error_code ec;
    // The error_code form does not throw on a file system error, so a failed cleanup cannot lose
    // the results.
    std::filesystem::remove_all(data, ec);
    return out;
}

}  // namespace xq::bench
