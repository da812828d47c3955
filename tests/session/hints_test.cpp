// Hints and allowances: spending, badges, refunds when overtaken, the engine and built-in
// sources, the offer dialog with its daily-limit view, and rewarded top-ups through a
// scripted plugin in every event order that matters, with the 15 s timers on virtual time.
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
    EXPECT_FALSE(screen->selected_pos.valid());
    for (int i = 0; i < 200000 && hint_pending(); ++i) {
        sched.run_frames(1);
        std::this_thread::yield();
    }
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
    for (int i = 0; i < 200000 && !view->shown().hint; ++i) {
        sched.run_frames(1);
        std::this_thread::yield();
    }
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
        for (int i = 0; i < 200000 && hint_pending(); ++i) {
            sched.run_frames(1);
            std::this_thread::yield();
        }
        EXPECT_EQ(search.started(), searches + 1) << c.solution.back();
    }
}

TEST_F(SessionFixture, UnusableHintIsRefundedWithAMessage) {
    start_ai(1, BoardState::RED);
    search.answers = {Move{0, 0, 0, 5}};  // not a legal move for Red
    screen->press(B::HINT);
    for (int i = 0; i < 200000 && hint_pending(); ++i) {
        sched.run_frames(1);
        std::this_thread::yield();
    }
    EXPECT_EQ(view->shown().status.text, "暂时无法给出提示，次数已退回");
    EXPECT_EQ(view->shown().badges.hint_uses, 1);
    EXPECT_EQ(saved_hints_used(), 0);
}

TEST_F(SessionFixture, TopUpWithoutThePluginGrantsNothing) {
    start_ai(1, BoardState::RED);
    spend_hints();
    screen->press(B::HINT);
    screen->press(B::OFFER_WATCH);
    EXPECT_FALSE(view->shown().offer_dialog);
    EXPECT_EQ(view->shown().status.text, "广告服务不可用，请安装正式 Android 包后重试");
    EXPECT_EQ(view->shown().badges.hint_uses, 0);
}

TEST_F(SessionFixture, WhereNoPluginCanExistTheOfferSaysSoAndOffersNoVideo) {
    // The desktop build: no advertising plugin can ever be found, so the offer dialog
    // offers no video that could only fail; the allowance stays as it is.
    ad_provider.possible = false;
    start_ai(1, BoardState::RED);
    spend_hints();
    screen->press(B::HINT);
    ASSERT_TRUE(view->shown().offer_dialog);
    const OfferDialogView offer = *view->shown().offer_dialog;
    EXPECT_FALSE(offer.watch_visible);
    EXPECT_FALSE(offer.watch_enabled);
    EXPECT_EQ(offer.title, "提示次数已用完");
    EXPECT_EQ(offer.description, "本版本不提供观看广告补充提示次数");
    screen->press(B::OFFER_WATCH);  // a stray press does nothing
    EXPECT_TRUE(view->shown().offer_dialog);
    screen->press(B::OFFER_CLOSE);
    EXPECT_FALSE(view->shown().offer_dialog);
    EXPECT_EQ(view->shown().badges.hint_uses, 0);
    EXPECT_EQ(view->shown().status.text.find("Android"), std::string::npos);
}

class EngineHintSession : public SessionFixture {
  protected:
    void SetUp() override {
        engine = &fake;
        SessionFixture::SetUp();
    }
    FakeEngine fake;
};

