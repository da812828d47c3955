// The consent gate before any advertising, the one-time initialisation, the splash and
// the version label.
#include "energy/ad_startup.h"

#include "platform/virtual_scheduler.h"
#include "tests/energy/fake_ad_plugin.h"
#include "tests/persistence/temp_dir.h"

namespace xq::test {
namespace {

// Drives AdStartup with a fake plugin, virtual time and a log kept in memory. The startup object
// is declared last and so destroyed first, while the scheduler, provider and fake it was given
// still exist.
class AdStartupTest : public StoreFixture {
  protected:
    VirtualScheduler sched{100};
    FakeAdPlugin fake;
    FakeAdPluginProvider provider{&fake};
    // The hooks read this flag and the next one at the moment they are called, so a test can
    // change them after the object has been built.
    bool menu = true;
    bool top_up = false;
    std::vector<std::string> lines;
    std::unique_ptr<AdStartup> startup;

    // The defaults describe a setup in which advertising may start; tests pass a splash space of 0
    // or an empty key to take one condition away.
    AdSettings settings(std::int64_t splash = 5, const std::string& key = std::string(64, 'k')) {
        AdSettings s;
        s.plugin_name = "FakeAds";
        s.media_id = 7;
        s.media_key = key;
        s.splash_ad_space_id = splash;
        return s;
    }
    // Replaces the current object, so a reference returned by an earlier call must not be used
    // afterwards.
    AdStartup& make(AdSettings s) {
        startup = std::make_unique<AdStartup>(
            sched, provider, s,
            AdStartup::Hooks{[this] { return menu; }, [this] { return top_up; },
                             [this](const std::string& l) { lines.push_back(l); }});
        return *startup;
    }
    // A new run of the game.
    void relaunch() {
        // The old object goes before the store restarts, and clearing the calls makes the counts
        // apply to the new run only. The scheduler, the flags and the log lines carry over.
        startup.reset();
        restart();
        fake.calls.clear();
    }
};

TEST_F(AdStartupTest, NoAdvertisingBeforeConsentAndDecliningStoresNothing) {
    AdStartup& s = make(settings());
    // start() returns true when the consent panel has to be opened, and until an answer is stored
    // no plugin call may be made.
    EXPECT_TRUE(s.start()) << "first run: the consent panel opens";
    EXPECT_TRUE(s.consent_pending());
    EXPECT_TRUE(fake.calls.empty());
    // Declining stores nothing, so the next start asks again and still starts nothing.
    s.on_consent_agreed();  // a stray call without the stored answer does nothing
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_FALSE(Storage::has_key("privacy_accepted"));
    relaunch();
    EXPECT_TRUE(make(settings()).start());
    EXPECT_TRUE(fake.calls.empty());

    // The answer must be in the store before on_consent_agreed() is called, because that call
    // checks the stored value and does nothing without it.
    Storage::set_value("privacy_accepted", true);  // what the panel's agree button does
    startup->on_consent_agreed();
    EXPECT_FALSE(startup->consent_pending());
    EXPECT_EQ(fake.calls, std::vector<std::string>{"init 7 青岚弈苑 " + std::string(64, 'k')});
    startup->on_consent_agreed();
    EXPECT_EQ(fake.count("init"), 1) << "at most once per run";

    relaunch();
    AdStartup& again = make(settings());
    // With the answer already stored, start() asks nothing and initialises the plugin by itself.
    EXPECT_FALSE(again.start()) << "agreeing once is permanent";
    EXPECT_EQ(fake.count("init"), 1);
}

TEST_F(AdStartupTest, InitialisationNeedsConsentSplashSpacePluginAndKey) {
    struct Case {
        const char* name;
        bool accepted;
        std::int64_t splash;
        std::string key;
        bool plugin;
        bool init;
    };
    // The first row meets every condition and each later row removes exactly one, so a failure
    // points to the condition concerned.
    const Case cases[] = {
        {"all there", true, 5, std::string(64, 'k'), true, true},
        {"shipped settings: no splash space", true, 0, std::string(64, 'k'), true, false},
        {"no media key", true, 5, "", true, false},
        {"no plugin", true, 5, std::string(64, 'k'), false, false},
        {"no consent", false, 5, std::string(64, 'k'), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Initialisation happens at most once per run, so each row needs a fresh run and an empty
        // call list.
        relaunch();
        if (c.accepted) {
            Storage::set_value("privacy_accepted", true);
        } else {
            // The rows share one store, and consent saved by an earlier row would otherwise still
            // count here.
            Storage::erase_key("privacy_accepted");
        }
        provider.plugin = c.plugin ? &fake : nullptr;
        AdStartup& s = make(settings(c.splash, c.key));
        // Whether the panel opens depends on consent alone; a missing plugin, key or splash space
        // does not bring it up.
        EXPECT_EQ(s.start(), !c.accepted);
        EXPECT_EQ(fake.count("init"), c.init ? 1 : 0);
        EXPECT_EQ(s.ads_initialized(), c.init);
    }
}

TEST_F(AdStartupTest, SplashIsShownOnlyOnTheMenuAndWithinTwelveSeconds) {
    struct Case {
        const char* name;
        bool menu_when_loaded;
        std::int64_t load_after_ms;
        bool ok;
        const char* call;  // the last plugin call
        std::vector<std::string> log;
    };
    // A load after 3000 ms is in time, while one at exactly 12000 ms is already too late. A splash
    // that loaded but may not be shown is disposed of. After a failed load there is nothing to
    // dispose of, so the load request stays the last call.
    const Case cases[] = {
        {"in time on the menu", true, 3000, true, "show_splash", {}},
        {"player entered a game", false, 3000, true, "dispose_splash", {}},
        {"too late", true, 12000, true, "dispose_splash", {"[AD] 开屏加载超时"}},
        {"failed", true, 100, false, "load_splash 5", {"[AD] 开屏加载失败: no fill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        lines.clear();
        menu = true;
        Storage::set_value("privacy_accepted", true);
        AdStartup& s = make(settings());
        s.start();
        // The splash is requested only once initialisation has reported success, with the space id
        // from the settings.
        fake.fire_init_finished(true);
        EXPECT_EQ(fake.calls.back(), "load_splash 5");
        EXPECT_TRUE(s.splash_waiting());
        sched.advance(c.load_after_ms);
        // The menu flag changes while the splash is loading, so the check has to be made when the
        // load finishes, not when it is requested.
        menu = c.menu_when_loaded;
        fake.fire_splash_load_finished(c.ok, "no fill");
        EXPECT_FALSE(s.splash_waiting());
        EXPECT_EQ(fake.calls.back(), c.call);
        EXPECT_EQ(lines, c.log);
        // No timer may be left over, whether the load result came first or the time limit ran out.
        EXPECT_EQ(sched.pending(), 0u);
    }
}

TEST_F(AdStartupTest, SplashEventsOnlyLog) {
    Storage::set_value("privacy_accepted", true);
    AdStartup& s = make(settings());
    s.start();
    fake.fire_init_finished(true);
    fake.fire_splash_load_finished(true);
    fake.fire_splash_show();
    fake.fire_splash_close();
    fake.fire_splash_show_failed("broken");
    // The exact list also shows that a successful load writes no line of its own.
    EXPECT_EQ(lines, (std::vector<std::string>{"[AD] 开屏已展示", "[AD] 开屏已关闭",
                                               "[AD] 开屏展示失败: broken"}));
    // A second initialisation (started by a rewarded video) brings no second splash.
    fake.fire_init_finished(true);
    // The splash belongs to the first successful initialisation of a run; a later one only logs
    // that the SDK is ready.
    EXPECT_EQ(fake.count("load_splash"), 1);
    EXPECT_EQ(lines.back(), "[AD] 广告SDK就绪");
}

TEST_F(AdStartupTest, WaitingTopUpOrFailedInitBringsNoSplash) {
    Storage::set_value("privacy_accepted", true);
    AdStartup& s = make(settings());
    s.start();
    fake.fire_init_finished(false, "down");
    // A waiting top-up holds the splash back even though initialisation succeeds, and neither this
    // case nor the failed one writes a line.
    top_up = true;
    fake.fire_init_finished(true);
    EXPECT_EQ(fake.count("load_splash"), 0);
    EXPECT_TRUE(lines.empty());
    // The skipped attempts do not use up the splash of this run, so the next success with no
    // top-up waiting still requests it.
    top_up = false;
    fake.fire_init_finished(true);
    EXPECT_EQ(fake.count("load_splash"), 1);
}

TEST_F(AdStartupTest, WithoutSplashSpaceInitialisationOnlyLogsReady) {
    Storage::set_value("privacy_accepted", true);
    AdStartup& s = make(settings(0));
    s.start();
    EXPECT_EQ(fake.count("init"), 0);
    // start() did not initialise anything here, yet the finished signal must still reach the
    // object and be logged.
    fake.fire_init_finished(true);  // started by the first rewarded video
    EXPECT_EQ(lines, std::vector<std::string>{"[AD] 广告SDK就绪"});
    EXPECT_EQ(fake.count("load_splash"), 0);
}

TEST_F(AdStartupTest, VersionLabel) {
    AdStartup& s = make(settings());
    // An empty version name gives an empty label, not a lone "v".
    EXPECT_EQ(s.version_label_text(), "");
    fake.version_name = "1.4.2";
    EXPECT_EQ(s.version_label_text(), "v1.4.2");
    // Without a plugin there is no source for the version, and the label is empty again. A new
    // object is built for this case, after which the first reference is no longer valid.
    provider.plugin = nullptr;
    AdStartup& none = make(settings());
    EXPECT_EQ(none.version_label_text(), "");
}

}  // namespace
}  // namespace xq::test
