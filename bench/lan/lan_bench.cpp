// LAN room costs. (1) The round trip of a guest's move over ENet on 127.0.0.1: from the
// guest's request to the guest's copy showing the host's commit, with the frame ticks run
// back to back (so the figure is protocol and transport, not the 16 ms frame period).
// (2) How many authority messages a guest can check per second: incremental "move" events
// of a long game, and full "sync" snapshots of a 1000-move game that are replayed from the
// start; both against the 64 messages a second the rate limit lets through.
// (1b) The same trip from the guest's press on its board to its board starting to show the
// host's commit, through both devices' game sessions and board controllers.
// Last line: "lan: <press-to-board p99 ms>".
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>

#include "board_round_trip.h"
#include "duel/duel_setup.h"
#include "duel/lan_session.h"
#include "platform/net/loopback_network.h"
#include "platform/net/system_network.h"
#include "platform/virtual_scheduler.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;
using namespace xq;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

// A legal game of `n` moves without a repeated position or an end (seeded random play).
std::vector<std::string> quiet_game(int n) {
    Game game;
    std::set<std::string> seen{game.fen()};
    std::mt19937 rng(77);
    std::vector<std::string> codes;
    while (static_cast<int>(codes.size()) < n) {
        auto legal = game.legal_moves();
        std::shuffle(legal.begin(), legal.end(), rng);
        std::stable_partition(legal.begin(), legal.end(),
                              [&](const Move& m) { return game.board().get_piece(m.to()) == 0; });
        bool moved = false;
        for (const Move& m : legal) {
            Game next = game;
            next.play(m);
            if (seen.count(next.fen()) || next.outcome()) continue;
            seen.insert(next.fen());
            game = next;
            codes.push_back(game.codes().back());
            moved = true;
            break;
        }
        if (!moved) break;
    }
    return codes;
}

}  // namespace

