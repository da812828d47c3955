// The network game's board controller: a host and a guest device, each a game session with
// a recording screen and a controller, over the in-memory network in virtual time. Moves
// are made by presses on the board as a player makes them.
#include "session/lan_board_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "recording_screen.h"
#include "session/main_screen.h"
#include "tests/duel/lan_test_support.h"
#include "tests/persistence/temp_dir.h"

namespace xq::test {
namespace {

using Json = nlohmann::json;
using Kind = testing::RecordingScreen::Kind;
using DialogKind = LanDialogView::Kind;

// One side of the match: a real session screen wired to the controller under test, with every hook
// recorded. The screen gets raw pointers to the view and the controller, so both are declared
// before it and outlive it. The hooks and leave_room capture this, so a Device has to stay at the
// address where it was built.
struct Device {
    testing::RecordingScreen view;
    LanBoardController controller;
    std::unique_ptr<MainScreen> screen;
    int panel_hidden = 0;
    std::vector<LanDialogView> dialogs;
    std::vector<std::int64_t> steps;  // the revision of every board step

    Device(LanSession& session, Scheduler& scheduler) : controller(session) {
        MainScreen::Services s;
        s.view = &view;
        s.scheduler = &scheduler;
        s.lan = &controller;
        // Leaving from the screen goes through the controller, so the room is left along with the
        // game.
        s.leave_room = [this] { controller.leave_room(); };
        screen = std::make_unique<MainScreen>(std::move(s));
        LanBoardController::Hooks hooks;
        hooks.hide_duel_panel = [this] { ++panel_hidden; };
        hooks.dialog_changed = [this](const LanDialogView& d) { dialogs.push_back(d); };
        // The revision is read at the moment the board is shown, so steps records the order in
        // which positions reached the screen, not just the last one.
        hooks.board_shown = [this] { steps.push_back(controller.revision()); };
        // The controller needs a finished screen, and start_up comes last so that the hooks are
        // already in place when it runs.
        controller.setup(*screen, hooks);
        screen->start_up();
    }
    const GameScreenModel& shown() const { return view.shown(); }
    std::string fen() const { return screen->game().fen(); }
    std::string status() const { return shown().status.text; }
};

// Two devices joined by one network and one virtual clock. Nothing travels or animates until a
// test moves that clock, which lets the tests look at the states in between.
class LanBoardTest : public StoreFixture {
  protected:
    // Declared first because both devices hold references to its sessions and scheduler: it is
    // built before them and destroyed after them.
    testing::LanPair net;
    Device host{net.host, net.scheduler};
    Device guest{net.guest, net.scheduler};

