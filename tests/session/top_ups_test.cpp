// Topping up hints and take-backs: the offer dialog with its daily-limit and no-video
// views, and rewarded videos through a scripted plugin in every event order that
// matters, with the 15 s timers on virtual time.
#include "persistence/storage.h"
#include "session_fixture.h"

namespace xq::test {
namespace {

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
