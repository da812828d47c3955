// Daily counters and the energy advertising flow against the scripted plugin: every
// refusal, every stage timeout, verdicts before and after the close, late events of an
// earlier request, and the counting of the main screen's own videos.
#include "energy/rewarded_ads.h"

#include "tests/energy/energy_fixture.h"
#include "tests/energy/fake_ad_plugin.h"

namespace xq::test {
namespace {

using Json = nlohmann::json;
using Phase = RewardedAds::Phase;

// Sets up a rewarded advertising service on top of the energy fixture and a scripted plugin, and
// collects the texts and rewards it signals. A request runs through initialising, loading, showing
// and playing, then verifying if the close comes before the verdict, and each step waits for an
// event the test fires. The purpose string, such as energy:1, carries a serial that ties plugin
// events to their request. Stage limits run on the scheduler, while the daily counters live in the
// store and follow the local date of the wall clock. Tests that build the service repeatedly must
// clear the stored energy and reset the old service first.
class AdsFixture : public EnergyFixture {
  public:  // the scripted cases below reach the fixture through a reference
    FakeAdPlugin fake;
    FakeAdPluginProvider provider{&fake};
    // Declared after the plugin and its provider, and therefore destroyed before them. The service
    // leaves the plugin's listeners in its destructor, so the plugin must still exist then; the
    // energy system and clocks in the base class go later still.
    std::unique_ptr<RewardedAds> ads;
    std::vector<std::string> status, failed;
    int granted = 0;

    AdSettings settings() const {
        AdSettings s;
        s.plugin_name = "FakeAds";
        s.media_id = 7;
        // 64 characters, the length that the settings reader accepts.
        s.media_key = std::string(64, 'k');
        s.energy_ad_space_id = 42;
        return s;
    }
    // Energy at 0, privacy accepted, the service up and listening.
    RewardedAds& start_ads(bool accepted = true, int energy_left = 0) {
        // Only ever sets the key. A test that needs the refusal without consent has to erase it
        // beforehand.
        if (accepted) Storage::set_value("privacy_accepted", true);
        start();
        // Expects a full start, so a lower value left in the store would make the spend fail. The
        // check for 10 is needed because a spend of 0 counts as 1 and would leave 9 points.
        if (energy_left < 10) {
            EXPECT_TRUE(energy->try_spend(10 - energy_left));
        }
        ads = std::make_unique<RewardedAds>(*energy, clock, sched, provider, settings());
        ads->energy_ad_status_changed.connect(
            [this](const std::string& m) { status.push_back(m); });
        ads->energy_ad_failed.connect([this](const std::string& m) { failed.push_back(m); });
        ads->energy_reward_granted.connect([this] { ++granted; });
        return *ads;
    }

    // Date and counts are written together, because counts stored under another day are reset to
    // zero when they are next read.
    void set_counts(Json counts, const std::string& date = "2026-12-30") {
        Storage::set_values({{"ads_daily_date", date}, {"ads_daily_counts_v2", counts}});
    }
    int energy_count() const {
        return Storage::get_value("ads_daily_counts_v2")["energy"].get<int>();
    }
    std::string last_status() const { return status.empty() ? "" : status.back(); }

