// Room discovery datagrams. The first byte picks the side under test ('H' a host's answer
// socket, anything else a guest looking for rooms); the rest is one datagram per line,
// where "@Q" stands for the guest's current query id. Promises: the guest's list holds at
// most 64 rooms and only entries whose every field passed its check; a host answers only
// with a well-formed answer that echoes the query.
#include <string>

#include "duel/lan_session.h"
#include "fuzz/fuzz_input.h"
#include "platform/net/loopback_network.h"
#include "platform/virtual_scheduler.h"

using xq::fuzz::require;
using Json = nlohmann::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all = xq::fuzz::text_of(data, size);
    if (all.empty()) return 0;
    const bool host_side = all[0] == 'H';
    xq::VirtualScheduler scheduler(16);
    xq::FakeWallClock wall;
    auto hub = std::make_shared<xq::net::LoopbackHub>();
    xq::net::LoopbackNetwork device(hub, "192.168.1.10"), peer_net(hub, "192.168.1.30");
    xq::LanSession session(scheduler, wall, device);
    auto peer =
        peer_net.bind_datagram("0.0.0.0", host_side ? 0 : xq::lan::DISCOVERY_PORT, 65536, nullptr);
    std::string query = "none";
    if (host_side) {
        session.host_room("房间", "房主", Json::object());
    } else {
        session.begin_discovery();
    }
    std::size_t at = 1;
    for (int n = 0; at <= all.size() && n < 100; ++n) {
        const std::size_t nl = all.find('\n', at);
        const std::size_t end = nl == std::string_view::npos ? all.size() : nl;
        std::string datagram(all.substr(at, end - at));
        at = end + 1;
        int reply_port = 0;
        while (auto q = peer->receive()) {  // the guest's latest query and where it came from
            const Json j = Json::parse(q->bytes, nullptr, false);
            if (j.is_object() && j.contains("query") && j["query"].is_string()) query = j["query"];
            reply_port = q->from_port;
        }
        for (std::size_t p; (p = datagram.find("@Q")) != std::string::npos;)
            datagram.replace(p, 2, query);
        peer->send_to("192.168.1.10", host_side ? xq::lan::DISCOVERY_PORT : reply_port, datagram);
        scheduler.advance(16);
        if (host_side) {
            while (auto a = peer->receive()) {
                require(a->size <= xq::lan::MAX_DISCOVERY_BYTES, "an answer fits a datagram");
                const Json j = Json::parse(a->bytes, nullptr, false);
                require(j.is_object() && j["type"] == "room" && j["magic"] == xq::lan::MAGIC,
                        "an answer is a room answer");
                require(xq::lan::is_valid_id(j["query"]), "an answer echoes a valid query id");
            }
        } else {
            const auto rooms = session.rooms();
            require(rooms.size() <= xq::lan::MAX_ROOMS, "at most 64 rooms");
            for (const Json& r : rooms) {
                require(xq::lan::is_ipv4(r["ip"].get<std::string>()), "a room's address");
                require(xq::lan::is_port(r["port"]), "a room's port");
                require(xq::lan::is_name(r["room_name"]) && xq::lan::is_name(r["host_name"]),
                        "a room's names");
                require(xq::lan::is_valid_id(r["room_id"]), "a room's id");
                const bool joinable = r["phase"] == "waiting" && r["players"] == 1;
                require(r["joinable"] == joinable, "joinable exactly for a waiting room of one");
            }
        }
    }
    return 0;
}
