// LAN rooms end to end over the in-memory network in virtual time: joining and the lobby,
// committed moves on both boards, the host's refusals, agreed take-backs, draws and
// restarts with their deadline, resignation, the move limit, and lost connections.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "tests/duel/lan_test_support.h"

using namespace xq;
using namespace xq::testing;

namespace {

// A legal game of exactly `n` moves in which no position repeats and nobody is mated,
// from quiet random play (seeded).
std::vector<std::string> long_game(int n) {
    auto match = *lan::start_game(BoardState().to_fen(BoardState::RED), 1);
    std::set<std::string> seen{match.fen()};
    // The fixed seed makes runs repeatable, though std::shuffle may order the moves differently
    // under another standard library.
    std::mt19937 rng(1024);
    std::vector<std::string> codes;
    while (static_cast<int>(codes.size()) < n) {
        auto legal = match.legal_moves();
        std::shuffle(legal.begin(), legal.end(), rng);
        // Moves to an empty square go first and captures last, each group keeping its random
        // order. A capture is tried only when no quiet move will do, which helps to keep enough
        // pieces on the board for a long game.
        std::stable_partition(legal.begin(), legal.end(),
                              [&](const Move& m) { return match.board().get_piece(m.to()) == 0; });
        bool moved = false;
        for (const Move& m : legal) {
            // The move is tried on a copy, so a rejected one leaves match as it was.
            auto next = match;
            next.play(m);
            const auto out = lan::match_outcome(next);
            // With n = 1024, last is true when 1023 moves are held. Only then may the game end,
            // and only by the move limit; a repeated position is rejected at any point.
            const bool last = static_cast<int>(codes.size()) + 1 == n;
            if (seen.count(next.fen()) || (out && !(last && out->reason == EndReason::MOVE_LIMIT)))
                continue;
            seen.insert(next.fen());
            match = next;
            codes.push_back(match.codes().back());
            moved = true;
            break;
        }
        // There is no backtracking: a dead end gives an empty list, and the caller has to check
        // the length.
        if (!moved) return {};
    }
    return codes;
}

std::string request_id(const EventLog& log) {
    // Gives the newest request, so call it after settle has delivered one; back on an empty list
    // is undefined.
    return log.requests.back()["id"].get<std::string>();
}

}  // namespace

TEST(LanRoom, GuestJoinsTheLobbyAndBothBoardsFollowEveryCommittedMove) {
    LanPair p;
    ASSERT_EQ(p.host.host_room("茶室", "房主", Json::object()), LanSession::Result::OK);
    // The spaces around the name are trimmed on the way, and the host's lobby shows it without
    // them.
    ASSERT_EQ(p.guest.join_room(HOST_IP, lan::GAME_PORT, " 客人 "), LanSession::Result::OK);
    p.settle();
    EXPECT_TRUE(p.guest.is_room_connected());
    EXPECT_TRUE(p.guest_log.has_status("已加入房间"));
    EXPECT_TRUE(p.host_log.has_status("对方已加入，请双方准备"));
    EXPECT_EQ(p.host_log.lobbies.back()["guest_name"], "客人");
    EXPECT_EQ(p.guest.local_side(), -1);

    EXPECT_FALSE(p.host.start_match());
    EXPECT_TRUE(p.host_log.has_status("双方准备后才能开始"));
    p.host.set_ready(true);
    p.guest.set_ready(true);
    p.settle();
    ASSERT_TRUE(p.host.start_match());
    p.settle();
    ASSERT_EQ(p.guest_log.starts.size(), 1u);
    EXPECT_EQ(p.guest_log.starts[0]["revision"], 0);
    EXPECT_TRUE(p.boards_agree());

    EXPECT_FALSE(p.guest.request_move(mv("h7e7")));  // not Black's turn
    for (const char* code : {"h2e2", "h9g7", "h0g2", "i9h9"}) {
        ASSERT_TRUE(p.play(code)) << code;
        EXPECT_TRUE(p.boards_agree()) << code;
    }
    EXPECT_EQ(p.guest.get_snapshot()["revision"], 4);
    EXPECT_EQ(p.guest_log.moves.back()["move"], "i9h9");
    EXPECT_EQ(p.host_log.moves.size(), 4u);
    // After four moves it is Red's turn again, so the refusal comes from the move itself and not
    // from the turn: e0 to e2 is two steps, and a king moves one.
    EXPECT_FALSE(p.host.request_move(mv("e0e2")));  // the king never leaves its palace
}

