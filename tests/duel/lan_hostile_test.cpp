// A scripted peer on either end of a room sends what a faulty or hostile device might:
// broken envelopes, replays, floods, deep nesting, refused intents, and authority
// messages that claim illegal moves, false results or impossible revisions. The real
// session must drop each one, keep its board legal and stay usable afterwards.
#include <gtest/gtest.h>

#include "duel/duel_setup.h"
#include "tests/duel/lan_test_support.h"

using namespace xq;
using namespace xq::testing;

namespace {

const char* SCRIPT_IP = "192.168.1.30";

// A real host with a scripted guest that has said hello and, with `start`, a game begun.
struct HostUnderTest {
    LanPair p;
    net::LoopbackNetwork net{p.hub, SCRIPT_IP};
    ScriptedPeer guest;

    explicit HostUnderTest(bool start = true) {
        p.host.host_room("茶室", "房主", Json::object());
        guest.channel = net.connect(HOST_IP, lan::GAME_PORT, nullptr);
        p.settle();
        guest.service();
        guest.send("hello", {{"name", "脚本"}});
        step();
        // Later envelopes must carry the host's session id, since a foreign or empty one is
        // dropped. Without a welcome it stays empty, which the first test asserts against.
        for (const auto& m : guest.received)
            if (m.value("type", "") == "welcome") guest.session = m["session"];
        if (!start) return;
        p.host.set_ready(true);
        // The rules have not changed since the room opened, hence revision 0. The ready must reach
        // the host before start_match, which refuses until both sides are ready.
        guest.send("ready", {{"ready", true}, {"config_revision", 0}});
        step();
        p.host.start_match();
        step();
    }
    void step(int frames = 3) {
        p.settle(frames);
        guest.service();
    }
    // Read afresh on each call, so an intent names the current round and revision. A copy kept by
    // a test goes stale once the host commits a move.
    Json base() const {
        const Json s = p.host.get_snapshot();
        return {{"round_id", s["round_id"]}, {"revision", s["revision"]}};
    }
};

// A real guest joined to a scripted host; the host's records are built here.
struct GuestUnderTest {
    LanPair p;
    ScriptedPeer host;
    std::string session = lan::new_id();
    Json config = Json::object();

    // The listener must exist before join_room. With welcome false the link is up but the guest is
    // not admitted, so a test can send the first welcome itself.
    explicit GuestUnderTest(bool welcome = true) {
        host.channel = p.host_net.listen("0.0.0.0", lan::GAME_PORT, nullptr);
        p.guest.join_room(HOST_IP, lan::GAME_PORT, "客人");
        step();
        host.session = session;
        if (welcome) host.send("welcome", lobby());
        step();
    }
    void step(int frames = 3) {
        p.settle(frames);
        host.service();
    }
    // local_side equals host_side because the record is written from the host's end. Tests copy it
    // and spoil one field, so the rest must pass the guest's checks.
    Json lobby() const {
        return {{"room_name", "茶室"},
                {"config", config},
                {"host_name", "房主"},
                {"guest_name", "客人"},
                {"host_ready", true},
                {"guest_ready", true},
                {"phase", "waiting"},
                {"host_side", 1},
                {"local_side", 1},
                {"config_revision", 0},
                {"addresses", Json::array({"192.168.1.10"})},
                {"port", lan::GAME_PORT}};
    }
    // The snapshot a truthful host would send after `codes`, with the given fields.
    Json snapshot(const std::vector<std::string>& codes, int revision, const std::string& round,
                  Json result = Json::object(), const std::string& phase = "playing") const {
        // The position comes from replaying codes, while revision, result and phase are the
        // caller's claims. The outcome of play is not looked at, so a forbidden sequence still
        // appears in full under moves.
        auto m = *lan::start_game(DuelSetup::starting_fen(config), 1);
        for (const auto& c : codes) m.play(c);
        return {{"round_id", round},
                {"revision", revision},
                {"initial_fen", m.initial_fen()},
                {"fen", m.fen()},
                {"current_turn", m.side_to_move()},
                {"moves", codes},
                {"config", DuelSetup::normalize(config)},
                {"result", result},
                {"phase", phase},
                {"room_name", "茶室"},
                {"host_name", "房主"},
                {"guest_name", "客人"},
                {"host_side", 1}};
    }
    // The outer fields are copied from snap, so an edit made to the snapshot first leaves both in
    // agreement; to make them disagree, edit the returned event. snap needs at least one move,
    // because back is undefined on an empty array.
    Json move_event(const Json& snap) const {
        return {{"round_id", snap["round_id"]},
                {"revision", snap["revision"]},
                {"move", snap["moves"].back()},
                {"fen", snap["fen"]},
                {"snapshot", snap}};
    }
};

}  // namespace

