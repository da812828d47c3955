// Endgame puzzles in the session: entering (directly and through the hand-over record),
// the position and sides, the energy paid for entries and restarts, the display and the
// notice, judging the target and recording a success, the stored solution as hint,
// resuming, a broken position, and the energy prompt with its rewarded top-up.
#include "endgames/endgame_progress.h"
#include "endgames/endgame_session.h"
#include "session_fixture.h"

namespace xq::test {
namespace {

using Json = nlohmann::json;

// Red mates in one with i0i9: the rook on the a-file's second rank holds row 1, the other
// rook closes row 0 (the black king cannot step onto the red king's file either).
const char* MATE_IN_ONE = "3k5/R8/9/9/9/9/9/9/9/4K3R w - - 0 1";
const char* MATE = "i0i9";

// The target_result key is left out altogether when the target is empty. The id depends on the
// target alone, so puzzles that differ only in position or side share an id, and a second call
// with the same arguments rebuilds an equal puzzle with which a test can look up its record.
Json puzzle(const std::string& target = "", int side = 1, const std::string& fen = MATE_IN_ONE) {
    Json p = {{"title", "双车"}, {"fen", fen}, {"side", side}, {"id", "t-" + target}};
    if (!target.empty()) p["target_result"] = target;
    return p;
}

class EndgamePlayTest : public SessionFixture {
  protected:
    // The hand-over record is static state of EndgameSession and would outlive the test, so it is
    // emptied before the base fixture is taken down.
    void TearDown() override {
        EndgameSession::clear_puzzle();
        SessionFixture::TearDown();
    }
    int energy_now() const { return energy->get_current(); }
    // Counts distinct notices over all the models shown, not the models that carry one. A notice
    // stays on screen through several models with the same serial, so only a change of serial
    // counts: serials 1, 1, none, 1, 2 give 2. A model without a notice leaves the last serial as
    // it was.
    int notices() const {
        int n = 0, last = 0;
        for (const auto& m : view->models)
            if (m.energy_notice && m.energy_notice->serial != last) {
                last = m.energy_notice->serial;
                ++n;
            }
        return n;
    }
    // Red makes a quiet move and the computer answers (its first legal move).
    void play_a_round() {
        // The move fits MATE_IN_ONE only. Once the red king has left the e-file, d9e9 is Black's
        // single legal reply, as the rook on a8 still guards d8. A round therefore adds exactly
        // two plies, e0f0 and d9e9, and Red is to move again.
        play("e0f0");
        settle_ai();
    }
};

// ---- entering ---------------------------------------------------------------------------

TEST_F(EndgamePlayTest, EnteringSetsUpThePuzzleAgainstTheComputerAsRed) {
    screen->choose_side(BoardState::BLACK);  // the picker's side does not apply to puzzles
    // The second argument says whether the entry has been paid for already. With true the ten
    // points stay untouched, yet the notice still appears; with false start_endgame takes one
    // point itself.
    ASSERT_TRUE(screen->start_endgame(puzzle(), true));
    const GameScreenModel& m = view->shown();
    EXPECT_FALSE(m.menu_visible);
    EXPECT_FALSE(m.flipped);
    EXPECT_EQ(screen->mode, MainScreen::MODE_AI);
    EXPECT_EQ(screen->game().initial_fen(), MATE_IN_ONE);
    EXPECT_EQ(m.mode_text, "残局 · 双车 · 本地AI");
    EXPECT_EQ(m.turn.text, "红方行棋");
    EXPECT_TRUE(m.badges.visible);
    EXPECT_EQ(m.badges.hint_uses, 1);
    EXPECT_EQ(energy_now(), 10) << "the calling screen paid the entry";
    EXPECT_EQ(notices(), 1);
    // The energy display is filled, not an empty band.
    ASSERT_TRUE(m.energy_display_visible);
    EXPECT_EQ(m.energy_display.caption, "精力");
    EXPECT_EQ(m.energy_display.count_text, "10 / 10");
    EXPECT_EQ(m.energy_display.countdown, "精力已满");
}

TEST_F(EndgamePlayTest, ModeTextCarriesTheTargetNote) {
    const struct {
        const char* target;
        const char* text;
    } cases[] = {
        {"red_win", "残局 · 双车 · 本地AI"},
        {"draw", "残局 · 双车 · 谋和 · 本地AI"},
        {"black_win", "残局 · 双车 · 黑胜目标 · 本地AI"},
        {"", "残局 · 双车 · 本地AI"},
    };
    // All the cases run on one screen, so each start also has to replace the mode text of the
    // puzzle before it. A Red win is the ordinary aim and adds no note, just like a missing
    // target.
    for (const auto& c : cases) {
        ASSERT_TRUE(screen->start_endgame(puzzle(c.target), true));
        EXPECT_EQ(view->shown().mode_text, c.text) << c.target;
    }
    // Without a title the mode text falls back to a general name for the puzzle.
    Json untitled = puzzle();
    untitled.erase("title");
    ASSERT_TRUE(screen->start_endgame(untitled, true));
    EXPECT_EQ(view->shown().mode_text, "残局 · 象棋残局 · 本地AI");
}

TEST_F(EndgamePlayTest, HandOverAtStartUpTakesThePuzzleOnce) {
    const struct {
        bool spent;
        int energy_after;
    } cases[] = {{true, 10}, {false, 9}};
    for (const auto& c : cases) {
        // Each case starts from a full allowance of ten, so the expected 10 and 9 do not depend on
        // the order of the cases.
        energy->restore_full();
        EndgameSession::hand_over(puzzle("draw"));
        EndgameSession::energy_spent_on_transition = c.spent;
        // The new screen takes the puzzle while it is being set up, with no call to start_endgame
        // here. Both static values must be reset by then, or the next screen would enter the same
        // puzzle again or wrongly count its entry as paid.
        make_screen();
        EXPECT_FALSE(EndgameSession::has_puzzle());
        EXPECT_FALSE(EndgameSession::energy_spent_on_transition);
        EXPECT_FALSE(view->shown().menu_visible);
        EXPECT_EQ(view->shown().mode_text, "残局 · 双车 · 谋和 · 本地AI");
        EXPECT_EQ(energy_now(), c.energy_after) << c.spent;
        EXPECT_EQ(notices(), 1);
    }
    // Back from the endgame menu without a puzzle: the menu.
    screen->press(B::ENDGAMES);
    EXPECT_TRUE(view->shown().menu_visible);
    EXPECT_FALSE(view->shown().energy_display_visible);
    screen->return_from_endgames();
    EXPECT_TRUE(view->shown().menu_visible);
    EXPECT_TRUE(view->shown().continue_visible) << "the puzzle left stays resumable";
}

TEST_F(EndgamePlayTest, ABrokenPositionLeavesNoGameAndKeepsThePaidPoint) {
    // The positions fail at different points: no text, text that is no position, a board without
    // kings, one without the red king, and one where both kings stand but Black is in check with
    // Red to move.
    for (const char* fen :
         {"", "not a position", "9/9/9/9/9/9/9/9/9/9 w", "3k5/9/9/9/9/9/9/9/9/9 w",
          "4k4/9/9/9/9/9/9/9/9/4K4 w"}) {  // the last: kings face, Black in check
        EXPECT_FALSE(screen->start_endgame(puzzle("", 1, fen), false)) << fen;
        EXPECT_TRUE(view->shown().menu_visible) << fen;
        EXPECT_EQ(view->shown().status.text, "残局局面加载失败") << fen;
        EXPECT_FALSE(view->shown().energy_display_visible);
    }
    // Each of the five entries was started unpaid and cost its point although no game came of it:
    // 10 - 5 = 5.
    EXPECT_EQ(energy_now(), 5);
    screen->press(B::CONTINUE);  // nothing was saved for the broken puzzles
    EXPECT_TRUE(view->shown().menu_visible);
}

TEST_F(EndgamePlayTest, BlackToMoveStartsWithTheComputerAndHintsFollowTheSolution) {
    // Black first: its king's one move, then Red's rook to the back rank.
    solution = {"e9f9", "a8a9"};
    // The scripted search supplies the computer's opening move, so the game follows the first
    // entry of the stored solution.
    search.answers = {BoardState::ucci_to_move("e9f9")};
    const char* fen = "4k4/R8/9/9/9/9/9/9/9/3K5 b - - 0 1";
    ASSERT_TRUE(screen->start_endgame(puzzle("", -1, fen), true));
    // Black moves first, but the player still has Red, so the board is not turned.
    EXPECT_FALSE(view->shown().flipped);
    settle_ai();
    ASSERT_EQ(screen->game().moves().size(), 1u);
    EXPECT_EQ(screen->game().moves()[0].side, BoardState::BLACK);
    EXPECT_EQ(screen->game().start_side(), BoardState::BLACK);
    // One ply has been played and it agrees with the solution's first entry, so the hint is the
    // second entry, a8a9.
    screen->press(B::HINT);
    ASSERT_TRUE(view->shown().hint);
    const Move key = BoardState::ucci_to_move("a8a9");
    EXPECT_EQ(view->shown().hint->from, key.from());
    EXPECT_EQ(view->shown().hint->to, key.to());
    // The one search is the computer's own move; a hint that needed a search would make it two.
    EXPECT_EQ(search.started(), 1) << "the stored solution answers without a search";
}

TEST_F(EndgamePlayTest, HintLeavesTheSolutionOnceThePlayerDeviates) {
    // With no ply played yet, the hint is the solution's first entry.
    solution = {MATE};
    ASSERT_TRUE(screen->start_endgame(puzzle(), true));
    screen->press(B::HINT);
    ASSERT_TRUE(view->shown().hint);
    EXPECT_EQ(view->shown().hint->to, BoardState::ucci_to_move(MATE).to());
    // Off the line the built-in search answers instead.
    solution = {"a8a7", "d9e9"};
    ASSERT_TRUE(screen->start_endgame(puzzle(), true));
    play_a_round();
    // Read after the round, because the computer's reply has itself started a search. Only a
    // further one, begun by the hint, can satisfy the wait below.
    const int before = search.started();
    screen->press(B::HINT);
    wait_started(before + 1);
}

// ---- restarting ---------------------------------------------------------------------------

TEST_F(EndgamePlayTest, RestartSpendsOnePointAndStartsTheSamePuzzleEvenOnADoubleTap) {
    ASSERT_TRUE(screen->start_endgame(puzzle("draw"), false));
    ASSERT_EQ(energy_now(), 9);
    play_a_round();
    // Uses up the single hint before the restart, so that the count of 1 checked below shows a
    // renewed allowance and not an untouched one.
    screen->press(B::HINT);
    screen->press(B::RESTART);
    // The second press must neither spend nor announce anything: entry and one restart bring 10 to
    // 8 with two notices, where a second restart would leave 7 and three.
    screen->press(B::RESTART);
    EXPECT_EQ(energy_now(), 8);
    EXPECT_EQ(notices(), 2);
    EXPECT_TRUE(screen->game().empty());
    EXPECT_EQ(screen->game().initial_fen(), MATE_IN_ONE);
    EXPECT_EQ(view->shown().mode_text, "残局 · 双车 · 谋和 · 本地AI");
    EXPECT_EQ(view->shown().badges.hint_uses, 1) << "allowances start afresh";
    EXPECT_EQ(view->shown().energy_display.count_text, "8 / 10");
    EXPECT_TRUE(view->shown().energy_display.countdown.starts_with("恢复  ")) << "shortened";
}

TEST_F(EndgamePlayTest, NoticeRunsItsCourseAndDisplayTicksEverySecond) {
    ASSERT_TRUE(screen->start_endgame(puzzle(), false));
    ASSERT_TRUE(view->shown().energy_notice);
    EXPECT_EQ(view->shown().energy_notice->text, "残局入场  精力 -1");
    EXPECT_EQ(view->shown().energy_display.countdown, "恢复  12:00:00");
    // Two kinds of time are at work. The countdown is worked out from the clock, the notice and
    // the redrawing run on the scheduler. Moving the clock by two seconds turns 12:00:00 into
    // 11:59:58, however many milliseconds the scheduler passes afterwards.
    clock.advance(2);
    // Stops one millisecond short of the notice's full run, so the next step pins down the exact
    // moment at which it goes.
    sched.advance(EnergyNoticeView::TOTAL_MS - 1);
    EXPECT_TRUE(view->shown().energy_notice);
    sched.advance(1);
    EXPECT_FALSE(view->shown().energy_notice);
    EXPECT_EQ(view->shown().energy_display.countdown, "恢复  11:59:58");
    screen->press(B::MENU);
    EXPECT_FALSE(view->shown().energy_display_visible);
    start_ai(1, BoardState::RED);
    EXPECT_FALSE(view->shown().energy_display_visible) << "only while a puzzle is played";
    // Finding the text at position 0 makes this a prefix check; the level and opponent that follow
    // are left open.
    EXPECT_EQ(view->shown().mode_text.rfind("人机对战", 0), 0u);
}

// ---- completion -----------------------------------------------------------------------------

TEST_F(EndgamePlayTest, CompletionIsJudgedByTheTargetAndRecordedOnce) {
    // Red mates in every case. That meets a red_win target and also a draw target, which asks for
    // no less than a draw, but not a black_win target.
    const struct {
        const char* target;
        bool recorded;
    } cases[] = {{"red_win", true}, {"draw", true}, {"black_win", false}};
    for (const auto& c : cases) {
        const Json p = puzzle(c.target);
        ASSERT_TRUE(screen->start_endgame(p, true));
        screen->press(B::HINT);  // one hint taken (no stored solution: the search's move)
        // The hint's search answers later, so frames are run until it is no longer pending; the
        // mate is played only when the hint is on screen.
        frames_until([&] { return !hint_pending(); });
        ASSERT_TRUE(view->shown().hint);
        play(MATE);
        ASSERT_TRUE(screen->game_over()) << c.target;
        ASSERT_TRUE(view->shown().overlay);
        EXPECT_EQ(view->shown().overlay->title, "红方获胜");
        EXPECT_EQ(view->shown().overlay->subtitle, c.recorded ? "将死 · 已记录通关" : "将死")
            << c.target;
        // Reviewing, taking the mate back and mating again record nothing more.
        screen->press(B::REVIEW);
        screen->press(B::REVIEW_EXIT);
        screen->press(B::UNDO);
        play(MATE);
        const Json record = EndgameProgress::get_record(p);
        if (!c.recorded) {
            EXPECT_TRUE(record.empty()) << c.target;
            continue;
        }
        // The fallback values differ from the expected ones, so a field missing from the record
        // fails the check instead of passing by default.
        EXPECT_EQ(record.value("completions", 0), 1) << c.target;
        EXPECT_EQ(record.value("wins", 0), 1) << "a draw target met by a Red win is a win";
        EXPECT_EQ(record.value("last_result", ""), "red_win");
        EXPECT_EQ(record.value("first_plies", 0), 1);
        EXPECT_EQ(record.value("first_hints_used", -1), 1);
        EXPECT_TRUE(EndgameProgress::is_completed(p));
    }
}

TEST_F(EndgamePlayTest, ADrawMeetsADrawTargetOnly) {
    for (const char* target : {"draw", "red_win"}) {
        SCOPED_TRACE(target);
        const Json p = puzzle(target);
        ASSERT_TRUE(screen->start_endgame(p, true));
        play_a_round();
        // Ends the game directly with result 0, a draw, and a given reason, which spares the test
        // from playing out a real repetition.
        screen->end_game(0, true, "三次重复");
        ASSERT_TRUE(view->shown().overlay);
        const bool met = std::string(target) == "draw";
        EXPECT_EQ(view->shown().overlay->subtitle, met ? "三次重复 · 已记录通关" : "三次重复");
        EXPECT_EQ(EndgameProgress::get_record(p).value("draws", 0), met ? 1 : 0) << target;
    }
}

// ---- resuming ---------------------------------------------------------------------------------

TEST_F(EndgamePlayTest, ResumedPuzzleSpendsNothingAndRestartsThePuzzle) {
    ASSERT_TRUE(screen->start_endgame(puzzle("draw"), false));
    play_a_round();
    // The new screen knows the game only from what was saved, including the two plies of the
    // round. Its notices are counted from zero, which is why the resumed game expects none and the
    // restart one.
    make_screen();  // the next run
    ASSERT_EQ(energy_now(), 9);
    screen->press(B::CONTINUE);
    EXPECT_EQ(energy_now(), 9) << "resuming is free";
    EXPECT_EQ(notices(), 0);
    EXPECT_EQ(view->shown().mode_text, "残局 · 双车 · 谋和 · 本地AI");
    EXPECT_EQ(view->shown().energy_display.count_text, "9 / 10");
    EXPECT_EQ(screen->game().size(), 2u);
    screen->press(B::RESTART);
    EXPECT_EQ(energy_now(), 8);
    EXPECT_EQ(notices(), 1);
    EXPECT_TRUE(screen->game().empty());
    EXPECT_EQ(screen->game().initial_fen(), MATE_IN_ONE);
    EXPECT_EQ(view->shown().mode_text, "残局 · 双车 · 谋和 · 本地AI");
    play(MATE);
    // The record is looked up with a freshly built puzzle, so the resumed and restarted game must
    // still carry the identity of the puzzle first entered.
    EXPECT_EQ(EndgameProgress::get_record(puzzle("draw")).value("completions", 0), 1);
}

// ---- no energy left ---------------------------------------------------------------------------

class EndgameEnergyTest : public EndgamePlayTest {
  protected:
    void SetUp() override {
        // Set before the base SetUp runs, so that whatever is built there already finds the
        // plugin. The fixture is given only the address; the object belongs to this class.
        ad_plugin = &ads;
        EndgamePlayTest::SetUp();
    }
    FakeAdPlugin ads;
};

TEST_F(EndgameEnergyTest, EmptyAllowanceOpensThePromptAndARewardRefillsIt) {
    ASSERT_TRUE(screen->start_endgame(puzzle(), true));
    play(MATE);
    // The entry was passed as paid, so all ten points are still there and this empties the
    // allowance.
    ASSERT_TRUE(energy->try_spend(10));
    Storage::set_value(RewardedAds::KEY_PRIVACY_ACCEPTED, true);
    // A copy to compare with, since a refused restart or entry must leave the finished game
    // exactly as it was.
    const Game finished = screen->game();
    screen->press(B::RESULT_AGAIN);
    EXPECT_TRUE(view->shown().panel_visible(Panel::ENERGY_PROMPT));
    EXPECT_TRUE(view->shown().overlay) << "the finished game stays on screen";
    EXPECT_EQ(screen->game(), finished);
    EXPECT_EQ(view->shown().energy_display.count_text, "0 / 10");
    // An entry without energy opens the prompt too and starts nothing.
    EXPECT_FALSE(screen->start_endgame(puzzle("draw"), false));
    EXPECT_EQ(screen->game(), finished);

    rewarded_ads->request_energy_restore();
    ads.fire_init_finished(true);
    // The callbacks are fired by hand in the order of a real showing, with the purpose of the
    // pending request. Closing the advertisement changes nothing yet; the points come with the
    // successful verification, which also closes the prompt.
    ads.fire_load_finished(true, "", ads.last_purpose);
    ads.fire_show();
    ads.fire_close(ads.last_purpose);
    EXPECT_TRUE(view->shown().panel_visible(Panel::ENERGY_PROMPT)) << "not before the reward";
    ads.fire_verify(true, ads.last_purpose);
    EXPECT_FALSE(view->shown().panel_visible(Panel::ENERGY_PROMPT));
    EXPECT_EQ(view->shown().energy_display.count_text, "10 / 10");
    EXPECT_EQ(view->shown().energy_display.countdown, "精力已满");
    // The reward only refills the energy. The player has to press again to restart, and that costs
    // the usual point: 10 to 9.
    screen->press(B::RESULT_AGAIN);
    EXPECT_EQ(energy_now(), 9);
    EXPECT_TRUE(screen->game().empty());
}

}  // namespace
}  // namespace xq::test
