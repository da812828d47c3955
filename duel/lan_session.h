#pragma once
// LanSession: a LAN room on either device. The host owns the room's lobby and the only
// authoritative copy of the game; the guest mirrors it, sends intents and re-checks every
// authority message against its own rules before it shows anything. Room discovery (the
// guest's queries and the host's answers) lives here too.
//
// Everything runs on the scheduler's thread: a frame callback (registered only while a
// room, discovery or an answer socket exists, so an idle game wakes nothing) services the
// channel and the sockets and checks the deadlines. No clock is read but the scheduler's
// (monotonic) and the injected wall clock (only for the deadline a request advertises).
//
// Surface for the board controller and the duel screens:
//   commands   host_room, join_room, leave_room, update_config, set_ready, start_match,
//              request_move, request_operation, respond_operation, resign, request_sync,
//              begin_discovery, refresh_rooms, stop_discovery
//   queries    get_snapshot, get_lobby, local_side, is_host, is_room_connected,
//              is_playing, phase, pending_operation, can_request_operation
//   events     the callbacks in `events` (set them before use; empty ones are skipped).
//              Payloads are the protocol's JSON records: lobby, match snapshot, move
//              event ({round_id, revision, move, fen, snapshot}), operation record (with
//              can_respond computed for this device; on operation_finished also accepted,
//              reason, message). A callback may call back into the session, including
//              leave_room.
// Result codes follow the engine-wide habit of result values: Result::OK or the reason.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "duel/lan_match.h"
#include "duel/lan_protocol.h"
#include "platform/net/network.h"
#include "platform/scheduler.h"
#include "platform/wall_clock.h"

namespace xq {

class LanSession {
  public:
    using Json = nlohmann::json;

    enum class Result { OK, INVALID_PARAMETER, INVALID_DATA, CANT_CREATE, CANT_CONNECT };

    struct Settings {
        int game_port = lan::GAME_PORT;
        int discovery_port = lan::DISCOVERY_PORT;
        std::string bind_address = "0.0.0.0";
        double connection_timeout_seconds = 8.0;
        double operation_timeout_seconds = 12.0;  // used clamped to 0.1..15
        std::vector<std::string> discovery_targets = {"255.255.255.255", "127.0.0.1"};
        double discovery_interval_seconds = 1.5;  // at least 0.1
        double rooms_ttl_seconds = 5.0;           // at least 0.1
    };

    struct Events {
        std::function<void(const std::vector<Json>& rooms)> rooms_changed;
        std::function<void(const Json& lobby)> lobby_changed;
        std::function<void(const Json& snapshot)> match_started;
        std::function<void(const Json& event)> move_committed;
        std::function<void(const Json& snapshot)> snapshot_received;
        std::function<void(const Json& operation)> operation_requested;
        std::function<void(const Json& operation)> operation_finished;
        std::function<void(const std::string& message)> connection_lost;
        std::function<void(const std::string& message)> status_changed;
    };

    // Player-facing texts.
    static constexpr const char* MOVE_REJECTED = "着法被拒绝：局面已变更、未轮到你或着法不合法";
    static constexpr const char* OPERATION_REJECTED = "协商请求被拒绝";
    static constexpr const char* GUEST_LOST = "对方已断线，对局暂停；请退出后重新创建或加入房间";
    static constexpr const char* HOST_LOST = "房主已断线，对局暂停；请退出后重新创建或加入房间";
    // The host went before any game began: there is nothing to pause or wait for.
    static constexpr const char* HOST_LEFT = "房主已离开，房间已关闭";
    // The guest went before any game began: the room waits for another.
    static constexpr const char* GUEST_LEFT = "棋友已离开，等待新的棋友入席";
    static constexpr const char* CONNECT_FAILED = "无法连接房间，请检查地址或房间是否已满";
    static constexpr const char* CONNECT_TIMEOUT = "连接超时，请检查地址、同一局域网和防火墙";

    LanSession(Scheduler& scheduler, const WallClock& wall_clock, net::Network& network,
               Settings settings);
    LanSession(Scheduler& scheduler, const WallClock& wall_clock, net::Network& network)
        : LanSession(scheduler, wall_clock, network, Settings()) {}
    ~LanSession();
    LanSession(const LanSession&) = delete;
    LanSession& operator=(const LanSession&) = delete;

    Events events;
    Settings& settings() { return _settings; }

    // Rooms.
    Result host_room(const std::string& room_name, const std::string& player_name,
                     const Json& config);
    Result join_room(const std::string& ip, int port, const std::string& player_name);
    void leave_room();
    bool update_config(const Json& config);
    void set_ready(bool ready);
    bool start_match();

    // The game.
    bool request_move(const Move& move);
    bool request_operation(const std::string& kind);  // "undo", "restart" or "draw"
    void respond_operation(const std::string& id, bool accept);
    void resign();
    void request_sync();