TEST(LanHostile, BrokenReplayedAndForeignEnvelopesAreDroppedSilently) {
    HostUnderTest h;
    ASSERT_FALSE(h.guest.session.empty());
    const std::string s = h.guest.session;
    const Json sync = h.base();
    auto env = [&](Json v, Json seq, Json type, Json session, Json data) {
        return Json{{"v", v}, {"seq", seq}, {"type", type}, {"session", session}, {"data", data}}
            .dump();
    };
    Json deep = Json::array();
    // The empty array is one level and each pass adds one, giving 16. The envelope and data
    // objects add two more, so the message is 18 deep where 16 is the limit.
    for (int i = 0; i < 15; ++i) deep = Json::array({deep});  // 16 levels inside "data"
    const std::string next = std::to_string(h.guest.seq + 100);
    // Nineteen messages stay below the 64 allowed in a second, so the flood limit cannot be what
    // drops them. MAX_WIRE_BYTES characters of padding plus the envelope make the oversized one
    // too long.
    const std::vector<std::string> bad = {
        "{\"v\":1,",
        "[1,2,3]",
        "\"text\"",
        env(2, 200, "sync", s, sync),
        env("1", 201, "sync", s, sync),
        env(1.5, 202, "sync", s, sync),
        env(1, 0, "sync", s, sync),
        env(1, -5, "sync", s, sync),
        env(1, 2147483648LL, "sync", s, sync),
        env(1, "203", "sync", s, sync),
        env(1, 203.5, "sync", s, sync),
        env(1, 204, "sync", s, Json::array()),
        env(1, 205, 7, s, sync),
        env(1, 206, "sync", lan::new_id(), sync),
        env(1, 207, "sync", "", sync),
        env(1, 208, "sync", s, Json{{"x", deep}}),
        "]" + env(1, 209, "sync", s, sync),
        env(1, 210, "sync", s, Json{{"pad", std::string(lan::MAX_WIRE_BYTES, 'x')}}),
        env(1, h.guest.seq, "sync", s, sync),  // a replay of the last accepted number
    };
    // An accepted sync request is answered with one sync, so a count that does not move shows that
    // none of the bad texts was acted on.
    const int before = h.guest.count("sync");
    for (const auto& text : bad) h.guest.raw(text);
    h.step();
    EXPECT_EQ(h.guest.count("sync"), before);
    // Numbers written as reals are read as integers; 16 levels in all are allowed.
    Json fifteen = Json::array();
    // One array and 13 wraps make 14 levels; with the envelope and data objects the message is
    // exactly 16 deep, the most that passes.
    for (int i = 0; i < 13; ++i) fifteen = Json::array({fifteen});
    Json data = sync;
    data["x"] = fifteen;
    h.guest.raw(env(1.0, 300.0, "sync", s, data));
    h.step();
    EXPECT_EQ(h.guest.count("sync"), before + 1);
    // Lower numbers than the last accepted one are old, whatever they carry.
    h.guest.raw(env(1, 299, "sync", s, sync));
    h.step();
    EXPECT_EQ(h.guest.count("sync"), before + 1);
    EXPECT_EQ(h.p.host.get_lobby()["guest_name"], "脚本");
}

TEST(LanHostile, TheSixtyFifthMessageOfASecondIsDroppedUnread) {
    HostUnderTest h;
    h.p.scheduler.advance(1500);  // a fresh window
    h.guest.service();
    const int before = h.guest.count("sync");
    for (int i = 0; i < 70; ++i) h.guest.send("sync", h.base());
    h.step();
    EXPECT_EQ(h.guest.count("sync") - before, 64);
    // A second later the count starts again, and one more answer makes 64 + 1 = 65. The six
    // requests lost in the flood do no lasting harm, because a gap in the sequence is accepted.
    h.p.scheduler.advance(1000);
    h.guest.send("sync", h.base());
    h.step();
    EXPECT_EQ(h.guest.count("sync") - before, 65);
}

