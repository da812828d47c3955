// LanSession, room discovery: the guest's queries and the list of rooms heard, and the
// host's answers. Each datagram passes the size, source, UTF-8 and JSON checks before its
// fields are read; at most 32 datagrams are looked at per frame on each socket.
#include <algorithm>
#include <cmath>

#include "duel/lan_session.h"

namespace xq {

using Json = nlohmann::json;

namespace {

// A flood of datagrams can then take only a bounded share of one frame; what is still queued waits
// for the next.
constexpr int DATAGRAMS_PER_FRAME = 32;
constexpr int RECEIVE_BUFFER = 65536;

// The checks shared by both directions; the object when the datagram may be read further.
std::optional<Json> read_datagram(const net::Datagram& d, const char* type) {
    // The size reported and the bytes held must agree, and both tests come before any byte is
    // scanned.
    if (d.size > lan::MAX_DISCOVERY_BYTES || d.bytes.size() != d.size) return std::nullopt;
    if (!lan::is_ipv4(d.from_ip) || !lan::is_port(d.from_port)) return std::nullopt;
    if (!lan::is_utf8(d.bytes)) return std::nullopt;
    auto obj = lan::parse_object(d.bytes);
    if (!obj) return std::nullopt;
    const auto magic = obj->find("magic");
    const auto v = obj->find("v");
    const auto t = obj->find("type");
    // A value of another JSON type simply compares unequal, so neither this test nor the one on
    // the type needs a string check first.
    if (magic == obj->end() || *magic != lan::MAGIC) return std::nullopt;
    if (v == obj->end() || lan::integer(*v, 1, 1) != std::optional<std::int64_t>(1))
        return std::nullopt;
    if (t == obj->end() || *t != type) return std::nullopt;
    return obj;
}

// The floor keeps a tiny, zero or negative setting from querying on every frame or expiring a room
// in the frame that heard it: 0.02 s gives 20 and becomes 100, while 2.5 s gives 2500.
std::int64_t ms_at_least_100(double seconds) {
    return std::max<std::int64_t>(100, static_cast<std::int64_t>(std::llround(seconds * 1000)));
}

}  // namespace

LanSession::Result LanSession::begin_discovery() {
    // Already running counts as success, but no new query goes out; refresh_rooms is the call that
    // sends one.
    if (_discovery_socket) return Result::OK;
    if (!lan::is_port(_settings.discovery_port)) return Result::INVALID_PARAMETER;
    std::string error;
    // Port 0 lets the system choose a free port. Hosts answer to the port a query came from, so
    // the guest needs no fixed one.
    _discovery_socket = _network.bind_datagram(_settings.bind_address, 0, RECEIVE_BUFFER, &error);
    if (!_discovery_socket) {
        _status("无法启动局域网发现");
        return Result::CANT_CREATE;
    }
    _ensure_frame();
    _send_query();
    return Result::OK;
}

void LanSession::refresh_rooms() {
    if (!_discovery_socket) {
        // A successful start sends the query itself, and a failed one leaves no socket for
        // _send_query to use, so both cases end here.
        begin_discovery();
        return;
    }
    _send_query();
}

void LanSession::stop_discovery() {
    _discovery_socket.reset();
    _rooms.clear();
    _query_id.clear();
    if (events.rooms_changed) events.rooms_changed({});
}

std::vector<Json> LanSession::rooms() const {
    std::vector<Json> out;
    for (const auto& [key, room] : _rooms) out.push_back(room.entry);
    return out;
}

void LanSession::_announce_rooms() {
    if (events.rooms_changed) events.rooms_changed(rooms());
}

void LanSession::_send_query() {
    // Each query gets a new ID, and from here on _discovery_frame drops answers to the previous
    // one. Rooms already listed stay until their time runs out, so the list does not empty between
    // queries.
    _query_id = lan::new_id();
    const std::string text = lan::to_text(
        {{"magic", lan::MAGIC}, {"v", lan::PROTOCOL}, {"type", "query"}, {"query", _query_id}});
    for (const auto& target : _settings.discovery_targets)
        if (lan::is_ipv4(target))
            _discovery_socket->send_to(target, _settings.discovery_port, text);
    _next_query_ms = _scheduler.now_ms() + ms_at_least_100(_settings.discovery_interval_seconds);
    _announce_rooms();
}

// Needs an open discovery socket. Reads the answers, drops rooms that have gone silent, then
// queries or announces. The event fires as the last step, so a handler that stops discovery cannot
// pull the socket or the list from under the loops above.
void LanSession::_discovery_frame() {
    const std::int64_t now = _scheduler.now_ms();
    bool changed = false;
    for (int i = 0; i < DATAGRAMS_PER_FRAME; ++i) {
        const auto d = _discovery_socket->receive();
        if (!d) break;
        const auto obj = read_datagram(*d, "room");
        if (!obj) continue;
        const Json& a = *obj;
        const auto query = a.find("query");
        if (query == a.end() || !query->is_string() || *query != _query_id) continue;
        const auto port = a.find("port");
        const auto room_name = a.find("room_name");
        const auto host_name = a.find("host_name");
        const auto room_id = a.find("room_id");
        const auto phase = a.find("phase");
        const auto players_v = a.find("players");
        if (port == a.end() || !lan::is_port(*port)) continue;
        if (room_name == a.end() || !lan::is_name(*room_name)) continue;
        if (host_name == a.end() || !lan::is_name(*host_name)) continue;
        if (room_id == a.end() || !lan::is_valid_id(*room_id)) continue;
        if (phase == a.end() ||
            (*phase != "waiting" && *phase != "playing" && *phase != "finished"))
            continue;
        const auto players = players_v == a.end() ? std::nullopt : lan::integer(*players_v, 1, 2);
        if (!players) continue;
        // The port passed is_port above, so this optional holds a value.
        const int p = static_cast<int>(*lan::integer(*port, 1, 65535));
        // The address comes from the datagram and not from its text, so an answer can only list a
        // room at its own source address. Adding the port keeps two rooms on one device apart.
        const std::string key = d->from_ip + ":" + std::to_string(p);
        auto it = std::find_if(_rooms.begin(), _rooms.end(),
                               [&](const auto& r) { return r.first == key; });
        // A full list refuses new rooms but still refreshes those it holds.
        if (it == _rooms.end() && _rooms.size() >= lan::MAX_ROOMS) continue;
        const bool joinable = *phase == "waiting" && *players == 1;
        Json entry = {{"ip", d->from_ip},        {"port", p},
                      {"room_name", *room_name}, {"host_name", *host_name},
                      {"phase", *phase},         {"players", *players},
                      {"joinable", joinable},    {"available", joinable},
                      {"room_id", *room_id},     {"id", *room_id},
                      {"last_seen_ms", now}};
        if (it == _rooms.end()) {
            _rooms.push_back({key, Room{std::move(entry), now}});
            changed = true;
        } else {
            const Json& old = it->second.entry;
            // Only these three fields count as a change. A new room or host name is stored at once
            // but announced with the next query or other change.
            if (old["players"] != entry["players"] || old["phase"] != entry["phase"] ||
                old["room_id"] != entry["room_id"])
                changed = true;
            // Replaced even when nothing changed, because this renews the time of last contact.
            it->second = Room{std::move(entry), now};
        }
    }
    // Expiry runs after the reading, so a room heard in this frame has age 0 and stays. With a
    // limit of 3000 ms, a room last seen at 10000 is kept at 12999 and dropped at 13000.
    const std::int64_t ttl = ms_at_least_100(_settings.rooms_ttl_seconds);
    const auto before = _rooms.size();
    _rooms.erase(std::remove_if(_rooms.begin(), _rooms.end(),
                                [&](const auto& r) { return now - r.second.last_seen_ms >= ttl; }),
                 _rooms.end());
    if (_rooms.size() != before) changed = true;
    if (now >= _next_query_ms)
        _send_query();  // announces the list too
    else if (changed)
        _announce_rooms();
}

void LanSession::_answer_frame() {
    for (int i = 0; i < DATAGRAMS_PER_FRAME && _answer_socket; ++i) {
        const auto d = _answer_socket->receive();
        if (!d) break;
        const auto obj = read_datagram(*d, "query");
        if (!obj) continue;
        const auto query = obj->find("query");
        // The ID is echoed in the answer, so the strict form also limits what a sender can have
        // repeated back.
        if (query == obj->end() || !lan::is_valid_id(*query)) continue;
        if (_phase != "waiting" && _phase != "playing" && _phase != "finished") continue;
        // A guest peer of 0 means the seat is free, giving one player; with phase "waiting" that
        // is the pair the guest's list shows as joinable.
        const Json answer = {{"magic", lan::MAGIC},
                             {"v", lan::PROTOCOL},
                             {"type", "room"},
                             {"query", *query},
                             {"room_id", _session_id},
                             {"room_name", _room_name},
                             {"host_name", _host_name},
                             {"port", _room_port},
                             {"players", _guest_peer != 0 ? 2 : 1},
                             {"phase", _phase}};
        _answer_socket->send_to(d->from_ip, d->from_port, lan::to_text(answer));
    }
}

}  // namespace xq