int main() {
    const auto codes = quiet_game(1000);
    if (codes.size() < 1000) return 2;

    // (1) Round trips over ENet.
    VirtualScheduler scheduler(1);
    FakeWallClock wall;
    net::SystemNetwork network;
    LanSession::Settings settings;
    const int base = 31000 + static_cast<int>(getpid() % 9000) * 2;
    settings.bind_address = "127.0.0.1";
    settings.game_port = base;
    settings.discovery_port = base + 1;
    LanSession host(scheduler, wall, network, settings);
    LanSession guest(scheduler, wall, network, settings);
    auto pump = [&](const std::function<bool()>& done) {
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (!done())
            if (Clock::now() > end)
                return false;
            else
                scheduler.advance(1);
        return true;
    };
    if (host.host_room("基准", "房主", Json::object()) != LanSession::Result::OK) return 3;
    guest.join_room("127.0.0.1", base, "客人");
    if (!pump([&] { return guest.is_room_connected(); })) return 4;
    host.set_ready(true);
    guest.set_ready(true);
    if (!pump([&] { return host.get_lobby()["guest_ready"] == true; }) || !host.start_match())
        return 5;
    if (!pump([&] { return guest.game() != nullptr; })) return 6;
    std::vector<double> trips;
    const std::size_t plies = 600;
    for (std::size_t i = 0; i < plies; ++i) {
        const Move m = BoardState::ucci_to_move(codes[i]);
        const auto t0 = Clock::now();
        LanSession& mover = i % 2 == 0 ? host : guest;
        if (!mover.request_move(m)) return 7;
        if (!pump([&] { return guest.game()->size() == i + 1 && !guest.intent_pending(); }))
            return 8;
        if (i % 2 == 1) trips.push_back(ms_since(t0));
        // Players' pace between moves (untimed): keeps both sides inside the rate limit.
        scheduler.advance(60);
    }
    const double p50 = quantile(trips, 0.5), p99 = quantile(trips, 0.99);
    std::printf(
        "round trip of a guest move over loopback ENet (%zu moves): p50 %.3f ms, p99 %.3f ms\n",
        trips.size(), p50, p99);
    std::printf("  p99 as a ratio of the 5 ms goal: %.3f\n", p99 / 5.0);

    // (1b) The same round trip as the player sees it: from the guest's press to its board
    // starting to show the host's commit, through both game sessions and board controllers.
    const auto board = bench::board_round_trips(codes, 400, base + 2);
    if (!board.error.empty()) {
        std::fprintf(stderr, "board round trip: %s\n", board.error.c_str());
        return 10;
    }
    const double b50 = quantile(board.ms, 0.5), b99 = quantile(board.ms, 0.99);
    std::printf(
        "press to board showing the commit, both boards and controllers (%zu moves): p50 %.3f "
        "ms, p99 %.3f ms (%.2fx the session-only p99; %.3f of the 5 ms goal)\n",
        board.ms.size(), b50, b99, b99 / p99, b99 / 5.0);

    // (2) Checks per second on the guest, from a scripted host on the in-memory network.
    VirtualScheduler vs(16);
    auto hub = std::make_shared<net::LoopbackHub>();
    net::LoopbackNetwork host_net(hub, "192.168.1.10"), guest_net(hub, "192.168.1.20");
    LanSession mirror(vs, wall, guest_net);
    auto listener = host_net.listen("0.0.0.0", 28765, nullptr);
    mirror.join_room("192.168.1.10", 28765, "客人");
    vs.advance(16);
    std::vector<net::ChannelEvent> evs;
    listener->service(evs, 100);
    net::PeerId peer = 0;
    for (const auto& e : evs)
        if (e.kind == net::ChannelEvent::Kind::CONNECTED) peer = e.peer;
    const std::string session = lan::new_id(), round = lan::new_id();
    std::int64_t seq = 0;
    auto send = [&](const std::string& type, const Json& data) {
        listener->send(
            peer,
            Json{{"v", 1}, {"session", session}, {"seq", ++seq}, {"type", type}, {"data", data}}
                .dump());
    };
    const Json config = DuelSetup::default_config();
    send("welcome", {{"room_name", "基准"},
                     {"config", config},
                     {"host_name", "房主"},
                     {"guest_name", "客人"},
                     {"host_ready", true},
                     {"guest_ready", true},
                     {"phase", "waiting"},
                     {"host_side", 1},
                     {"config_revision", 0}});
    auto snapshot = [&](std::size_t n, int revision) {
        Game g;
        for (std::size_t i = 0; i < n; ++i) g.play(codes[i]);
        return Json{{"round_id", round},
                    {"revision", revision},
                    {"initial_fen", g.initial_fen()},
                    {"fen", g.fen()},
                    {"current_turn", g.side_to_move()},
                    {"moves", std::vector<std::string>(codes.begin(), codes.begin() + n)},
                    {"config", config},
                    {"result", Json::object()},
                    {"phase", "playing"},
                    {"room_name", "基准"},
                    {"host_name", "房主"},
                    {"guest_name", "客人"},
                    {"host_side", 1}};
    };
    send("start", {{"snapshot", snapshot(0, 0)}});
    vs.advance(16);
    // Build the texts first: only the receiving side is timed.
    std::vector<Json> events;
    for (std::size_t n = 1; n <= 1000; ++n) {
        const Json s = snapshot(n, static_cast<int>(n));
        events.push_back({{"round_id", round},
                          {"revision", n},
                          {"move", codes[n - 1]},
                          {"fen", s["fen"]},
                          {"snapshot", s}});
    }
    double move_ms = 0;
    for (const auto& e : events) {
        send("move", e);
        const auto t0 = Clock::now();
        vs.advance(16);
        move_ms += ms_since(t0);
    }
    if (!mirror.game() || mirror.game()->size() != 1000) return 9;
    const Json full = snapshot(1000, 1000);
    double sync_ms = 0;
    const int syncs = 50;
    for (int i = 0; i < syncs; ++i) {
        send("sync", {{"snapshot", full}});
        const auto t0 = Clock::now();
        vs.advance(16);
        sync_ms += ms_since(t0);
    }
    const double move_rate = 1000.0 / (move_ms / 1000.0);
    const double sync_rate = syncs / (sync_ms / 1000.0);
    std::printf(
        "guest checks: %.0f move events/s (%.1fx the 64/s rate limit), "
        "%.0f full 1000-move syncs/s (%.1fx)\n",
        move_rate, move_rate / 64.0, sync_rate, sync_rate / 64.0);
    std::printf("lan: %.3f\n", b99);
    return 0;
}
