// Room discovery over the in-memory network: a guest's list follows the rooms that answer
// its current query, forgets silent ones after five seconds, and believes no datagram that
// fails its checks; a host answers only well-formed queries.
#include <gtest/gtest.h>

#include "tests/duel/lan_test_support.h"

using namespace xq;
using namespace xq::testing;

namespace {

// Drives LanSession discovery over one in-memory hub, with hand-written devices standing opposite
// the real sessions, and moves time on by advancing the scheduler or settling frames. A scripted
// room must poll before it answers, because an answer has to carry the guest's current query and
// go back to the address it came from. The record built here passes the guest's checks, and bad
// answers are mostly this record with one field changed. Both tests of bad datagrams end with a
// good one that gets through, which shows that the earlier silence came from the faults.
Json answer_to(const std::string& query, const std::string& room_id) {
    return {{"magic", lan::MAGIC}, {"v", 1},
            {"type", "room"},      {"query", query},
            {"room_id", room_id},  {"room_name", "假房间"},
            {"host_name", "某人"}, {"port", 28765},
            {"players", 1},        {"phase", "waiting"}};
}

// A device that answers queries itself, with whatever the test writes.
struct ScriptedRoom {
    // Must stay declared before the socket: members are initialized in this order, and the socket
    // is bound through this network.
    net::LoopbackNetwork net;
    std::unique_ptr<net::DatagramSocket> socket;
    std::string last_query;
    int query_port = 0;
    std::string query_ip;
    ScriptedRoom(std::shared_ptr<net::LoopbackHub> hub, const std::string& ip)
        : net(std::move(hub), ip), socket(net.bind_datagram("0.0.0.0", 28766, 65536, nullptr)) {}
    // Reads waiting queries; true when one arrived.
    bool poll() {
        bool got = false;
        // Emptying the queue leaves the newest query and its sender in the fields; an answer to an
        // earlier one would be ignored.
        while (auto d = socket->receive()) {
            last_query = Json::parse(d->bytes)["query"];
            query_ip = d->from_ip;
            query_port = d->from_port;
            got = true;
        }
        return got;
    }
    // Uses the sender recorded by poll, so poll must have succeeded first or the test must fill in
    // the address itself.
    void answer(const std::string& bytes) { socket->send_to(query_ip, query_port, bytes); }
};

}  // namespace

TEST(LanDiscovery, AGuestListsAnOpenRoomSeesItFillUpAndForgetsItWhenItFallsSilent) {
    LanPair p;
    ASSERT_EQ(p.host.host_room("茶室", "房主", Json::object()), LanSession::Result::OK);
    ASSERT_EQ(p.guest.begin_discovery(), LanSession::Result::OK);
    p.settle();
    ASSERT_EQ(p.guest.rooms().size(), 1u);
    Json room = p.guest.rooms()[0];
    EXPECT_EQ(room["ip"], HOST_IP);
    EXPECT_EQ(room["port"], lan::GAME_PORT);
    EXPECT_EQ(room["room_name"], "茶室");
    EXPECT_EQ(room["host_name"], "房主");
    EXPECT_EQ(room["players"], 1);
    EXPECT_TRUE(room["joinable"]);
    EXPECT_EQ(room["id"], room["room_id"]);

    // Another device joins: the next answer lists two players and no free seat.
    net::LoopbackNetwork third_net(p.hub, "192.168.1.40");
    LanSession third(p.scheduler, p.wall, third_net);
    third.join_room(HOST_IP, lan::GAME_PORT, "第三人");
    // Long enough for the guest to send another query, so the entry is refreshed with the new
    // player count.
    p.scheduler.advance(1600);
    room = p.guest.rooms()[0];
    EXPECT_EQ(room["players"], 2);
    EXPECT_FALSE(room["joinable"]);
    EXPECT_FALSE(room["available"]);

    // The host leaves: the entry lives until five seconds after its last answer.
    p.host.leave_room();
    const auto announcements = p.guest_log.rooms.size();
    // The entry is still listed here only if the host's last answer was less than about 200 ms old
    // when it left. The next step brings the total to 5200 ms, past the five seconds.
    p.scheduler.advance(4800);
    EXPECT_EQ(p.guest.rooms().size(), 1u);
    p.scheduler.advance(400);
    EXPECT_TRUE(p.guest.rooms().empty());
    // The guest must also announce the removal, not just drop the entry from rooms().
    EXPECT_GT(p.guest_log.rooms.size(), announcements);
    EXPECT_TRUE(p.guest_log.rooms.back().empty());
    p.guest.stop_discovery();
    EXPECT_TRUE(p.guest_log.rooms.back().empty());
}