TEST(LanRoom, AnIntentFormedOnAnOutdatedPositionIsRejectedAndResynchronised) {
    LanPair p;
    p.start();
    ASSERT_TRUE(p.play("h2e2"));
    // The guest moves while the host, at the same moment, asks for a take-back: the host
    // opens its request first, so the guest's move no longer fits and is refused.
    ASSERT_TRUE(p.guest.request_move(mv("h9g7")));
    // Both calls come before settle, so the move and the request cross on the way. With a settle
    // between them the move would simply be committed.
    ASSERT_TRUE(p.host.request_operation("undo"));
    p.settle();
    EXPECT_TRUE(p.guest_log.has_status(LanSession::MOVE_REJECTED));
    EXPECT_FALSE(p.guest.intent_pending());
    EXPECT_EQ(p.guest.game()->codes(), std::vector<std::string>{"h2e2"});
    EXPECT_TRUE(p.boards_agree());
    ASSERT_EQ(p.guest_log.requests.size(), 1u);
    EXPECT_TRUE(p.guest_log.requests[0]["can_respond"]);
}

TEST(LanRoom, TakeBackRemovesOneOrTwoMovesOfTheRequester) {
    LanPair p;
    p.start();
    ASSERT_TRUE(p.play("h2e2"));
    EXPECT_FALSE(p.guest.request_operation("undo"));  // Black has nothing to take back
    ASSERT_TRUE(p.play("h9g7"));
    // Red asks with Black's move last: both moves go, Red is to move again.
    ASSERT_TRUE(p.host.request_operation("undo"));
    p.settle();
    p.guest.respond_operation(request_id(p.guest_log), true);
    p.settle();
    EXPECT_TRUE(p.host.game()->codes().empty());
    EXPECT_EQ(p.guest.game()->side_to_move(), BoardState::RED);
    // Two moves and the take-back make 1 + 1 + 1 = 3. The revision climbs even when the move list
    // shrinks, so messages from before the take-back can still be told to be old.
    EXPECT_EQ(p.guest.get_snapshot()["revision"], 3);
    EXPECT_EQ(p.guest_log.finished.back()["message"], "双方已同意悔棋");
    EXPECT_TRUE(p.boards_agree());
    // Right after its own move, one.
    ASSERT_TRUE(p.play("b2e2"));
    ASSERT_TRUE(p.play("b9c7"));
    ASSERT_TRUE(p.guest.request_operation("undo"));
    p.settle();
    p.host.respond_operation(request_id(p.host_log), true);
    p.settle();
    // Black asked with its own move last, so only b9c7 goes and Black is to move again.
    EXPECT_EQ(p.guest.game()->codes(), std::vector<std::string>{"b2e2"});
    EXPECT_EQ(p.host.game()->side_to_move(), BoardState::BLACK);
    EXPECT_TRUE(p.boards_agree());
    // A refusal changes nothing and both devices say who refused.
    ASSERT_TRUE(p.host.request_operation("undo"));
    p.settle();
    p.guest.respond_operation(request_id(p.guest_log), false);
    p.settle();
    EXPECT_EQ(p.host_log.finished.back()["message"], "对方拒绝了悔棋");
    EXPECT_EQ(p.guest_log.finished.back()["message"], "对方拒绝了悔棋");
    EXPECT_EQ(p.host.game()->codes().size(), 1u);
}

TEST(LanRoom, ARequestLapsesAfterTwelveSecondsEvenWhenAcceptedLate) {
    LanPair p;
    p.start();
    ASSERT_TRUE(p.host.request_operation("draw"));
    p.settle();
    EXPECT_DOUBLE_EQ(p.guest_log.requests.back()["timeout_seconds"].get<double>(), 12.0);
    // Twelve seconds are 12000 ms, so at 11800 the request is still open, and 300 more carry it
    // past the deadline.
    p.scheduler.advance(11800);
    EXPECT_TRUE(p.guest.has_pending_operation());
    p.scheduler.advance(300);
    p.settle();
    ASSERT_EQ(p.guest_log.finished.size(), 1u);
    EXPECT_EQ(p.guest_log.finished[0]["reason"], "timeout");
    EXPECT_EQ(p.guest_log.finished[0]["message"], "和棋请求超时，已拒绝");

    ASSERT_TRUE(p.host.request_operation("draw"));
    p.settle();
    // This advances 12000 - 96 - 8 = 11896 ms. The acceptance is sent near the end of the twelve
    // seconds and reaches the host too late; the host decides, so the answer counts for nothing.
    p.scheduler.advance(12000 - 6 * 16 - 8);
    p.guest.respond_operation(request_id(p.guest_log), true);
    p.settle();
    EXPECT_EQ(p.host_log.finished.back()["reason"], "timeout");
    EXPECT_FALSE(p.host_log.finished.back()["accepted"]);
    EXPECT_EQ(p.host.phase(), "playing");
    EXPECT_EQ(p.guest.get_snapshot()["result"], Json::object());
}

