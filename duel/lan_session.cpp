// LanSession, shared part. Index:
//   construction and the frame tick
//   receiving: the ordered checks every message passes before it is handled
//   sending
//   connection loss and leaving
//   records: lobby, snapshot, operation views; the permission checks
#include "duel/lan_session.h"

#include <algorithm>

namespace xq {

using lan::integer;
using Json = nlohmann::json;

// The scheduler, clock and network are kept by reference and must outlive the session; the
// destructor still uses the scheduler. No frame callback is registered here. That waits for
// _ensure_frame, so a session without a room costs nothing per frame.
LanSession::LanSession(Scheduler& scheduler, const WallClock& wall_clock, net::Network& network,
                       Settings settings)
    : _scheduler(scheduler),
      _wall_clock(wall_clock),
      _network(network),
      _settings(std::move(settings)) {}

LanSession::~LanSession() {
    // The frame callback captures `this`, so it has to be cancelled before the object is gone. An
    // id of 0 means none is registered.
    if (_frame_timer) _scheduler.cancel(_frame_timer);
}

// --- frame tick -------------------------------------------------------------------------

void LanSession::_ensure_frame() {
    // Keeps an existing registration, so a caller can ask again for a further channel or socket
    // without the session ticking twice per frame.
    if (_frame_timer) return;
    _frame_timer = _scheduler.on_frame([this](double) { _frame(); });
}

void LanSession::_frame() {
    // The channel is tested again after servicing, because handling its events can close it
    // through _lost or leave_room. The host or guest deadline checks then run only on a channel
    // that is still open.
    if (_channel) _service_channel();
    if (_channel) {
        if (_host)
            _host_frame();
        else
            _guest_frame();
    }
    if (_answer_socket) _answer_frame();
    if (_discovery_socket) _discovery_frame();
    // With nothing left to service, the callback cancels itself. The id must return to 0, or
    // _ensure_frame would take the dead registration for a live one and a later room would never
    // be serviced.
    if (!_channel && !_answer_socket && !_discovery_socket && _frame_timer) {
        _scheduler.cancel(_frame_timer);
        _frame_timer = 0;
    }
}

void LanSession::_service_channel() {
    // Bounded per frame: the rate limit drops the excess, but the channel is drained in
    // slices so one frame never spends long on a flood.
    constexpr std::size_t MAX_EVENTS_PER_FRAME = 256;
    // A local list, so the remaining events stay valid when a handler destroys the channel in
    // mid-loop. Its name hides the member `events`, which holds the callbacks.
    std::vector<net::ChannelEvent> events;
    _channel->service(events, MAX_EVENTS_PER_FRAME);
    // _close_channel raises _generation, so this copy detects a replaced channel as well as a
    // closed one. If a callback leaves the room and joins another, _channel is non-null again, but
    // the numbers differ and the old events are dropped.
    const std::uint64_t generation = _generation;
    for (const auto& ev : events) {
        // A handler (or a callback it raised) may have closed or replaced the channel;
        // what was read from the old one is void.
        if (generation != _generation || !_channel) return;
        _handle_channel_event(ev);
    }
}

void LanSession::_handle_channel_event(const net::ChannelEvent& ev) {
    if (_host)
        _host_event(ev);
    else
        _guest_event(ev);
}

// --- receiving --------------------------------------------------------------------------

void LanSession::_receive(net::PeerId peer, const std::string& text) {
    // 1. An open session and a bounded text (bytes bound characters from above).
    if (!_channel || text.size() > lan::MAX_WIRE_BYTES) return;
    // 2. The expected peer.
    if (peer == 0 || peer != _guest_peer) return;
    // 3. Rate limit, before any parsing.
    const std::int64_t now = _scheduler.now_ms();
    // A fixed window that opens with the first counted message and restarts once 1000 ms have
    // passed. Messages 1 to 64 go on and the 65th is dropped until the restart. Texts that fail
    // the checks below have still been counted; those refused above have not.
    if (!_window_open || now - _window_start >= lan::RATE_WINDOW_MS) {
        _window_open = true;
        _window_start = now;
        _window_count = 0;
    }
    if (++_window_count > lan::RATE_LIMIT_MESSAGES) return;
    // 4. Nesting, then JSON, then an object.
    const auto env = lan::parse_object(text);
    if (!env) return;
    // 5. The envelope's fields.
    const auto v = env->find("v");
    const auto seq_it = env->find("seq");
    const auto data = env->find("data");
    const auto type = env->find("type");
    const auto session = env->find("session");
    // integer() yields 1 or nothing here, so a missing, mistyped or different version ends the
    // same way. The test against end() must come first, since the end iterator may not be
    // dereferenced.
    if (v == env->end() || integer(*v, 1, 1) != std::optional<std::int64_t>(1)) return;
    if (seq_it == env->end() || data == env->end() || type == env->end() || session == env->end())
        return;
    // The lower bound of 1 fits _in_seq starting at 0, so a first message numbered 1 passes the
    // increase check. Gaps are fine: after 5, a 9 is accepted and a later 7 is dropped.
    const auto seq = integer(*seq_it, 1, lan::MAX_SEQ);
    if (!seq || !data->is_object() || !type->is_string() || !session->is_string()) return;
    // 6. Strictly increasing sequence numbers: replays and reordering are dropped.
    if (*seq <= _in_seq) return;
    // 7. Who may say what, and in which session.
    const std::string& t = type->get_ref<const std::string&>();
    // Both references point into `env`, not into the session's members, so they stay valid while
    // the handler changes or clears _session_id.
    const std::string& s = session->get_ref<const std::string&>();
    if (_host) {
        // A hello carries an empty session because the guest has no id yet. It is taken only while
        // the room waits and no guest is seated. Other types need the room's id and a seated
        // guest.
        if (t == "hello") {
            if (!s.empty() || !_guest_name.empty() || _phase != "waiting") return;
        } else if (s != _session_id || _guest_name.empty()) {
            return;
        }
    } else {
        // The welcome brings the session id, so it is accepted only while none is held. After
        // that, messages must repeat exactly that id.
        if (t == "welcome") {
            if (!_session_id.empty() || !lan::is_valid_id(s)) return;
        } else if (!_channel_up || _session_id.empty() || s != _session_id) {
            return;
        }
    }
    // 8. Record and handle.
    _in_seq = *seq;
    if (_host)
        _host_message(t, *data);
    else
        _guest_message(t, *data, s);
}

// --- sending ----------------------------------------------------------------------------

bool LanSession::_send(const std::string& type, const Json& data) {
    // Without a peer nothing is sent and no number is used, so callers need no connection check of
    // their own.
    if (!_channel || _guest_peer == 0) return false;
    // The number is raised before use, so the first envelope carries 1, the lowest a receiver
    // accepts. In the guest's hello _session_id is still empty, which is what the host's check
    // expects.
    const Json env = {{"v", lan::PROTOCOL},
                      {"session", _session_id},
                      {"seq", ++_out_seq},
                      {"type", type},
                      {"data", data}};
    const std::string text = lan::to_text(env);
    if (text.size() > lan::MAX_WIRE_BYTES) return false;  // the number stays used
    return _channel->send(_guest_peer, text);
}

// --- loss and leaving -------------------------------------------------------------------

void LanSession::_close_channel() {
    // Ends the connection but keeps the room: names, configuration, game and session id stay, so
    // _lost can still show the last position. The discovery socket is not touched either. Raising
    // _generation voids events already read from this channel.
    _channel.reset();
    _answer_socket.reset();
    ++_generation;
    _guest_peer = 0;
    _channel_up = false;
    _connect_deadline = 0;
    _candidate_deadline = 0;
}

void LanSession::_lost(const std::string& message) {
    // _close_channel below empties _channel, so a second call for the same loss returns here and
    // the callbacks are raised once.
    if (!_channel) return;
    Json finished;
    if (!_pending.is_null()) {
        // The cancelled request must be copied before _pending is cleared, since the callback
        // further down reports it.
        finished = _operation_view(_pending);
        finished["accepted"] = false;
        finished["reason"] = "disconnected";
        finished["message"] = "对方断线，协商已取消";
        _pending = nullptr;
    }
    _close_channel();
    _connected = false;
    _intent_pending = false;
    _transitioning = false;
    _host_ready = _guest_ready = false;
    _phase = "disconnected";
    _refresh_snapshot();
    // Copies are taken and state is settled before the first callback. A callback may call
    // leave_room, which clears the members; the later callbacks then still describe the room that
    // was lost.
    const Json snapshot = _snapshot;
    const Json lobby = _lobby_record();
    if (!finished.is_null() && events.operation_finished) events.operation_finished(finished);
    if (!snapshot.empty() && events.snapshot_received) events.snapshot_received(snapshot);
    if (events.lobby_changed) events.lobby_changed(lobby);
    _status(message);
    if (events.connection_lost) events.connection_lost(message);
}

void LanSession::_reset_room() {
    // Puts the room back to its initial state without raising events. Discovery and its list of
    // rooms are left alone. _window_start needs no reset, because a closed window makes the next
    // message set it.
    _close_channel();
    _host = false;
    _connected = false;
    _session_id.clear();
    _own_name.clear();
    _room_name.clear();
    _host_name.clear();
    _guest_name.clear();
    _addresses.clear();
    _room_port = 0;
    _config.reset();
    _config_revision = 0;
    _host_ready = _guest_ready = false;
    _phase = "disconnected";
    _round_id.clear();
    _revision = -1;
    _game.reset();
    _result = Json::object();
    _snapshot = Json::object();
    _pending = nullptr;
    _pending_deadline_ms = 0;
    _intent_pending = false;
    _out_seq = _in_seq = 0;
    _window_open = false;
    _window_count = 0;
    _transitioning = false;
}

void LanSession::leave_room() {
    _reset_room();
    // Raised even when no room was open. join_room comes through here as well, so listeners see an
    // empty lobby before a new connection is tried.
    if (events.lobby_changed) events.lobby_changed(_lobby_record());
}

void LanSession::_status(const std::string& message) {
    if (events.status_changed) events.status_changed(message);
}

// --- records and permissions ------------------------------------------------------------

int LanSession::local_side() const {
    // Sides are 1 and -1, and the guest takes the opposite of the host: host_side 1 gives the
    // guest -1. The 0 returned outside a room stands for neither side.
    if (!_config) return 0;
    const int host_side = _config->host_side;
    return _host ? host_side : -host_side;
}

// Both devices build the same record; apart from what each currently holds, only local_side
// depends on the role. Without a configuration, config is {}, host_side falls back to 1 and
// local_side is 0.
Json LanSession::_lobby_record() const {
    Json addresses = Json::array();
    for (const auto& a : _addresses) addresses.push_back(a);
    return {{"room_name", _room_name},
            {"config", _config ? _config->to_json() : Json::object()},
            {"host_name", _host_name},
            {"guest_name", _guest_name},
            {"host_ready", _host_ready},
            {"guest_ready", _guest_ready},
            {"phase", _phase},
            {"host_side", _config ? _config->host_side : 1},
            {"local_side", local_side()},
            {"config_revision", _config_revision},
            {"addresses", addresses},
            {"port", _room_port}};
}

Json LanSession::_build_snapshot() const {
    // This check also protects the dereferences of _game below. The empty object it returns is how
    // _lost recognises that there is no round to report.
    if (!_has_snapshot()) return Json::object();
    return {{"round_id", _round_id},
            {"revision", _revision},
            {"initial_fen", _game->initial_fen()},
            {"fen", _game->fen()},
            {"current_turn", _game->side_to_move()},
            {"moves", _game->codes()},
            {"config", _config ? _config->to_json() : Json()},
            {"result", _result},
            {"phase", _phase},
            {"room_name", _room_name},
            {"host_name", _host_name},
            {"guest_name", _guest_name},
            {"host_side", _config ? _config->host_side : 1}};
}

void LanSession::_refresh_snapshot() {
    _snapshot = _build_snapshot();
}

Json LanSession::_operation_view(const Json& op) const {
    Json v = op;
    // True on the device whose side did not ask: requester 1 and local side -1 give true. It is
    // added to a copy, so _pending itself holds nothing that depends on the device.
    v["can_respond"] = op.value("requester_side", 0) != local_side();
    return v;
}

Json LanSession::pending_operation() const {
    return _pending.is_null() ? Json::object() : _operation_view(_pending);
}

bool LanSession::_may_act() const {
    // An open request freezes the board: no move may be made until it is settled, so the position
    // it was asked for cannot change underneath it.
    return _connected && !_transitioning && _phase == "playing" && _pending.is_null() &&
           _has_snapshot();
}

bool LanSession::_operation_allowed(const std::string& kind) const {
    if (!_connected || _transitioning || !_pending.is_null() || !_has_snapshot()) return false;
    if (kind != "undo" && kind != "restart" && kind != "draw") return false;
    // A finished game can still be taken back or restarted, but a draw can only be agreed while
    // playing. In the waiting and disconnected phases nothing is allowed.
    return _phase == "playing" || (_phase == "finished" && kind != "draw");
}

bool LanSession::can_request_operation(const std::string& kind) const {
    // _operation_allowed must come first, as it proves that _game exists before undo_count reads
    // it. _intent_pending is tested here and not there, because the guest also applies
    // _operation_allowed to requests announced by the host.
    if (!_operation_allowed(kind) || _intent_pending) return false;
    return kind != "undo" || lan::undo_count(*_game, local_side()) > 0;
}

Json LanSession::_intent_base() const {
    // Names the position an intent was made for, so that one which arrives after the game has
    // moved on can be refused. Without a round it gives "" and -1, which _base_matches cannot
    // accept.
    return {{"round_id", _has_snapshot() ? _round_id : std::string()},
            {"revision", _has_snapshot() ? _revision : -1}};
}

bool LanSession::_base_matches(const Json& data) const {
    if (!_has_snapshot()) return false;
    const auto round = data.find("round_id");
    const auto revision = data.find("revision");
    if (round == data.end() || revision == data.end() || !round->is_string()) return false;
    // Both must agree: with revision 7 held, an intent based on 6 is refused even in the same
    // round. A malformed revision yields nothing and so never equals the held one.
    return round->get_ref<const std::string&>() == _round_id &&
           integer(*revision, 0, lan::MAX_SEQ) == std::optional<std::int64_t>(_revision);
}

std::string LanSession::_outcome_message(const std::string& kind, bool accepted,
                                         const std::string& reason) {
    const std::string label = kind == "undo"      ? "悔棋"
                              : kind == "restart" ? "重开"
                              : kind == "draw"    ? "和棋"
                                                  : "操作";
    // Acceptance is tested first, so the reason matters only for a refused request. An
    // unrecognised reason reads as a plain rejection.
    if (accepted) return "双方已同意" + label;
    if (reason == "timeout") return label + "请求超时，已拒绝";
    if (reason == "resigned" || reason == "disconnected") return label + "请求已取消";
    return "对方拒绝了" + label;
}

// --- commands shared by both sides --------------------------------------------------------

void LanSession::set_ready(bool ready) {
    if (!_connected || _phase != "waiting") return;
    if (_host) {
        _host_ready = ready;
        _publish_lobby();
    } else {
        // The guest does not set its own flag; _guest_ready changes when a lobby message comes
        // back. The revision tells the host which configuration this readiness refers to.
        _send("ready", {{"ready", ready}, {"config_revision", _config_revision}});
    }
}

bool LanSession::request_move(const Move& move) {
    // These checks run on the local copy and spare a pointless message. For the host the result is
    // that of the commit. For the guest, true means the intent was handed over, and the board
    // changes only when the host's move message passes _guest_authority.
    if (!_may_act() || _intent_pending) return false;
    if (_game->side_to_move() != local_side()) return false;
    if (!lan::is_inside(move) || !_game->is_legal(move)) return false;
    const std::string code = BoardState::move_to_ucci(move);
    if (_host) return _commit(local_side(), code, _intent_base());
    Json data = _intent_base();
    data["move"] = code;
    // Blocks further moves and requests until the host reacts. It is cleared by an applied
    // snapshot, an announced or finished request, a rejection, or the loss of the connection.
    _intent_pending = true;
    _send("move", data);
    return true;
}

bool LanSession::request_operation(const std::string& kind) {
    if (!can_request_operation(kind)) return false;
    if (_host) return _open_operation(local_side(), kind, _intent_base());
    Json data = _intent_base();
    data["kind"] = kind;
    _intent_pending = true;
    _send("operation", data);
    return true;
}

void LanSession::respond_operation(const std::string& id, bool accept) {
    // The id must be that of the open request, so an answer given on an outdated dialog cannot
    // settle a newer one.
    if (!_connected || _pending.is_null() || _pending.value("id", "") != id) return;
    if (_pending.value("requester_side", 0) == local_side()) return;
    if (_host) {
        _finish_operation(accept, accept ? "accepted" : "rejected");
        return;
    }
    // The guest's _pending stays open here; it is cleared when the host's finished message
    // arrives.
    Json data = _intent_base();
    data["id"] = id;
    data["accept"] = accept;
    _send("response", data);
}

void LanSession::resign() {
    // Neither an open request nor an intent in flight prevents resigning, unlike moves and
    // operations.
    if (!_connected || _phase != "playing") return;
    if (_host)
        _resign_side(local_side());
    else
        _send("resign", _intent_base());
}

void LanSession::request_sync() {
    // The host holds the authoritative game, so it simply reports its own snapshot again. The
    // guest asks even without a round, and the reply passes the checks in _guest_authority.
    if (_host) {
        if (_has_snapshot() && events.snapshot_received) events.snapshot_received(_snapshot);
        return;
    }
    _send("sync", _intent_base());
}

}  // namespace xq
