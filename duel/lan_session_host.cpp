// LanSession, the host's authority: the room and its lobby, connections, committing moves,
// agreed operations with their deadline, resignation and the end of a game.
#include <algorithm>
#include <cmath>

#include "duel/duel_setup.h"
#include "duel/lan_session.h"

namespace xq {

using Json = nlohmann::json;

// Keeps the authoritative copy of a two-player LAN game on the host. Connection events admit a
// single peer, whose requests are judged in _host_message, while _host_frame expires whatever has
// waited too long. _phase goes from "waiting" to "playing" to "finished", and an agreed undo or
// restart brings it back to "playing". A change to a game in progress raises _revision and
// refreshes _snapshot, then goes to the guest before the local handlers run. host_room validates
// its input before leave_room, so a bad call does not disturb the current room, and it needs both
// sockets to succeed.
LanSession::Result LanSession::host_room(const std::string& room_name,
                                         const std::string& player_name, const Json& config) {
    if (!lan::is_port(_settings.game_port) || !lan::is_port(_settings.discovery_port) ||
        !lan::is_name(room_name) || !lan::is_name(player_name))
        return Result::INVALID_PARAMETER;
    const auto checked = lan::check_config(config);
    if (!checked) {
        _status("对局设置无效，或 DuelSetup 尚未可用");
        return Result::INVALID_DATA;
    }
    leave_room();
    std::string error;
    _channel = _network.listen(_settings.bind_address, _settings.game_port, &error);
    if (!_channel) {
        _status("建房失败：游戏端口被占用");
        return Result::CANT_CREATE;
    }
    _answer_socket =
        _network.bind_datagram(_settings.bind_address, _settings.discovery_port, 65536, &error);
    // A room needs both sockets, so the game channel opened just before is given up when the
    // second bind fails.
    if (!_answer_socket) {
        _channel.reset();
        _status("建房失败：发现端口被占用");
        return Result::CANT_CREATE;
    }
    _host = true;
    _connected = true;
    _session_id = lan::new_id();
    _room_name = lan::trim(room_name);
    _own_name = _host_name = lan::trim(player_name);
    _addresses.clear();
    // A room bound to the loopback is reached from this device only, whatever the
    // machine's other addresses are.
    const bool loopback_only = _settings.bind_address.rfind("127.", 0) == 0;
    for (const auto& a : _network.local_ipv4_addresses())
        if (!loopback_only && lan::is_private_ipv4(a)) _addresses.push_back(a);
    // std::unique removes only adjacent duplicates, so the list has to be sorted first. The cut to
    // MAX_ADDRESSES comes last, so duplicates do not use up places.
    std::sort(_addresses.begin(), _addresses.end());
    _addresses.erase(std::unique(_addresses.begin(), _addresses.end()), _addresses.end());
    if (_addresses.size() > lan::MAX_ADDRESSES) _addresses.resize(lan::MAX_ADDRESSES);
    _room_port = _settings.game_port;
    _config = checked;
    _config_revision = 0;
    _phase = "waiting";
    _ensure_frame();
    _publish_lobby();
    _status("房间已创建，等待另一位玩家");
    return Result::OK;
}

bool LanSession::update_config(const Json& config) {
    if (!_host || !_connected || _phase != "waiting") return false;
    const auto checked = lan::check_config(config);
    if (!checked) return false;
    // An identical configuration changes nothing and keeps both players ready. A different one
    // raises the revision and withdraws both ready flags, since each player agreed to the earlier
    // rules.
    if (checked != _config) {
        _config = checked;
        ++_config_revision;
        _host_ready = _guest_ready = false;
        _publish_lobby();
    }
    return true;
}

bool LanSession::start_match() {
    // An empty _guest_name means that nobody has completed the hello, even if a peer is already
    // connected.
    if (!_host || !_connected || _phase != "waiting" || _guest_name.empty()) return false;
    if (!_host_ready || !_guest_ready) {
        _status("双方准备后才能开始");
        return false;
    }
    _start_round();
    return true;
}

// --- connections ------------------------------------------------------------------------

void LanSession::_host_event(const net::ChannelEvent& ev) {
    switch (ev.kind) {
        case net::ChannelEvent::Kind::CONNECTED:
            // One guest per room, and only in the lobby: anyone else is closed at once.
            if (_phase != "waiting" || _guest_peer != 0) {
                _channel->disconnect(ev.peer);
                return;
            }
            // From here the peer is only a candidate: it holds the seat but has no name yet. It
            // must send a valid hello before the deadline, or _host_frame drops it. A timeout of
            // 2.5 seconds, for example, sets the deadline 2500 ms from now.
            _guest_peer = ev.peer;
            _out_seq = _in_seq = 0;
            _window_open = false;
            _candidate_deadline = _scheduler.now_ms() +
                                  static_cast<std::int64_t>(
                                      std::llround(_settings.connection_timeout_seconds * 1000));
            return;
        case net::ChannelEvent::Kind::DISCONNECTED:
            // A peer turned away above never became _guest_peer, and _drop_candidate zeroes that
            // field, so a late disconnect event for either ends here without touching the present
            // guest.
            if (ev.peer == 0 || ev.peer != _guest_peer) return;
            // The stage decides what a disconnect means: an unnamed candidate just frees the seat,
            // a named guest in the lobby also causes a new session, and after the lobby the loss
            // concerns a game.
            if (_guest_name.empty())
                _drop_candidate();
            else if (_phase == "waiting")
                _guest_left();
            else
                _lost(GUEST_LOST);
            return;
        case net::ChannelEvent::Kind::MESSAGE:
            _receive(ev.peer, ev.text);
            return;
        case net::ChannelEvent::Kind::FAILED:
            return;
    }
}

void LanSession::_guest_left() {
    // No game has begun: the seat is free again and the room stays open for the next guest,
    // under a new session so nothing of the old one is taken for the new.
    _drop_candidate();
    // The name is cleared before _publish_lobby, which sends to the guest for as long as a name is
    // set.
    _guest_name.clear();
    _guest_ready = false;
    _session_id = lan::new_id();
    _publish_lobby();
    _status(GUEST_LEFT);
}

void LanSession::_drop_candidate() {
    // The disconnect needs the peer id, so it comes before the field is zeroed. The counters
    // restart at 0 here, as they do when a new peer connects.
    if (_channel && _guest_peer != 0) _channel->disconnect(_guest_peer);
    _guest_peer = 0;
    _out_seq = _in_seq = 0;
    _window_open = false;
    _candidate_deadline = 0;
}

void LanSession::_host_frame() {
    const std::int64_t now = _scheduler.now_ms();
    // A deadline of 0 means that no candidate is being timed. The hello handler sets it to 0, so a
    // guest who has given a name is not dropped by this check.
    if (_candidate_deadline != 0 && now >= _candidate_deadline && _guest_name.empty())
        _drop_candidate();
    if (!_pending.is_null() && now >= _pending_deadline_ms) _finish_operation(false, "timeout");
}

// --- messages ---------------------------------------------------------------------------

void LanSession::_host_message(const std::string& type, const Json& data) {
    // Sides are 1 and -1, so negation gives the opponent. The guest's side is worked out here and
    // not read from the message, so a guest cannot act for the host.
    const int guest_side = -local_side();
    if (type == "hello") {
        const auto name = data.find("name");
        if (name == data.end() || !lan::is_name(*name)) return;
        // Once the name is stored, the peer counts as the guest: the candidate deadline is lifted
        // and _publish_lobby starts sending to it. The guest therefore gets "welcome" first and
        // then "lobby".
        _guest_name = lan::trim(name->get_ref<const std::string&>());
        _candidate_deadline = 0;
        _send("welcome", _lobby_record());
        _publish_lobby();
        _status("对方已加入，请双方准备");
    } else if (type == "ready") {
        const auto ready = data.find("ready");
        if (_phase != "waiting" || ready == data.end() || !ready->is_boolean()) return;
        // The guest names the configuration revision it agreed to. If it sends 2 while the host
        // has moved on to 3, the flag stays as update_config left it, false. A missing or
        // unreadable revision becomes nullopt, which equals no revision.
        const auto seen = data.find("config_revision");
        const auto revision =
            seen == data.end() ? std::nullopt : lan::integer(*seen, 0, lan::MAX_SEQ);
        // Ready for older rules is no ready: show the guest the current ones instead.
        if (revision == std::optional<std::int64_t>(_config_revision))
            _guest_ready = ready->get<bool>();
        _publish_lobby();
    } else if (type == "move") {
        const auto move = data.find("move");
        // Anything but a four-character string becomes an empty code, which _commit refuses by its
        // length. Malformed and illegal moves thus share one answer: "rejected", then the current
        // snapshot so the guest can realign its board.
        const std::string code = move != data.end() && move->is_string() &&
                                         move->get_ref<const std::string&>().size() == 4
                                     ? move->get<std::string>()
                                     : std::string();
        if (!_commit(guest_side, code, data)) {
            _send("rejected", {{"message", MOVE_REJECTED}});
            if (_has_snapshot()) _send("sync", {{"snapshot", _snapshot}});
        }
    } else if (type == "operation") {
        const auto kind = data.find("kind");
        const std::string k =
            kind != data.end() && kind->is_string() ? kind->get<std::string>() : std::string();
        if (k.size() > 16 || !_open_operation(guest_side, k, data)) {
            _send("rejected", {{"message", OPERATION_REJECTED}});
            if (_has_snapshot()) _send("sync", {{"snapshot", _snapshot}});
        }
    } else if (type == "response") {
        const auto id = data.find("id");
        const auto accept = data.find("accept");
        // The null test must come first, because indexing a null Json by key would turn it into an
        // object. An answer counts only if it names the open request, matches the current base and
        // comes from the side that did not ask.
        if (_pending.is_null() || id == data.end() || !id->is_string() || *id != _pending["id"] ||
            !_base_matches(data) || _pending.value("requester_side", 0) == guest_side ||
            accept == data.end() || !accept->is_boolean())
            return;
        const bool yes = accept->get<bool>();
        _finish_operation(yes, yes ? "accepted" : "rejected");
    } else if (type == "resign") {
        if (_base_matches(data) && _phase == "playing") _resign_side(guest_side);
    } else if (type == "sync") {
        if (_has_snapshot()) _send("sync", {{"snapshot", _snapshot}});
    }
}

void LanSession::_publish_lobby() {
    const Json lobby = _lobby_record();
    if (!_guest_name.empty()) _send("lobby", lobby);
    if (events.lobby_changed) events.lobby_changed(lobby);
}

// --- rounds and moves -------------------------------------------------------------------

void LanSession::_start_round() {
    // Revisions carry on across rounds: a restart at revision 41 begins the next round at 42, not
    // 0, so a revision number is not reused for a different position.
    const std::int64_t revision = _has_snapshot() ? _revision + 1 : 0;
    if (!_config) return;
    // The new game is built in a local first, so the early return leaves the previous round
    // untouched.
    auto match = lan::start_game(_config->starting_fen(), _config->first_side);
    if (!match) return;  // the configuration was checked; a start position always parses
    _game = std::move(match);
    _round_id = lan::new_id();
    _revision = revision;
    _result = Json::object();
    _phase = "playing";
    _refresh_snapshot();
    // The copy keeps the data steady for the send and the handler, even if the handler sets off
    // something that replaces _snapshot.
    const Json snapshot = _snapshot;
    _send("start", {{"snapshot", snapshot}});
    if (events.match_started) events.match_started(snapshot);
    _publish_lobby();
}

bool LanSession::_commit(int side, const std::string& code, const Json& base) {
    // The checks run from session state to the move itself, and play comes last because it is the
    // step that changes the game. A refusal therefore leaves the revision and the snapshot as they
    // were.
    if (!_may_act() || !_base_matches(base)) return false;
    if (!_host_ready || !_guest_ready || _guest_name.empty()) return false;
    if (side != _game->side_to_move() || code.size() != 4) return false;
    if (static_cast<int>(_game->codes().size()) >= lan::MAX_MOVES) return false;
    const Move move = BoardState::ucci_to_move(code);
    if (move.is_none() || !lan::is_inside(move) || !_game->play(move)) return false;
    ++_revision;
    // A deciding move raises the revision once, and its result travels inside the snapshot of the
    // same "move" event. _end_game serves the endings that come without a move.
    if (const auto outcome = lan::match_outcome(*_game)) {
        _result = {{"winner", outcome->winner}, {"reason", end_reason_text(outcome->reason)}};
        _phase = "finished";
    }
    _refresh_snapshot();
    const Json event = {{"round_id", _round_id},
                        {"revision", _revision},
                        {"move", _game->codes().back()},
                        {"fen", _game->fen()},
                        {"snapshot", _snapshot}};
    // Read before the handler runs, because the handler may itself change _phase.
    const bool finished = _phase == "finished";
    _send("move", event);
    if (events.move_committed) events.move_committed(event);
    if (finished) _publish_lobby();
    return true;
}

// --- agreed operations ------------------------------------------------------------------

bool LanSession::_open_operation(int side, const std::string& kind, const Json& base) {
    if (!_operation_allowed(kind) || !_base_matches(base)) return false;
    // An undo with nothing to take back is refused at once, so the opponent is not asked about it.
    if (kind == "undo" && lan::undo_count(*_game, side) == 0) return false;
    // The lifetime is held between 0.1 and 15 seconds: a setting of 60 gives 15000 ms, and a
    // setting of 0 gives 100 ms. Expiry is judged on the scheduler's clock, while the wall-clock
    // deadline only travels in the record.
    const double lifetime = std::clamp(_settings.operation_timeout_seconds, 0.1, 15.0);
    _pending_deadline_ms =
        _scheduler.now_ms() + static_cast<std::int64_t>(std::llround(lifetime * 1000));
    _pending = {{"id", lan::new_id()},
                {"kind", kind},
                {"requester_side", side},
                {"deadline", static_cast<double>(_wall_clock.unix_seconds()) + lifetime},
                {"timeout_seconds", lifetime},
                {"round_id", _round_id},
                {"revision", _revision}};
    Json wire = _pending;
    // The guest may answer only what the host asked, so this is true when the requester is the
    // local side.
    wire["can_respond"] = side == local_side();  // as the guest sees it
    _send("operation", wire);
    if (events.operation_requested) events.operation_requested(_operation_view(_pending));
    return true;
}

void LanSession::_finish_operation(bool accepted, const std::string& reason) {
    if (_pending.is_null()) return;
    // The request is copied and cleared before anything is sent or called, so a nested call from a
    // handler finds nothing pending and returns.
    Json op = _pending;
    _pending = nullptr;
    std::string why = reason;
    // The deadline wins over a late answer: a lapsed request is never carried out.
    if (_scheduler.now_ms() >= _pending_deadline_ms) {
        accepted = false;
        why = "timeout";
    }
    op["accepted"] = accepted;
    op["reason"] = why;
    op["message"] = _outcome_message(op.value("kind", ""), accepted, why);
    Json wire = op;
    wire["can_respond"] = op.value("requester_side", 0) == local_side();
    if (accepted) _transitioning = true;  // nothing may act between the answer and the change
    _send("finished", wire);
    if (events.operation_finished) events.operation_finished(_operation_view(op));
    // The change follows the announcement, so the guest sees "finished" before the "start" or
    // "snapshot" that results from it.
    if (accepted) {
        _carry_out(op);
        _transitioning = false;
    }
}

void LanSession::_carry_out(const Json& op) {
    if (!_channel || !_has_snapshot()) return;  // a callback left the room meanwhile
    const std::string kind = op.value("kind", "");
    if (kind == "restart") {
        _start_round();
    } else if (kind == "undo") {
        // The count is taken afresh from the game as it now stands, for the side that asked.
        const int n = lan::undo_count(*_game, op.value("requester_side", 0));
        if (n == 0) return;
        lan::take_back(*_game, n);
        // The revision goes up although the game gets shorter: taking back two moves at revision
        // 12 gives 13, not 10. Messages based on 12 are then recognisably out of date.
        ++_revision;
        _phase = "playing";
        _result = Json::object();
        _refresh_snapshot();
        const Json snapshot = _snapshot;
        _send("snapshot", {{"snapshot", snapshot}});
        if (events.snapshot_received) events.snapshot_received(snapshot);
        _publish_lobby();
    } else if (kind == "draw") {
        _end_game(0, "双方同意和棋");
    }
}

void LanSession::_resign_side(int side) {
    if (!_connected || _phase != "playing") return;
    // An open request is closed as refused before the game ends. That runs a handler which may
    // leave the room or end the game, so the state is tested again afterwards.
    if (!_pending.is_null()) _finish_operation(false, "resigned");
    if (!_connected || _phase != "playing") return;
    // The opponent wins: if side -1 resigns, the winner is 1. A winner of 0 stands for the agreed
    // draw.
    _end_game(-side, "认输");
}

void LanSession::_end_game(int winner, const std::string& reason) {
    _phase = "finished";
    _result = {{"winner", winner}, {"reason", reason}};
    ++_revision;
    _refresh_snapshot();
    const Json snapshot = _snapshot;
    _send("snapshot", {{"snapshot", snapshot}});
    if (events.snapshot_received) events.snapshot_received(snapshot);
    _publish_lobby();
}

}  // namespace xq