TEST(LanRoom, AgreedDrawEndsTheGameAndAnAgreedRestartBeginsANewRound) {
    LanPair p;
    p.start();
    ASSERT_TRUE(p.play("h2e2"));
    ASSERT_TRUE(p.guest.request_operation("draw"));
    p.settle();
    p.host.respond_operation(request_id(p.host_log), true);
    p.settle();
    EXPECT_EQ(p.guest.phase(), "finished");
    EXPECT_EQ(p.guest.get_snapshot()["result"], (Json{{"winner", 0}, {"reason", "双方同意和棋"}}));
    EXPECT_TRUE(p.boards_agree());
    EXPECT_FALSE(p.host.request_operation("draw"));  // not after the end
    const std::string old_round = p.guest.get_snapshot()["round_id"];
    ASSERT_TRUE(p.host.request_operation("restart"));
    p.settle();
    p.guest.respond_operation(request_id(p.guest_log), true);
    p.settle();
    ASSERT_EQ(p.guest_log.starts.size(), 2u);
    EXPECT_NE(p.guest.get_snapshot()["round_id"], old_round);
    // The revision runs on into the new round instead of going back to 0, so a restart still
    // counts as newer than the finished game.
    EXPECT_EQ(p.guest.get_snapshot()["revision"], 3);  // move, draw, restart
    EXPECT_EQ(p.guest.phase(), "playing");
    EXPECT_TRUE(p.boards_agree());
}

TEST(LanRoom, ResigningWhileATakeBackIsPendingCancelsItThenEndsTheGame) {
    LanPair p;
    p.start();
    ASSERT_TRUE(p.play("h2e2"));
    ASSERT_TRUE(p.play("h9g7"));
    ASSERT_TRUE(p.guest.request_operation("undo"));
    p.settle();
    ASSERT_TRUE(p.host.has_pending_operation());
    p.host.resign();
    p.settle();
    // Each log holds one outcome, the cancellation. The resignation is not an answer to the
    // request; it shows up in the result, where the winner is -1 because the host plays Red, side
    // 1.
    for (const EventLog* log : {&p.host_log, &p.guest_log}) {
        ASSERT_EQ(log->finished.size(), 1u);
        EXPECT_EQ(log->finished[0]["message"], "悔棋请求已取消");
    }
    EXPECT_EQ(p.guest.get_snapshot()["result"], (Json{{"winner", -1}, {"reason", "认输"}}));
    EXPECT_EQ(p.guest.game()->codes().size(), 2u);
    EXPECT_TRUE(p.boards_agree());
}

TEST(LanRoom, TheThousandAndTwentyFourthMoveEndsTheGameAsADraw) {
    const auto codes = long_game(lan::MAX_MOVES);
    // An empty list from long_game would let the loop below pass without playing a move, so the
    // length is asserted first.
    ASSERT_EQ(codes.size(), static_cast<std::size_t>(lan::MAX_MOVES));
    LanPair p;
    p.start();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Each move must come from the device whose turn it is, since a session refuses to move
        // out of turn.
        LanSession& mover = p.host.game()->side_to_move() == p.host.local_side() ? p.host : p.guest;
        ASSERT_TRUE(mover.request_move(mv(codes[i].c_str()))) << i;
        p.settle(3);
        // Checked after every move, so a failure stops at the move that caused it rather than at
        // the end of the game.
        ASSERT_EQ(p.guest.game()->codes().size(), i + 1);
    }
    const Json draw = {{"winner", 0}, {"reason", "步数上限"}};
    EXPECT_EQ(p.host.get_snapshot()["result"], draw);
    EXPECT_EQ(p.guest.get_snapshot()["result"], draw);
    EXPECT_EQ(p.guest.phase(), "finished");
    EXPECT_TRUE(p.boards_agree());
}

