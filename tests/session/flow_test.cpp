// Screen flow around the game: the menu and its continue button, the back key's order,
// background and foreground, resuming (and refusing) a saved game.
#include <fstream>

#include "session/game_resume.h"
#include "session_fixture.h"

namespace xq::test {
namespace {

using Json = nlohmann::json;

const std::string MATE_IN_ONE = "3k5/8R/9/9/9/R8/9/9/9/4K4 w - - 0 1";  // a4d4 mates

TEST_F(SessionFixture, BackKeyFollowsItsOrder) {
    // On the menu: the picker closes alone; with nothing open the key does nothing.
    screen->press(B::PLAY_COMPUTER);
    screen->back();
    EXPECT_FALSE(view->shown().panel_visible(Panel::LEVEL_PICKER));
    EXPECT_TRUE(view->shown().menu_visible);
    screen->back();
    EXPECT_TRUE(view->shown().menu_visible);

    // The consent panel swallows the key.
    screen->press(B::CONSENT);
    screen->press(B::SETTINGS);
    screen->back();
    EXPECT_TRUE(view->shown().panel_visible(Panel::SETTINGS));
    screen->panel_closed(Panel::CONSENT);

    // One layer per press: rules, then privacy, then settings.
    screen->press(B::SETTINGS);
    screen->press(B::RULES);  // replaces the settings panel
    EXPECT_FALSE(view->shown().panel_visible(Panel::SETTINGS));
    screen->press(B::SETTINGS);
    screen->back();
    EXPECT_FALSE(view->shown().panel_visible(Panel::RULES));
    EXPECT_TRUE(view->shown().panel_visible(Panel::SETTINGS));
    screen->back();
    EXPECT_FALSE(view->shown().panel_visible(Panel::SETTINGS));

    // In a game: the back key returns to the menu, which then offers to continue.
    start_hotseat();
    play("h2e2");
    EXPECT_FALSE(view->shown().menu_visible);
    screen->back();
    EXPECT_TRUE(view->shown().menu_visible);
    EXPECT_TRUE(view->shown().continue_visible);
    EXPECT_FALSE(view->shown().bar.visible);
    screen->back();
    EXPECT_TRUE(view->shown().menu_visible);
}

TEST_F(SessionFixture, BackKeyClosesOfferThenReviewThenOverlay) {
    start_from(MATE_IN_ONE);
    play("a4d4");
    ASSERT_TRUE(view->shown().overlay);
    screen->press(B::REVIEW);
    ASSERT_TRUE(view->shown().review_panel.has_value());
    EXPECT_FALSE(view->shown().overlay);
    screen->ad_dialog().show_dialog("hint");
    screen->back();  // the dialog first
    EXPECT_FALSE(view->shown().offer_dialog);
    EXPECT_TRUE(view->shown().review_panel.has_value());
    screen->back();  // then the review, with the overlay back
    EXPECT_FALSE(view->shown().review_panel.has_value());
    EXPECT_TRUE(view->shown().overlay);
    screen->back();  // then the overlay
    EXPECT_FALSE(view->shown().overlay);
    EXPECT_FALSE(view->shown().menu_visible);
    screen->back();  // then the menu
    EXPECT_TRUE(view->shown().menu_visible);
    // The finished game left nothing to continue.
    EXPECT_FALSE(view->shown().continue_visible);
}

TEST_F(SessionFixture, ContinueButtonAfterAnEndedGameAndANewOne) {
    start_from(MATE_IN_ONE);
    play("a4d4");
    screen->press(B::MENU);
    EXPECT_FALSE(view->shown().continue_visible);
    screen->choose_level(2);
    screen->press(B::MENU);
    EXPECT_TRUE(view->shown().continue_visible);
}

TEST_F(SessionFixture, ResumeRestoresTheExactGame) {
    start_hotseat();
    for (const char* m : {"h2e2", "h9g7", "e2e6"}) play(m);
    const Json before = Storage::get_value(GameResume::KEY);
    screen->press(B::MENU);
    // A new run of the program.
    restart();
    make_screen();
    EXPECT_TRUE(view->shown().continue_visible);
    screen->press(B::CONTINUE);
    EXPECT_FALSE(view->shown().menu_visible);
    EXPECT_EQ(screen->game().moves().size(), 3u);
    EXPECT_EQ(screen->game().codes(), (std::vector<std::string>{"h2e2", "h9g7", "e2e6"}));
    EXPECT_EQ(screen->mode, MainScreen::MODE_HOTSEAT);
    EXPECT_EQ(view->shown().mode_text, "本机双人 · 红方先手");
    EXPECT_EQ(view->shown().bottom_tray.codes, (std::vector<int>{-BoardState::SOLDIER}));
    expect_invariants();
    EXPECT_EQ(screen->build_snapshot(), before);
}

TEST_F(SessionFixture, ResumeRefusesEveryBadSnapshotKind) {
    struct Case {
        const char* name;
        Json value;
    };
    const std::string start =
        "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";
    Json good = {{"schema", 1},
                 {"initial_fen", start},
                 {"fen", start},
                 {"moves", Json::array()},
                 {"mode", 0}};
    auto with = [&](const char* key, Json v) {
        Json s = good;
        s[key] = v;
        return s;
    };
    const Case cases[] = {
        {"not an object", Json::array({1, 2})},
        {"schema 0", with("schema", 0)},
        {"mode text", with("mode", "ai")},
        {"moves huge", with("moves", std::vector<std::string>(100000, "h2e2"))},
        {"illegal move", with("moves", {"a0a9"})},
        {"end position differs", with("fen", "4k4/9/9/9/9/9/9/9/9/4K4 w - - 0 1")},
        {"duel config wrong", with("duel_config", Json{{"red_removed", "all"}})},
    };
    for (const Case& c : cases) {
        Storage::set_value(GameResume::KEY, c.value);
        screen->press(B::MENU);  // the menu looks at the store again
        screen->press(B::CONTINUE);
        EXPECT_EQ(view->shown().status.text, "上次棋局无法恢复，请开始新局") << c.name;
        EXPECT_FALSE(Storage::has_key(GameResume::KEY)) << c.name;
        EXPECT_FALSE(view->shown().continue_visible) << c.name;
        EXPECT_TRUE(view->shown().menu_visible) << c.name;
        // Said on the menu itself, where the press came from, until the player closes it.
        EXPECT_EQ(view->shown().menu_notice, "上次棋局无法恢复，请开始新局") << c.name;
        screen->press(B::NOTICE_CLOSE);
        EXPECT_EQ(view->shown().menu_notice, "") << c.name;
    }
}

TEST_F(SessionFixture, MenuTellsOnceThatTheOldSaveCouldNotBeRead) {
    put("save.json", "{\"difficulty\": 3,");  // cut off, and no backup beside it
    restart();
    make_screen();
    const std::string notice = view->shown().menu_notice;
    EXPECT_EQ(notice.rfind("旧存档无法读取，已另存为 ", 0), 0u) << notice;
    ASSERT_NE(notice.find("save.json.damaged-"), std::string::npos) << notice;
    const std::string copy = notice.substr(notice.find(' ') + 1);
    EXPECT_TRUE(std::ifstream(copy).good()) << copy;  // the copy is where it says
    EXPECT_TRUE(view->shown().menu_visible);
    screen->back();  // the back key closes the notice first, and nothing else
    EXPECT_EQ(view->shown().menu_notice, "");
    EXPECT_TRUE(view->shown().menu_visible);
    // Told once: the menu of a new session in the same run says nothing.
    make_screen();
    EXPECT_EQ(view->shown().menu_notice, "");

    // Starting a game takes an unread notice away with the menu.
    put("save.json", "garbage");
    restart();
    make_screen();
    ASSERT_NE(view->shown().menu_notice, "");
    start_hotseat();
    EXPECT_EQ(view->shown().menu_notice, "");
}

TEST_F(SessionFixture, ResumeRepairsHandEditedNumbersInsteadOfErasingTheGame) {
    start_ai(2, BoardState::BLACK);
    settle_ai();
    ASSERT_EQ(screen->game().codes().size(), 1u);  // the computer opened as Red
    Json stored = Storage::get_value(GameResume::KEY);
    const auto moves = stored["moves"];
    stored["difficulty"] = "3";
    stored["hint_uses"] = 0.5;
    stored["undo_uses"] = -7;
    Storage::set_value(GameResume::KEY, stored);
    restart();
    make_screen();
    screen->press(B::CONTINUE);
    EXPECT_FALSE(view->shown().menu_visible);
    EXPECT_EQ(Json(screen->game().codes()), moves);
    EXPECT_EQ(screen->difficulty, 1);
    EXPECT_TRUE(view->shown().flipped);  // still playing Black
    EXPECT_EQ(view->shown().badges.hint_text, "1");
    EXPECT_EQ(view->shown().badges.undo_text, "0");
    // The repaired game is what the store holds from now on.
    screen->press(B::MENU);
    const Json saved = Storage::get_value(GameResume::KEY);
    EXPECT_EQ(saved["difficulty"], 1);
    EXPECT_EQ(saved["hint_uses"], 1);
    EXPECT_EQ(saved["undo_uses"], 0);
    EXPECT_EQ(saved["moves"], moves);
}

TEST_F(SessionFixture, HandEditedSaveFilesAreRefusedWithoutHarm) {
    const std::string start =
        "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";
    // A huge move array and a deeply nested puzzle inside an otherwise good snapshot.
    std::string huge = R"({"active_game_v1":{"schema":1,"initial_fen":")" + start + R"(","fen":")" +
                       start + R"(","moves":[)";
    for (int i = 0; i < 300000; ++i) huge += i ? ",\"h2e2\"" : "\"h2e2\"";
    huge += "]}}";
    std::string deep = R"({"active_game_v1":{"schema":1,"initial_fen":")" + start + R"(","fen":")" +
                       start + R"(","puzzle":)";
    for (int i = 0; i < 200; ++i) deep += "{\"a\":";
    deep += "1";
    for (int i = 0; i < 200; ++i) deep += "}";
    deep += "}}";
    for (const std::string& text : {huge, deep}) {
        put("save.json", text);
        restart();
        make_screen();
        screen->press(B::CONTINUE);
        EXPECT_EQ(view->shown().status.text, "上次棋局无法恢复，请开始新局");
        EXPECT_FALSE(Storage::has_key(GameResume::KEY));
    }
}

TEST_F(SessionFixture, BackgroundSavesAndInvalidates) {
    start_hotseat();
    screen->press({7, 7});
    screen->press({4, 7});
    screen->go_background();
    sched.advance(1000);
    EXPECT_TRUE(screen->game().moves().empty());
    EXPECT_TRUE(Storage::has_key(GameResume::KEY));
    screen->go_foreground();
    play("h2e2");
    EXPECT_EQ(screen->game().moves().size(), 1u);
}

}  // namespace
}  // namespace xq::test