TEST(LanHostile, RefusedIntentsLeaveTheHostBoardAloneAndAreAnsweredWithSync) {
    HostUnderTest h;
    // The host's move puts the board at revision 1 with Black to move. Both facts matter below:
    // revision 0 is now out of date, and a Red piece is not the guest's to move.
    ASSERT_TRUE(h.p.host.request_move(mv("h2e2")));
    h.step();
    const Json before = h.p.host.get_snapshot();
    Json stale = h.base();
    stale["revision"] = 0;
    Json other_round = h.base();
    other_round["round_id"] = lan::new_id();
    struct Case {
        const char* what;
        Json data;
    };
    auto with = [&](Json base, const char* key, Json value) {
        base[key] = value;
        return base;
    };
    // The last two entries carry h9g7, which is legal here and is committed at the end of the
    // test, so only the revision or the round can cause their refusal. Building the list up front
    // works because refusals leave the revision at 1.
    const std::vector<Case> moves = {
        {"a Red piece", with(h.base(), "move", "a0a1")},
        {"an illegal horse jump", with(h.base(), "move", "b9b7")},
        {"off the board", with(h.base(), "move", "j9j8")},
        {"a five-character code", with(h.base(), "move", "h9g7x")},
        {"not a text", with(h.base(), "move", 42)},
        {"a stale revision", with(stale, "move", "h9g7")},
        {"another round", with(other_round, "move", "h9g7")},
    };
    for (const auto& c : moves) {
        const int rejected = h.guest.count("rejected"), syncs = h.guest.count("sync");
        h.guest.send("move", c.data);
        h.step();
        EXPECT_EQ(h.guest.count("rejected"), rejected + 1) << c.what;
        EXPECT_EQ(h.guest.count("sync"), syncs + 1) << c.what;
        EXPECT_EQ(h.guest.last("rejected")["message"], LanSession::MOVE_REJECTED);
        EXPECT_EQ(h.p.host.get_snapshot(), before) << c.what;
    }
    h.guest.send("operation", with(h.base(), "kind", "surrender"));
    h.step();
    EXPECT_EQ(h.guest.last("rejected")["message"], LanSession::OPERATION_REJECTED);
    // Ignored without an answer: a second hello, a stranger's response, a stale resign,
    // a ready during play.
    const int answers = static_cast<int>(h.guest.received.size());
    h.guest.send("hello", {{"name", "冒名"}});
    h.guest.send("response", with(with(h.base(), "id", lan::new_id()), "accept", true));
    h.guest.send("resign", stale);
    h.guest.send("ready", {{"ready", false}, {"config_revision", 0}});
    h.step();
    EXPECT_EQ(static_cast<int>(h.guest.received.size()), answers);
    EXPECT_EQ(h.p.host.get_snapshot(), before);
    EXPECT_EQ(h.p.host.get_lobby()["guest_name"], "脚本");
    // Still usable: a proper move is committed.
    h.guest.send("move", with(h.base(), "move", "h9g7"));
    h.step();
    EXPECT_EQ(h.p.host.game()->codes(), (std::vector<std::string>{"h2e2", "h9g7"}));
    // h2e2 made revision 1 and h9g7 makes 2, so the refused intents used up no revision.
    EXPECT_EQ(h.guest.last("move")["revision"], 2);
}

TEST(LanHostile, AWelcomeOrLobbyThatFailsItsChecksIsNotBelieved) {
    GuestUnderTest g(false);
    // This welcome has a valid session id and a bad host_side; the next has good data and a bad
    // id. The two checks are therefore tested apart.
    g.host.send("welcome", [&] {
        Json l = g.lobby();
        l["host_side"] = -1;  // disagrees with the configuration
        return l;
    }());
    g.host.session = "not-an-id";
    g.host.send("welcome", g.lobby());
    g.step();
    EXPECT_FALSE(g.p.guest.is_room_connected());
    g.host.session = g.session;
    g.host.send("welcome", g.lobby());
    g.step();
    ASSERT_TRUE(g.p.guest.is_room_connected());
    const Json lobby = g.p.guest.get_lobby();
    struct Case {
        const char* key;
        Json value;
    };
    // Several values lie one step past a bound: 41 characters in a name, 17 addresses, port 0,
    // revision -1. The single public address is refused because a lobby may name only private
    // ones.
    const std::vector<Case> bad = {
        {"room_name", ""},
        {"host_name", "a\tb"},
        {"guest_name", std::string(41, 'x')},
        {"config", {{"king", 1}}},
        {"config", {{"red_removed", {"soldier_3"}}, {"black_removed", {"soldier_3"}}}},
        {"host_ready", "yes"},
        {"phase", "lobby"},
        {"config_revision", -1},
        {"port", 0},
        {"addresses", Json::array({"8.8.8.8"})},
        {"addresses", Json(std::vector<std::string>(17, "10.0.0.1"))},
        {"host_side", -1},
    };
    for (const auto& c : bad) {
        Json l = g.lobby();
        l[c.key] = c.value;
        // Revision 5 makes each bad lobby look newer than the stored 0, so it cannot be passed
        // over as old, and it would show in the comparison if taken. The config_revision case
        // keeps its own value, or its defect would be overwritten.
        l["config_revision"] = c.key == std::string("config_revision") ? c.value : Json(5);
        g.host.send("lobby", l);
    }
    g.step();
    EXPECT_EQ(g.p.guest.get_lobby(), lobby);
    Json good = g.lobby();
    good["config_revision"] = 5;
    g.host.send("lobby", good);
    g.step();
    EXPECT_EQ(g.p.guest.get_lobby()["config_revision"], 5);
}