TEST_F(EngineHintSession, EngineHintAndItsBuiltInFallback) {
    start_ai(1, BoardState::RED);
    screen->press(B::HINT);
    const FakeEngine::Request r = fake.requests.back();
    EXPECT_EQ(r.time_ms, 1800);
    EXPECT_EQ(r.threads, 2);
    EXPECT_EQ(r.multipv, 1);
    fake.answer_last("h2e2");
    ASSERT_TRUE(view->shown().hint);
    EXPECT_EQ(view->shown().status.text, "建议：砲二平五");
    EXPECT_EQ(view->shown().badges.hint_uses, 0);
    // An illegal engine hint goes to the built-in search.
    screen->press(B::RESTART);  // a new game with a hint
    screen->press(B::HINT);
    fake.answer_last("a0a9");
    for (int i = 0; i < 200000 && hint_pending(); ++i) {
        sched.run_frames(1);
        std::this_thread::yield();
    }
    EXPECT_EQ(search.started(), 1);
    EXPECT_EQ(view->shown().status.text.rfind("建议：", 0), 0u);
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
    EXPECT_TRUE(screen->ai_thinking);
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

class AdSession : public SessionFixture {
  protected:
    void SetUp() override {
        ad_plugin = &ads;
        SessionFixture::SetUp();
        start_ai(1, BoardState::RED);
        spend_hints();
    }
    void ask_for_hints() {
        screen->press(B::HINT);
        ASSERT_TRUE(view->shown().offer_dialog);
        screen->press(B::OFFER_WATCH);
    }
    FakeAdPlugin ads;
};

TEST_F(AdSession, FirstTopUpInitialisesThenLoadsShowsAndGrants) {
    const int watched = store::get_int("ads_watched", 0);
    ask_for_hints();
    EXPECT_EQ(view->shown().status.text, "广告准备中…");
    EXPECT_TRUE(screen->top_up_waiting());
    ASSERT_EQ(ads.calls, (std::vector<std::string>{"init 77 青岚弈苑 K"}));
    ads.fire_init_finished(true);
    EXPECT_EQ(ads.calls.back(), "load 1001 提示次数 3 hint");
    ads.fire_load_finished(true, "", "hint");
    EXPECT_EQ(ads.calls.back(), "show");
    ads.fire_verify(true, "hint", 3, "提示次数");
    EXPECT_EQ(view->shown().badges.hint_uses, 3);
    EXPECT_EQ(view->shown().badges.hint_uses, 3);
    EXPECT_EQ(view->shown().badges.hint_ink, TextInk::INK);
    EXPECT_EQ(store::get_int("ads_watched", 0), watched + 1);
    // The timer of that request ends later and finds nothing to stop.
    sched.advance(MainScreen::TOP_UP_TIMEOUT_MS);
    EXPECT_NE(view->shown().status.text, "广告加载超时，请稍后再试");
}

TEST_F(AdSession, TimeoutThenALateLoadIsIgnored) {
    ads.initialized = true;
    ask_for_hints();
    EXPECT_EQ(view->shown().status.text, "广告加载中…");
    sched.advance(MainScreen::TOP_UP_TIMEOUT_MS - 1);
    EXPECT_TRUE(screen->top_up_loading());
    sched.advance(1);
    EXPECT_EQ(view->shown().status.text, "广告加载超时，请稍后再试");
    ads.fire_load_finished(true, "", "hint");
    EXPECT_NE(ads.calls.back(), "show");
}

// The plugin's initialisation outlasts the timer: the late success still loads the video
// (without a timer of its own) and the top-up goes on to its reward; the close may come
// before the verdict.
TEST_F(AdSession, LateInitialisationStillTopsUp) {
    ask_for_hints();
    sched.advance(MainScreen::TOP_UP_TIMEOUT_MS);
    EXPECT_EQ(view->shown().status.text, "广告加载超时，请稍后再试");
    EXPECT_TRUE(screen->top_up_waiting());
    ads.fire_init_finished(true);
    EXPECT_EQ(ads.calls.back(), "load 1001 提示次数 3 hint");
    EXPECT_TRUE(screen->top_up_loading());
    sched.advance(MainScreen::TOP_UP_TIMEOUT_MS);
    EXPECT_TRUE(screen->top_up_loading());  // no second timer
    ads.fire_load_finished(true, "", "hint");
    EXPECT_EQ(ads.calls.back(), "show");
    ads.fire_show();
    ads.fire_close("hint");
    ads.fire_verify(true, "hint", 3, "提示次数");
    EXPECT_EQ(view->shown().badges.hint_uses, 3);
    EXPECT_EQ(rewarded_ads->get_daily_ad_count("hint"), 1);
}

TEST_F(AdSession, AnOlderTimerEndsALaterRequest) {
    ads.initialized = true;
    ask_for_hints();
    sched.advance(10000);
    ads.fire_load_finished(false, "no fill", "hint");
    EXPECT_EQ(view->shown().status.text, "广告加载失败：no fill");
    ask_for_hints();      // a second request 10 s after the first
    sched.advance(5000);  // the first request's timer
    EXPECT_EQ(view->shown().status.text, "广告加载超时，请稍后再试");
    EXPECT_FALSE(screen->top_up_loading());
}

TEST_F(AdSession, FailuresEndWithTheirTexts) {
    ask_for_hints();
    ads.fire_init_finished(false, "bad key");
    EXPECT_EQ(view->shown().status.text, "广告初始化失败，未发放奖励");
    EXPECT_FALSE(screen->top_up_waiting());

    ads.initialized = true;
    ask_for_hints();
    ads.ready = false;
    ads.fire_load_finished(true, "", "hint");
    EXPECT_EQ(view->shown().status.text, "广告未就绪，请稍后再试");

    ads.ready = true;
    ask_for_hints();
    ads.fire_load_finished(true, "", "hint");
    ads.fire_show_failed();
    EXPECT_EQ(view->shown().status.text, "广告展示失败，请稍后再试");
    ads.fire_verify(false, "hint", 3, "提示次数");
    EXPECT_EQ(view->shown().status.text, "未完整观看，无奖励");
    EXPECT_EQ(view->shown().badges.hint_uses, 0);
}

TEST_F(AdSession, EnergyVideosAreNotOurs) {
    ads.initialized = true;
    ask_for_hints();
    ads.fire_load_finished(true, "", "energy");  // another flow's video
    EXPECT_TRUE(screen->top_up_loading());
    ads.fire_verify(true, "energy");
    EXPECT_EQ(view->shown().badges.hint_uses, 0);
}

TEST_F(AdSession, DailyLimitReachedWhileLoading) {
    ads.initialized = true;
    ask_for_hints();
    use_up_ads("提示");
    ads.fire_load_finished(true, "", "hint");
    ASSERT_TRUE(view->shown().offer_dialog);
    EXPECT_EQ(view->shown().offer_dialog->title, "今日提示广告次数已用完");
    EXPECT_NE(ads.calls.back(), "show");
    screen->press(B::OFFER_WATCH);  // disabled
    EXPECT_TRUE(view->shown().offer_dialog);
}

// Hint videos counted by the real rewarded-video service: the eleventh offer of the day is
// the daily-limit view, while take-back videos still have all of theirs.
TEST_F(AdSession, AfterTenHintVideosTheDailyLimitView) {
    ads.initialized = true;
    for (int i = 0; i < RewardedAds::DAILY_AD_LIMIT; ++i) {
        spend_hints();
        ask_for_hints();
        ads.fire_load_finished(true, "", "hint");
        ASSERT_EQ(ads.calls.back(), "show") << i;
        ads.fire_show();
        ads.fire_verify(true, "hint", 3, "提示次数");
        ads.fire_close("hint");
        ASSERT_EQ(view->shown().badges.hint_uses, 3) << i;
    }
    EXPECT_EQ(store::get_int("ads_watched", 0), RewardedAds::DAILY_AD_LIMIT);
    spend_hints();
    const std::size_t calls = ads.calls.size();
    screen->press(B::HINT);
    ASSERT_TRUE(view->shown().offer_dialog);
    EXPECT_EQ(view->shown().offer_dialog->title, "今日提示广告次数已用完");
    EXPECT_EQ(view->shown().offer_dialog->watch_caption, "今日不可观看");
    EXPECT_FALSE(view->shown().offer_dialog->watch_enabled);
    screen->press(B::OFFER_WATCH);
    EXPECT_EQ(ads.calls.size(), calls);
    screen->press(B::OFFER_CLOSE);
    play("h2e2");
    settle_ai();
    spend_take_backs();
    screen->press(B::UNDO);
    ASSERT_TRUE(view->shown().offer_dialog);
    EXPECT_EQ(view->shown().offer_dialog->title, "悔棋次数已用完");
    EXPECT_TRUE(view->shown().offer_dialog->watch_enabled);
}

TEST_F(AdSession, TakeBackTopUp) {
    play("h2e2");
    settle_ai();
    spend_take_backs();
    screen->press(B::UNDO);
    ASSERT_TRUE(view->shown().offer_dialog);
    EXPECT_EQ(view->shown().offer_dialog->kind, "undo");
    ads.initialized = true;
    screen->press(B::OFFER_WATCH);
    EXPECT_EQ(ads.calls.back(), "load 1002 悔棋次数 3 undo");
    ads.fire_load_finished(true, "", "undo");
    ads.fire_verify(true, "undo", 3, "悔棋次数");
    EXPECT_EQ(view->shown().badges.undo_uses, 3);
    screen->press(B::UNDO);
    EXPECT_EQ(view->shown().badges.undo_uses, 2);
    EXPECT_TRUE(screen->game().moves().empty());
}

}  // namespace
}  // namespace xq::test
