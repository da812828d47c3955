// Copy and paste in the session: the copied position and game, a pasted position started
// for two players or against the computer, a pasted game opened in review, and pastes
// that are no position or game leaving everything as it was.
#include "session/game_text.h"
#include "session_fixture.h"

namespace xq::test {
namespace {

const std::string PUZZLE_BLACK = "3k5/9/9/9/9/9/9/9/4A4/3AK4 b - - 0 1";

TEST_F(SessionFixture, CopiesThePositionAndTheWholeGame) {
    start_ai(2, BoardState::RED);
    play("h2e2");
    settle_ai();
    screen->copy_position();
    EXPECT_EQ(clipboard, screen->game().fen());
    EXPECT_EQ(view->shown().status.text, "局面已复制到剪贴板");

    screen->copy_game();
    EXPECT_EQ(view->shown().status.text, "棋谱已复制到剪贴板");
    for (const char* line : {"日期：2026-12-30\n", "红方：玩家\n", "黑方：电脑 · 进阶\n",
                             "结果：对局未完\n", "1. 砲二平五  "})
        EXPECT_NE(clipboard.find(line), std::string::npos) << line << "\n" << clipboard;
    const PastedText back = read_pasted_text(clipboard);
    ASSERT_EQ(back.kind, PastedText::Kind::GAME) << back.error;
    EXPECT_EQ(*back.game, screen->game());
}

TEST_F(SessionFixture, PastedPositionStartsATwoPlayerGame) {
    start_hotseat();
    play("h2e2");
    clipboard = PUZZLE_BLACK;
    screen->paste();
    screen->press(B::CONFIRM_YES);  // over a game with a move
    EXPECT_EQ(screen->mode, MainScreen::MODE_HOTSEAT);
    EXPECT_EQ(screen->game().initial_fen(), PUZZLE_BLACK);
    EXPECT_TRUE(screen->game().empty());
    EXPECT_EQ(view->shown().status.text, "已从粘贴的局面开始双人对弈");
    EXPECT_EQ(view->shown().turn.text, "黑方行棋");
    play("d9e9");  // Black moves first, as pasted
    expect_invariants();
    auto saved = GameResume::load_validated();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->game, screen->game());
}

TEST_F(SessionFixture, PastedPositionInAComputerGameIsPlayedFromTheSideToMove) {
    start_ai(1, BoardState::RED);
    clipboard = PUZZLE_BLACK;
    screen->paste();
    EXPECT_EQ(screen->mode, MainScreen::MODE_AI);
    EXPECT_TRUE(view->shown().flipped) << "the player takes Black, the side to move";
    EXPECT_FALSE(screen->ai_thinking());
    EXPECT_EQ(view->shown().status.text, "已从粘贴的局面开始人机对战");
    play("d9e9");
    settle_ai();
    EXPECT_EQ(screen->game().size(), 2u) << "the computer answered as Red";

    // Pasted explicitly for two players from the same game.
    clipboard = Game::standard_start_fen();
    screen->paste(MainScreen::PasteTarget::TWO_PLAYER);
    screen->press(B::CONFIRM_YES);
    EXPECT_EQ(screen->mode, MainScreen::MODE_HOTSEAT);
    EXPECT_FALSE(view->shown().flipped);
}

// On the two-player page (opened from the menu) a pasted position or game is shown in
// front of it, not started behind the page.
TEST_F(SessionFixture, PasteOnTheTwoPlayerPageShowsTheGame) {
    for (const char* text : {PUZZLE_BLACK.c_str(), "着法代码：h2e2 h7e7"}) {
        make_screen();
        screen->press(B::PLAY_TWO);
        ASSERT_TRUE(view->shown().panel_visible(Panel::DUEL));
        clipboard = text;
        screen->paste();
        EXPECT_FALSE(view->shown().panel_visible(Panel::DUEL)) << text;
        EXPECT_FALSE(view->shown().menu_visible) << text;
        EXPECT_NE(view->shown().pieces, empty_board()) << text;
    }
}

TEST_F(SessionFixture, PastedGameOpensInReview) {
    start_hotseat();
    play("h2e2");
    const Game before = screen->game();
    clipboard = "起始局面：3k5/R8/9/9/9/8R/9/9/9/5K3 w - - 0 1\n着法代码：a8b8 d9e9 i4i9";
    screen->paste();
    ASSERT_TRUE(view->shown().review_panel);
    EXPECT_EQ(view->shown().review_panel->total, 3);
    EXPECT_EQ(view->shown().status.text, "开局");
    screen->seek_review(3);
    EXPECT_TRUE(view->pieces_match(screen->game().board()));
    screen->copy_position();
    EXPECT_EQ(clipboard, screen->game().fen());
    screen->seek_review(1);
    screen->copy_position();
    EXPECT_EQ(clipboard, screen->game().positions()[1]) << "the position shown is copied";

    screen->press(B::REVIEW_EXIT);
    ASSERT_TRUE(view->shown().overlay);
    EXPECT_EQ(view->shown().overlay->title, "红方获胜");
    // The unfinished game played before the paste is still the one to continue.
    auto saved = GameResume::load_validated();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->game, before);
}

TEST_F(SessionFixture, PasteOfAnythingElseChangesNothing) {
    start_hotseat();
    play("h2e2");
    screen->press(Point{7, 0});  // a selection in progress survives too
    const Game before = screen->game();
    const GameScreenModel shown = view->shown();
    const std::pair<std::string, std::string> cases[] = {
        {"", "剪贴板里没有可识别的局面或棋谱。"},
        {"残局码:ABC-青岚", "剪贴板里没有可识别的局面或棋谱。"},
        {"9/9/9/9/9/9/9/9/9/9 w - - 0 1", "请各摆放一枚红帅和黑将。"},
        {"着法代码：h2e2 h2e2", "棋谱第 2 手无法走出：h2e2"},
    };
    for (const auto& [text, message] : cases) {
        clipboard = text;
        screen->paste();
        EXPECT_EQ(view->shown().status.text, message) << text;
        EXPECT_EQ(screen->game(), before) << text;
        EXPECT_EQ(view->shown().pieces, shown.pieces);
        EXPECT_EQ(view->shown().selected, shown.selected);
        EXPECT_EQ(screen->mode, MainScreen::MODE_HOTSEAT);
    }
}

}  // namespace
}  // namespace xq::test
