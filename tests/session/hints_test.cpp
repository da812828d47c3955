// Hints and allowances through the session: spending, badges, the offer, refunds when a
// take-back overtakes a hint, the puzzle's stored line, the engine's answer on the screen.
// The hint flow's own rules and sources are in hint_flow_test.cpp, top-ups in
// top_ups_test.cpp.
#include "fakes.h"
#include "persistence/storage.h"
#include "session/game_resume.h"
#include "session_fixture.h"

namespace xq::test {
namespace {

TEST(UseBadges, TextIsCappedAt99Plus) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"}, {1, "1"}, {99, "99"}, {100, "99+"}, {1000000, "99+"}, {-1, "0"}, {-1000000, "0"},
    };
    for (const auto& [uses, text] : cases) EXPECT_EQ(use_badge_text(uses), text) << uses;
}

TEST_F(SessionFixture, HintIsSpentShownAndBadgedInCinnabar) {
    start_ai(1, BoardState::RED);
    EXPECT_TRUE(view->shown().badges.visible);
    EXPECT_EQ(view->shown().badges.hint_uses, 1);
    EXPECT_EQ(view->shown().badges.hint_text, "1");
    EXPECT_EQ(view->shown().bar.buttons,
              (std::vector<BarButton>{BarButton::HINT, BarButton::UNDO}));
    screen->press(B::HINT);
    EXPECT_TRUE(hint_pending());
    EXPECT_EQ(view->shown().badges.hint_uses, 0);
    EXPECT_EQ(view->shown().badges.hint_text, "0");
    EXPECT_EQ(view->shown().badges.hint_ink, TextInk::CINNABAR);
    EXPECT_EQ(store::get_int("hints_used", 0), 1);
    screen->press({7, 7});  // the board waits for the hint
    EXPECT_FALSE(screen->selected_pos().valid());
    frames_until([&] { return !hint_pending(); });
    ASSERT_FALSE(hint_pending());
    ASSERT_TRUE(view->shown().hint);
    EXPECT_EQ(view->shown().status.text.rfind("建议：", 0), 0u) << view->shown().status.text;
    ASSERT_FALSE(search.requests.empty());
    EXPECT_EQ(search.requests.back().depth, 6);
    EXPECT_EQ(search.requests.back().time, 3000);
    EXPECT_EQ(Storage::get_value(GameResume::KEY)["hint_uses"], 0);  // saved with the game
    // No hint left: the offer; the daily-limit view once today's videos are used up.
    screen->press(B::HINT);
    ASSERT_TRUE(view->shown().offer_dialog);
    EXPECT_EQ(view->shown().offer_dialog->title, "提示次数已用完");
    EXPECT_EQ(view->shown().offer_dialog->watch_caption, "观看广告 +3 次提示");
    screen->press(B::OFFER_CLOSE);
    use_up_ads("提示");
    screen->press(B::HINT);
    EXPECT_EQ(view->shown().offer_dialog->title, "今日提示广告次数已用完");
    EXPECT_EQ(view->shown().offer_dialog->description, "每天最多观看 10 次，请明日再试");
    EXPECT_FALSE(view->shown().offer_dialog->watch_enabled);
    // Take-back videos keep their own limit.
    screen->press(B::OFFER_CLOSE);
    spend_take_backs();
    play("h2e2");
    settle_ai();
    screen->press(B::UNDO);
    ASSERT_TRUE(view->shown().offer_dialog);
    EXPECT_EQ(view->shown().offer_dialog->title, "悔棋次数已用完");
    EXPECT_TRUE(view->shown().offer_dialog->watch_enabled);
}

TEST_F(SessionFixture, HintOvertakenByATakeBackIsRefunded) {
    start_ai(1, BoardState::RED);
    play("h2e2");
    settle_ai();
    search.hold();
    screen->press(B::HINT);
    wait_started(2);  // the computer's reply, then the hint's search
    EXPECT_EQ(view->shown().badges.hint_uses, 0);
    screen->press(B::UNDO);
    EXPECT_FALSE(hint_pending());
    EXPECT_EQ(view->shown().badges.hint_uses, 1);
    EXPECT_EQ(saved_hints_used(), 0);
    EXPECT_EQ(store::get_int("hints_used", 0), 1);  // the statistic keeps the spend
    // The take-back stopped the old hint's search (held, it never answers by itself). A
    // new hint is taken at once and searched on the position after the take-back as soon
    // as the old search has ended; the old one's answer is never shown.
    screen->press(B::HINT);
    EXPECT_EQ(view->shown().badges.hint_uses, 0);
    wait_started(3);
    EXPECT_EQ(search.stopped(), 1);
    EXPECT_FALSE(view->shown().hint);
    EXPECT_EQ(view->shown().status.text, "AI思考中…");
    search.release();
    frames_until([&] { return view->shown().hint.has_value(); });
    ASSERT_TRUE(view->shown().hint);
    EXPECT_EQ(search.requests.back().position, screen->game().board());
    EXPECT_EQ(store::get_int("hints_used", 0), 2);
}

TEST_F(SessionFixture, HintsOnlyAgainstTheComputerAndOnThePlayersTurn) {
    start_hotseat();
    screen->press(B::HINT);
    EXPECT_EQ(view->shown().status.text, "提示仅在人机对战可用");
    EXPECT_FALSE(view->shown().badges.visible);
    search.hold();
    start_ai(1, BoardState::BLACK);
    screen->press(B::HINT);  // the computer is thinking
    EXPECT_EQ(view->shown().status.text, "");
    EXPECT_EQ(view->shown().badges.hint_uses, 1);
}