TEST(LanRoom, ASecondDeviceIsClosedAndASilentOneIsDroppedAfterEightSeconds) {
    LanPair p;
    p.host.host_room("茶室", "房主", Json::object());
    net::LoopbackNetwork other_net(p.hub, "192.168.1.30");
    ScriptedPeer silent;
    // This peer connects but never says hello, which is enough to hold the seat until the host
    // gives up on it.
    silent.channel = other_net.connect(HOST_IP, lan::GAME_PORT, nullptr);
    p.settle();
    silent.service();
    // While the silent candidate holds the room, the real guest is turned away.
    p.guest.join_room(HOST_IP, lan::GAME_PORT, "客人");
    p.settle();
    EXPECT_TRUE(p.guest_log.has_status(LanSession::CONNECT_FAILED));
    // 7500 ms keeps the silent peer just inside the eight-second limit; 600 more make 8100 and
    // pass it.
    p.scheduler.advance(7500);
    silent.service();
    EXPECT_FALSE(silent.disconnected);
    p.scheduler.advance(600);
    silent.service();
    EXPECT_TRUE(silent.disconnected);
    // The room takes connections again; with a guest in it a third device is closed.
    p.guest.join_room(HOST_IP, lan::GAME_PORT, "客人");
    p.settle();
    ASSERT_TRUE(p.guest.is_room_connected());
    ScriptedPeer third;
    third.channel = other_net.connect(HOST_IP, lan::GAME_PORT, nullptr);
    p.settle();
    third.service();
    EXPECT_TRUE(third.disconnected);
    EXPECT_TRUE(p.guest.is_room_connected());
    EXPECT_EQ(p.host.get_lobby()["guest_name"], "客人");
}

TEST(LanRoom, NewRulesClearReadyAndAReadyForTheOldRulesIsIgnored) {
    LanPair p;
    p.host.host_room("茶室", "房主", Json::object());
    p.guest.join_room(HOST_IP, lan::GAME_PORT, "客人");
    p.settle();
    p.host.set_ready(true);
    p.settle();
    // The guest's ready crosses the host's change of rules.
    ASSERT_TRUE(p.host.update_config({{"first_side", -1}, {"red_removed", {"rook_left"}}}));
    // No settle stands between the update and this call, so the guest still names rules revision 0
    // while the host is already at 1.
    p.guest.set_ready(true);
    p.settle();
    EXPECT_FALSE(p.host.get_lobby()["host_ready"]);
    EXPECT_FALSE(p.host.get_lobby()["guest_ready"]);
    EXPECT_EQ(p.guest.get_lobby()["config_revision"], 1);
    EXPECT_EQ(p.guest.get_lobby()["config"]["first_side"], -1);
    p.guest.set_ready(true);
    p.settle();
    EXPECT_TRUE(p.host.get_lobby()["guest_ready"]);
    // A refused update must change nothing, just like the identical one after it: if either
    // counted as new rules, the guest's ready would be cleared.
    EXPECT_FALSE(p.host.update_config({{"host_side", 2}}));
    EXPECT_TRUE(p.host.update_config(p.host.get_lobby()["config"]));  // unchanged: kept
    EXPECT_TRUE(p.host.get_lobby()["guest_ready"]);
}

TEST(LanRoom, ALostLinkCancelsTheRequestAndPausesBothDevicesWithTheirMessages) {
    LanPair p;
    p.start();
    ASSERT_TRUE(p.play("h2e2"));
    ASSERT_TRUE(p.guest.request_operation("draw"));
    p.settle();
    p.hub->cut_links();
    p.settle();
    EXPECT_EQ(p.host_log.lost, std::vector<std::string>{LanSession::GUEST_LOST});
    EXPECT_EQ(p.guest_log.lost, std::vector<std::string>{LanSession::HOST_LOST});
    // Both devices keep the game after the loss: the move list stays, the phase turns to
    // disconnected and moves are refused. On the host the snapshot goes only with leave_room.
    for (LanSession* s : {&p.host, &p.guest}) {
        EXPECT_FALSE(s->is_room_connected());
        EXPECT_EQ(s->get_snapshot()["phase"], "disconnected");
        EXPECT_EQ(s->game()->codes().size(), 1u);
        EXPECT_FALSE(s->request_move(mv("h9g7")));
    }
    EXPECT_EQ(p.host_log.finished.back()["message"], "对方断线，协商已取消");
    EXPECT_EQ(p.guest_log.finished.back()["reason"], "disconnected");
    p.host.leave_room();
    EXPECT_EQ(p.host.get_lobby()["phase"], "disconnected");
    EXPECT_TRUE(p.host.get_snapshot().empty());
}

