#pragma once
// Test support for LAN rooms: a recorder of a session's events, a host and a guest on an
// in-memory network in virtual time, and a scripted peer that speaks raw message texts.
#include <memory>
#include <string>
#include <vector>

#include "duel/lan_session.h"
#include "platform/net/loopback_network.h"
#include "platform/virtual_scheduler.h"
#include "platform/wall_clock.h"

namespace xq::testing {

using Json = nlohmann::json;

struct EventLog {
    std::vector<Json> lobbies, starts, moves, snapshots, requests, finished;
    std::vector<std::string> lost, statuses;
    std::vector<std::vector<Json>> rooms;

    void attach(LanSession& s) {
        s.events.lobby_changed = [this](const Json& j) { lobbies.push_back(j); };
        s.events.match_started = [this](const Json& j) { starts.push_back(j); };
        s.events.move_committed = [this](const Json& j) { moves.push_back(j); };
        s.events.snapshot_received = [this](const Json& j) { snapshots.push_back(j); };
        s.events.operation_requested = [this](const Json& j) { requests.push_back(j); };
        s.events.operation_finished = [this](const Json& j) { finished.push_back(j); };
        s.events.connection_lost = [this](const std::string& m) { lost.push_back(m); };
        s.events.status_changed = [this](const std::string& m) { statuses.push_back(m); };
        s.events.rooms_changed = [this](const std::vector<Json>& r) { rooms.push_back(r); };
    }
    bool has_status(const std::string& m) const {
        for (const auto& s : statuses)
            if (s == m) return true;
        return false;
    }
};

inline const char* HOST_IP = "192.168.1.10";
inline const char* GUEST_IP = "192.168.1.20";

inline Move mv(const char* code) {
    return BoardState::ucci_to_move(code);
}

// A host and a guest on one in-memory network, sharing one virtual clock.
struct LanPair {
    VirtualScheduler scheduler{16};
    FakeWallClock wall{1767000000};
    std::shared_ptr<net::LoopbackHub> hub = std::make_shared<net::LoopbackHub>();
    net::LoopbackNetwork host_net{hub, HOST_IP};
    net::LoopbackNetwork guest_net{hub, GUEST_IP};
    LanSession host{scheduler, wall, host_net};
    LanSession guest{scheduler, wall, guest_net};
    EventLog host_log, guest_log;

    LanPair() {
        host_log.attach(host);
        guest_log.attach(guest);
    }
    void settle(int frames = 6) { scheduler.run_frames(frames); }

    // Room open, guest joined, both ready.
    void lobby(const Json& config = Json::object()) {
        host.host_room("茶室", "房主", config);
        guest.join_room(HOST_IP, lan::GAME_PORT, "客人");
        settle();
        host.set_ready(true);
        guest.set_ready(true);
        settle();
    }
    void start(const Json& config = Json::object()) {
        lobby(config);
        host.start_match();
        settle();
    }
    // Plays one move through whichever session's side is to move.
    bool play(const char* code) {
        LanSession& mover = host.game()->side_to_move() == host.local_side() ? host : guest;
        if (!mover.request_move(mv(code))) return false;
        settle();
        return true;
    }
    bool boards_agree() const {
        return host.get_snapshot() == guest.get_snapshot() && host.game() && guest.game() &&
               host.game()->board() == guest.game()->board();
    }
};

// A peer that speaks raw texts: it either connects to a room or listens as a fake host.
struct ScriptedPeer {
    std::unique_ptr<net::MessageChannel> channel;
    net::PeerId peer = 0;
    std::int64_t seq = 0;
    std::string session;
    std::vector<Json> received;
    bool disconnected = false;

    void service() {
        std::vector<net::ChannelEvent> evs;
        channel->service(evs, 100000);
        for (auto& e : evs) {
            if (e.kind == net::ChannelEvent::Kind::CONNECTED) peer = e.peer;
            if (e.kind == net::ChannelEvent::Kind::DISCONNECTED) disconnected = true;
            if (e.kind == net::ChannelEvent::Kind::MESSAGE)
                received.push_back(Json::parse(e.text, nullptr, false));
        }
    }
    void raw(const std::string& text) { channel->send(peer, text); }
    void send(const std::string& type, const Json& data) { send_seq(type, data, ++seq); }
    void send_seq(const std::string& type, const Json& data, std::int64_t s) {
        raw(Json{{"v", 1}, {"session", session}, {"seq", s}, {"type", type}, {"data", data}}
                .dump());
    }
    // The data of the last received message of `type`, or null.
    Json last(const std::string& type) const {
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (it->is_object() && it->value("type", "") == type) return (*it)["data"];
        return nullptr;
    }
    int count(const std::string& type) const {
        int n = 0;
        for (const auto& m : received)
            if (m.is_object() && m.value("type", "") == type) ++n;
        return n;
    }
};

}  // namespace xq::testing
