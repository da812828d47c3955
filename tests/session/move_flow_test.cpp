// The move flow on its own: what a press selects, drops or plays, the move's wait before
// it is executed, the slide a change of game or position voids, and the network game's
// gate on presses and moves. Through the session (the texts, the computer's reply, the
// save, invalidation by the menu) it is tested in main_screen_test.cpp.
#include "session/move_flow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/virtual_scheduler.h"
#include "recording_screen.h"

namespace xq::test {
namespace {

using Kind = testing::RecordingScreen::Kind;

class FakeLan : public LanBoardHooks {
  public:
    bool may_move = true;
    bool applying = false;
    std::vector<std::pair<Point, Point>> sent;

    bool can_move() const override { return may_move; }
    void send_move(Point from, Point to) override { sent.emplace_back(from, to); }
    bool applying_move() const override { return applying; }
    int local_side() const override { return BoardState::RED; }
    void check_game_end() override {}
    void request_operation(const std::string&) override {}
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

class MoveFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        flow = std::make_unique<MoveFlow>(
            MoveFlow::Shared{game, generation, mode, game_over, thinking}, view, sched, &lan,
            MoveFlow::Hooks{[this] { return computer_to_move; }, [this] { ++selection_changes; },
                            [this] { ++captures; },
                            [this](int mover) { executed.push_back(mover); },
                            [this] { ++slides_done; }});
        view.set_pieces(game.board());
    }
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
    bool game_over = false;
    bool thinking = false;
    bool computer_to_move = false;
    VirtualScheduler sched;
    testing::RecordingScreen screen;
    ScreenPublisher view{screen};
    FakeLan lan;
    std::unique_ptr<MoveFlow> flow;
    int selection_changes = 0;
    int captures = 0;
    int slides_done = 0;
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
    EXPECT_EQ(selection_changes, 9);  // each select and drop tells the session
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
    EXPECT_EQ(slides_done, 1);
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

// A slide whose game or position changed, or whose game ended, under it is not executed;
// its completion runs all the same.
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
        {"other position", [this] { game.play(BoardState::ucci_to_move("b2c2")); }},
        {"game over", [this] { game_over = true; }},
    };
    for (const auto& c : cases) {
        game = Game();
        game_over = false;
        executed.clear();
        flow->cancel();
        int done = 0;
        flow->animate({7, 7}, {4, 7}, [&] { ++done; });
        ASSERT_TRUE(flow->animating()) << c.name;
        c.change();
        sched.advance(MoveFlow::MOVE_WAIT_MS);
        EXPECT_EQ(done, 1) << c.name;
        EXPECT_TRUE(executed.empty()) << c.name;
        EXPECT_NE(game.board().get_piece({4, 7}), BoardState::CANNON) << c.name;
    }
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
    game_over = true;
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
        {"game over", [this] { game_over = true; }},
        {"computer thinking", [this] { thinking = true; }},
        {"computer to move", [this] { computer_to_move = true; }},
        {"network: not our move",
         [this] {
             mode = GameMode::LAN;
             lan.may_move = false;
         }},
    };
    for (const auto& c : cases) {
        game_over = thinking = computer_to_move = false;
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

}  // namespace
}  // namespace xq::test
