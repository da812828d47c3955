// The move flow on its own: what a press selects, drops or plays, the move's wait before
// it is executed, the slide a change of game or position voids, the network game's gate
// on presses and moves, the judgement after a move and the ended game's result, and the
// take-backs with their allowance. Through the session (the texts, the computer's reply,
// the save, invalidation by the menu, the result card) it is tested in main_screen_test.cpp.
#include "session/move_flow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "persistence/storage.h"
#include "platform/virtual_scheduler.h"
#include "recording_screen.h"
#include "tests/persistence/temp_dir.h"

namespace xq::test {
namespace {

using Kind = testing::RecordingScreen::Kind;

class FakeLan : public LanBoardHooks {
  public:
    bool may_move = true;
    bool applying = false;
    std::vector<std::pair<Point, Point>> sent;
    std::vector<std::string> operations;
    int judged = 0;

    bool can_move() const override { return may_move; }
    void send_move(Point from, Point to) override { sent.emplace_back(from, to); }
    bool applying_move() const override { return applying; }
    int local_side() const override { return BoardState::RED; }
    void check_game_end() override { ++judged; }
    void request_operation(const std::string& op) override { operations.push_back(op); }
    bool connected() const override { return true; }
    bool operation_pending() const override { return false; }
    bool input_pending() const override { return false; }
    std::string notice() const override { return ""; }
    void refresh_buttons() override {}
    void request_exit() override {}
    bool handle_back() override { return false; }
    void pause_rendering() override {}
    void resync() override {}
};

class MoveFlowTest : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        flow = std::make_unique<MoveFlow>(
            MoveFlow::Shared{game, generation, mode, thinking}, view, sched, &lan,
            MoveFlow::Hooks{
                [this] { return computer_to_move(); }, [this] { return human; },
                [this] { ++refreshes; }, [this] { ++history_refreshes; }, [] {},
                [this] { ++captures; }, [this](int mover) { executed.push_back(mover); },
                [this] { ++saves; }, [this] { ++computer_turns; }, [this] { ++ended; },
                [this](int winner) {
                    recorded.push_back(winner);
                    return puzzle_solved;
                },
                [this](const ResultOverlayView& overlay) { shown_results.push_back(overlay); },
                [this] { ++results_hidden; },
                [this](const std::string& text, TextInk) { status = text; }, [] {},
                [this] { ++offers; }, [] {}, [this] { ++generation; }, [this] { ++taken_back; }});
        view.set_pieces(game.board());
    }
    void TearDown() override {
        flow.reset();
        StoreFixture::TearDown();
    }
    // The computer plays Black, in a game against it.
    bool computer_to_move() const { return mode == GameMode::AI && game.side_to_move() == -human; }
    void start_from(const std::string& fen) {
        game = *Game::from_fen(fen);
        view.set_pieces(game.board());
    }
    // Plays `code` by two presses and lets its slide end.
    void play(const std::string& code) {
        const Move m = BoardState::ucci_to_move(code);
        flow->press(m.from());
        flow->press(m.to());
        sched.advance(MoveFlow::MOVE_WAIT_MS);
    }

    Game game;
    std::int64_t generation = 1;
    GameMode mode = GameMode::HOTSEAT;
    bool thinking = false;
    int human = BoardState::RED;
    bool puzzle_solved = false;
    VirtualScheduler sched;
    testing::RecordingScreen screen;
    ScreenPublisher view{screen};
    FakeLan lan;
    std::unique_ptr<MoveFlow> flow;
    int refreshes = 0;
    int history_refreshes = 0;
    int captures = 0;
    int saves = 0;
    int computer_turns = 0;
    int ended = 0;
    std::vector<int> recorded;
    std::vector<ResultOverlayView> shown_results;
    int results_hidden = 0;
    std::string status = "(untouched)";
    int offers = 0;
    int taken_back = 0;
    std::vector<int> executed;
};