TEST(LanHostile, SnapshotsClaimingIllegalMovesOrFalseResultsNeverReachTheBoard) {
    GuestUnderTest g;
    const std::string round = lan::new_id();
    // A first round must be a fresh start at revision 0.
    g.host.send("start", {{"snapshot", g.snapshot({}, 1, round)}});
    g.host.send("start", {{"snapshot", g.snapshot({"h2e2"}, 0, round)}});
    g.step();
    EXPECT_EQ(g.p.guest.game(), nullptr);
    g.host.send("start", {{"snapshot", g.snapshot({}, 0, round)}});
    g.step();
    ASSERT_NE(g.p.guest.game(), nullptr);

    const Json good = g.snapshot({"h2e2"}, 1, round);
    auto edited = [&](Json snap, const char* key, Json value) {
        snap[key] = value;
        return snap;
    };
    auto event = [&](Json snap) { return g.move_event(snap); };
    // These two events wrap an untouched snapshot and lie only in an outer field. b2e2 is also
    // legal from the start, so it is the disagreement with the snapshot that must be caught.
    Json lie_move = event(good);
    lie_move["move"] = "b2e2";
    Json lie_fen = event(good);
    lie_fen["fen"] = g.snapshot({"b2e2"}, 1, round)["fen"];
    // A move event must be exactly one revision ahead: the board is at 0, so 2 is refused even
    // with a legal move. After Red's move the side to move is -1, which makes current_turn 1
    // false.
    const std::vector<std::pair<const char*, Json>> bad_moves = {
        {"an illegal jump", event(edited(good, "moves", {"h2h9"}))},
        {"Black moving first", event(g.snapshot({"h9g7"}, 1, round))},
        {"two revisions ahead", event(g.snapshot({"h2e2"}, 2, round))},
        {"another round", event(g.snapshot({"h2e2"}, 1, lan::new_id()))},
        {"a wrong position", event(edited(good, "fen", g.snapshot({"b2e2"}, 1, round)["fen"]))},
        {"a wrong side to move", event(edited(good, "current_turn", 1))},
        {"a claimed result", event(edited(good, "result", {{"winner", 1}, {"reason", "将死"}}))},
        {"an event unlike its snapshot", lie_move},
        {"an event position unlike its snapshot", lie_fen},
        {"other names", event(edited(good, "host_name", "别人"))},
        {"other rules", event(edited(good, "config", {{"first_side", -1}}))},
    };
    for (const auto& [what, data] : bad_moves) {
        g.host.send("move", data);
        g.step();
        EXPECT_TRUE(g.p.guest.game()->codes().empty()) << what;
    }
    EXPECT_TRUE(g.p.guest_log.moves.empty());

    // Whole snapshots: a repetition ends the game as a draw by the rules, so neither an
    // agreed draw nor a resignation may be claimed for it, and no move may follow it.
    const std::vector<std::string> cycle = {"h0g2", "h9g7", "g2h0", "g7h9",
                                            "h0g2", "h9g7", "g2h0", "g7h9"};
    // cycle takes both horses out and back twice, so the opening position stands after 0, 4 and 8
    // moves and the game is over. h2e2 would be legal there in a running game, so only the end of
    // the game forbids it.
    auto after = cycle;
    after.push_back("h2e2");
    // Revision 1 is ahead of the board's 0, so none of these can be dropped as old. The claimed
    // result has to fit the moves: a resignation needs a winner, and a move limit needs that many
    // moves.
    const std::vector<std::pair<const char*, Json>> bad_snaps = {
        {"an agreed draw over a repetition",
         g.snapshot(cycle, 1, round, {{"winner", 0}, {"reason", "双方同意和棋"}}, "finished")},
        {"a resignation over a repetition",
         g.snapshot(cycle, 1, round, {{"winner", 1}, {"reason", "认输"}}, "finished")},
        {"a move after the end",
         g.snapshot(after, 1, round, {{"winner", 1}, {"reason", "认输"}}, "finished")},
        {"a repetition still playing", g.snapshot(cycle, 1, round)},
        {"a drawn resignation",
         g.snapshot({"h2e2"}, 1, round, {{"winner", 0}, {"reason", "认输"}}, "finished")},
        {"a move limit before the limit",
         g.snapshot({"h2e2"}, 1, round, {{"winner", 0}, {"reason", "步数上限"}}, "finished")},
        {"1025 moves", edited(good, "moves", std::vector<std::string>(1025, "h2e2"))},
        {"a result while playing",
         edited(good, "result", {{"winner", 0}, {"reason", "双方同意和棋"}})},
        {"a foreign start position",
         edited(good, "initial_fen", g.snapshot({"h2e2"}, 1, round)["fen"])},
    };
    for (const auto& [what, snap] : bad_snaps) {
        g.host.send("snapshot", {{"snapshot", snap}});
        g.step();
        EXPECT_TRUE(g.p.guest.game()->codes().empty()) << what;
    }
    EXPECT_TRUE(g.p.guest_log.snapshots.empty());

    // The truthful ones are taken: a real repetition, then a sync two revisions on.
    g.host.send("snapshot",
                {{"snapshot", g.snapshot(cycle, 1, round, {{"winner", 0}, {"reason", "重复局面"}},
                                         "finished")}});
    g.step();
    // Eight moves arrived under revision 1: in a whole snapshot the revision has to be newer but
    // need not match the number of moves.
    EXPECT_EQ(g.p.guest.phase(), "finished");
    g.host.send("sync", {{"snapshot", g.snapshot({}, 0, round)}});  // older: dropped
    // A sync replaces the whole game, so it may jump from 1 to 3 and shorten the list from eight
    // moves to one, even after the game has finished. A move event may not skip revisions.
    g.host.send("sync", {{"snapshot", g.snapshot({"h2e2"}, 3, round)}});
    g.step();
    EXPECT_EQ(g.p.guest.game()->codes(), std::vector<std::string>{"h2e2"});
    EXPECT_EQ(g.p.guest.get_snapshot()["revision"], 3);
    g.host.send("move", g.move_event(g.snapshot({"h2e2", "h9g7"}, 4, round)));
    g.step();
    EXPECT_EQ(g.p.guest.game()->codes().size(), 2u);
}

