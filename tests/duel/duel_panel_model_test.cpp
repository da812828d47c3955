// The two-player pages' logic: address entry, page flow and the back key, the nickname in
// the save store, and a host and a guest from creating and joining a room to the start of
// the match over the in-memory network in virtual time.
#include "duel/duel_panel_model.h"

#include <gtest/gtest.h>

#include "duel/duel_setup.h"
#include "lan_test_support.h"
#include "persistence/storage.h"
#include "tests/persistence/temp_dir.h"

namespace xq::testing {
namespace {

using Page = DuelPanelModel::Page;

// Each row gives a typed text and either one of three refusal messages or the address and port it
// must yield. An empty error marks an accepted row, and the order of the checks shows in which
// message wins.
TEST(DuelAddressEntry, AcceptsOneIpv4AddressWithAnOptionalPort) {
    const std::string ONE = "一次只输入一个房间地址。";
    const std::string FORMAT = "地址格式不对，请输入房主提供的 IPv4 地址，例如 192.168.1.8:28765。";
    const std::string PORT = "地址中的端口必须是 1 到 65535 的数字。";
    struct Case {
        const char* text;
        std::string error;
        const char* ip;
        int port;
    };
    // A text without a port gets 28765. The rows pin the edges: ports 1 and 65535 pass where 0 and
    // 65536 fail, and first octet 223 passes where 0 and 224 fail. A bad port after one colon
    // gives PORT, but a second colon makes the whole text a FORMAT error.
    const Case cases[] = {
        {"192.168.1.8", "", "192.168.1.8", 28765},
        {"  10.0.0.7:28770\n", "", "10.0.0.7", 28770},
        {"223.255.255.255:1", "", "223.255.255.255", 1},
        {"192.168.1.8:65535", "", "192.168.1.8", 65535},
        {"192.168.1.8:0", PORT, "", 0},
        {"192.168.1.8:65536", PORT, "", 0},
        {"192.168.1.8:", PORT, "", 0},
        {"192.168.1.8:123456", PORT, "", 0},
        {"192.168.1.8:8a", PORT, "", 0},
        {"192.168.1.8 192.168.1.9", ONE, "", 0},
        {"192.168.1.8，192.168.1.9", ONE, "", 0},
        {"192.168.1.8;", ONE, "", 0},
        {"192.168.1.8\t:28765", ONE, "", 0},
        {"", FORMAT, "", 0},
        {"192.168.1", FORMAT, "", 0},
        {"0.1.2.3", FORMAT, "", 0},
        {"224.0.0.1", FORMAT, "", 0},
        {"192.168.1.256", FORMAT, "", 0},
        {"192.168.01.0008", FORMAT, "", 0},
        {"192.168.1.8:1:2", FORMAT, "", 0},
        {"localhost:28765", FORMAT, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string ip;
        int port = 0;
        EXPECT_EQ(DuelPanelModel::address_error(c.text, ip, port), c.error);
        // The outputs are compared for accepted texts alone, so what a refused text leaves in ip
        // and port is not fixed by this test.
        if (c.error.empty()) {
            EXPECT_EQ(ip, c.ip);
            EXPECT_EQ(port, c.port);
        }
    }
}

TEST(DuelRulesSummary, NamesSidesAndRemovedPiecesInTableOrder) {
    // Missing keys fall back to the defaults: the host plays Red, Red moves first and neither side
    // gives up a piece.
    EXPECT_EQ(DuelPanelModel::rules_summary(Json::object()),
              "房主执红 · 红方先行\n红方让子：无\u3000黑方让子：无");
    EXPECT_EQ(DuelPanelModel::rules_summary({{"first_side", -1},
                                             {"host_side", -1},
                                             {"red_removed", {"horse_right", "rook_left"}},
                                             {"black_removed", {"soldier_3"}}}),
              "房主执黑 · 黑方先行\n红方让子：左车、右马\u3000黑方让子：中兵");
}

// Two panel models, one per end of the in-memory network, with their hooks recorded in plain
// members. Both save the nickname under the same key of the one store, so in lobby() the guest's
// name replaces the host's there.
class DuelPanelTest : public xq::test::StoreFixture {
  protected:
    // Declared before the models because they are constructed from its two sessions; members are
    // destroyed in reverse order, so the models go first.
    LanPair net;
    DuelPanelModel host{net.host}, guest{net.guest};
    std::vector<Json> local_games;
    // Both models add to these counters, so a test that reads them has to know which panel it
    // drove.
    int closed = 0, focus = 0;
    std::vector<std::string> copied;
    // The hook reads this at the time of the call, so a test can put a game on the board or take
    // it off between two steps.
    bool network_game = false;

    void SetUp() override {
        // The store fixture has to be in place before setup() runs on the models, which take their
        // nickname from the store.
        xq::test::StoreFixture::SetUp();
        for (DuelPanelModel* m : {&host, &guest}) {
            DuelPanelModel::Hooks h;
            h.local_game_requested = [this](const Json& c) { local_games.push_back(c); };
            h.closed = [this] { ++closed; };
            h.network_game_shown = [this] { return network_game; };
            h.copy_text = [this](const std::string& t) { copied.push_back(t); };
            h.focus_nickname = [this] { ++focus; };
            m->setup(h);
        }
    }
    // The host creates a room with the default rules; the guest joins by address.
    void lobby() {
        host.open();
        host.choose_lan();
        host.go_create();
        host.commit_nickname("房主");
        host.create_room(Json::object());
        guest.open();
        guest.choose_lan();
        guest.go_join();
        guest.commit_nickname("客人");
        // No port is given, so the guest tries the default one, 28765.
        guest.join_address(std::string(HOST_IP));
        net.settle();
        // A failed ASSERT returns from this helper alone; the calling test would carry on without
        // a lobby.
        ASSERT_EQ(host.page(), Page::LOBBY);
        ASSERT_EQ(guest.page(), Page::LOBBY);
    }
};

TEST_F(DuelPanelTest, BackKeyWalksThePagesAndClosingFromTheChoiceLeavesAnIdleRoom) {
    host.open();
    EXPECT_EQ(host.page(), Page::CHOICE);
    EXPECT_EQ(host.title(), "双人对弈");
    struct Step {
        void (*go)(DuelPanelModel&);
        Page at, back_to;
    };
    // The way back belongs to the page and not to the path taken: after the LAN step the panel
    // stands on CHOICE, go_join() is called from there, and back still leads to LAN.
    const Step steps[] = {
        {[](DuelPanelModel& m) { m.choose_local(); }, Page::LOCAL, Page::CHOICE},
        {[](DuelPanelModel& m) { m.choose_lan(); }, Page::LAN, Page::CHOICE},
        {[](DuelPanelModel& m) { m.go_join(); }, Page::JOIN, Page::LAN},
        {[](DuelPanelModel& m) { m.go_create(); }, Page::CREATE, Page::LAN},
    };
    for (const Step& s : steps) {
        s.go(host);
        EXPECT_EQ(host.page(), s.at);
        EXPECT_TRUE(host.handle_back());
        EXPECT_EQ(host.page(), s.back_to);
        EXPECT_TRUE(host.status().empty());
        if (s.back_to == Page::LAN) host.choose_lan();
    }
    // A room without a game on the board goes with the panel; a game on the board keeps it.
    host.create_room(Json::object());
    ASSERT_EQ(net.host.phase(), "waiting");
    network_game = true;
    // Back on the lobby page gives up the room even while a network game is shown; it is close()
    // that spares the room in that case.
    host.handle_back();  // the lobby page: leaves
    EXPECT_EQ(net.host.phase(), "disconnected");
    EXPECT_EQ(host.page(), Page::LAN);
    host.create_room(Json::object());
    host.hide_panel();
    host.open();
    EXPECT_EQ(host.page(), Page::LOBBY);  // a known room reopens its lobby
    host.close();
    EXPECT_EQ(net.host.phase(), "waiting");
    network_game = false;
    // Called again with no open() in between, and now the room goes, because close() asks
    // network_game_shown each time.
    host.close();
    EXPECT_EQ(net.host.phase(), "disconnected");
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(host.is_open());
}

TEST_F(DuelPanelTest, LocalPageOpensWithTheDefaultRulesAndRefusesFacingKings) {
    host.open_local(*DuelSetup::read({{"first_side", -1}, {"red_removed", {"rook_left"}}}));
    EXPECT_EQ(host.local_config().first_side, -1);
    // Going back and choosing the local page again drops the rules that open_local() brought in,
    // so a black first move and a missing rook do not leak into the next game.
    host.handle_back();
    host.choose_local();
    EXPECT_EQ(host.local_config().to_json(), DuelSetup::default_config());
    // soldier_3 is the centre soldier of its side. With both gone nothing stands between the kings
    // on the middle file, so the start is refused with a message and no game is requested; giving
    // up one of them is allowed below.
    host.start_local({{"red_removed", {"soldier_3"}}, {"black_removed", {"soldier_3"}}});
    EXPECT_EQ(host.status(), "双方中兵不能同时移除，否则将帅照面；请至少保留一方中兵");
    EXPECT_TRUE(local_games.empty());
    host.start_local({{"red_removed", {"soldier_3"}}});
    ASSERT_EQ(local_games.size(), 1u);
    EXPECT_FALSE(host.is_open());
}

TEST_F(DuelPanelTest, NicknameIsStoredTrimmedAndABlankOneStopsJoiningAndCreating) {
    EXPECT_EQ(host.nickname(), "棋友");
    host.commit_nickname("  小明  ");
    EXPECT_EQ(Storage::get_value(DuelPanelModel::NAME_KEY), "小明");
    // Forty letters are cut to 32, the longest name kept.
    host.commit_nickname(std::string(40, 'a'));
    EXPECT_EQ(host.nickname(), std::string(32, 'a'));

    host.commit_nickname("   ");
    // The blank entry is not written, so the store keeps the last good name while the model itself
    // holds the blank one, which is what stops the room below.
    EXPECT_EQ(Storage::get_value(DuelPanelModel::NAME_KEY), std::string(32, 'a'));
    host.open();
    host.choose_lan();
    host.go_create();
    host.create_room(Json::object());
    EXPECT_EQ(host.status(), "请先填写你的昵称。");
    // Checked before the join attempt, so this counts the focus request of the refused create
    // alone.
    EXPECT_EQ(focus, 1);
    host.go_join();
    host.join_address("192.168.1.10");
    EXPECT_EQ(host.status(), "请先填写你的昵称。");
    EXPECT_EQ(net.host.phase(), "disconnected");

    host.commit_nickname("房主");
    host.set_room_name(" ");
    host.go_create();
    host.create_room(Json::object());
    EXPECT_EQ(host.status(), "请填写房间名字。");

    // A fresh model reads the stored name.
    DuelPanelModel again(net.guest);
    again.setup({});
    EXPECT_EQ(again.nickname(), "房主");
}

TEST_F(DuelPanelTest, LobbyReadyAndStartFollowTheRulesAndWhoIsHost) {
    lobby();
    // The views are copies taken at this moment, so they have to be fetched again after each
    // change.
    auto h = host.lobby_view(), g = guest.lobby_view();
    EXPECT_TRUE(h.is_host);
    EXPECT_FALSE(g.is_host);
    EXPECT_EQ(h.title, "松风棋室");
    EXPECT_EQ(h.players, "房主 · 红方：房主（未准备）\n棋友 · 黑方：客人（未准备）");
    EXPECT_EQ(h.tip, "双方点击“准备就绪”后，房主点击“开始局域网对弈”。");
    EXPECT_EQ(g.tip, "核对房主设置的规则，点击“准备就绪”，等待房主开始。");
    EXPECT_TRUE(h.rules_editable);
    EXPECT_FALSE(g.rules_editable);
    EXPECT_FALSE(g.start_visible);
    EXPECT_FALSE(h.start_enabled);

    // The host edits without saving: its ready and start wait, the guest's ready does not.
    host.edit_lobby_rules({{"first_side", -1}});
    h = host.lobby_view();
    EXPECT_TRUE(h.save_enabled);
    EXPECT_FALSE(h.ready_enabled);
    EXPECT_EQ(h.tip, "先保存已修改的规则，再双方点击“准备就绪”；准备完成后由房主开始。");
    guest.toggle_ready();
    net.settle();
    EXPECT_TRUE(guest.lobby_view().ready_enabled);
    EXPECT_EQ(guest.lobby_view().ready_caption, "取消准备");

    // Saving clears both ready flags and reaches the guest's summary.
    host.save_lobby_rules();
    net.settle();
    h = host.lobby_view();
    g = guest.lobby_view();
    EXPECT_FALSE(h.save_enabled);
    EXPECT_TRUE(h.ready_enabled);
    // The guest was ready a moment ago. Its caption is back to the start because an agreement to
    // the old rules must not count for the new ones.
    EXPECT_EQ(g.ready_caption, "准备就绪");
    EXPECT_EQ(g.summary, "房主执红 · 黑方先行\n红方让子：无\u3000黑方让子：无");

    host.toggle_ready();
    net.settle();
    // One ready player is not enough; the start opens once the guest is ready too.
    EXPECT_FALSE(host.lobby_view().start_enabled);
    guest.toggle_ready();
    net.settle();
    ASSERT_TRUE(host.lobby_view().start_enabled);
    host.start_match();
    net.settle();
    EXPECT_EQ(net.guest.phase(), "playing");
    EXPECT_EQ(guest.lobby_view().tip, "对局已开始，由棋盘继续处理。");
    EXPECT_FALSE(guest.lobby_view().ready_enabled);
    EXPECT_FALSE(host.lobby_view().rules_editable);
}

TEST_F(DuelPanelTest, CopyCyclesThroughTheAddressesAndRestartsWhenTheyChange) {
    lobby();
    Json record = net.host.get_lobby();
    record["addresses"] = {"10.0.0.2", "172.16.0.3", "192.168.1.10"};
    // Raised by hand, as the session would on a change, to give the model an address list the
    // in-memory network does not have.
    net.host.events.lobby_changed(record);
    // Four presses over three addresses take entries 1, 2, 3 and then 1 again, hence the 1/3 in
    // the status.
    for (int i = 0; i < 4; ++i) host.copy_address();
    EXPECT_EQ(copied, (std::vector<std::string>{"10.0.0.2:28765", "172.16.0.3:28765",
                                                "192.168.1.10:28765", "10.0.0.2:28765"}));
    EXPECT_EQ(host.status(), "已复制地址 1/3，请发给对方。连接失败时，再点一次复制下一条。");
    // The fifth press takes entry 2 and leaves entry 3 as the next one. The new list has a single
    // entry, so the cycle must start over instead of reading past its end.
    host.copy_address();
    record["addresses"] = {"192.168.1.10"};
    net.host.events.lobby_changed(record);
    host.copy_address();
    EXPECT_EQ(copied.back(), "192.168.1.10:28765");
    EXPECT_EQ(host.status(), "已复制地址 1/1，请发给对方。");

    record["addresses"] = Json::array();
    net.host.events.lobby_changed(record);
    EXPECT_FALSE(host.lobby_view().copy_enabled);
    // No address another device can reach: said plainly, with the one that works here.
    EXPECT_EQ(host.lobby_view().addresses, "未找到局域网地址，只有本机能加入：\n127.0.0.1:28765");
}

// A room that closes under the guest's lobby sends it back to the lan page with nothing to
// retry; a join that fails opens the join page with the loss and how to retry.
TEST_F(DuelPanelTest, LosingTheRoomSaysWhatHappenedAndWhereToGoOn) {
    lobby();
    net.host.leave_room();
    net.settle();
    EXPECT_EQ(guest.page(), Page::LAN);
    // The room is forgotten together with the page, so a later open() has no lobby to return to.
    EXPECT_FALSE(guest.has_lobby());
    EXPECT_EQ(guest.status(), "房主已离开，房间已关闭。\n可重新查找房间，或创建自己的房间。");
    // The host's own lobby emptied: its lobby page went back to the lan page.
    EXPECT_EQ(host.page(), Page::LAN);

    guest.go_join();
    guest.join_address("192.168.1.99");  // no room there
    net.settle();
    EXPECT_EQ(guest.page(), Page::JOIN);
    // The session supplies the first line, and the model adds the second, which tells the player
    // how to go on.
    EXPECT_EQ(guest.status(),
              std::string(LanSession::CONNECT_FAILED) + "\n请刷新房间或输入房主地址重试。");
}

TEST_F(DuelPanelTest, NearbyRoomsAreListedAndOnlyAWaitingRoomWithOnePlayerIsJoinable) {
    host.open();
    host.choose_lan();
    host.go_create();
    host.create_room(Json::object());
    guest.open();
    guest.choose_lan();
    guest.go_join();
    // The host created its room earlier under the default name, so the card below shows 棋友 and not
    // the name stored here.
    guest.commit_nickname("客人");
    net.settle();
    // Stops the test here if no room was found, since the next line reads the first card.
    ASSERT_EQ(guest.room_cards().size(), 1u);
    auto card = guest.room_cards()[0];
    EXPECT_EQ(card.title, "松风棋室");
    EXPECT_EQ(card.line, std::string("房主：棋友\n") + HOST_IP + " : 28765");
    EXPECT_TRUE(card.joinable);
    guest.join_listed(0);
    net.settle();
    EXPECT_EQ(guest.page(), Page::LOBBY);
    EXPECT_TRUE(guest.rooms_empty());  // the search stopped with the lobby
}

}  // namespace
}  // namespace xq::testing