TEST_F(MoveFlowTest, PressesSelectMoveAndDropTheSelection) {
    struct Step {
        Point press;
        Point selected;  // afterwards (invalid: none)
    };
    const Step steps[] = {
        {{0, 3}, {}},      // an enemy piece without a selection: ignored
        {{4, 4}, {}},      // an empty point without a selection: ignored
        {{7, 7}, {7, 7}},  // Red's right cannon
        {{7, 7}, {}},      // the same piece again: dropped
        {{1, 7}, {1, 7}},  //
        {{7, 9}, {7, 9}},  // another own piece takes the selection
        {{0, 0}, {}},      // an enemy piece that is no target
        {{7, 7}, {7, 7}},  //
        {{-1, 4}, {}},     // off the board
        {{7, 7}, {7, 7}},  //
        {{3, 4}, {}},      // an empty point that is no target
    };
    for (const Step& s : steps) {
        flow->press(s.press);
        EXPECT_EQ(flow->selected(), s.selected) << s.press.x << "," << s.press.y;
        EXPECT_EQ(screen.shown().selected, s.selected) << s.press.x << "," << s.press.y;
        if (!s.selected.valid()) {
            EXPECT_TRUE(screen.shown().move_targets.empty());
        }
    }
    EXPECT_EQ(refreshes, 9);  // each select and drop tells the session
    EXPECT_TRUE(game.empty());
    EXPECT_FALSE(screen.animation);

    // The targets are the piece's legal moves, quiet and capturing apart.
    flow->press({7, 7});
    EXPECT_EQ(flow->capture_targets(), (std::vector<Point>{{7, 0}}));  // over the horse
    EXPECT_EQ(screen.shown().capture_targets, flow->capture_targets());
    EXPECT_EQ(screen.shown().move_targets, flow->move_targets());
    std::size_t legal = 0;
    for (const Move& m : game.legal_moves()) legal += m.from() == Point{7, 7};
    EXPECT_EQ(flow->move_targets().size() + flow->capture_targets().size(), legal);
}

// A pinned piece is selected with no target at all, and a press where it cannot go drops it.
TEST_F(MoveFlowTest, APinnedPieceHasNoTargets) {
    start_from("4k4/9/9/9/9/9/9/4r4/4C4/4K4 w - - 0 1");
    flow->press({4, 8});
    EXPECT_EQ(flow->selected(), (Point{4, 8}));
    EXPECT_TRUE(flow->move_targets().empty());
    EXPECT_TRUE(flow->capture_targets().empty());
    flow->press({3, 8});
    EXPECT_FALSE(flow->selected().valid());
    EXPECT_TRUE(game.empty());
}

TEST_F(MoveFlowTest, AMoveIsExecutedOnlyWhenItsWaitEnds) {
    flow->press({7, 7});
    flow->press({4, 7});
    ASSERT_TRUE(screen.animation);
    EXPECT_EQ(screen.animation->slide_ms, MoveFlow::MOVE_ANIM_MS);
    EXPECT_EQ(screen.animation->fade_ms, 0);  // a quiet move fades nothing
    EXPECT_EQ(screen.count(Kind::MOVE_SOUND), 1);
    EXPECT_FALSE(flow->selected().valid());
    EXPECT_TRUE(flow->animating());
    sched.advance(MoveFlow::MOVE_WAIT_MS - 1);
    EXPECT_TRUE(game.empty());
    EXPECT_EQ(screen.piece_at(7, 7), BoardState::CANNON);
    flow->press({1, 0});  // presses while a move slides are ignored
    EXPECT_FALSE(flow->selected().valid());
    EXPECT_TRUE(executed.empty());
    sched.advance(1);
    EXPECT_EQ(game.codes(), (std::vector<std::string>{"h2e2"}));
    EXPECT_FALSE(flow->animating());
    EXPECT_EQ(executed, (std::vector<int>{BoardState::RED}));
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(shown_results.empty());
    EXPECT_EQ(captures, 0);
    EXPECT_EQ(screen.piece_at(4, 7), BoardState::CANNON);
    ASSERT_TRUE(screen.shown().last_move);
    EXPECT_EQ(screen.shown().last_move->to, (Point{4, 7}));
    ASSERT_EQ(screen.count(Kind::RIPPLE), 1);
    EXPECT_EQ(screen.played(Kind::RIPPLE)[0].at, (Point{4, 7}));
    EXPECT_EQ(screen.played(Kind::RIPPLE)[0].side, BoardState::RED);

    // A capture fades the taken piece while the cannon slides, and tells the trays.
    play("h9g7");
    play("e2e6");
    ASSERT_EQ(screen.count(Kind::FADE_CAPTURE), 1);
    EXPECT_EQ(screen.played(Kind::FADE_CAPTURE)[0].at, (Point{4, 3}));
    EXPECT_EQ(screen.played(Kind::FADE_CAPTURE)[0].duration_ms, MoveFlow::MOVE_FADE_MS);
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(executed, (std::vector<int>{BoardState::RED, BoardState::BLACK, BoardState::RED}));
}

