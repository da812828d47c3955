// Peer messages of a LAN room. The first byte picks the side under test ('H' the host,
// anything else the guest); the rest is one message text per line, delivered in order
// from a scripted peer that has connected. Facing a host, "@S" and "@R" in a line stand
// for the room's session id and current round id (which a peer learns from the host's
// messages). Promises
// checked after every message: the session's snapshot describes exactly its own game,
// that game replays legally from the room's start position, and revisions never go back.
#include <optional>
#include <string>
#include <vector>

#include "duel/duel_setup.h"
#include "duel/lan_session.h"
#include "fuzz/fuzz_input.h"
#include "platform/net/loopback_network.h"
#include "platform/virtual_scheduler.h"

using xq::fuzz::require;
using Json = nlohmann::json;

namespace {

// The referee's copy of the session's game, replayed from the room's start position. It is
// kept between messages and only the moves that changed are played or taken back, so a long
// game followed by many short messages costs one replay, not one full replay per message.
struct Referee {
    Json config;
    std::optional<xq::Game> replay;
    std::int64_t last_revision = -1;

    void check(const Json& snap, const xq::Game* game) {
        if (!game || snap.empty()) return;
        require(snap["moves"] == Json(game->codes()), "the snapshot's moves are the game's");
        require(snap["fen"] == game->fen(), "the snapshot's position is the game's");
        if (!replay || snap["config"] != config) {
            config = snap["config"];
            replay = xq::lan::start_game(xq::DuelSetup::starting_fen(config),
                                         config.value("first_side", 1));
            require(replay.has_value(), "the room's start position parses");
        }
        const auto& codes = game->codes();
        std::size_t same = 0;
        while (same < replay->size() && same < codes.size() && replay->codes()[same] == codes[same])
            ++same;
        while (replay->size() > same) require(replay->take_back(), "a replayed move takes back");
        for (std::size_t i = same; i < codes.size(); ++i)
            require(replay->play(codes[i]), "every move is legal");
        require(replay->fen() == game->fen(), "the replay reaches the same position");
        const std::int64_t revision = snap["revision"].get<std::int64_t>();
        require(revision >= last_revision, "revisions never go back");
        last_revision = revision;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all = xq::fuzz::text_of(data, size);
    if (all.empty()) return 0;
    const bool host_side = all[0] == 'H';
    std::vector<std::string> lines;
    std::size_t at = 1;
    while (at <= all.size() && lines.size() < 200) {
        const std::size_t nl = all.find('\n', at);
        const std::size_t end = nl == std::string_view::npos ? all.size() : nl;
        lines.emplace_back(all.substr(at, end - at));
        at = end + 1;
    }

    xq::VirtualScheduler scheduler(20);
    xq::FakeWallClock wall;
    auto hub = std::make_shared<xq::net::LoopbackHub>();
    xq::net::LoopbackNetwork host_net(hub, "192.168.1.10"), guest_net(hub, "192.168.1.20");
    xq::LanSession session(scheduler, wall, host_side ? host_net : guest_net);
    std::unique_ptr<xq::net::MessageChannel> peer;
    if (host_side) {
        // The rules the recorded seeds were agreed on: one change, so revision 1.
        session.host_room("房间", "房主", {{"red_removed", {"horse_left"}}});
        session.update_config({{"first_side", 1}});
        peer = guest_net.connect("192.168.1.10", xq::lan::GAME_PORT, nullptr);
    } else {
        peer = host_net.listen("0.0.0.0", xq::lan::GAME_PORT, nullptr);
        session.join_room("192.168.1.10", xq::lan::GAME_PORT, "客人");
    }
    scheduler.advance(20);
    std::vector<xq::net::ChannelEvent> events;
    xq::net::PeerId id = 0;
    std::string session_id;
    auto drain = [&] {
        events.clear();
        peer->service(events, 100000);
        for (const auto& e : events) {
            if (e.kind == xq::net::ChannelEvent::Kind::CONNECTED) id = e.peer;
            // Only the welcome is read (for the session id): parsing every later message
            // of the host would cost the harness as much as the session under test.
            if (e.kind != xq::net::ChannelEvent::Kind::MESSAGE || !host_side || !session_id.empty())
                continue;
            const Json m = Json::parse(e.text, nullptr, false);
            if (m.is_object() && m.value("type", "") == "welcome") session_id = m["session"];
        }
    };
    drain();
    Referee referee;
    Json snap = session.get_snapshot();
    for (auto line : lines) {
        const std::string round = snap.value("round_id", "");
        for (std::size_t p; host_side && (p = line.find("@R")) != std::string::npos;)
            line.replace(p, 2, round);
        for (std::size_t p; host_side && (p = line.find("@S")) != std::string::npos;)
            line.replace(p, 2, session_id);
        peer->send(id, line);
        scheduler.advance(20);  // one message a frame keeps inside the rate limit
        drain();
        if (host_side) {
            // The host does its part of a game: ready when a guest is in, start when both are.
            const Json lobby = session.get_lobby();
            if (session.phase() == "waiting" && lobby["guest_name"] != "") {
                if (lobby["host_ready"] == false) session.set_ready(true);
                if (lobby["guest_ready"] == true) session.start_match();
            }
        }
        snap = session.get_snapshot();
        referee.check(snap, session.game());
    }
    return 0;
}