    void start() {
        // Settling delivers the queued messages but stops short of a whole slide, so tests can
        // settle and still find a move under way.
        net.start();
        net.settle();
    }
    // Presses the move's two points on `d`'s board.
    static void click(Device& d, const char* code) {
        // The points are board coordinates, so the same code works on the guest's flipped board.
        // Nothing here checks that the press was accepted.
        const Move m = testing::mv(code);
        d.screen->press(m.from());
        d.screen->press(m.to());
    }
    // Long enough for any queued animations to finish on both boards.
    void finish(int moves = 1) { net.scheduler.advance(moves * MainScreen::MOVE_WAIT_MS + 200); }
    void play(Device& d, const char* code) {
        click(d, code);
        finish();
    }
    // Call this once the slides have ended, since a screen lags its session while a move is
    // animated. The chain runs from the host's snapshot to the host's screen, then to the guest's
    // screen and revision. A failed ASSERT leaves only this helper, not the calling test.
    void expect_boards_agree() {
        ASSERT_TRUE(net.boards_agree());
        EXPECT_EQ(host.fen(), net.host.get_snapshot()["fen"]);
        EXPECT_EQ(guest.fen(), host.fen());
        EXPECT_EQ(host.controller.revision(), guest.controller.revision());
    }
};

TEST_F(LanBoardTest, MatchStartLoadsBothBoardsAndMovesTravelOnlyThroughTheHost) {
    start();
    EXPECT_EQ(host.panel_hidden, 1);
    EXPECT_EQ(guest.panel_hidden, 1);
    EXPECT_FALSE(host.shown().flipped);
    EXPECT_TRUE(guest.shown().flipped);  // the guest plays Black
    EXPECT_EQ(guest.shown().mode_text, "局域网 · 你执黑");
    EXPECT_TRUE(host.controller.actions().draw_enabled);

    // Not the guest's turn: its press selects nothing and sends nothing.
    click(guest, "h7e7");
    EXPECT_FALSE(guest.controller.input_pending());

    play(host, "h2e2");
    expect_boards_agree();
    // The revision counts committed moves here: 0 at the start, 1 after h2e2, 2 after the guest's
    // reply.
    EXPECT_EQ(host.controller.revision(), 1);

    // The guest's move is not on its board until the host's commit comes back.
    const std::string before = guest.fen();
    // Only a click, with no time run, so the request is still on its way and the waiting state can
    // be seen.
    click(guest, "h9g7");
    EXPECT_TRUE(guest.controller.input_pending());
    EXPECT_FALSE(guest.controller.can_move());
    EXPECT_FALSE(guest.shown().history.undo_enabled);
    EXPECT_EQ(guest.fen(), before);
    finish();
    EXPECT_FALSE(guest.controller.input_pending());
    expect_boards_agree();
    EXPECT_EQ(guest.controller.revision(), 2);
    // One slide for each move: the guest's own move is animated when its commit arrives and not
    // also at the press.
    EXPECT_EQ(guest.view.count(Kind::ANIMATE_MOVE), 2);
}

TEST_F(LanBoardTest, MovesArrivingDuringAnAnimationAreShownInOrderEachAfterThePrevious) {
    start();
    click(host, "h2e2");
    net.settle();  // the guest's animation of h2e2 is under way
    ASSERT_TRUE(guest.controller.applying_move());
    // The guest's copy already holds the move, so its next one can be asked for directly.
    ASSERT_TRUE(net.guest.request_move(testing::mv("h9g7")));
    net.settle();
    // The second commit has arrived but waits its turn; starting it now would cut off the first
    // slide.
    ASSERT_EQ(guest.view.count(Kind::ANIMATE_MOVE), 1);
    // Exactly one wait ends the first slide, and the queued one starts at once.
    net.scheduler.advance(MainScreen::MOVE_WAIT_MS);
    auto slides = guest.view.played(Kind::ANIMATE_MOVE);
    ASSERT_EQ(slides.size(), 2u);
    EXPECT_EQ(slides[0].from, testing::mv("h2e2").from());
    EXPECT_EQ(slides[1].from, testing::mv("h9g7").from());
    finish();
    expect_boards_agree();
    // Revision 0 is the loaded starting position, then one step for each move. A skipped, merged
    // or repeated step would show up here.
    EXPECT_EQ(guest.steps, (std::vector<std::int64_t>{0, 1, 2}));
}

TEST_F(LanBoardTest, AnEventThatDisagreesStartsAResyncAndTheBoardTakesTheHostsSnapshot) {
    start();
    play(host, "h2e2");
    const Json snap = net.guest.get_snapshot();
    struct Case {
        const char* name;
        std::int64_t revision;
        const char* move;
    };
    // The guest stands at revision 1, so the next event must carry 2. The first case carries 3.
    // The second has the right number, but a9a5 would take Black's chariot through its own soldier
    // on a6. Each resync brings the guest back to revision 1, so both cases start alike.
    for (const Case c : {Case{"skips a revision", 3, "h9g7"}, Case{"illegal move", 2, "a9a5"}}) {
        SCOPED_TRACE(c.name);
        Json event = {{"round_id", snap["round_id"]},
                      {"revision", c.revision},
                      {"move", c.move},
                      {"fen", snap["fen"]},
                      {"snapshot", snap}};
        // Raised directly on the guest's session, so the host knows nothing of it and its snapshot
        // still holds the true position.
        net.guest.events.move_committed(event);
        EXPECT_TRUE(guest.controller.input_pending());
        EXPECT_EQ(guest.controller.notice(), LanBoardController::RESYNCING);
        EXPECT_EQ(guest.status(), LanBoardController::RESYNCING);
        EXPECT_FALSE(guest.controller.can_move());
        net.settle();
        EXPECT_FALSE(guest.controller.input_pending());
        EXPECT_TRUE(guest.controller.can_move());
        expect_boards_agree();
    }
}

TEST_F(LanBoardTest, RequestDialogBackKeyRejectsAndAcceptedUndoTakesBackTwoMoves) {
    start();
    play(host, "h2e2");
    play(guest, "h9g7");
    host.controller.request_operation("undo");
    net.settle();
    EXPECT_EQ(host.controller.notice(), "已申请悔棋，等待对方确认");
    ASSERT_EQ(guest.controller.dialog().kind, DialogKind::REQUEST);
    EXPECT_EQ(guest.controller.dialog().text, "对方申请悔棋，是否同意？");
    EXPECT_FALSE(guest.controller.actions().resign_enabled);
    // A second request while one is open is refused at once.
    guest.controller.request_operation("draw");
    // The refusal needs no settle: it is decided on this device without asking the other side.
    EXPECT_EQ(guest.controller.notice(), LanBoardController::BUSY);

    guest.screen->back();
    net.settle();
    EXPECT_EQ(guest.controller.dialog().kind, DialogKind::NONE);
    EXPECT_FALSE(host.controller.operation_pending());
    EXPECT_EQ(host.status(), "对方拒绝了悔棋");
    // A rejected request leaves both moves in the host's game.
    EXPECT_EQ(net.host.game()->size(), 2u);

    host.controller.request_operation("undo");
    net.settle();
    guest.controller.answer_dialog(true);
    net.settle();
    EXPECT_EQ(host.status(), "双方已同意悔棋");
    // Red asks on its own turn, so Black's reply and Red's move before it both go, and Red is to
    // move again.
    EXPECT_EQ(host.screen->game().size(), 0u);
    expect_boards_agree();
    EXPECT_TRUE(host.controller.can_move());
}

TEST_F(LanBoardTest, AgreedDrawAndResignationEndBothBoardsFromTheRoomsResult) {
    start();
    play(host, "h2e2");
    guest.controller.request_draw();
    net.settle();
    ASSERT_EQ(host.controller.dialog().kind, DialogKind::REQUEST);
    EXPECT_EQ(host.controller.dialog().text, "对方申请和棋，是否同意？");
    host.controller.answer_dialog(true);
    net.settle();
    // Both sides are checked because the result comes from the room: the side that asked and the
    // side that agreed must show the same ending.
    for (Device* d : {&host, &guest}) {
        ASSERT_TRUE(d->shown().overlay);
        EXPECT_EQ(d->shown().overlay->title, "和棋");
        EXPECT_EQ(d->shown().overlay->subtitle, "双方同意和棋");
        EXPECT_FALSE(d->controller.actions().visible);
        EXPECT_EQ(d->shown().restart_caption, "再来一局");
    }

    // A restart is agreed the same way and starts a new round on both boards.
    guest.screen->press(MainScreen::ScreenButton::RESTART);
    net.settle();
    host.controller.answer_dialog(true);
    net.settle();
    EXPECT_FALSE(guest.screen->game_over());
    expect_boards_agree();
    EXPECT_EQ(guest.screen->game().size(), 0u);

    // Resigning asks first; "继续下棋" changes nothing.
    guest.controller.request_resign();
    ASSERT_EQ(guest.controller.dialog().kind, DialogKind::RESIGN);
    EXPECT_FALSE(guest.controller.actions().resign_enabled);
    guest.controller.request_operation("draw");
    // The resign question is this device's own dialog and not a request to the other side, hence a
    // different notice from BUSY.
    EXPECT_EQ(guest.controller.notice(), LanBoardController::DIALOG_OPEN);
    guest.controller.answer_dialog(false);
    EXPECT_FALSE(guest.screen->game_over());
    guest.controller.request_resign();
    guest.controller.answer_dialog(true);
    net.settle();
    for (Device* d : {&host, &guest}) {
        ASSERT_TRUE(d->shown().overlay);
        // The guest resigned as Black, so both screens name Red the winner, not each its own view
        // of the result.
        EXPECT_EQ(d->shown().overlay->title, "红方获胜");
        EXPECT_EQ(d->shown().overlay->subtitle, "认输");
    }
}

TEST_F(LanBoardTest, LosingTheConnectionMidAnimationLeavesTheLastSnapshotAndTheLossText) {
    start();
    click(host, "h2e2");
    net.settle();
    ASSERT_TRUE(guest.controller.applying_move());
    net.host.leave_room();
    net.settle();
    EXPECT_FALSE(guest.controller.applying_move());
    // The board goes straight to the session's snapshot instead of waiting for the slide to end.
    EXPECT_EQ(guest.fen(), net.guest.get_snapshot()["fen"]);
    EXPECT_EQ(guest.status(), LanSession::HOST_LOST);
    finish();  // the interrupted slide ends without touching the board
    // Checked again after the slide's time has passed: a late end-of-slide step could otherwise
    // play the move a second time or replace the loss text.
    EXPECT_EQ(guest.fen(), net.guest.get_snapshot()["fen"]);
    EXPECT_EQ(guest.status(), LanSession::HOST_LOST);
    EXPECT_FALSE(guest.controller.can_move());
    EXPECT_FALSE(guest.shown().history.undo_enabled);
    guest.controller.request_operation("undo");
    EXPECT_EQ(guest.controller.notice(), LanBoardController::NOT_CONNECTED);
    // Not frozen: the menu button leaves at once (no game to confirm leaving).
    guest.screen->press(MainScreen::ScreenButton::MENU);
    EXPECT_TRUE(guest.shown().menu_visible);
    EXPECT_EQ(guest.controller.dialog().kind, DialogKind::NONE);
}

TEST_F(LanBoardTest, LeavingARunningGameAsksFirstAndTheOtherSideSeesTheLoss) {
    start();
    guest.screen->press(MainScreen::ScreenButton::MENU);
    ASSERT_EQ(guest.controller.dialog().kind, DialogKind::LEAVE);
    EXPECT_FALSE(guest.shown().menu_visible);
    // The back key takes the cautious answer: here it stays in the game, as it rejects an open
    // request elsewhere.
    guest.screen->back();  // closes the dialog, stays in the game
    EXPECT_EQ(guest.controller.dialog().kind, DialogKind::NONE);
    EXPECT_TRUE(net.guest.is_room_connected());

    guest.screen->press(MainScreen::ScreenButton::MENU);
    guest.controller.answer_dialog(true);
    // Leaving takes effect on this device before any message is delivered; the host learns of it
    // only after the settle below.
    EXPECT_TRUE(guest.shown().menu_visible);
    EXPECT_FALSE(guest.controller.is_active());
    EXPECT_EQ(net.guest.phase(), "disconnected");
    net.settle();
    EXPECT_EQ(host.status(), LanSession::GUEST_LOST);
    // The hook must also report the closing, or whoever draws the dialog would keep it open after
    // the game is left.
    EXPECT_EQ(guest.dialogs.back().kind, DialogKind::NONE);
}

}  // namespace
}  // namespace xq::test