// A slide cancelled, or whose game or position changed, or whose game ended, under it is
// not executed; its completion runs all the same, and the board takes presses again.
TEST_F(MoveFlowTest, ASlideOutlivedByItsGameIsVoid) {
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"new game",
         [this] {
             ++generation;
             flow->cancel();
         }},
        {"cancelled", [this] { flow->cancel(); }},
        {"other position", [this] { game.play(BoardState::ucci_to_move("b2c2")); }},
        {"game over", [this] { flow->set_game_over(true); }},
    };
    for (const auto& c : cases) {
        game = Game();
        flow->set_game_over(false);
        executed.clear();
        int done = 0;
        flow->animate({7, 7}, {4, 7}, [&] { ++done; });
        ASSERT_TRUE(flow->animating()) << c.name;
        c.change();
        sched.advance(MoveFlow::MOVE_WAIT_MS);
        EXPECT_EQ(done, 1) << c.name;
        EXPECT_TRUE(executed.empty()) << c.name;
        EXPECT_NE(game.board().get_piece({4, 7}), BoardState::CANNON) << c.name;
        EXPECT_FALSE(flow->animating()) << c.name;
    }
}

// A slide cancelled for a new game and followed by the new game's slide: the old wait
// ending leaves the new slide sliding, and only the new move is played.
TEST_F(MoveFlowTest, ACancelledSlideLeavesTheNextSlideAlone) {
    flow->animate({7, 7}, {4, 7});
    sched.advance(MoveFlow::MOVE_WAIT_MS / 2);
    ++generation;
    flow->cancel();
    game = Game();
    flow->animate({1, 7}, {4, 7});
    ASSERT_TRUE(flow->animating());
    sched.advance(MoveFlow::MOVE_WAIT_MS / 2);  // the cancelled slide's wait ends
    EXPECT_TRUE(flow->animating());
    EXPECT_TRUE(executed.empty());
    sched.advance(MoveFlow::MOVE_WAIT_MS / 2);
    EXPECT_FALSE(flow->animating());
    EXPECT_EQ(game.codes(), (std::vector<std::string>{"b2e2"}));
}

// Every move asked for runs its completion once: played, or refused at once.
TEST_F(MoveFlowTest, EveryMoveRunsItsCompletionOnce) {
    int done = 0;
    flow->animate({7, 7}, {4, 7}, [&] { ++done; });
    flow->animate({1, 7}, {4, 7}, [&] { ++done; });  // refused: one is sliding
    EXPECT_EQ(done, 1);
    sched.advance(MoveFlow::MOVE_WAIT_MS);
    EXPECT_EQ(done, 2);
    for (const auto& [from, to] :
         std::vector<std::pair<Point, Point>>{{{0, 0}, {0, 5}},    // not legal
                                              {{4, 4}, {4, 5}},    // no piece there
                                              {{-1, 0}, {0, 0}},   // off the board
                                              {{0, 0}, {0, 10}}})  // to off the board
        flow->animate(from, to, [&] { ++done; });
    EXPECT_EQ(done, 6);
    flow->set_game_over(true);
    flow->animate({0, 0}, {0, 1}, [&] { ++done; });  // legal, but the game is over
    EXPECT_EQ(done, 7);
    EXPECT_EQ(game.size(), 1u);
    EXPECT_EQ(executed.size(), 1u);
}

TEST_F(MoveFlowTest, PressesAreIgnoredWhileTheGameDoesNotTakeThem) {
    const struct {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"game over", [this] { flow->set_game_over(true); }},
        {"computer thinking", [this] { thinking = true; }},
        {"computer to move",
         [this] {
             mode = GameMode::AI;
             human = BoardState::BLACK;
         }},
        {"network: not our move",
         [this] {
             mode = GameMode::LAN;
             lan.may_move = false;
         }},
    };
    for (const auto& c : cases) {
        flow->set_game_over(false);
        thinking = false;
        human = BoardState::RED;
        mode = GameMode::HOTSEAT;
        lan.may_move = true;
        c.set();
        flow->press({7, 7});
        EXPECT_FALSE(flow->selected().valid()) << c.name;
    }
}