TEST(LanRoom, JoiningFailsWithTheRightMessage) {
    LanPair p;
    EXPECT_EQ(p.guest.join_room("300.1.1.1", 28765, "客人"), LanSession::Result::INVALID_PARAMETER);
    EXPECT_EQ(p.guest.join_room(HOST_IP, 28765, "  "), LanSession::Result::INVALID_PARAMETER);
    EXPECT_TRUE(p.guest_log.has_status("请输入有效的 IPv4 地址、端口和名字"));
    // Nobody listens.
    ASSERT_EQ(p.guest.join_room(HOST_IP, 28765, "客人"), LanSession::Result::OK);
    // join_room returned OK because the attempt had begun; the failure arrives later, as a lost
    // event.
    p.settle();
    EXPECT_EQ(p.guest_log.lost.back(), LanSession::CONNECT_FAILED);
    // Somebody listens but never welcomes.
    ScriptedPeer mute;
    mute.channel = p.host_net.listen("0.0.0.0", 28765, nullptr);
    ASSERT_EQ(p.guest.join_room(HOST_IP, 28765, "客人"), LanSession::Result::OK);
    p.scheduler.advance(8100);
    EXPECT_EQ(p.guest_log.lost.back(), LanSession::CONNECT_TIMEOUT);
    // A bad configuration or a taken port stops a room from opening.
    EXPECT_EQ(p.host.host_room("茶室", "房主", {{"king", 1}}), LanSession::Result::INVALID_DATA);
    // mute still holds the port on the host's machine, so opening fails here. The call before met
    // the same taken port but reported the bad rules, which shows that the configuration is
    // checked first.
    EXPECT_EQ(p.host.host_room("茶室", "房主", Json::object()), LanSession::Result::CANT_CREATE);
    EXPECT_TRUE(p.host_log.has_status("建房失败：游戏端口被占用"));
}

// The lobby names only addresses another device can reach: the private ones of the
// machine, none for a room bound to the loopback or a machine without a private address.
TEST(LanRoom, TheLobbyListsOnlyAddressesAnotherDeviceCanReach) {
    const struct {
        const char* machine;
        const char* bind;
        Json addresses;
    } cases[] = {
        {"192.168.1.10", "0.0.0.0", Json::array({"192.168.1.10"})},
        {"192.168.1.10", "127.0.0.1", Json::array()},
        {"192.0.2.2", "0.0.0.0", Json::array()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + " bound to " + c.bind);
        VirtualScheduler scheduler{16};
        FakeWallClock wall{1767000000};
        // Each case gets a hub of its own, so no machine from an earlier case is on its network.
        net::LoopbackNetwork machine{std::make_shared<net::LoopbackHub>(), c.machine};
        LanSession::Settings settings;
        settings.bind_address = c.bind;
        // The scheduler, clock and network are declared first and so outlive the session built on
        // them.
        LanSession host{scheduler, wall, machine, settings};
        ASSERT_EQ(host.host_room("茶室", "房主", Json::object()), LanSession::Result::OK);
        EXPECT_EQ(host.get_lobby()["addresses"], c.addresses);
    }
}

// A guest who leaves the lobby before any game frees the seat: the room stays open, its
// lobby shows the seat empty, and another device can take it.
TEST(LanRoom, AGuestLeavingTheLobbyFreesTheSeatAndTheRoomStaysOpen) {
    LanPair p;
    p.lobby();
    p.guest.leave_room();
    p.settle();
    // Leaving before any game is reported as a status and not as a lost link, since there is no
    // game to pause.
    EXPECT_TRUE(p.host_log.lost.empty());
    EXPECT_TRUE(p.host_log.has_status(LanSession::GUEST_LEFT));
    // For the host this stays true with an empty seat: it tells that the room is open, not that a
    // guest is in it.
    EXPECT_TRUE(p.host.is_room_connected());
    const Json lobby = p.host.get_lobby();
    EXPECT_EQ(lobby["phase"], "waiting");
    EXPECT_EQ(lobby["guest_name"], "");
    EXPECT_FALSE(lobby["guest_ready"]);
    EXPECT_EQ(p.host_log.lobbies.back(), lobby);
    EXPECT_FALSE(p.host.start_match());

    net::LoopbackNetwork other_net(p.hub, "192.168.1.30");
    LanSession next(p.scheduler, p.wall, other_net);
    ASSERT_EQ(next.join_room(HOST_IP, lan::GAME_PORT, "新客"), LanSession::Result::OK);
    p.settle();
    EXPECT_TRUE(next.is_room_connected());
    EXPECT_EQ(p.host.get_lobby()["guest_name"], "新客");
    // Only the new guest sets ready here. start_match needs both sides, so the host's own ready
    // has survived the change of guest.
    next.set_ready(true);
    p.settle();
    EXPECT_TRUE(p.host.start_match());
    p.settle();
    EXPECT_EQ(next.phase(), "playing");
}
