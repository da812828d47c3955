// The question before an unfinished game is thrown away: a new game or a pasted position
// over a game with moves (or, on the menu, over the game kept for 继续上次棋局) waits for
// the player's answer; with nothing to lose it goes ahead at once. Copying on the menu
// copies nothing.
#include <functional>

#include "session_fixture.h"

namespace xq::test {
namespace {

const std::string POSITION = "3k5/9/9/9/9/9/9/9/4A4/3AK4 w - - 0 1";

struct Answer {
    const char* name;
    bool goes_ahead;
    std::function<void(MainScreen&)> give;
};
const Answer ANSWERS[] = {
    {"go ahead", true, [](MainScreen& s) { s.press(MainScreen::ScreenButton::CONFIRM_YES); }},
    {"keep the game", false, [](MainScreen& s) { s.press(MainScreen::ScreenButton::CONFIRM_NO); }},
    {"back key", false, [](MainScreen& s) { s.back(); }},
};

TEST_F(SessionFixture, NewGameOverAnUnfinishedGameWaitsForTheAnswer) {
    for (const Answer& answer : ANSWERS) {
        make_screen();
        start_ai(2, BoardState::RED);
        play("h2e2");
        settle_ai();
        const Game before = screen->game();
        screen->press(B::RESTART);
        ASSERT_TRUE(view->shown().confirm) << answer.name;
        EXPECT_EQ(view->shown().confirm->title, "开始新局？");
        EXPECT_EQ(screen->game(), before) << "nothing changes before the answer";
        screen->press(Point{1, 7});
        EXPECT_FALSE(screen->selected_pos().valid()) << "the board waits for the answer";

        answer.give(*screen);
        EXPECT_FALSE(view->shown().confirm) << answer.name;
        auto saved = GameResume::load_validated();
        ASSERT_TRUE(saved) << answer.name;
        EXPECT_EQ(screen->game().empty(), answer.goes_ahead) << answer.name;
        EXPECT_EQ(saved->game, screen->game()) << answer.name;
        EXPECT_EQ(screen->mode, MainScreen::MODE_AI);
        // The board takes presses again.
        play(BoardState::move_to_ucci(screen->game().legal_moves().front()));
    }
}

TEST_F(SessionFixture, PastedPositionOverAnUnfinishedGameWaitsForTheAnswer) {
    for (const bool on_menu : {false, true}) {
        for (const Answer& answer : ANSWERS) {
            make_screen();
            start_hotseat();
            play("h2e2");
            const Game before = screen->game();
            if (on_menu) screen->press(B::MENU);
            clipboard = POSITION;
            screen->paste();
            ASSERT_TRUE(view->shown().confirm) << answer.name << on_menu;
            EXPECT_EQ(view->shown().confirm->title, "粘贴局面？");
            EXPECT_EQ(view->shown().confirm->text.rfind(on_menu ? "上次的棋局" : "这盘棋", 0), 0u)
                << view->shown().confirm->text;
            clipboard = "something else";  // the text read at the paste is the one played

            answer.give(*screen);
            EXPECT_FALSE(view->shown().confirm);
            auto saved = GameResume::load_validated();
            ASSERT_TRUE(saved);
            if (answer.goes_ahead) {
                EXPECT_EQ(screen->game().initial_fen(), POSITION) << answer.name << on_menu;
                EXPECT_FALSE(view->shown().menu_visible);
                EXPECT_EQ(saved->game, screen->game());
            } else {
                EXPECT_EQ(screen->game(), before) << answer.name << on_menu;
                EXPECT_EQ(view->shown().menu_visible, on_menu);
                EXPECT_EQ(saved->game, before) << "the kept game stays kept";
            }
        }
    }
}

// A level chosen in the picker starts a new game too: over the game kept for 继续上次棋局
// it asks the same question, and declining keeps the game and the level it was played at.
TEST_F(SessionFixture, LevelChoiceOverAnUnfinishedGameWaitsForTheAnswer) {
    for (const Answer& answer : ANSWERS) {
        make_screen();
        start_ai(2, BoardState::RED);
        play("h2e2");
        settle_ai();
        const Game before = screen->game();
        screen->press(B::MENU);
        screen->press(B::PLAY_COMPUTER);
        screen->choose_level(4);
        ASSERT_TRUE(view->shown().confirm) << answer.name;
        EXPECT_EQ(view->shown().confirm->title, "开始新局？");
        EXPECT_EQ(screen->difficulty, 2) << "the level waits for the answer";

        answer.give(*screen);
        EXPECT_FALSE(view->shown().confirm) << answer.name;
        auto saved = GameResume::load_validated();
        ASSERT_TRUE(saved) << answer.name;
        EXPECT_EQ(screen->difficulty, answer.goes_ahead ? 4 : 2) << answer.name;
        EXPECT_EQ(view->shown().menu_visible, !answer.goes_ahead) << answer.name;
        if (answer.goes_ahead) {
            EXPECT_TRUE(saved->game.empty()) << "the new game replaced the kept one";
        } else {
            EXPECT_EQ(saved->game, before) << answer.name;
            screen->press(B::CONTINUE);
            EXPECT_EQ(screen->game(), before) << answer.name;
        }
    }
    // With nothing kept (a game without moves) the level starts its game at once.
    make_screen();
    start_ai(2, BoardState::RED);
    screen->press(B::MENU);
    screen->press(B::PLAY_COMPUTER);
    screen->choose_level(3);
    EXPECT_FALSE(view->shown().confirm);
    EXPECT_EQ(screen->difficulty, 3);
    EXPECT_FALSE(view->shown().menu_visible);
}

// No question where nothing is lost: a game without moves, an ended game, a pasted game
// (reviewed while the unfinished game stays kept), a text that is no position.
TEST_F(SessionFixture, NothingToLoseGoesAheadWithoutAQuestion) {
    start_ai(2, BoardState::RED);
    screen->press(B::RESTART);
    EXPECT_FALSE(view->shown().confirm) << "a game without moves";
    clipboard = POSITION;
    screen->paste();
    EXPECT_FALSE(view->shown().confirm);
    EXPECT_EQ(screen->game().initial_fen(), POSITION);

    play("e1f2");
    settle_ai();
    clipboard = "着法代码：h2e2 h7e7";
    screen->paste();
    EXPECT_FALSE(view->shown().confirm) << "a pasted game";
    EXPECT_TRUE(view->shown().review_panel) << view->shown().status.text;
    clipboard = "no position";
    screen->paste();
    EXPECT_FALSE(view->shown().confirm);
    EXPECT_EQ(view->shown().status.text, "剪贴板里没有可识别的局面或棋谱。");

    // A mate on the board: the ended game asks nothing either.
    start_from("3k5/R8/9/9/9/8R/9/9/9/5K3 w - - 0 1");
    play("a8b8");
    play("d9e9");
    play("i4i9");
    ASSERT_TRUE(screen->game_over());
    screen->press(B::RESTART);
    EXPECT_FALSE(view->shown().confirm);
    EXPECT_TRUE(screen->game().empty());
    EXPECT_FALSE(screen->game_over());
}

TEST_F(SessionFixture, CopyOnTheMenuCopiesNothing) {
    start_hotseat();
    play("h2e2");
    screen->press(B::MENU);
    for (auto copy : {&MainScreen::copy_position, &MainScreen::copy_game}) {
        clipboard = "the player's own text";
        (screen.get()->*copy)();
        EXPECT_EQ(clipboard, "the player's own text");
        EXPECT_EQ(view->shown().menu_notice, "这一页没有可复制的棋局");
        screen->press(B::NOTICE_CLOSE);
    }
    screen->press(B::CONTINUE);
    screen->copy_position();
    EXPECT_EQ(clipboard, screen->game().fen());
}

}  // namespace
}  // namespace xq::test