// Over the network a press on a target sends the move to the peer; only the committed move
// the controller applies is played.
TEST_F(MoveFlowTest, ANetworkMoveGoesToThePeerFirst) {
    mode = GameMode::LAN;
    flow->press({7, 7});
    flow->press({4, 7});
    ASSERT_EQ(lan.sent.size(), 1u);
    EXPECT_EQ(lan.sent[0], (std::pair<Point, Point>{{7, 7}, {4, 7}}));
    EXPECT_FALSE(flow->animating());
    int done = 0;
    flow->animate({7, 7}, {4, 7}, [&] { ++done; });  // not applying: refused
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(flow->animating());
    lan.applying = true;
    flow->animate({7, 7}, {4, 7}, [&] { ++done; });
    sched.advance(MoveFlow::MOVE_WAIT_MS);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(game.codes(), (std::vector<std::string>{"h2e2"}));
}

// Black king alone on d9 (column 3), Red king e0; a Red chariot sweeps row 8.
const std::string STALEMATE = "3k5/8R/9/9/9/9/9/9/9/4K4 b - - 0 1";
const std::string MATE = "3k5/8R/9/9/9/3R5/9/9/9/4K4 b - - 0 1";
const std::string MATE_IN_ONE = "3k5/8R/9/9/9/R8/9/9/9/4K4 w - - 0 1";  // a4d4 mates

// After each executed move the game is judged: it ends (without the refresh that would
// announce a check), the computer moves when it is its turn, or a network game's
// controller judges it.
TEST_F(MoveFlowTest, EachMoveIsJudged) {
    start_from(MATE_IN_ONE);
    play("i8i7");  // the game goes on between two players
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(computer_turns, 0);
    EXPECT_FALSE(flow->game_over());

    start_from(MATE_IN_ONE);
    flow->press({0, 5});
    const int before = refreshes;
    flow->press({3, 5});
    sched.advance(MoveFlow::MOVE_WAIT_MS);
    EXPECT_TRUE(flow->game_over());
    EXPECT_EQ(refreshes, before + 1);  // the dropped selection's, none for the mating move
    ASSERT_EQ(shown_results.size(), 1u);
    EXPECT_EQ(shown_results[0].title, "红方获胜");
    EXPECT_EQ(shown_results[0].title_ink, TextInk::CINNABAR);
    EXPECT_EQ(shown_results[0].subtitle, "将死");
    EXPECT_EQ(flow->result().title, "红方获胜");
    EXPECT_EQ(recorded, (std::vector<int>{BoardState::RED}));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(computer_turns, 0);

    // Against the computer its turn follows the player's move.
    start_from(Game::standard_start_fen());
    flow->set_game_over(false);
    mode = GameMode::AI;
    play("h2e2");
    EXPECT_EQ(computer_turns, 1);
    EXPECT_FALSE(flow->game_over());

    // Over the network the controller judges the applied move; the flow ends nothing.
    start_from(MATE_IN_ONE);
    mode = GameMode::LAN;
    lan.applying = true;
    flow->animate({0, 5}, {3, 5});
    sched.advance(MoveFlow::MOVE_WAIT_MS);
    EXPECT_EQ(lan.judged, 1);
    EXPECT_FALSE(flow->game_over());
    EXPECT_EQ(ended, 1);
}

// The reported result is corrected where the side to move has no move left, and a puzzle
// solved says so on the card; a game ends once.
TEST_F(MoveFlowTest, TheResultOfAnEndedGame) {
    struct Case {
        std::string fen;
        int winner;
        bool drawn;
        std::string reason;
        bool solved;
        std::string title, subtitle;
    };
    const Case cases[] = {
        {STALEMATE, 0, true, "", false, "红方获胜", "困毙"},  // a draw without moves is a loss
        {MATE, 0, true, "", false, "红方获胜", "将死"},
        // "困毙" is always the side to move's loss, however it was reported.
        {STALEMATE, BoardState::BLACK, false, "困毙", false, "红方获胜", "困毙"},
        {Game::standard_start_fen(), 0, true, "", false, "和棋", "握手言和"},
        {Game::standard_start_fen(), 0, true, "长将", false, "和棋", "长将"},
        {Game::standard_start_fen(), 0, true, "", true, "和棋", "握手言和 · 已记录通关"},
        {Game::standard_start_fen(), BoardState::BLACK, false, "认输", false, "黑方获胜", "认输"},
        {MATE, BoardState::RED, false, "", true, "红方获胜", "已记录通关"},
        {MATE, BoardState::RED, false, "将死", true, "红方获胜", "将死 · 已记录通关"},
    };
    for (const Case& c : cases) {
        start_from(c.fen);
        flow->set_game_over(false);
        shown_results.clear();
        recorded.clear();
        puzzle_solved = c.solved;
        thinking = true;
        flow->end_game(c.winner, c.drawn, c.reason);
        ASSERT_EQ(shown_results.size(), 1u) << c.fen << " " << c.reason;
        EXPECT_EQ(shown_results[0].title, c.title) << c.fen << " " << c.reason;
        EXPECT_EQ(shown_results[0].subtitle, c.subtitle) << c.fen << " " << c.reason;
        const int winner = c.title == "和棋" ? 0 : c.title == "红方获胜" ? 1 : -1;
        EXPECT_EQ(recorded, (std::vector<int>{winner})) << c.fen << " " << c.reason;
        EXPECT_TRUE(flow->game_over());
        EXPECT_FALSE(thinking);
        flow->end_game(BoardState::BLACK, false, "超时");  // over already: ignored
        EXPECT_EQ(shown_results.size(), 1u);
        EXPECT_EQ(flow->result().subtitle, c.subtitle);
    }
}

