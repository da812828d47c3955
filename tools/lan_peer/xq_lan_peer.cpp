// xq-lan-peer: one side of a LAN room without a window, over the real network, playing a
// fixed script so that two copies in two network namespaces can be checked against each
// other. Each line it prints is one event:
//   STATE <revision> <phase> <position text>   after every snapshot or committed move
//   STATUS <text> / LOST <text> / DONE         status texts, the connection lost, script done
// Script: the guest finds the room by broadcast and joins; both get ready; the two sides
// play the given moves in turn; the guest then asks to take its last move back and the
// host agrees; the host offers a draw and the guest agrees; DONE. After that the peer
// keeps running (answering nothing) until the connection is lost or --timeout passes.
//
//   xq-lan-peer host|guest [--moves a,b,...] [--port N] [--timeout SECONDS]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "duel/lan_session.h"
#include "platform/net/system_network.h"
#include "platform/virtual_scheduler.h"

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

void print(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (std::strcmp(argv[1], "host") != 0 && std::strcmp(argv[1], "guest") != 0)) {
        std::fprintf(stderr, "usage: %s host|guest [--moves a,b,...] [--port N] [--timeout S]\n",
                     argv[0]);
        return 2;
    }
    const bool is_host = std::strcmp(argv[1], "host") == 0;
    std::vector<std::string> moves = split("h2e2,h9g7,h0g2,i9h9,i0h0,b9c7,b0c2,a9b9,a0b0,c6c5");
    xq::LanSession::Settings settings;
    double timeout_s = 60;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--moves")
            moves = split(value);
        else if (key == "--port")
            settings.game_port = std::stoi(value), settings.discovery_port = std::stoi(value) + 1;
        else if (key == "--timeout")
            timeout_s = std::stod(value);
    }

    // Virtual time driven by the real clock: the session sees steady frames.
    xq::VirtualScheduler scheduler(16);
    xq::SystemWallClock wall;
    xq::net::SystemNetwork network;
    xq::LanSession s(scheduler, wall, network, settings);
    bool lost = false, undo_done = false, draw_asked = false, undo_asked = false, done = false;
    std::size_t played = 0;
    auto state = [&](const Json& snap) {
        print("STATE " + std::to_string(snap.value("revision", -1)) + " " +
              snap.value("phase", "") + " " + snap.value("fen", ""));
    };
    s.events.match_started = state;
    s.events.snapshot_received = [&](const Json& snap) {
        if (snap.value("phase", "") != "disconnected") state(snap);
    };
    s.events.move_committed = [&](const Json& ev) { state(ev["snapshot"]); };
    s.events.status_changed = [](const std::string& m) { print("STATUS " + m); };
    s.events.connection_lost = [&](const std::string& m) {
        print("LOST " + m);
        lost = true;
    };
    s.events.operation_finished = [&](const Json& op) {
        if (op.value("kind", "") == "undo" && op.value("accepted", false)) undo_done = true;
    };

    if (is_host) {
        if (s.host_room("命名空间房间", "房主", Json::object()) != xq::LanSession::Result::OK)
            return 3;
    } else if (s.begin_discovery() != xq::LanSession::Result::OK) {
        return 3;
    }

    const auto start = Clock::now();
    auto last = start;
    while (!lost && Clock::now() - start < std::chrono::duration<double>(timeout_s)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        const auto now = Clock::now();
        // Whole frames only: the virtual scheduler ticks a frame per 16 ms of one advance.
        const auto frames =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count() / 16;
        if (frames > 0) {
            scheduler.advance(frames * 16);
            last += std::chrono::milliseconds(frames * 16);
        }
        if (lost || done) continue;
        // The script, one step per loop, acting on what the session shows.
        const Json lobby = s.get_lobby();
        const std::string phase = s.phase();
        if (!is_host && !s.is_room_connected() && phase == "disconnected") {
            for (const Json& room : s.rooms())
                if (room.value("joinable", false)) {
                    s.stop_discovery();
                    s.join_room(room["ip"], room["port"], "客人");
                    break;
                }
            continue;
        }
        if (phase == "waiting") {
            const bool mine = is_host ? lobby["host_ready"] : lobby["guest_ready"];
            if (!mine && !lobby.value("guest_name", "").empty()) s.set_ready(true);
            if (is_host && lobby["host_ready"] && lobby["guest_ready"]) s.start_match();
            continue;
        }
        const xq::Game* game = s.game();
        if (!game || s.intent_pending()) continue;
        const Json pending = s.pending_operation();
        if (!pending.empty()) {
            if (pending.value("can_respond", false)) s.respond_operation(pending["id"], true);
            continue;
        }
        if (phase == "playing" && played < moves.size()) {
            if (game->size() == played + 1) ++played;  // the other side's or our committed move
            if (played < moves.size() && game->side_to_move() == s.local_side() &&
                game->size() == played &&
                s.request_move(xq::BoardState::ucci_to_move(moves[played])))
                ++played;
            continue;
        }
        if (!is_host && phase == "playing" && !undo_asked && s.request_operation("undo"))
            undo_asked = true;
        if (is_host && phase == "playing" && undo_done && !draw_asked &&
            s.request_operation("draw"))
            draw_asked = true;
        if (phase == "finished") {
            print("DONE");
            done = true;
        }
    }
    return lost ? 0 : 1;
}