// While the player follows the endgame's stored solution the hint is its next move, shown
// at once; once off it, the hint comes from the search.
TEST_F(SessionFixture, EndgameHintFollowsTheStoredSolution) {
    struct Case {
        std::vector<std::string> solution;
        bool from_solution;
    };
    const Case cases[] = {
        {{"a0a1", "i9i8", "a1a9"}, true},
        {{"a0a1", "i9i7", "a1a9"}, false},  // the computer left the line
        {{"a0a1", "i9i8"}, false},          // the line is played out
        {{"a0a1", "i9i8", "a1b2"}, false},  // its next move is not legal here
    };
    for (const Case& c : cases) {
        solution = c.solution;
        make_screen();
        search.answers = {BoardState::ucci_to_move("i9i8")};
        resume_endgame(3);
        settle_ai();
        ASSERT_EQ(screen->game().codes(), (std::vector<std::string>{"a0a1", "i9i8"}));
        const int searches = search.started();
        screen->press(B::HINT);
        if (c.from_solution) {
            EXPECT_FALSE(hint_pending());
            ASSERT_TRUE(view->shown().hint);
            const auto [from, to] = *view->shown().hint;
            EXPECT_EQ(BoardState::move_to_ucci(Move{from.x, from.y, to.x, to.y}), "a1a9");
            EXPECT_EQ(search.started(), searches);
            continue;
        }
        frames_until([&] { return !hint_pending(); });
        EXPECT_EQ(search.started(), searches + 1) << c.solution.back();
    }
}

class EngineHintSession : public SessionFixture {
  protected:
    void SetUp() override {
        engine = &fake;
        SessionFixture::SetUp();
    }
    FakeEngine fake;
};

TEST_F(EngineHintSession, EngineHintReachesTheScreen) {
    start_ai(1, BoardState::RED);
    screen->press(B::HINT);
    const FakeEngine::Request r = fake.requests.back();
    EXPECT_EQ(r.time_ms, MainScreen::HINT_ENGINE_MS);
    EXPECT_EQ(r.command.find(" moves"), std::string::npos);
    fake.answer_last("h2e2");
    ASSERT_TRUE(view->shown().hint);
    EXPECT_EQ(view->shown().status.text, "建议：砲二平五");
    EXPECT_EQ(view->shown().badges.hint_uses, 0);
    EXPECT_EQ(Storage::get_value(GameResume::KEY)["hint_uses"], 0);
    EXPECT_EQ(search.started(), 0);
}

TEST_F(EngineHintSession, TakeBackDuringAnEngineHintRefundsItAndIgnoresItsAnswer) {
    start_ai(5, BoardState::BLACK);
    fake.answer_last("h2e2");  // the computer opens
    sched.advance(MainScreen::MOVE_WAIT_MS);
    screen->press(B::HINT);
    const FakeEngine::Request hint = fake.requests.back();
    ASSERT_EQ(hint.time_ms, MainScreen::HINT_ENGINE_MS);
    EXPECT_EQ(view->shown().badges.hint_uses, 0);
    screen->press(B::UNDO);  // takes back the opening: the computer moves again
    EXPECT_EQ(view->shown().badges.hint_uses, 1);
    EXPECT_EQ(saved_hints_used(), 0);
    ASSERT_EQ(fake.requests.size(), 3u);
    const FakeEngine::Request again = fake.requests.back();
    EXPECT_NE(again.id, hint.id);
    EXPECT_EQ(again.command.find(" moves"), std::string::npos);
    fake.answer(hint.id, "h9g7");  // the hint's late answer
    EXPECT_FALSE(view->shown().hint);
    EXPECT_TRUE(screen->ai_thinking());
    EXPECT_EQ(view->shown().badges.hint_uses, 1);  // refunded once, not twice
    fake.answer(again.id, "b2e2");
    sched.advance(MainScreen::MOVE_WAIT_MS);
    EXPECT_EQ(screen->game().codes(), (std::vector<std::string>{"b2e2"}));
    EXPECT_EQ(screen->game().side_to_move(), BoardState::BLACK);
}

TEST_F(SessionFixture, TakeBackDuringAHintSearchLeadsToExactlyOneComputerMove) {
    start_ai(1, BoardState::BLACK);
    settle_ai();
    search.hold();
    screen->press(B::HINT);
    wait_started(2);
    screen->press(B::UNDO);  // the computer's opening goes; its new search has its own thread
    wait_started(3);
    EXPECT_TRUE(screen->game().moves().empty());
    EXPECT_EQ(view->shown().badges.hint_uses, 1);
    search.unhold();
    settle_ai();
    for (int i = 0; i < 200; ++i) {
        sched.run_frames(1);
        std::this_thread::yield();
    }
    ASSERT_EQ(screen->game().moves().size(), 1u);
    EXPECT_EQ(screen->game().moves()[0].side, BoardState::RED);
    EXPECT_FALSE(view->shown().hint);  // the overtaken hint stays unshown
    EXPECT_EQ(search.started(), 3);
}

}  // namespace
}  // namespace xq::test