TEST_F(MoveFlowTest, ATwoPlayerTakeBackRemovesOneMove) {
    play("h2e2");
    play("h9g7");
    play("e2e6");  // takes the centre soldier
    ASSERT_EQ(captures, 1);
    flow->set_game_over(true);  // a take-back plays on from an ended game
    const std::int64_t generation_before = generation;
    flow->undo();
    EXPECT_EQ(game.codes(), (std::vector<std::string>{"h2e2", "h9g7"}));
    EXPECT_EQ(captures, 2);  // the piece goes back from the tray
    EXPECT_EQ(screen.piece_at(4, 3), -BoardState::SOLDIER);
    EXPECT_EQ(screen.piece_at(4, 7), BoardState::CANNON);
    EXPECT_FALSE(screen.shown().last_move);
    EXPECT_FALSE(flow->game_over());
    EXPECT_EQ(results_hidden, 1);
    EXPECT_EQ(status, "");
    EXPECT_EQ(generation, generation_before + 1);  // the game's work in flight is void
    EXPECT_EQ(taken_back, 1);
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(store::get_int("undos_used", 0), 0);  // counted only against the computer
    EXPECT_EQ(flow->undo_uses(), 1);
}

// Against the computer a take-back goes back to the player's turn and spends one of the
// game's take-backs; with none left it offers more, and it waits for the player's turn.
TEST_F(MoveFlowTest, TakeBacksAgainstTheComputer) {
    mode = GameMode::AI;
    game = *Game::from_fen(Game::standard_start_fen());
    for (const char* code : {"h2e2", "h9g7"}) game.play(BoardState::ucci_to_move(code));
    view.set_pieces(game.board());
    flow->undo();
    EXPECT_TRUE(game.empty());
    EXPECT_EQ(flow->undo_uses(), 0);
    EXPECT_EQ(store::get_int("undos_used", 0), 1);
    EXPECT_EQ(computer_turns, 0);  // the player's turn again

    for (const char* code : {"h2e2", "h9g7"}) game.play(BoardState::ucci_to_move(code));
    flow->undo();  // none left
    EXPECT_EQ(game.size(), 2u);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(taken_back, 1);

    flow->set_undo_uses(3);
    game.play(BoardState::ucci_to_move("e2e6"));  // the computer's turn: refused
    flow->undo();
    EXPECT_EQ(game.size(), 3u);
    thinking = true;
    game.take_back();
    flow->undo();  // the computer thinking: refused
    EXPECT_EQ(game.size(), 2u);
    thinking = false;
    flow->set_game_over(true);  // the game ended on the computer's move... a take-back is fine
    game.play(BoardState::ucci_to_move("e2e6"));
    flow->undo();
    EXPECT_EQ(game.codes(), (std::vector<std::string>{"h2e2", "h9g7"}));
    EXPECT_EQ(flow->undo_uses(), 2);

    // The computer opened: taking back to the start hands it the move again.
    human = BoardState::BLACK;
    game = Game();
    game.play(BoardState::ucci_to_move("h2e2"));
    flow->undo();
    EXPECT_TRUE(game.empty());
    EXPECT_EQ(computer_turns, 1);
}

TEST_F(MoveFlowTest, ANetworkTakeBackIsAskedOfThePeer) {
    mode = GameMode::LAN;
    game.play(BoardState::ucci_to_move("h2e2"));
    flow->set_game_over(true);
    flow->undo();
    EXPECT_EQ(lan.operations, (std::vector<std::string>{"undo"}));
    EXPECT_EQ(game.size(), 1u);
    EXPECT_EQ(results_hidden, 1);
    EXPECT_EQ(taken_back, 0);
}

}  // namespace
}  // namespace xq::test