    // Discovery (guest side).
    Result begin_discovery();
    void refresh_rooms();
    void stop_discovery();
    std::vector<Json> rooms() const;

    // State.
    Json get_snapshot() const { return _snapshot; }  // {} without a round
    Json get_lobby() const { return _lobby_record(); }
    int local_side() const;
    bool is_host() const { return _host; }
    bool is_room_connected() const { return _connected; }
    bool is_playing() const { return _connected && _phase == "playing"; }
    const std::string& phase() const { return _phase; }
    // The open request ({} when none), can_respond computed for this device.
    Json pending_operation() const;
    bool has_pending_operation() const { return !_pending.is_null(); }
    bool intent_pending() const { return _intent_pending; }
    // Whether `kind` may be asked for now (the checks request_operation applies).
    bool can_request_operation(const std::string& kind) const;
    // The game as this device holds it (board, history), when a round exists.
    const Game* game() const { return _game ? &*_game : nullptr; }

  private:
    // lan_session.cpp: shared state, sending, receiving, loss.
    void _reset_room();
    void _ensure_frame();
    void _frame();
    void _service_channel();
    void _handle_channel_event(const net::ChannelEvent& ev);
    void _receive(net::PeerId peer, const std::string& text);
    bool _send(const std::string& type, const Json& data);
    void _lost(const std::string& message);
    void _close_channel();
    void _status(const std::string& message);
    Json _lobby_record() const;
    Json _build_snapshot() const;
    void _refresh_snapshot();
    bool _has_snapshot() const { return _game.has_value() && !_round_id.empty(); }
    Json _operation_view(const Json& op) const;
    bool _may_act() const;
    bool _operation_allowed(const std::string& kind) const;
    Json _intent_base() const;
    bool _base_matches(const Json& data) const;
    static std::string _outcome_message(const std::string& kind, bool accepted,
                                        const std::string& reason);

    // lan_session_host.cpp: the authority.
    void _host_event(const net::ChannelEvent& ev);
    void _host_message(const std::string& type, const Json& data);
    void _host_frame();
    void _publish_lobby();
    void _start_round();
    bool _commit(int side, const std::string& code, const Json& base);
    bool _open_operation(int side, const std::string& kind, const Json& base);
    void _finish_operation(bool accepted, const std::string& reason);
    void _carry_out(const Json& op);
    void _resign_side(int side);
    void _end_game(int winner, const std::string& reason);
    void _drop_candidate();
    void _guest_left();

    // lan_session_guest.cpp: the mirror.
    void _guest_event(const net::ChannelEvent& ev);
    void _guest_message(const std::string& type, const Json& data, const std::string& session);
    void _guest_frame();
    bool _apply_lobby(const Json& data);
    void _guest_authority(const std::string& type, const Json& data);
    void _guest_operation(const Json& data);
    void _guest_finished(const Json& data);

    // lan_discovery.cpp.
    void _discovery_frame();
    void _answer_frame();
    void _send_query();

    Scheduler& _scheduler;
    const WallClock& _wall_clock;
    net::Network& _network;
    Settings _settings;
    TimerId _frame_timer = 0;

    // Room.
    bool _host = false;
    bool _connected = false;
    bool _channel_up = false;  // guest: the channel connection is made
    net::PeerId _guest_peer = 0;
    std::uint64_t _generation = 0;
    std::int64_t _connect_deadline = 0;
    std::int64_t _candidate_deadline = 0;
    std::unique_ptr<net::MessageChannel> _channel;
    std::unique_ptr<net::DatagramSocket> _answer_socket;
    std::string _session_id;
    std::string _own_name, _room_name, _host_name, _guest_name;
    std::vector<std::string> _addresses;
    int _room_port = 0;
    std::optional<DuelConfig> _config;  // the room's, none outside a room
    std::int64_t _config_revision = 0;
    bool _host_ready = false, _guest_ready = false;
    std::string _phase = "disconnected";
    Json _snapshot = Json::object();  // rebuilt by _refresh_snapshot after every change
    std::string _round_id;
    std::int64_t _revision = -1;
    std::optional<Game> _game;
    Json _result = Json::object();
    Json _pending;  // null when no request is open
    std::int64_t _pending_deadline_ms = 0;
    bool _intent_pending = false;
    std::int64_t _out_seq = 0, _in_seq = 0;
    std::int64_t _window_start = 0;
    int _window_count = 0;
    bool _window_open = false;
    bool _transitioning = false;

    // Discovery.
    std::unique_ptr<net::DatagramSocket> _discovery_socket;
    std::string _query_id;
    std::int64_t _next_query_ms = 0;
    struct Room {
        Json entry;
        std::int64_t last_seen_ms = 0;
    };
    std::vector<std::pair<std::string, Room>> _rooms;  // in order of discovery
    void _announce_rooms();
};

}  // namespace xq