TEST(LanHostile, RequestsAndOutcomesAreCheckedAndTheOutcomeTextIsComputedLocally) {
    GuestUnderTest g;
    const std::string round = lan::new_id();
    g.host.send("start", {{"snapshot", g.snapshot({}, 0, round)}});
    g.step();
    const std::string id = lan::new_id();
    // A valid draw request from the host's side. can_respond is false here, yet the guest must
    // arrive at true, because the requester is the other side.
    const Json op = {{"id", id},          {"kind", "draw"},          {"requester_side", 1},
                     {"deadline", 1.8e9}, {"timeout_seconds", 12.0}, {"round_id", round},
                     {"revision", 0},     {"can_respond", false}};
    auto edited = [&](const char* key, Json value) {
        Json o = op;
        o[key] = value;
        return o;
    };
    // The board is at revision 0 with no moves, so revision 1 does not fit and an undo has nothing
    // to take back. A timeout of 0 or 16 seconds is out of range.
    for (const Json& bad :
         {edited("id", "x"), edited("kind", "surrender"), edited("revision", 1),
          edited("round_id", lan::new_id()), edited("requester_side", 0), edited("deadline", -1),
          edited("timeout_seconds", 16), edited("timeout_seconds", 0), edited("kind", "undo")})
        g.host.send("operation", bad);
    g.step();
    EXPECT_TRUE(g.p.guest_log.requests.empty());
    g.host.send("operation", op);
    g.step();
    ASSERT_EQ(g.p.guest_log.requests.size(), 1u);
    EXPECT_TRUE(g.p.guest_log.requests[0]["can_respond"]);  // computed here, not taken
    Json finished = op;
    finished["accepted"] = false;
    finished["reason"] = "rejected";
    finished["message"] = "随便写的";
    // An outcome must name the pending request. With a fresh id it is ignored and the request
    // stays open, so the correct outcome below still has something to close.
    Json wrong = finished;
    wrong["id"] = lan::new_id();
    g.host.send("finished", wrong);
    g.host.send("rejected", {{"message", std::string(121, 'x')}});
    g.step();
    EXPECT_TRUE(g.p.guest_log.finished.empty());
    EXPECT_FALSE(g.p.guest_log.has_status(std::string(121, 'x')));
    g.host.send("finished", finished);
    g.step();
    ASSERT_EQ(g.p.guest_log.finished.size(), 1u);
    // The text follows from the kind draw and the reason rejected; the message the host sent is
    // not shown.
    EXPECT_EQ(g.p.guest_log.finished[0]["message"], "对方拒绝了和棋");
}