    // Request, init, load and show: the video is playing.
    void run_to_playing() {
        ads->request_energy_restore();
        fake.fire_init_finished(true);
        // Answers with the purpose the plugin was last given, so the helper works for any serial.
        fake.fire_load_finished(true, "", fake.last_purpose);
        fake.fire_show();
        // A failed assertion leaves only this helper, and the calling test carries on.
        ASSERT_EQ(ads->phase(), Phase::PLAYING);
    }
    // Moves the scheduler but not the wall clock, so stage timers run out while the date and the
    // energy countdown stand still.
    void wait_ms(std::int64_t ms) { sched.advance(ms); }
};

TEST_F(AdsFixture, WholeFlowInitialisesLoadsShowsAndRewards) {
    RewardedAds& a = start_ads();
    a.request_energy_restore();
    EXPECT_EQ(a.phase(), Phase::INITIALIZING);
    EXPECT_EQ(a.current_purpose(), "energy:1");
    // Only the initialisation is requested at first; the load waits for the plugin's answer.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"init 7 青岚弈苑 " + std::string(64, 'k')}));
    EXPECT_EQ(last_status(), "广告准备中…");

    fake.fire_init_finished(true);
    EXPECT_EQ(a.phase(), Phase::LOADING);
    EXPECT_EQ(fake.calls.back(), "load 42 全部精力 10 energy:1");
    EXPECT_EQ(last_status(), "广告加载中…");

    fake.fire_load_finished(true, "", "energy:1");
    EXPECT_EQ(a.phase(), Phase::SHOWING);
    EXPECT_EQ(fake.calls.back(), "show");
    EXPECT_EQ(last_status(), "广告即将播放…");
    EXPECT_EQ(a.get_daily_ad_count(), 0) << "not counted before playback";

    fake.fire_show();
    EXPECT_EQ(a.phase(), Phase::PLAYING);
    EXPECT_EQ(last_status(), "广告播放中…");
    EXPECT_EQ(a.get_daily_ad_count(), 1);

    fake.fire_close("energy:1");
    // The close arrived without a verdict, so the request stays open and nothing is paid yet.
    EXPECT_EQ(a.phase(), Phase::VERIFYING);
    EXPECT_EQ(last_status(), "广告已关闭，正在验证奖励…");
    EXPECT_EQ(energy->get_current(), 0);

    fake.fire_verify(true, "energy:1");
    EXPECT_EQ(a.phase(), Phase::IDLE);
    EXPECT_FALSE(a.is_pending());
    EXPECT_EQ(energy->get_current(), 10);
    EXPECT_EQ(last_status(), "精力已全部恢复");
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(Storage::get_value("ads_watched"), Json(1));
    // No receipt is left once the verdict has been paid, so a repeated verdict would find nothing
    // to claim.
    EXPECT_EQ(a.receipt_count(), 0u);
    EXPECT_EQ(sched.pending(), 1u) << "only the energy refresh timer is left";
}

TEST_F(AdsFixture, InitialisedPluginLoadsAtOnceAndSerialsGrow) {
    fake.initialized = true;
    RewardedAds& a = start_ads();
    a.request_energy_restore();
    EXPECT_EQ(fake.count("init"), 0);
    EXPECT_EQ(fake.calls.back(), "load 42 全部精力 10 energy:1");
    fake.fire_load_finished(false, "no fill", "energy:1");
    a.request_energy_restore();
    // The serial grows with each accepted request, even after a failure, so a late event for
    // energy:1 cannot be taken for energy:2.
    EXPECT_EQ(fake.calls.back(), "load 42 全部精力 10 energy:2");
}

TEST_F(AdsFixture, RefusalsBeforeAnyPluginCall) {
    struct Case {
        const char* name;
        bool accepted;
        int energy_left;
        bool with_plugin;
        Json counts;
        const char* failure;  // nullptr: no failure
        const char* status;   // nullptr: no status
        int granted;
    };
    // Full energy is not a failure: the request signals the reward at once without a video. The
    // other three end with a failure text and no status, and none of the four reaches the plugin.
    const Case cases[] = {
        {"full energy", true, 10, true, Json(), nullptr, "精力已经是满的", 1},
        {"daily limit",
         true,
         0,
         true,
         {{"energy", 10}},
         "今日广告次数已用完，请明日再试",
         nullptr,
         0},
        {"no consent", false, 0, true, Json(), "请先同意隐私政策后再观看广告", nullptr, 0},
        {"no plugin", true, 0, false, Json(), "当前设备暂不支持广告，请等待精力自然恢复", nullptr,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Storage::erase_key("privacy_accepted");
        Storage::erase_key("endgame_energy");
        // Cases without counts get an empty object, which reads as zeros and keeps today's date.
        set_counts(c.counts.is_null() ? Json::object() : c.counts);
        fake.calls.clear();
        status.clear();
        failed.clear();
        granted = 0;
        provider.plugin = c.with_plugin ? &fake : nullptr;
        // The old service goes first, because start_ads destroys the energy system that it was
        // built with.
        ads.reset();
        RewardedAds& a = start_ads(c.accepted, c.energy_left);
        // Taken after start-up, so the comparison below covers only what the request itself
        // changes.
        const Json counts_before = Storage::get_value("ads_daily_counts_v2");
        a.request_energy_restore();
        EXPECT_TRUE(fake.calls.empty());
        EXPECT_FALSE(a.is_pending());
        EXPECT_EQ(failed,
                  c.failure ? std::vector<std::string>{c.failure} : std::vector<std::string>{});
        EXPECT_EQ(status,
                  c.status ? std::vector<std::string>{c.status} : std::vector<std::string>{});
        EXPECT_EQ(granted, c.granted);
        EXPECT_EQ(Storage::get_value("ads_daily_counts_v2"), counts_before);
    }
}

TEST_F(AdsFixture, MissingPluginIsLookedUpAgainAtEachRequest) {
    provider.plugin = nullptr;
    RewardedAds& a = start_ads();
    // The constructor looks once and each request without a plugin looks again: 1 at start-up, 2
    // after the first request, 3 when the plugin is found.
    EXPECT_EQ(provider.lookups, 1);
    EXPECT_EQ(provider.last_name, "FakeAds");
    a.request_energy_restore();
    EXPECT_EQ(provider.lookups, 2);
    provider.plugin = &fake;  // installed later
    a.request_energy_restore();
    EXPECT_EQ(fake.count("init"), 1);
    // A plugin found late must also get the service as its listener, or its answers would go
    // nowhere.
    EXPECT_TRUE(fake.has_listener(&a));
    a.request_energy_restore();
    EXPECT_EQ(provider.lookups, 3) << "once found, the plugin stays bound";
}

TEST_F(AdsFixture, SecondTapWhilePendingOnlyAsksToWait) {
    RewardedAds& a = start_ads();
    a.request_energy_restore();
    a.request_energy_restore();
    EXPECT_EQ(last_status(), "广告正在处理，请稍候…");
    EXPECT_EQ(fake.count("init"), 1);
    // The second tap uses up no serial, so the events of the running request still match.
    EXPECT_EQ(a.serial(), 1);
}

TEST_F(AdsFixture, EndingsWithoutRewardAndTheirTexts) {
    struct Case {
        const char* name;
        std::function<void(AdsFixture&)> script;
        const char* failure;
        int counted;
    };
    // The last column is the energy count afterwards. It is 0 if playback never began and 1 once
    // it did, even when the verdict is negative; the 10 is put there by the case itself.
    const Case cases[] = {
        {"init fails", [](AdsFixture& f) { f.fake.fire_init_finished(false, "boom"); },
         "广告初始化失败：boom", 0},
        {"load fails",
         [](AdsFixture& f) {
             f.fake.fire_init_finished(true);
             f.fake.fire_load_finished(false, "no fill", f.fake.last_purpose);
         },
         "广告加载失败：no fill", 0},
        {"not ready",
         [](AdsFixture& f) {
             f.fake.fire_init_finished(true);
             f.fake.ready = false;
             f.fake.fire_load_finished(true, "", f.fake.last_purpose);
         },
         "广告暂未就绪，请稍后重试", 0},
        {"limit reached meanwhile",
         [](AdsFixture& f) {
             f.fake.fire_init_finished(true);
             // Fills the counter between the request and the load answer, which shows that the
             // limit is checked again just before the video is shown.
             f.set_counts({{"energy", 10}});
             f.fake.fire_load_finished(true, "", f.fake.last_purpose);
         },
         "今日广告次数已用完，请明日再试", 10},
        {"show fails",
         [](AdsFixture& f) {
             f.fake.fire_init_finished(true);
             f.fake.fire_load_finished(true, "", f.fake.last_purpose);
             f.fake.fire_show_failed();
         },
         "广告展示失败，请稍后重试", 0},
        {"negative verdict after close",
         [](AdsFixture& f) {
             f.run_to_playing();
             f.fake.fire_close(f.fake.last_purpose);
             f.fake.fire_verify(false, f.fake.last_purpose);
         },
         "未完整观看广告，精力没有恢复", 1},
        {"negative verdict before close",
         [](AdsFixture& f) {
             f.run_to_playing();
             f.fake.fire_verify(false, f.fake.last_purpose);
             // A refusal that comes during playback is held back and reported only at the close.
             EXPECT_TRUE(f.failed.empty());
             f.fake.fire_close(f.fake.last_purpose);
         },
         "未完整观看广告，精力没有恢复", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets start_ads begin from ten points again; the previous case left 0 in the store.
        Storage::erase_key("endgame_energy");
        set_counts(Json::object());
        // Assigned in place, so the provider's pointer stays valid while the recorded calls and
        // the initialized and ready flags return to their first values.
        fake = FakeAdPlugin{};
        failed.clear();
        granted = 0;
        ads.reset();
        RewardedAds& a = start_ads();
        a.request_energy_restore();
        c.script(*this);
        EXPECT_EQ(failed, std::vector<std::string>{c.failure});
        EXPECT_FALSE(a.is_pending());
        EXPECT_EQ(a.phase(), Phase::IDLE);
        EXPECT_EQ(energy->get_current(), 0);
        EXPECT_EQ(granted, 0);
        EXPECT_EQ(a.get_daily_ad_count(), c.counted);
        // Nothing is retried; the player may try again.
        const int loads = fake.count("load");
        // A minute is longer than any stage limit, so a leftover timer would show up as a second
        // failure or another load.
        wait_ms(60000);
        EXPECT_EQ(fake.count("load"), loads);
        EXPECT_EQ(failed.size(), 1u);
        a.request_energy_restore();
        // A new request goes through except where the counter already stands at 10.
        EXPECT_EQ(a.is_pending(), c.counted < 10);
    }
}

TEST_F(AdsFixture, StageTimeouts) {
    struct Case {
        const char* name;
        std::function<void(AdsFixture&)> script;  // after the request
        // Counted from the end of the script, not from the request.
        std::int64_t timeout_ms;
        const char* failure;
    };
    const Case cases[] = {
        {"no init answer", [](AdsFixture&) {}, 20000, "广告加载超时，请稍后重试"},
        {"no load answer",
         [](AdsFixture& f) {
             // Initialising and loading share one limit: the 5000 ms used here leave 15000 of the
             // 20000 for the load.
             f.wait_ms(5000);
             f.fake.fire_init_finished(true);  // the 20 s include the initialisation
         },
         15000, "广告加载超时，请稍后重试"},
        {"playback never starts",
         [](AdsFixture& f) {
             f.fake.fire_init_finished(true);
             // Showing has its own 20 seconds, counted from the load answer.
             f.fake.fire_load_finished(true, "", f.fake.last_purpose);
         },
         20000, "广告展示超时，请稍后重试"},
        {"no verdict after close",
         [](AdsFixture& f) {
             f.run_to_playing();
             // Ten minutes of playback must not end the request; the limit of 10 seconds starts at
             // the close.
             f.wait_ms(600000);  // playback itself has no limit
             EXPECT_EQ(f.ads->phase(), Phase::PLAYING);
             f.fake.fire_close(f.fake.last_purpose);
         },
         10000, "奖励验证尚未返回，请稍后再试"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Storage::erase_key("endgame_energy");
        set_counts(Json::object());
        fake = FakeAdPlugin{};
        failed.clear();
        ads.reset();
        RewardedAds& a = start_ads();
        a.request_energy_restore();
        c.script(*this);
        // One millisecond before the limit the request must still be open, and the next
        // millisecond ends it.
        wait_ms(c.timeout_ms - 1);
        EXPECT_TRUE(a.is_pending());
        EXPECT_TRUE(failed.empty());
        wait_ms(1);
        EXPECT_EQ(failed, std::vector<std::string>{c.failure});
        EXPECT_FALSE(a.is_pending());
    }
}

TEST_F(AdsFixture, ShowTimeoutLeavesTheVideoUncountedAndIgnoresItsLateEvents) {
    RewardedAds& a = start_ads();
    a.request_energy_restore();
    fake.fire_init_finished(true);
    fake.fire_load_finished(true, "", "energy:1");
    wait_ms(20000);
    ASSERT_EQ(failed.size(), 1u);
    fake.fire_show();  // too late
    fake.fire_verify(true, "energy:1");
    EXPECT_EQ(a.get_daily_ad_count(), 0);
    EXPECT_EQ(energy->get_current(), 0);
    EXPECT_EQ(granted, 0);
    // The video was never seen playing within its request, so no receipt was kept and the late
    // positive verdict pays nothing.
    EXPECT_EQ(a.receipt_count(), 0u);
}

TEST_F(AdsFixture, LateVerdictAfterVerifyTimeoutStillRestores) {
    RewardedAds& a = start_ads();
    run_to_playing();
    fake.fire_close("energy:1");
    wait_ms(10000);
    ASSERT_EQ(failed, std::vector<std::string>{"奖励验证尚未返回，请稍后再试"});
    // The player did watch this video, so the failure is shown but a receipt stays behind for a
    // verdict that is merely slow.
    EXPECT_EQ(a.receipt_count(), 1u);
    fake.fire_verify(true, "energy:1");
    EXPECT_EQ(energy->get_current(), 10);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(last_status(), "精力已全部恢复");
    EXPECT_EQ(a.receipt_count(), 0u);
    fake.fire_verify(true, "energy:1");  // a repeated verdict pays nothing more
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(Storage::get_value("ads_watched"), Json(1));
}

TEST_F(AdsFixture, VerdictBeforeCloseRestoresAtOnceAndCloseEndsQuietly) {
    RewardedAds& a = start_ads();
    run_to_playing();
    fake.fire_verify(true, "energy:1");
    EXPECT_EQ(energy->get_current(), 10);
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(a.is_pending()) << "open until the close";
    fake.fire_close("energy:1");
    EXPECT_FALSE(a.is_pending());
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(granted, 1);
    // Longer than each stage limit: after an early verdict the close must not start a wait for
    // another one.
    wait_ms(30000);
    EXPECT_TRUE(failed.empty());
}

TEST_F(AdsFixture, LateEventsOfAnEarlierRequestDoNotTouchTheCurrentOne) {
    RewardedAds& a = start_ads();
    a.request_energy_restore();  // energy:1 times out while loading
    fake.fire_init_finished(true);
    wait_ms(20000);
    ASSERT_EQ(failed.size(), 1u);
    a.request_energy_restore();  // energy:2
    // The plugin is already initialised, so the second request loads straight away.
    EXPECT_EQ(fake.calls.back(), "load 42 全部精力 10 energy:2");
    fake.fire_load_finished(true, "", "energy:1");
    fake.fire_close("energy:1");
    fake.fire_verify(true, "energy:1");
    // The three events before this carry the old serial, so they neither advance nor end nor
    // reward the current request.
    EXPECT_EQ(a.phase(), Phase::LOADING);
    EXPECT_EQ(energy->get_current(), 0);
    EXPECT_EQ(fake.count("show"), 0);
    // The old load timer does not end the new request early.
    wait_ms(19999);
    // The new request is 19999 ms old and has one millisecond left, so the load answer below is
    // still in time.
    EXPECT_TRUE(a.is_pending());
    fake.fire_load_finished(true, "", "energy:2");
    EXPECT_EQ(a.phase(), Phase::SHOWING);
}

TEST_F(AdsFixture, DailyLimitPerGroupAndMidnight) {
    RewardedAds& a = start_ads();
    set_counts({{"undo", 0}, {"energy", 10}, {"hint", 10}, {"other", 3}});
    EXPECT_FALSE(a.can_watch_ad_today("energy"));
    // The serial is ignored for counting, so energy:5 shares the counter of energy.
    EXPECT_FALSE(a.can_watch_ad_today("energy:5"));
    EXPECT_FALSE(a.can_watch_ad_today("hint"));
    EXPECT_TRUE(a.can_watch_ad_today("undo"));
    EXPECT_TRUE(a.can_watch_ad_today("something"));
    // Purposes without a group of their own share the counter named other.
    EXPECT_EQ(a.get_daily_ad_count("anything else"), 3);
    a.request_energy_restore();
    EXPECT_EQ(failed, std::vector<std::string>{"今日广告次数已用完，请明日再试"});
    EXPECT_TRUE(fake.calls.empty());

    set_counts({{"undo", 0}, {"energy", 0}, {"hint", 10}, {"other", 0}});
    EXPECT_TRUE(a.can_watch_ad_today());  // ten hint videos leave energy alone

    set_counts({{"undo", 0}, {"energy", 10}, {"hint", 10}, {"other", 0}});
    // 09:00 plus 15 hours is midnight, less one second.
    clock.set(NINE_AM + 15 * 3600 - 1);  // 23:59:59
    EXPECT_FALSE(a.can_watch_ad_today());
    clock.advance(1);  // local midnight
    EXPECT_TRUE(a.can_watch_ad_today());
    EXPECT_TRUE(a.can_watch_ad_today("hint"));
    EXPECT_EQ(Storage::get_value("ads_daily_date"), Json("2026-12-31"));
    // A separate total is kept beside the counts by group and has to be cleared on the same day
    // change.
    EXPECT_EQ(Storage::get_value("ads_daily_count"), Json(0));
    EXPECT_EQ(Storage::get_value("ads_daily_counts_v2"),
              Json({{"undo", 0}, {"energy", 0}, {"hint", 0}, {"other", 0}}));
}

TEST_F(AdsFixture, DateFollowsTheLocalCalendarNotUtc) {
    clock = FakeWallClock(NINE_AM, 16 * 3600);  // 01:00 on the next local day
    RewardedAds& a = start_ads();
    // Reading a counter is enough to notice a new day and to store its date.
    a.get_daily_ad_count();
    EXPECT_EQ(Storage::get_value("ads_daily_date"), Json("2026-12-31"));
}

TEST_F(AdsFixture, DamagedCountersReadAsZerosOrAreReset) {
    RewardedAds& a = start_ads();
    struct Case {
        Json date;
        Json counts;
        int undo, energy, hint, other;
        bool reset;
    };
    // A single bad count reads as 0 and leaves the others alone; 99 and 1e300 are capped at 10,
    // while -4 and the fraction 2.9 give 0. The whole set is reset only when the counts are no
    // object or the date is not today's, which includes a date that is not a string.
    const Case cases[] = {
        {"2026-12-30",
         {{"undo", "abc"}, {"energy", Json::array({1})}, {"hint", nullptr}},
         0,
         0,
         0,
         0,
         false},
        {"2026-12-30",
         {{"undo", -4}, {"energy", 99}, {"hint", 2.9}, {"other", 1e300}},
         0,
         10,
         0,
         10,
         false},
        {"2026-12-30", {{"energy", 3}, {"junk", 5}}, 0, 3, 0, 0, false},
        {"2026-12-30", "abc", 0, 0, 0, 0, true},
        {"2026-12-30", Json::array({1, 2, 3, 4}), 0, 0, 0, 0, true},
        {"2026-12-29", {{"energy", 7}}, 0, 0, 0, 0, true},
        {12345, {{"energy", 7}}, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.dump() + " " + c.counts.dump());
        Storage::set_values({{"ads_daily_date", c.date}, {"ads_daily_counts_v2", c.counts}});
        EXPECT_EQ(a.get_daily_ad_count("undo"), c.undo);
        EXPECT_EQ(a.get_daily_ad_count("energy"), c.energy);
        EXPECT_EQ(a.get_daily_ad_count("hint"), c.hint);
        // An unknown purpose, so this reads the shared group.
        EXPECT_EQ(a.get_daily_ad_count("x"), c.other);
        if (c.reset) {
            EXPECT_EQ(Storage::get_value("ads_daily_date"), Json("2026-12-30"));
            // A reset replaces the damaged value in the store, not only in the answer.
            EXPECT_TRUE(Storage::get_value("ads_daily_counts_v2").is_object());
        }
    }
}

TEST_F(AdsFixture, MainScreenVideosAreCountedInTheirGroupsOnce) {
    RewardedAds& a = start_ads();
    // No energy request is open. The service hears the load answer as a listener of the same
    // plugin and remembers the purpose, because the show event carries none.
    fake.fire_load_finished(true, "", "hint");
    fake.fire_show();
    fake.fire_show();  // already counted
    EXPECT_EQ(a.get_daily_ad_count("hint"), 1);
    fake.fire_close("hint");
    fake.fire_load_finished(true, "", "undo");
    fake.fire_show_failed();  // never played: not counted, and now closed
    fake.fire_show();
    EXPECT_EQ(a.get_daily_ad_count("undo"), 0);
    fake.fire_load_finished(true, "", "undo");
    fake.fire_show();
    EXPECT_EQ(a.get_daily_ad_count("undo"), 1);
    fake.fire_load_finished(true, "", "bonus");
    fake.fire_show();
    // There is no group for bonus, so this reads the shared counter, which also proves that hint
    // and undo were not used for it.
    EXPECT_EQ(a.get_daily_ad_count("bonus"), 1);
    // A failed load of the tracked, uncounted video closes it.
    fake.fire_load_finished(true, "", "hint");
    fake.fire_load_finished(false, "gone", "hint");
    fake.fire_show();
    // Still 1 from the first hint video, because the show event found no open video to count.
    EXPECT_EQ(a.get_daily_ad_count("hint"), 1);
    // Their verdicts are the main screen's business.
    fake.fire_verify(true, "hint");
    EXPECT_EQ(energy->get_current(), 0);
    EXPECT_TRUE(status.empty());
    EXPECT_EQ(a.get_daily_ad_count("energy"), 0);
}

TEST_F(AdsFixture, CountersStopAtTheLimit) {
    RewardedAds& a = start_ads();
    for (int i = 0; i < 12; ++i) {
        fake.fire_load_finished(true, "", "hint");
        fake.fire_show();
        // The close ends the tracked video, so each of the twelve rounds is a new one to count.
        fake.fire_close("hint");
    }
    EXPECT_EQ(a.get_daily_ad_count("hint"), 10);
    EXPECT_FALSE(a.can_watch_ad_today("hint"));
}

TEST_F(AdsFixture, DeveloperSwitchForcesTheLimitOfItsScope) {
    RewardedAds& a = start_ads();
    struct Case {
        const char* scope;
        bool undo, energy, hint, other;  // can watch
    };
    // The stored counts are all at zero, so each refusal here comes from the switch. The first
    // scope covers the four groups, the others one group each.
    const Case cases[] = {
        {"全部", false, false, false, false},
        {"悔棋", false, true, true, true},
        {"残局精力", true, false, true, true},
        {"提示", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        a.set_debug_daily_limit(true, c.scope);
        EXPECT_EQ(a.can_watch_ad_today("undo"), c.undo);
        EXPECT_EQ(a.can_watch_ad_today("energy"), c.energy);
        EXPECT_EQ(a.can_watch_ad_today("hint"), c.hint);
        EXPECT_EQ(a.can_watch_ad_today("x"), c.other);
    }
    a.set_debug_daily_limit(false, "全部");
    EXPECT_TRUE(a.can_watch_ad_today("undo"));
    // The switch only changes the answer about watching; the counter itself stays as it was.
    EXPECT_EQ(a.get_daily_ad_count("undo"), 0);
}

TEST_F(AdsFixture, PurposeGroups) {
    EXPECT_TRUE(RewardedAds::is_energy_purpose("energy"));
    EXPECT_TRUE(RewardedAds::is_energy_purpose("energy:12"));
    EXPECT_FALSE(RewardedAds::is_energy_purpose("energy2"));
    // The purpose must be exactly energy or begin with energy and a colon, so finding the word
    // elsewhere is not enough.
    EXPECT_FALSE(RewardedAds::is_energy_purpose("x:energy"));
    EXPECT_EQ(RewardedAds::group_of("energy:3"), "energy");
    EXPECT_EQ(RewardedAds::group_of("undo"), "undo");
    EXPECT_EQ(RewardedAds::group_of("hint"), "hint");
    // Only energy purposes take a serial. A suffix on hint turns it into an unknown purpose.
    EXPECT_EQ(RewardedAds::group_of("hint:1"), "other");
    EXPECT_EQ(RewardedAds::group_of(""), "other");
}

TEST_F(AdsFixture, DestroyedServiceLeavesThePluginAndTimers) {
    RewardedAds& a = start_ads();
    a.request_energy_restore();
    EXPECT_TRUE(fake.has_listener(&a));
    ads.reset();
    EXPECT_FALSE(fake.has_listener(&a));
    // The open request had a stage timer running. What remains is the refresh timer of the energy
    // system, which outlives the service.
    EXPECT_EQ(sched.pending(), 1u);
    fake.fire_init_finished(true);  // nobody listens; nothing breaks
}

}  // namespace
}  // namespace xq::test