TEST(LanDiscovery, AnswersThatFailAnyCheckOrAnswerAnOlderQueryAreIgnored) {
    LanPair p;
    ScriptedRoom fake(p.hub, "192.168.1.50");
    p.guest.begin_discovery();
    p.settle(1);
    ASSERT_TRUE(fake.poll());
    const std::string first = fake.last_query;
    p.scheduler.advance(1500);
    ASSERT_TRUE(fake.poll());
    // If the query had not changed, the answer to the first one would still be current and the
    // first bad case below would test nothing.
    ASSERT_NE(fake.last_query, first);
    const std::string id = lan::new_id();
    // Starts from a fresh valid answer on each call, so faults do not add up.
    auto with = [&](const char* key, Json value) {
        Json a = answer_to(fake.last_query, id);
        a[key] = value;
        return a.dump();
    };
    Json deep = Json::array();
    // Sixteen wraps make 17 nested arrays, 18 levels with the record around them.
    for (int i = 0; i < 16; ++i) deep = Json::array({deep});
    const std::vector<std::string> bad = {
        answer_to(first, id).dump(),
        with("pad", std::string(lan::MAX_DISCOVERY_BYTES, 'x')),
        "{\"magic\":\"xiangqi-lan\",\"room_name\":\"\xc0\xaf\"}",
        "{\"magic\":",
        with("x", deep),
        with("magic", "other-game"),
        with("v", 2),
        with("type", "query"),
        with("port", 0),
        with("room_name", ""),
        with("host_name", "a\nb"),
        with("room_id", "XYZ"),
        with("phase", "lobby"),
        with("players", 3),
        with("players", 1.5),
    };
    for (const auto& b : bad) fake.answer(b);
    ScriptedRoom nowhere(p.hub, "0.1.2.3");  // not a usable source address
    // This device never polled, so the guest's address is set by hand. Its answer is otherwise
    // valid, which leaves the source address as the reason to refuse it.
    nowhere.query_ip = GUEST_IP;
    nowhere.query_port = fake.query_port;
    nowhere.answer(answer_to(fake.last_query, id).dump());
    p.settle(2);
    EXPECT_TRUE(p.guest.rooms().empty());
    // The same ID and query as in the refused answers, now accepted.
    fake.answer(answer_to(fake.last_query, id).dump());
    p.settle(1);
    ASSERT_EQ(p.guest.rooms().size(), 1u);
    EXPECT_EQ(p.guest.rooms()[0]["ip"], "192.168.1.50");
}

TEST(LanDiscovery, TheListHoldsAtMostSixtyFourRooms) {
    LanPair p;
    std::vector<std::unique_ptr<ScriptedRoom>> fakes;
    // One room more than the list may hold, each with its own address. They are bound before
    // discovery begins so that the first query reaches them.
    for (int i = 0; i < 65; ++i)
        fakes.push_back(std::make_unique<ScriptedRoom>(p.hub, "10.0.0." + std::to_string(i + 1)));
    p.guest.begin_discovery();
    for (auto& f : fakes) {
        ASSERT_TRUE(f->poll());
        f->answer(answer_to(f->last_query, lan::new_id()).dump());
    }
    // 65 answers at 32 a frame need three frames (32 + 32 + 1); the fourth is spare.
    p.settle(4);  // 32 datagrams a frame
    EXPECT_EQ(p.guest.rooms().size(), lan::MAX_ROOMS);
}

TEST(LanDiscovery, AHostAnswersOnlyWellFormedQueries) {
    LanPair p;
    p.host.host_room("茶室", "房主", Json::object());
    net::LoopbackNetwork asker_net(p.hub, "192.168.1.60");
    // Port 0 asks for any free port, so the host has to reply to the port the query came from.
    auto asker = asker_net.bind_datagram("0.0.0.0", 0, 65536, nullptr);
    const Json good = {
        {"magic", lan::MAGIC}, {"v", 1}, {"type", "query"}, {"query", lan::new_id()}};
    auto with = [&](const char* key, Json value) {
        Json q = good;
        q[key] = value;
        return q.dump();
    };
    // The last entry is valid JSON but an array, not a record; the text "1" must not pass for the
    // number 1.
    for (const auto& b :
         {with("query", "short"), with("type", "room"), with("v", "1"), with("magic", "x"),
          with("pad", std::string(1100, 'y')), std::string("[]")})
        asker->send_to(HOST_IP, 28766, b);
    p.settle(2);
    EXPECT_FALSE(asker->receive().has_value());
    asker->send_to(HOST_IP, 28766, good.dump());
    p.settle(1);
    const auto answer = asker->receive();
    ASSERT_TRUE(answer.has_value());
    const Json a = Json::parse(answer->bytes);
    // The echoed query is what lets a guest match an answer to its current question.
    EXPECT_EQ(a["query"], good["query"]);
    EXPECT_EQ(a["phase"], "waiting");
    EXPECT_EQ(a["players"], 1);
    EXPECT_TRUE(lan::is_valid_id(a["room_id"]));
}
