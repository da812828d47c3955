// A room over the real transports on 127.0.0.1: UDP discovery finds the room, the guest
// joins over ENet, both play, agree a take-back and a draw, and see the same board after
// every step; a further device is turned away; closing the room reaches the guest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/net/system_network.h"
#include "tests/duel/lan_test_support.h"

using namespace xq;
using namespace xq::testing;

namespace {

struct RealPair {
    VirtualScheduler scheduler{16};
    FakeWallClock wall;
    net::SystemNetwork network;
    LanSession::Settings settings;
    std::unique_ptr<LanSession> host, guest;
    EventLog host_log, guest_log;

    RealPair() {
        // Ports of our own per process, so parallel runs do not collide.
        const int base = 30000 + static_cast<int>(getpid() % 10000) * 2;
        settings.bind_address = "127.0.0.1";
        settings.game_port = base;
        settings.discovery_port = base + 1;
        settings.discovery_targets = {"127.0.0.1"};
        host = std::make_unique<LanSession>(scheduler, wall, network, settings);
        guest = std::make_unique<LanSession>(scheduler, wall, network, settings);
        host_log.attach(*host);
        guest_log.attach(*guest);
    }
    // Runs frames (with real pauses, so the sockets get their turn) until `done` holds or
    // five real seconds pass.
    bool pump(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            scheduler.advance(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool agree() const {
        return host->get_snapshot() == guest->get_snapshot() &&
               host->game()->board() == guest->game()->board();
    }
};

}  // namespace

TEST(LanOverEnet, FindJoinPlayTakeBackAndDrawOnLoopback) {
    RealPair r;
    ASSERT_EQ(r.host->host_room("本机房间", "房主", Json::object()), LanSession::Result::OK);
    ASSERT_EQ(r.guest->begin_discovery(), LanSession::Result::OK);
    ASSERT_TRUE(r.pump([&] { return !r.guest->rooms().empty(); }));
    const Json room = r.guest->rooms()[0];
    EXPECT_EQ(room["ip"], "127.0.0.1");
    EXPECT_EQ(room["room_name"], "本机房间");
    r.guest->stop_discovery();

    ASSERT_EQ(r.guest->join_room(room["ip"], room["port"], "客人"), LanSession::Result::OK);
    ASSERT_TRUE(r.pump([&] { return r.guest->is_room_connected(); }));
    r.host->set_ready(true);
    r.guest->set_ready(true);
    ASSERT_TRUE(r.pump([&] { return r.host->get_lobby()["guest_ready"] == true; }));
    ASSERT_TRUE(r.host->start_match());
    ASSERT_TRUE(r.pump([&] { return r.guest->game() != nullptr; }));

    // A further device is turned away while the guest plays on.
    LanSession third(r.scheduler, r.wall, r.network, r.settings);
    EventLog third_log;
    third_log.attach(third);
    third.join_room("127.0.0.1", r.settings.game_port, "第三人");

    const char* codes[] = {"h2e2", "h9g7", "h0g2", "i9h9", "i0h0", "b9c7"};
    for (std::size_t i = 0; i < std::size(codes); ++i) {
        LanSession& mover = i % 2 == 0 ? *r.host : *r.guest;
        ASSERT_TRUE(mover.request_move(mv(codes[i]))) << codes[i];
        ASSERT_TRUE(r.pump([&] { return r.guest->game()->codes().size() == i + 1 && r.agree(); }))
            << codes[i];
    }
    EXPECT_TRUE(r.pump([&] { return !third_log.lost.empty(); }));
    EXPECT_EQ(third_log.lost.back(), LanSession::CONNECT_FAILED);
    EXPECT_TRUE(r.guest->is_room_connected());

    ASSERT_TRUE(r.guest->request_operation("undo"));
    ASSERT_TRUE(r.pump([&] { return !r.host_log.requests.empty(); }));
    r.host->respond_operation(r.host_log.requests.back()["id"], true);
    ASSERT_TRUE(r.pump([&] { return r.guest->game()->codes().size() == 5 && r.agree(); }));

    ASSERT_TRUE(r.host->request_operation("draw"));
    ASSERT_TRUE(r.pump([&] { return r.guest->has_pending_operation(); }));
    r.guest->respond_operation(r.guest_log.requests.back()["id"], true);
    ASSERT_TRUE(r.pump([&] { return r.guest->phase() == "finished" && r.agree(); }));
    EXPECT_EQ(r.guest->get_snapshot()["result"]["reason"], "双方同意和棋");

    r.host->leave_room();
    ASSERT_TRUE(r.pump([&] { return !r.guest_log.lost.empty(); }));
    EXPECT_EQ(r.guest_log.lost.back(), LanSession::HOST_LOST);
    EXPECT_EQ(r.guest->get_snapshot()["phase"], "disconnected");
}
