// LanSession, the guest's mirror: joining, the lobby check, and the checks every authority
// message passes (snapshot replay or the incremental move check, revision acceptance,
// operation and outcome checks) before anything reaches the local copy of the game.
#include <cmath>

#include "duel/duel_setup.h"
#include "duel/lan_session.h"

namespace xq {

using Json = nlohmann::json;
using lan::integer;

namespace {

// A lobby may be waiting, but a snapshot belongs to a game that has begun, hence the switch.
// "disconnected" is refused in both cases, as a device sets that phase for itself.
bool is_phase(const Json& v, bool allow_waiting) {
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    return s == "playing" || s == "finished" || (allow_waiting && s == "waiting");
}

// The pointer refers into `obj` and is valid only while that message lives unchanged. Null stands
// for a missing member, so callers test it before looking at the type.
const Json* member(const Json& obj, const char* key) {
    const auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

}  // namespace

LanSession::Result LanSession::join_room(const std::string& ip, int port,
                                         const std::string& player_name) {
    // Checked before leave_room, so a mistyped address or name does not cost the player the
    // current room.
    if (!lan::is_ipv4(ip) || !lan::is_port(port) || !lan::is_name(player_name)) {
        _status("请输入有效的 IPv4 地址、端口和名字");
        return Result::INVALID_PARAMETER;
    }
    leave_room();
    std::string error;
    _channel = _network.connect(ip, port, &error);
    // The earlier room has already been left at this point, so a failed attempt ends without any
    // room.
    if (!_channel) {
        _status(CONNECT_FAILED);
        return Result::CANT_CONNECT;
    }
    _host = false;
    _own_name = lan::trim(player_name);
    _room_port = port;
    // "waiting" here does not yet mean being in the room: _connected stays false until a welcome
    // has been accepted.
    _phase = "waiting";
    // One deadline covers both the connection and the welcome; the default of 8.0 seconds becomes
    // 8000 ms from now. A value of 0 means no deadline, which is how the welcome and
    // _close_channel switch it off.
    _connect_deadline =
        _scheduler.now_ms() +
        static_cast<std::int64_t>(std::llround(_settings.connection_timeout_seconds * 1000));
    _ensure_frame();
    _status("正在连接房间");
    return Result::OK;
}

void LanSession::_guest_event(const net::ChannelEvent& ev) {
    switch (ev.kind) {
        case net::ChannelEvent::Kind::CONNECTED:
            // A repeated event must not restart the sequence numbers or send a second hello.
            if (_channel_up) return;
            _channel_up = true;
            // Must be set before the hello, because _send refuses while the peer is 0. _receive
            // also compares the sender of each message with it.
            _guest_peer = ev.peer;
            _out_seq = _in_seq = 0;
            _window_open = false;
            _send("hello", {{"name", _own_name}});
            return;
        case net::ChannelEvent::Kind::FAILED:
            _lost(CONNECT_FAILED);
            return;
        case net::ChannelEvent::Kind::DISCONNECTED:
            // The disconnection of some other peer says nothing about the host.
            if (ev.peer != _guest_peer) return;
            // Closed before the welcome: the room is full or gone. Closed in the lobby: the
            // room is gone, no game waits for the host.
            if (_session_id.empty())
                _lost(CONNECT_FAILED);
            else
                _lost(_phase == "waiting" ? HOST_LEFT : HOST_LOST);
            return;
        case net::ChannelEvent::Kind::MESSAGE:
            _receive(ev.peer, ev.text);
            return;
    }
}

void LanSession::_guest_frame() {
    // _connected becomes true with the welcome, so a host that takes the connection but stays
    // silent runs into the timeout too.
    if (_connect_deadline != 0 && !_connected && _scheduler.now_ms() >= _connect_deadline)
        _lost(CONNECT_TIMEOUT);
}

void LanSession::_guest_message(const std::string& type, const Json& data,
                                const std::string& session) {
    if (type == "welcome") {
        // The session id is stored only after the lobby passes. A refused welcome therefore leaves
        // the guest without a session, a later valid one can still be accepted, and the deadline
        // keeps running.
        if (!_apply_lobby(data)) return;
        _session_id = session;
        _connected = true;
        _connect_deadline = 0;
        if (events.lobby_changed) events.lobby_changed(_lobby_record());
        _status("已加入房间");
    } else if (type == "lobby") {
        if (!_apply_lobby(data)) return;
        if (events.lobby_changed) events.lobby_changed(_lobby_record());
        _status("房间状态已更新");
    } else if (type == "start" || type == "move" || type == "snapshot" || type == "sync") {
        // These four carry a full snapshot and share one set of checks; the type decides how the
        // moves are verified and which revisions are acceptable.
        _guest_authority(type, data);
    } else if (type == "operation") {
        _guest_operation(data);
    } else if (type == "finished") {
        _guest_finished(data);
    } else if (type == "rejected") {
        const Json* message = member(data, "message");
        // The text comes from the host and is shown to the player, so its length is bounded first.
        // If it fails, the whole message is ignored and the intent stays pending.
        if (!message || !lan::is_text(*message, 1, 120)) return;
        _intent_pending = false;
        _status(message->get<std::string>());
    }
}

bool LanSession::_apply_lobby(const Json& d) {
    // Works in two halves: first every field is checked, then the members are assigned with no
    // early return in between. A refused lobby thus leaves the previous one whole instead of half
    // replaced.
    for (const char* name : {"room_name", "host_name", "guest_name"}) {
        const Json* v = member(d, name);
        if (!v || !lan::is_name(*v)) return false;
    }
    const Json* config = member(d, "config");
    if (!config || !config->is_object()) return false;
    const auto checked = lan::check_config(*config);
    if (!checked) return false;
    const Json* host_ready = member(d, "host_ready");
    const Json* guest_ready = member(d, "guest_ready");
    if (!host_ready || !host_ready->is_boolean() || !guest_ready || !guest_ready->is_boolean())
        return false;
    const Json* phase = member(d, "phase");
    if (!phase || !is_phase(*phase, true)) return false;
    const Json* rev = member(d, "config_revision");
    const auto revision = rev ? integer(*rev, 0, lan::MAX_SEQ) : std::nullopt;
    if (!revision) return false;
    const Json* port = member(d, "port");
    // The port and the addresses are optional, but invalid ones refuse the whole lobby. Without a
    // port, the one given to join_room stays.
    if (port && !lan::is_port(*port)) return false;
    const Json* addresses = member(d, "addresses");
    if (addresses) {
        if (!addresses->is_array() || addresses->size() > lan::MAX_ADDRESSES) return false;
        for (const Json& a : *addresses)
            if (!a.is_string() || !lan::is_private_ipv4(a.get_ref<const std::string&>()))
                return false;
    }
    const Json* host_side = member(d, "host_side");
    // The side is sent both here and inside the configuration, and the two must agree. With
    // host_side 1 in the configuration, a -1, a 0 or a text here refuses the lobby.
    if (!host_side || integer(*host_side, -1, 1) != std::optional<std::int64_t>(checked->host_side))
        return false;

    _room_name = d["room_name"].get<std::string>();
    _host_name = d["host_name"].get<std::string>();
    _guest_name = d["guest_name"].get<std::string>();
    _config = checked;
    _config_revision = *revision;
    // The list is replaced as a whole, so a lobby without addresses empties it.
    _addresses.clear();
    if (addresses)
        for (const Json& a : *addresses) _addresses.push_back(a.get<std::string>());
    if (port) _room_port = static_cast<int>(*integer(*port, 1, 65535));
    _host_ready = host_ready->get<bool>();
    _guest_ready = guest_ready->get<bool>();
    // The phase alone does not make a game: even if a lobby says "playing", _may_act also wants a
    // round to exist.
    _phase = phase->get<std::string>();
    return true;
}

// Checks an authority message's snapshot and, when it passes, applies it. The local copy
// is rebuilt from the checked moves, so only what the local rules reached is ever kept.
void LanSession::_guest_authority(const std::string& type, const Json& data) {
    // The checks below compare with the lobby's configuration and names, so nothing can be
    // accepted before a lobby has been applied.
    if (!_config) return;
    const Json* snap = member(data, "snapshot");
    if (!snap || !snap->is_object()) return;
    const Json& s = *snap;
    // 1. Round and revision.
    const Json* round = member(s, "round_id");
    const Json* rev = member(s, "revision");
    if (!round || !lan::is_valid_id(*round) || !rev) return;
    const auto revision = integer(*rev, 0, lan::MAX_SEQ);
    if (!revision) return;
    // 2. Configuration and positions.
    const Json* config = member(s, "config");
    if (!config || !config->is_object()) return;
    const auto checked = lan::check_config(*config);
    // A snapshot cannot change the configuration. A change has to arrive in a lobby message before
    // the start that uses it.
    if (!checked || checked != _config) return;
    const Json* fen = member(s, "fen");
    if (!fen || !lan::is_text(*fen, 10, 160)) return;
    // The starting position is derived from the local configuration and the host's text is only
    // compared with it. The replay below starts from the local one.
    const std::string initial = _config->starting_fen();
    const Json* initial_fen = member(s, "initial_fen");
    if (!initial_fen || !initial_fen->is_string() || *initial_fen != initial) return;
    // 3. Moves, result, sides, names, phase.
    const Json* moves = member(s, "moves");
    const Json* result = member(s, "result");
    const Json* host_side = member(s, "host_side");
    const Json* phase = member(s, "phase");
    if (!moves || !moves->is_array() || moves->size() > static_cast<std::size_t>(lan::MAX_MOVES))
        return;
    if (!result || !result->is_object()) return;
    if (!host_side || integer(*host_side, -1, 1) != std::optional<std::int64_t>(_config->host_side))
        return;
    // The names must equal those of the last lobby, so a snapshot cannot rename anyone.
    for (const auto& [key, value] :
         {std::pair<const char*, const std::string*>{"room_name", &_room_name},
          {"host_name", &_host_name},
          {"guest_name", &_guest_name}}) {
        const Json* v = member(s, key);
        if (!v || !v->is_string() || v->get_ref<const std::string&>() != *value) return;
    }
    if (!phase || !is_phase(*phase, false)) return;
    const std::string new_phase = phase->get<std::string>();
    const Json* turn = member(s, "current_turn");
    if (!turn) return;
    // May be empty when the value is not an integer from -1 to 1. The comparison with the replayed
    // game's side to move then fails, so no separate check is needed.
    const auto current_turn = integer(*turn, -1, 1);

    // 4. The game itself.
    std::optional<Game> match;
    std::optional<GameResult> outcome;
    if (type == "move") {
        // A single move is checked against the game already held instead of replaying everything.
        // With 12 moves held, the list must have 13 and its first 12 must be identical.
        if (!_has_snapshot() || _phase != "playing") return;
        const auto& old = _game->codes();
        if (moves->size() != old.size() + 1) return;
        for (std::size_t i = 0; i < old.size(); ++i)
            if (!(*moves)[i].is_string() || (*moves)[i] != old[i]) return;
        const Json& last = moves->back();
        if (!last.is_string()) return;
        // Played on a copy, so an illegal move, or a contradiction found further down, leaves
        // _game as it was.
        match = *_game;
        if (!match->play(last.get_ref<const std::string&>())) return;
        outcome = lan::match_outcome(*match);
        // The event must agree with its snapshot.
        const Json* mv = member(data, "move");
        const Json* ev_round = member(data, "round_id");
        const Json* ev_rev = member(data, "revision");
        const Json* ev_fen = member(data, "fen");
        // The event names the move twice, by itself and as the last entry of the snapshot's list,
        // and both must be the same four-character code.
        if (!mv || !mv->is_string() || mv->get_ref<const std::string&>().size() != 4 || *mv != last)
            return;
        if (!ev_round || *ev_round != *round || !ev_rev ||
            integer(*ev_rev, 0, lan::MAX_SEQ) != revision || !ev_fen || *ev_fen != *fen)
            return;
    } else {
        // The other types are replayed from the start, because the list may differ from the held
        // one in more than its last move, for instance by being shorter after an undo.
        match = lan::start_game(initial, _config->first_side);
        if (!match) return;
        for (const Json& code : *moves) {
            // The outcome is worked out after each move, so one found here belongs to the previous
            // move: the game was over and a further move refuses the snapshot.
            if (outcome || !code.is_string()) return;  // nothing may follow the end
            if (!match->play(code.get_ref<const std::string&>())) return;
            outcome = lan::match_outcome(*match);
        }
    }
    // The position reached by the local rules must equal the one the host claims, both in its text
    // and in the side to move.
    if (*fen != match->fen() || current_turn != std::optional<std::int64_t>(match->side_to_move()))
        return;
    if (new_phase == "playing") {
        // While playing there may be no result, and the local rules must not have found an end
        // either. A host cannot present a decided game as still running.
        if (!result->empty() || outcome) return;
    } else {
        const Json* winner_v = member(*result, "winner");
        const Json* reason_v = member(*result, "reason");
        if (!winner_v || !reason_v || !lan::is_text(*reason_v, 1, 40)) return;
        const auto winner = integer(*winner_v, -1, 1);
        if (!winner) return;
        const std::string& reason = reason_v->get_ref<const std::string&>();
        if (outcome) {
            // When the local rules reach a verdict, the host must report the same reason and the
            // same winner.
            if (reason != end_reason_text(outcome->reason) || *winner != outcome->winner) return;
        } else {
            // Only the room's own endings may stand without the rules' verdict; the move
            // limit is itself a verdict (outcome() reports it), so it cannot reach here.
            const bool ok = (type != "move") && ((reason == "认输" && *winner != 0) ||
                                                 (reason == "双方同意和棋" && *winner == 0));
            // Resigning needs a winner of 1 or -1, and an agreed draw needs 0, so a resignation
            // with winner 0 is refused. A move message cannot carry either ending, since neither
            // results from a move.
            if (!ok) return;
        }
    }

    // Revision acceptance.
    if (!_has_snapshot()) {
        // The first round can only come from a start with revision 0 and no moves. A sync that
        // arrives before any round is ignored.
        if (type != "start" || *revision != 0 || !moves->empty()) return;
    } else if (type == "sync") {
        // A sync may jump ahead within the same round: with revision 7 held, 10 is accepted and 6
        // refused. A second 7 passes only if position, moves, phase and result are identical, so
        // one revision cannot stand for two states.
        if (*round != _round_id || *revision < _revision) return;
        if (*revision == _revision && (*fen != _game->fen() || match->codes() != _game->codes() ||
                                       new_phase != _phase || *result != _result))
            return;
    } else {
        // Other messages must follow without a gap: after 7 only 8 is taken. Numbering runs on
        // across rounds, so a restart is also one higher, but it needs a new round_id and an empty
        // move list.
        if (*revision != _revision + 1) return;
        if (type == "start") {
            if (*round == _round_id || !moves->empty()) return;
        } else if (*round != _round_id) {
            return;
        }
    }

    // Apply.
    _game = std::move(match);
    _round_id = round->get<std::string>();
    _revision = *revision;
    _result = *result;
    _phase = new_phase;
    // Whatever intent was in flight was based on the previous state, so the player may act again.
    _intent_pending = false;
    _refresh_snapshot();
    // A copy, because the callback may leave the room and so clear _snapshot while the receiver is
    // still using it.
    const Json snapshot = _snapshot;
    if (type == "start") {
        if (events.match_started) events.match_started(snapshot);
    } else if (type == "move") {
        const Json event = {{"round_id", _round_id},
                            {"revision", _revision},
                            {"move", _game->codes().back()},
                            {"fen", _game->fen()},
                            {"snapshot", snapshot}};
        if (events.move_committed) events.move_committed(event);
    } else {
        if (events.snapshot_received) events.snapshot_received(snapshot);
    }
}

void LanSession::_guest_operation(const Json& d) {
    const Json* id = member(d, "id");
    const Json* kind = member(d, "kind");
    const Json* round = member(d, "round_id");
    const Json* rev = member(d, "revision");
    const Json* side = member(d, "requester_side");
    const Json* deadline = member(d, "deadline");
    const Json* timeout = member(d, "timeout_seconds");
    if (!id || !lan::is_valid_id(*id) || !kind || !kind->is_string()) return;
    const std::string k = kind->get<std::string>();
    if (k != "undo" && k != "restart" && k != "draw") return;
    // The request must concern exactly the position held here, by round and by revision; otherwise
    // the player would be asked about a different one.
    if (!_has_snapshot() || !round || *round != _round_id || !rev ||
        integer(*rev, 0, lan::MAX_SEQ) != std::optional<std::int64_t>(_revision))
        return;
    const auto requester = side ? integer(*side, -1, 1) : std::nullopt;
    // The range lets 0 through, yet 0 is no side and could not be told apart from a missing
    // requester.
    if (!requester || *requester == 0) return;
    double deadline_s = 0, lifetime = 0;
    // The deadline has only to be a finite number that is not negative; it is stored for display
    // and compared with no clock here. The lifetime must lie above 0 and at most at 15 seconds.
    if (!deadline || !lan::finite_number(*deadline, deadline_s) || deadline_s < 0) return;
    if (!timeout || !lan::finite_number(*timeout, lifetime) || lifetime <= 0 || lifetime > 15)
        return;
    // Not can_request_operation, which refuses while an intent is pending: this may be the host's
    // announcement of our own request. A second request while one is open is refused here.
    if (!_operation_allowed(k)) return;
    // Counted for the side that asks, which need not be the local one.
    if (k == "undo" && lan::undo_count(*_game, static_cast<int>(*requester)) == 0) return;
    // Built anew from the checked fields, so extra members in the message do not reach the
    // callbacks.
    _pending = {{"id", *id},
                {"kind", k},
                {"requester_side", static_cast<int>(*requester)},
                {"deadline", deadline_s},
                {"timeout_seconds", lifetime},
                {"round_id", _round_id},
                {"revision", _revision}};
    // The host has taken our request (or made its own): nothing of ours is in flight.
    _intent_pending = false;
    // Raised for our own request too. can_respond is false in that case, which lets a screen show
    // it as waiting rather than ask for an answer.
    if (events.operation_requested) events.operation_requested(_operation_view(_pending));
}

void LanSession::_guest_finished(const Json& d) {
    if (_pending.is_null()) return;
    const Json* id = member(d, "id");
    const Json* kind = member(d, "kind");
    const Json* accepted = member(d, "accepted");
    const Json* reason = member(d, "reason");
    // Both must match the open request, so a late ending of an earlier one cannot close the
    // present one.
    if (!id || *id != _pending["id"] || !kind || *kind != _pending["kind"]) return;
    if (!accepted || !accepted->is_boolean() || !reason || !lan::is_text(*reason, 1, 40)) return;
    Json op = _pending;
    // Cleared before the callback, so that the callback finds no open request. The copy in `op`
    // carries the outcome.
    _pending = nullptr;
    op["accepted"] = accepted->get<bool>();
    op["reason"] = reason->get<std::string>();
    // The wording is composed locally from kind and reason; a message text sent by the host is not
    // used.
    op["message"] =
        _outcome_message(op["kind"].get<std::string>(), accepted->get<bool>(), op["reason"]);
    _intent_pending = false;
    if (events.operation_finished) events.operation_finished(_operation_view(op));
}

}  // namespace xq
