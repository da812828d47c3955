// The game session in hot-seat play: the answer to a move, the end of the game with its
// correction, take-backs, the check notice, the invariants after random play, configured
// games.
#include <functional>
#include <random>

#include "persistence/storage.h"
#include "session/game_resume.h"
#include "session_fixture.h"

namespace xq::test {
namespace {

using Json = nlohmann::json;

// Black king alone on d9 (column 3), Red king e0; a Red chariot sweeps row 8.
const std::string STALEMATE = "3k5/8R/9/9/9/9/9/9/9/4K4 b - - 0 1";
const std::string MATE_IN_ONE = "3k5/8R/9/9/9/R8/9/9/9/4K4 w - - 0 1";  // a4d4 mates

TEST_F(SessionFixture, StartsOnTheMenuWithEmptyTrays) {
    EXPECT_TRUE(view->shown().menu_visible);
    EXPECT_FALSE(view->shown().continue_visible);
    EXPECT_FALSE(view->shown().trays_visible);
    EXPECT_EQ(view->shown().top_tray.caption, "黑方所吃");
    EXPECT_EQ(view->shown().bottom_tray.caption, "红方所吃");
    EXPECT_TRUE(view->shown().top_tray.codes.empty());
    EXPECT_EQ(view->shown().top_tray.placeholder, "尚未吃子");
}

// The selection and the slide are MoveFlow's (move_flow_test.cpp); the session answers a
// move only once its slide has ended.
TEST_F(SessionFixture, TheSessionAnswersAMoveAfterItsSlide) {
    start_hotseat();
    EXPECT_FALSE(view->shown().menu_visible);
    screen->press({7, 7});
    EXPECT_EQ(screen->selected_pos(), (Point{7, 7}));
    screen->press({4, 7});
    ASSERT_TRUE(view->animation);
    const auto saved_codes = [] {
        const auto saved = GameResume::load_validated();
        return saved ? saved->game.codes() : std::vector<std::string>{"(none saved)"};
    };
    sched.advance(MainScreen::MOVE_WAIT_MS - 1);
    EXPECT_EQ(view->shown().turn.text, "红方行棋");
    EXPECT_FALSE(view->shown().history.undo_enabled);
    EXPECT_TRUE(saved_codes().empty());
    sched.advance(1);
    EXPECT_EQ(view->shown().turn.text, "黑方行棋");
    EXPECT_TRUE(view->shown().history.undo_enabled);
    EXPECT_EQ(saved_codes(), (std::vector<std::string>{"h2e2"}));
    expect_invariants();
}

TEST_F(SessionFixture, AMoveOutlivedByItsGameIsDropped) {
    start_hotseat();
    screen->press({7, 7});
    screen->press({4, 7});
    screen->press(B::MENU);  // invalidates: the slide stops and the views go back
    EXPECT_FALSE(view->animation);
    sched.advance(1000);
    EXPECT_TRUE(screen->game().moves().empty());
    EXPECT_EQ(view->piece_at(7, 7), BoardState::CANNON);
    expect_invariants();
}

// The result's correction is MoveFlow's (move_flow_test.cpp); the ended game's screen is
// the session's.
TEST_F(SessionFixture, AnEndedGameShowsItsResult) {
    start_from(STALEMATE);
    ASSERT_TRUE(screen->game().legal_moves().empty());
    screen->end_game(0, true, "");
    ASSERT_TRUE(view->shown().overlay);
    EXPECT_EQ(view->shown().overlay->title, "红方获胜");
    EXPECT_EQ(view->shown().overlay->title_ink, TextInk::CINNABAR);
    EXPECT_EQ(view->shown().overlay->subtitle, "困毙");
    EXPECT_EQ(view->shown().turn.text, "对局结束");
    EXPECT_EQ(view->shown().status.text, "红方获胜");
    EXPECT_TRUE(view->shown().move_targets.empty());
    EXPECT_TRUE(screen->game_over());
}

TEST_F(SessionFixture, MateShowsTheOverlayAndNoCheckNotice) {
    start_from(MATE_IN_ONE);
    play("a4d4");
    EXPECT_TRUE(screen->game_over());
    ASSERT_TRUE(view->shown().overlay);
    EXPECT_EQ(view->shown().overlay->title, "红方获胜");
    EXPECT_EQ(view->shown().overlay->subtitle, "将死");
    EXPECT_TRUE(view->check_notices().empty());
    EXPECT_FALSE(view->check_notice_visible());
    // The finished game is no longer resumable.
    EXPECT_FALSE(Storage::has_key(GameResume::KEY));
    EXPECT_FALSE(view->shown().continue_visible);
    EXPECT_EQ(view->shown().bar.buttons,
              (std::vector<BarButton>{BarButton::REVIEW, BarButton::UNDO}));
    // The overlay's close leaves its title on the status line.
    screen->press(B::RESULT_CLOSE);
    EXPECT_FALSE(view->shown().overlay);
    EXPECT_EQ(view->shown().status.text, "红方获胜");
}

TEST_F(SessionFixture, CheckNoticeOncePerNewCheck) {
    start_from("4k4/9/9/9/9/R8/9/9/9/3K5 w - - 0 1");
    play("a4a9");
    ASSERT_EQ(view->check_notices(), (std::vector<std::string>{"黑方被将军！"}));
    EXPECT_EQ(view->shown().status.text, "将军！黑方受威胁");
    EXPECT_EQ(view->shown().status.ink, TextInk::CAPTURE);
    // Refreshes while the same side stays in check announce nothing new.
    screen->press({4, 0});
    screen->press({4, 0});
    EXPECT_EQ(view->check_notices().size(), 1u);
    play("e9e8");
    EXPECT_EQ(view->check_notices().size(), 1u);
    play("a9a8");
    EXPECT_EQ(view->check_notices(), (std::vector<std::string>{"黑方被将军！", "黑方被将军！"}));
}

// A loaded position is announced as it stands, whatever the game before it showed: here
// Black was in check there too, which once left the new check unannounced.
TEST_F(SessionFixture, ALoadedPositionAnnouncesItsOwnCheck) {
    const std::string checked = "R3k4/9/9/9/9/9/9/9/9/3K5 b - - 0 1";
    const auto snapshot = [](const std::string& fen) {
        return nlohmann::json{
            {"initial_fen", fen}, {"fen", fen}, {"moves", nlohmann::json::array()}};
    };
    const struct {
        const char* name;
        std::function<bool(const std::string& fen)> load;
    } loads[] = {
        {"two players",
         [&](const std::string& fen) { return screen->load_duel_position(snapshot(fen)); }},
        {"network",
         [&](const std::string& fen) { return screen->load_lan_position(snapshot(fen), false); }},
        {"paste",
         [&](const std::string& fen) {
             clipboard = fen;
             screen->paste(MainScreen::PasteTarget::TWO_PLAYER);
             if (view->shown().confirm) screen->press(B::CONFIRM_YES);  // moves played
             return screen->game().initial_fen() == fen;
         }},
    };
    for (const auto& load : loads) {
        start_from("4k4/9/9/9/9/R8/9/9/9/3K5 w - - 0 1");
        play("a4a9");
        const std::size_t notices = view->check_notices().size();
        ASSERT_TRUE(view->check_notice_visible());
        ASSERT_TRUE(load.load(checked)) << load.name;
        EXPECT_EQ(view->check_notices().size(), notices + 1) << load.name;
        EXPECT_TRUE(view->check_notice_visible()) << load.name;
        ASSERT_TRUE(load.load(Game::standard_start_fen())) << load.name;
        EXPECT_FALSE(view->check_notice_visible()) << load.name;
    }
}

TEST_F(SessionFixture, HotseatTakeBackRemovesOneMoveAndSpendsNothing) {
    start_hotseat();
    play("h2e2");
    play("h9g7");
    play("e2e6");  // takes the centre soldier, which fades while the cannon slides
    ASSERT_EQ(view->count(Kind::FADE_CAPTURE), 1);
    EXPECT_EQ(view->played(Kind::FADE_CAPTURE)[0].at, (Point{4, 3}));
    EXPECT_EQ(view->played(Kind::FADE_CAPTURE)[0].duration_ms, 300);
    const int uses = view->shown().badges.undo_uses;
    ASSERT_EQ(screen->game().captured_by(1).size(), 1u);
    screen->press(B::UNDO);
    EXPECT_EQ(screen->game().moves().size(), 2u);
    EXPECT_EQ(view->shown().badges.undo_uses, uses);
    EXPECT_EQ(store::get_int("undos_used", 0), 0);          // counted only against the computer
    EXPECT_EQ(view->piece_at(4, 3), -BoardState::SOLDIER);  // the piece is back
    EXPECT_EQ(view->piece_at(4, 7), BoardState::CANNON);
    EXPECT_TRUE(view->shown().bottom_tray.codes.empty());
    EXPECT_EQ(screen->game().side_to_move(), BoardState::RED);
    expect_invariants();
}

TEST_F(SessionFixture, RandomMovesAndTakeBacksKeepTheInvariants) {
    std::mt19937 rng(20261230);
    for (int game = 0; game < 6; ++game) {
        start_hotseat();
        for (int step = 0; step < 60 && !screen->game_over(); ++step) {
            if (!screen->game().moves().empty() && rng() % 4 == 0) {
                screen->press(B::UNDO);
            } else {
                const auto moves = screen->game().legal_moves();
                ASSERT_FALSE(moves.empty());
                // Prefer captures now and then, so the trays fill.
                Move pick = moves[rng() % moves.size()];
                for (const Move& m : moves)
                    if (screen->game().board().get_piece(m.to()) != 0 && rng() % 2) pick = m;
                play(BoardState::move_to_ucci(pick));
            }
            expect_invariants();
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(SessionFixture, ConfiguredHotseatGames) {
    start_hotseat();
    screen->start_duel(Json{{"king", 1}});
    EXPECT_EQ(view->shown().status.text, "未知对战设置：king");
    EXPECT_EQ(screen->game().moves().size(), 0u);

    screen->start_duel(Json{{"first_side", -1}, {"red_removed", {"horse_right", "rook_left"}}});
    EXPECT_EQ(screen->mode, MainScreen::MODE_HOTSEAT);
    EXPECT_EQ(screen->game().side_to_move(), BoardState::BLACK);
    EXPECT_EQ(view->piece_at(0, 9), 0);
    EXPECT_EQ(view->piece_at(7, 9), 0);
    EXPECT_EQ(view->shown().mode_text, "本机双人 · 黑方先手");
    // The configuration is kept in its canonical form (pieces in table order).
    auto saved = GameResume::load_validated();
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->duel_config);
    EXPECT_EQ(saved->to_json()["duel_config"]["red_removed"], Json({"rook_left", "horse_right"}));
    EXPECT_EQ(saved->duel_config->first_side, -1);
    // Restarting a configured game reopens the configuration page.
    screen->press(B::RESTART);
    EXPECT_TRUE(view->shown().panel_visible(Panel::DUEL));
    screen->press({0, 0});  // the duel screens cover the board
    EXPECT_FALSE(screen->selected_pos().valid());
}

TEST_F(SessionFixture, SavingTwiceWritesOnce) {
    start_hotseat();
    play("h2e2");
    const int writes = Storage::write_count();
    screen->save_now();
    screen->save_now();
    EXPECT_EQ(Storage::write_count(), writes);
    // The store lost the key behind the session's back: the next save writes it again.
    Storage::erase_key(GameResume::KEY);
    const int after_erase = Storage::write_count();
    screen->save_now();
    EXPECT_EQ(Storage::write_count(), after_erase + 1);
    EXPECT_TRUE(Storage::has_key(GameResume::KEY));
}

// A command reaches the screen as one model however many fields it changes (an effect
// sends the model as it stands first, so the screen sees the state it plays after).
TEST_F(SessionFixture, ACommandSendsOneModelPerRunOfChanges) {
    start_ai(2, BoardState::RED);
    play("h2e2");
    settle_ai();
    std::string game_text;
    const struct {
        const char* name;
        std::function<void()> act;
    } steps[] = {
        {"new game", [&] { screen->press(B::RESTART); }},
        {"new game's question", [&] { screen->press(B::CONFIRM_YES); }},
        {"selection",
         [&] {
             screen->press(Point{7, 7});
         }},
        {"move",
         [&] {
             screen->press(Point{4, 7});
         }},
        {"move's end", [&] { sched.advance(MainScreen::MOVE_WAIT_MS); }},
        {"menu", [&] { screen->press(B::MENU); }},
        {"continue", [&] { screen->press(B::CONTINUE); }},
        {"copy game",
         [&] {
             screen->copy_game();
             game_text = clipboard;
         }},
        {"copy position", [&] { screen->copy_position(); }},
        {"paste position", [&] { screen->paste(); }},
        {"paste's question", [&] { screen->press(B::CONFIRM_YES); }},
        {"paste game",
         [&] {
             clipboard = game_text;
             screen->paste();
         }},
        {"level picker", [&] { screen->press(B::PLAY_COMPUTER); }},
    };
    for (const auto& step : steps) {
        const std::size_t models = view->models.size();
        const std::size_t effects = view->effects.size();
        step.act();
        EXPECT_GE(view->models.size(), models + 1) << step.name;
        EXPECT_LE(view->models.size(), models + 1 + (view->effects.size() - effects)) << step.name;
    }
    EXPECT_EQ(screen->game().moves().size(), 1u);
    EXPECT_TRUE(view->shown().panel_visible(Panel::LEVEL_PICKER));
}

// A new game over an unfinished one writes the store once: the old game is not saved on
// its way out (here it differs from its last save, as its allowances were just reset).
TEST_F(SessionFixture, ANewGameWritesTheStoreOnce) {
    start_ai(2, BoardState::RED);
    play("h2e2");
    settle_ai();
    spend_hints();
    const int writes = Storage::write_count();
    screen->press(B::RESTART);
    screen->press(B::CONFIRM_YES);
    EXPECT_EQ(Storage::write_count(), writes + 1);
    EXPECT_EQ(view->shown().badges.hint_uses, 1);
    auto saved = GameResume::load_validated();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->game.empty());
    EXPECT_EQ(saved->hint_uses, 1);
}

}  // namespace
}  // namespace xq::test
