// The energy prompt and display, the consent and privacy panels, the start-up gate and the
// version label, on virtual time with the scripted advertising plugin.
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "energy/ad_startup.h"
#include "energy/energy_system.h"
#include "energy/privacy_policy.h"
#include "energy/rewarded_ads.h"
#include "persistence/storage.h"
#include "platform/virtual_scheduler.h"
#include "platform/wall_clock.h"
#include "tests/energy/fake_ad_plugin.h"
#include "ui/kit/layout_audit.h"
#include "ui/kit/version_label.h"
#include "ui/panels/consent_panel.h"
#include "ui/panels/energy_prompt.h"
#include "ui/panels/privacy_panel.h"
#include "ui/screens/splash_startup.h"

using namespace xq;
using namespace xq::ui;
using xq::test::FakeAdPlugin;
using xq::test::FakeAdPluginProvider;

namespace {
// XQ_BINARY_DIR has to be a string-literal macro supplied by the build: it is joined to "/assets"
// at compile time, so the panels read the assets in the build tree rather than those in the
// sources.
const QString ASSETS = QStringLiteral(XQ_BINARY_DIR "/assets");
// set_energy_count writes this same day as text. If one date moves, the other must move with it,
// or the stored advertisement counts belong to another day.
constexpr std::int64_t NINE_AM = 1798621200;  // 2026-12-30 09:00 UTC

// Hands the event straight to the widget, so a case can press a key on a panel whether or not that
// panel has the focus or its window is active.
void press_key(QWidget* w, int key) {
    QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}
}  // namespace

// Each private slot is one case, and Qt Test runs init before it and cleanup after it. A case
// raises the services it needs with services(), builds panels as locals on _screen, then drives
// them in three ways: by clicks, by pass() for time, and by _fake's fire_ calls, which play the
// advertising plugin's answers. Storage lives in a folder made afresh for each case, so consent,
// energy and counts never carry over. The clock, scheduler, plugin and provider are plain members
// and outlive the single case.
class UiEnergyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    // Panels are children of this widget but live on the stack of their case. They leave the
    // parent when the case returns, before cleanup deletes the screen, so none is deleted twice.
    std::unique_ptr<QWidget> _screen;
    FakeWallClock _clock{NINE_AM};
    VirtualScheduler _sched{250};
    FakeAdPlugin _fake;
    // Holds the address of _fake, so _fake is declared first. Cases without a plugin set the
    // pointer to null.
    FakeAdPluginProvider _provider{&_fake};
    std::unique_ptr<EnergySystem> _energy;
    std::unique_ptr<RewardedAds> _ads;

    // The ids are chosen to be recognisable later: 42 turns up in the recorded call "load 42 …".
    // With splash at 0 the start-up gate initialises nothing, while the first-run case passes 5
    // and expects one init once the player agrees.
    AdSettings ad_settings(std::int64_t splash = 0) const {
        AdSettings s;
        s.plugin_name = "FakeAds";
        s.media_id = 7;
        s.media_key = std::string(64, 'k');
        s.energy_ad_space_id = 42;
        s.splash_ad_space_id = splash;
        return s;
    }
    // Energy at `left` points, privacy accepted, services up.
    void services(int left, bool accepted = true) {
        // Stored before the services are built, so they find the consent already given.
        if (accepted) Storage::set_value("privacy_accepted", true);
        _energy = std::make_unique<EnergySystem>(_clock, _sched);
        // A new store starts with 10 points, so the wanted level is reached by spending the rest:
        // services(0) spends 10, and services(10) spends nothing, which leaves no refill running.
        // A failing QVERIFY here leaves only this helper; the case itself runs on.
        if (left < 10) QVERIFY(_energy->try_spend(10 - left));
        // Built on *_energy, so it comes second here and goes first in cleanup.
        _ads = std::make_unique<RewardedAds>(*_energy, _clock, _sched, _provider, ad_settings());
    }
    // Goes second by second rather than in one leap, so a callback due each second runs at each of
    // them. The wall clock moves first: a callback fired by the scheduler then reads the new time,
    // and after pass(1) a countdown of 12:00:00 shows 11:59:59.
    void pass(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            _clock.advance(1);
            _sched.advance(1000);
        }
    }
    // Puts today's count of energy videos straight into storage. Cases call it after the services
    // are up, even in the middle of a request, so it works only because the count is looked up
    // again when needed. The prompt accepts 3 and refuses at 10.
    void set_energy_count(int n) {
        Storage::set_values(
            {{"ads_daily_date", "2026-12-30"},
             {"ads_daily_counts_v2", {{"undo", 0}, {"energy", n}, {"hint", 0}, {"other", 0}}}});
    }

  private slots:
    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        QVERIFY(_dir->isValid());
        // The folder must be set before anything touches Storage; otherwise a case would work on
        // the folder of the case before it.
        Storage::set_data_dir(_dir->path().toStdString());
        Storage::set_log_sink([](const std::string&) {});
        _screen = std::make_unique<QWidget>();
        _screen->resize(400, 800);
        _screen->show();
        // Assigning a new value clears the recorded calls and the version name but keeps the
        // object's address. The provider's pointer is set again as well, because some cases null
        // it.
        _fake = FakeAdPlugin{};
        _provider.plugin = &_fake;
        _clock.set(NINE_AM);
    }
    void cleanup() {
        // _ads goes before _energy, which it was built on.
        _screen.reset();  // the panels go first: they listen to the services
        _ads.reset();
        _energy.reset();
        // The temporary folder is deleted with its object, so it goes last, after everything that
        // works on the storage inside it.
        Storage::set_log_sink(nullptr);
        _dir.reset();
    }

    // ---- consent ----

    void consent_declining_stores_nothing_and_back_does_nothing() {
        std::vector<std::string> opened;
        ConsentPanel p(_screen.get(), ASSETS, "https://x.example/privacy",
                       [&](const std::string& u) {
                           opened.push_back(u);
                           return false;
                       });
        // The spy is attached before the first press, so the count of one further down covers the
        // whole life of the panel, including the declining and the back presses.
        QSignalSpy agreed(&p, &ConsentPanel::agreed);
        QVERIFY(!p.is_open());
        p.open();
        QVERIFY(p.is_open());
        QCOMPARE(p.geometry(), _screen->rect());  // covers the whole screen
        QVERIFY(p.decline_hint()->isHidden());

        p.decline_button()->click();
        QVERIFY(p.is_open());
        QVERIFY(!p.decline_hint()->isHidden());
        // A refusal leaves no key at all rather than a stored false, so the next start asks again.
        QVERIFY(!Storage::has_key("privacy_accepted"));

        press_key(&p, Qt::Key_Escape);
        press_key(&p, Qt::Key_Back);
        // True means the panel used up the back press, though it stays open. After agreeing, the
        // same call returns false and the press is free for whatever lies beneath.
        QVERIFY(p.handle_back());
        QVERIFY(p.is_open());
        // The click goes to the viewport because a scroll area receives its mouse events there,
        // not on the outer widget.
        QTest::mouseClick(p.viewport(), Qt::LeftButton, {}, QPoint(3, 3));  // the shade
        QVERIFY(p.is_open());

        p.view_button()->click();
        QCOMPARE(opened, std::vector<std::string>{"https://x.example/privacy"});
        // Opening a panel that is already open starts it afresh: the hint shown by the earlier
        // refusal is hidden again.
        p.open();
        QVERIFY(p.decline_hint()->isHidden());

        p.agree_button()->click();
        QCOMPARE(agreed.count(), 1);
        QVERIFY(!p.is_open());
        QVERIFY(!p.handle_back());
        QCOMPARE(Storage::get_value("privacy_accepted"), nlohmann::json(true));
        QVERIFY(!p.agree_button()->text().isEmpty());
    }

    // The policy's rights section tells a player who declines what the consent panel does:
    // without consent no game starts (it used to promise everything but the videos); its
    // introduction names the agree button by the caption it has.
    void policy_says_what_declining_means_as_the_consent_panel_does() {
        ConsentPanel p(_screen.get(), ASSETS, "");
        p.open();
        p.decline_button()->click();
        // Only the part of the hint before its first full-width semicolon is compared. The policy
        // speaks of itself as 本政策, so a hint reading "A隐私政策B；C" is looked up as "A本政策B".
        QString clause = p.decline_hint()->text().section(QStringLiteral("；"), 0, 0);
        clause.replace(QStringLiteral("隐私政策"), QStringLiteral("本政策"));
        QVERIFY(clause.contains(QStringLiteral("开始游戏")));
        const PrivacyPanel policy(_screen.get(), ASSETS, "");
        const QString text = policy.policy_text();
        const qsizetype from = text.indexOf(QStringLiteral("六、您的权利"));
        const qsizetype to = text.indexOf(QStringLiteral("七、"), from);
        // A missing heading gives -1. The check on from catches the first heading, and to > from
        // catches the second, so the text cut out below is a real section.
        QVERIFY(from >= 0 && to > from);
        const QString rights = text.mid(from, to - from);
        QVERIFY2(rights.contains(clause), qPrintable(rights));
        // And it names the button a player presses as the panel does.
        QVERIFY(text.contains(QStringLiteral("“%1”").arg(p.agree_button()->text())));
    }

    // Opened at start-up, before its window is on screen, the panel still takes the keys
    // once the window shows: Tab walks its buttons, not the page hidden behind it.
    void consent_takes_the_keys_once_its_window_shows() {
        // Uses a page of its own, since _screen is already showing and this case needs a panel
        // opened while its window is still hidden.
        QWidget page;
        page.resize(400, 800);
        auto* behind = new QPushButton(QStringLiteral("behind"), &page);
        behind->setFocusPolicy(Qt::StrongFocus);
        ConsentPanel p(&page, ASSETS, "");
        p.open();
        // The page built under it at start-up takes the focus afterwards, as the menu does.
        behind->setFocus();
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QVERIFY(p.hasFocus());
        QMap<QPushButton*, int> reached;
        // Twice round: past its last control Tab comes back to its first.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(!behind->hasFocus(), qPrintable(QString::number(i)));
            // The map gains an entry only when a button really has the focus, so three entries
            // prove that all three were reached. Ten presses give each stop at least two visits as
            // long as the ring has five stops or fewer.
            for (QPushButton* b : {p.view_button(), p.decline_button(), p.agree_button()})
                if (b->hasFocus()) ++reached[b];
        }
        QCOMPARE(reached.size(), 3);
        for (int times : reached) QVERIFY(times >= 2);
    }

    void consent_view_without_configured_page_asks_for_the_packaged_policy() {
        int calls = 0;
        ConsentPanel p(_screen.get(), ASSETS, "",
                       [&](const std::string&) { return ++calls, true; });
        QSignalSpy asked(&p, &ConsentPanel::policy_requested);
        p.open();
        p.view_button()->click();
        // With an empty address the opener is not tried at all, although it would have reported
        // success. The panel asks its owner through the signal instead, and stays open under the
        // policy.
        QCOMPARE(calls, 0);
        QCOMPARE(asked.count(), 1);
        QVERIFY(p.is_open());
    }

    void first_run_gate_covers_the_menu_until_agreed_then_initialises() {
        AdStartup startup(_sched, _provider, ad_settings(5));
        // Set before the gate runs: the label has to read v1.4.2 while the count of init calls is
        // still 0, so showing the version does not depend on consent.
        _fake.version_name = "1.4.2";
        VersionLabel label(_screen.get());
        SplashStartup gate(_screen.get(), startup, ASSETS, "", &label);
        QSignalSpy given(&gate, &SplashStartup::consent_given);
        gate.run();
        QVERIFY(gate.consent_open());
        QVERIFY(gate.handle_back());
        QVERIFY(gate.consent_open());
        QCOMPARE(_fake.count("init"), 0);
        QCOMPARE(label.text(), QStringLiteral("v1.4.2"));
        QVERIFY(!label.isHidden());

        gate.consent_panel()->decline_button()->click();
        // Declining must not reach the plugin either. Only the agreement below raises the count to
        // 1.
        QCOMPARE(_fake.count("init"), 0);
        gate.consent_panel()->agree_button()->click();
        QVERIFY(!gate.consent_open());
        QVERIFY(!gate.handle_back());
        QCOMPARE(given.count(), 1);
        QCOMPARE(_fake.count("init"), 1);
    }

    void later_runs_skip_the_gate() {
        Storage::set_value("privacy_accepted", true);
        AdStartup startup(_sched, _provider, ad_settings(0));
        SplashStartup gate(_screen.get(), startup, ASSETS, "");
        gate.run();
        QVERIFY(!gate.consent_open());
        QCOMPARE(_fake.count("init"), 0);  // no splash space: no start-up initialisation
    }

    void version_label_hides_without_a_name() {
        VersionLabel l(_screen.get());
        l.set_version_text("");
        QVERIFY(l.isHidden());
        l.set_version_text("v2.0");
        QVERIFY(!l.isHidden());
        l.set_version_text("");
        QVERIFY(l.isHidden());
        // Without a plugin there is no version name, and the text is empty rather than a lone "v".
        // An empty text is what hides the label above.
        _provider.plugin = nullptr;
        AdStartup none(_sched, _provider, ad_settings());
        QCOMPARE(none.version_label_text(), std::string());
    }

    // ---- privacy ----

    void privacy_shows_the_packaged_text() {
        PrivacyPanel p(_screen.get(), ASSETS, "");
        QFile f(ASSETS + "/privacy_policy.txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The expected text goes through the same trimming as the panel's, so blank edges in the
        // packaged file do not matter here.
        QCOMPARE(p.policy_text(),
                 QString::fromStdString(trim_policy_text(f.readAll().toStdString())));
        QVERIFY(p.policy_text().startsWith(QStringLiteral("青岚弈苑 隐私政策")));
        QVERIFY(p.text_area()->isReadOnly());
    }

    void privacy_falls_back_for_a_40_character_file() {
        QTemporaryDir assets;
        QFile f(assets.filePath("privacy_policy.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Each of these characters takes three bytes in UTF-8, so the file is 120 bytes long. A
        // length limit counted in bytes would see a much longer text than one counted in
        // characters.
        f.write(QStringLiteral("隐私政策").repeated(10).toUtf8());  // 40 characters
        // Closing flushes the text to disk before the panel reads it.
        f.close();
        PrivacyPanel p(_screen.get(), assets.path(), "");
        QCOMPARE(p.policy_text(), QString::fromStdString(builtin_privacy_policy()));
        PrivacyPanel missing(_screen.get(), assets.filePath("nowhere"), "");
        QCOMPARE(missing.policy_text(), QString::fromStdString(builtin_privacy_policy()));
    }

    void privacy_opens_in_front_and_back_closes_it() {
        std::vector<std::string> opened;
        PrivacyPanel p(_screen.get(), ASSETS, "https://p.example/privacy?policy=x.html",
                       [&](const std::string& u) {
                           opened.push_back(u);
                           return false;
                       });
        EnergySystem e(_clock, _sched);
        RewardedAds a(e, _clock, _sched, _provider, ad_settings());
        // Built after the privacy panel and therefore above it among the screen's children. The
        // order checked below holds only if open() raises the panel.
        EnergyPrompt other(_screen.get(), e, a, _sched, ASSETS);
        other.show_prompt();
        p.open();
        QVERIFY(p.is_open());
        // In front: the last child of the screen in stacking order.
        QCOMPARE(_screen->children().indexOf(&p) > _screen->children().indexOf(&other), true);
        p.web_button()->click();
        QCOMPARE(opened.size(), 1u);
        QVERIFY(p.handle_back());
        QVERIFY(!p.is_open());
        QVERIFY(!p.handle_back());
        p.open();
        p.close_button()->click();
        QVERIFY(!p.is_open());
    }

    // ---- energy prompt ----

    void prompt_with_no_energy_and_three_ads_today() {
        services(0);
        set_energy_count(3);
        EnergyPrompt p(_screen.get(), *_energy, *_ads, _sched, ASSETS);
        QVERIFY(!p.is_open());
        p.show_prompt();
        QVERIFY(p.is_open());
        QCOMPARE(p.title_text(), QStringLiteral("精力已用完"));
        // No time has passed since services() spent the points, so the full twelve hours remain.
        QCOMPARE(p.countdown_text(), QStringLiteral("恢复倒计时  12:00:00"));
        QCOMPARE(p.detail_text(), QStringLiteral("观看完整激励视频可恢复全部精力。"));
        QCOMPARE(p.watch_button()->text(), QStringLiteral("观看广告恢复精力"));
        QVERIFY(p.watch_button()->isEnabled());
        pass(1);
        QCOMPARE(p.countdown_text(), QStringLiteral("恢复倒计时  11:59:59"));
        QVERIFY(p.handle_back());
        QVERIFY(!p.is_open());
    }

    void prompt_at_the_daily_limit_still_counts_down() {
        services(0);
        set_energy_count(10);
        EnergyPrompt p(_screen.get(), *_energy, *_ads, _sched, ASSETS);
        p.show_prompt();
        QCOMPARE(p.watch_button()->text(), QStringLiteral("今日不可观看"));
        QVERIFY(!p.watch_button()->isEnabled());
        QCOMPARE(p.detail_text(), QStringLiteral("今日广告次数已用完，请明日再试"));
        // 12:00:00 is 43200 seconds; less 61 leaves 43139, which is 11:58:59. The daily limit
        // blocks the video, not the natural refill.
        pass(61);
        QCOMPARE(p.countdown_text(), QStringLiteral("恢复倒计时  11:58:59"));
    }

    void prompt_stays_open_when_the_refill_completes() {
        services(0);
        EnergyPrompt p(_screen.get(), *_energy, *_ads, _sched, ASSETS);
        // Leaps to two seconds before the refill on the wall clock alone, which spares over forty
        // thousand single steps. The pass(1) after it lets the scheduler catch up with the new
        // time and leaves one second on the countdown.
        _clock.advance(12 * 3600 - 2);
        pass(1);
        p.show_prompt();
        QCOMPARE(p.countdown_text(), QStringLiteral("恢复倒计时  00:00:01"));
        pass(1);
        QCOMPARE(p.title_text(), QStringLiteral("精力已满"));
        QCOMPARE(p.countdown_text(), QStringLiteral("无需等待恢复"));
        QCOMPARE(p.watch_button()->text(), QStringLiteral("精力已满"));
        QVERIFY(!p.watch_button()->isEnabled());
        QCOMPARE(p.detail_text(), QStringLiteral("精力已全部恢复，可继续挑战残局。"));
        // The refill changes the texts and the button but does not close the prompt; only a press
        // does, unlike the earned reward in successful_reward_closes_the_prompt.
        QVERIFY(p.is_open());
        p.close_button()->click();
        QVERIFY(!p.is_open());
    }

    void prompt_with_full_energy() {
        services(10);
        EnergyPrompt p(_screen.get(), *_energy, *_ads, _sched, ASSETS);
        p.show_prompt();
        QCOMPARE(p.title_text(), QStringLiteral("精力已满"));
        QCOMPARE(p.countdown_text(), QStringLiteral("无需等待恢复"));
        QVERIFY(!p.watch_button()->isEnabled());
    }

    void failed_load_reenables_and_a_second_press_starts_a_new_request() {
        services(0);
        EnergyPrompt p(_screen.get(), *_energy, *_ads, _sched, ASSETS);
        QSignalSpy requested(&p, &EnergyPrompt::watch_ad_requested);
        p.show_prompt();
        p.watch_button()->click();
        QCOMPARE(requested.count(), 1);
        // Disabled from the press until the answer arrives, so one request cannot be started
        // twice.
        QVERIFY(!p.watch_button()->isEnabled());
        QCOMPARE(p.detail_text(), QStringLiteral("广告准备中…"));
        _fake.fire_init_finished(true);
        QCOMPARE(p.detail_text(), QStringLiteral("广告加载中…"));
        // The last argument must name the request under way. The requests are numbered, so the
        // first press of a case is energy:1.
        _fake.fire_load_finished(false, "no fill", "energy:1");
        QCOMPARE(p.detail_text(), QStringLiteral("广告加载失败：no fill"));
        QVERIFY(p.watch_button()->isEnabled());
        QCOMPARE(p.watch_button()->text(), QStringLiteral("观看广告恢复精力"));
        p.watch_button()->click();
        // The second press loads at once, with no further init answer, because the plugin is
        // already initialised. It carries a new number, which keeps its answers apart from those
        // of the failed request.
        QCOMPARE(_fake.calls.back(), std::string("load 42 全部精力 10 energy:2"));
    }

    void limit_reached_during_the_flow_disables_the_button() {
        services(0);
        EnergyPrompt p(_screen.get(), *_energy, *_ads, _sched, ASSETS);
        p.show_prompt();
        p.watch_button()->click();
        _fake.fire_init_finished(true);
        // The count reaches the limit while the video is still loading, so even a successful load
        // leaves the button disabled.
        set_energy_count(10);
        _fake.fire_load_finished(true, "", "energy:1");
        QCOMPARE(p.watch_button()->text(), QStringLiteral("今日不可观看"));
        QVERIFY(!p.watch_button()->isEnabled());
    }

    void successful_reward_closes_the_prompt() {
        services(0);
        EnergyPrompt p(_screen.get(), *_energy, *_ads, _sched, ASSETS);
        p.show_prompt();
        p.watch_button()->click();
        _fake.fire_init_finished(true);
        _fake.fire_load_finished(true, "", "energy:1");
        _fake.fire_show();
        QCOMPARE(p.detail_text(), QStringLiteral("广告播放中…"));
        // The video closes before its verification arrives. The prompt is checked once both are
        // in, when the energy is back at 10.
        _fake.fire_close("energy:1");
        _fake.fire_verify(true, "energy:1");
        QVERIFY(!p.is_open());
        // Enabled although the energy is now full, a state that disables the button in a prompt
        // that is open.
        QVERIFY(p.watch_button()->isEnabled());
        QCOMPARE(_energy->get_current(), 10);
    }

    void without_a_plugin_the_button_becomes_usable_again() {
        // Nulled before services(), so the services come up with no plugin from the start.
        _provider.plugin = nullptr;
        services(0);
        EnergyPrompt p(_screen.get(), *_energy, *_ads, _sched, ASSETS);
        p.show_prompt();
        p.watch_button()->click();
        QCOMPARE(p.detail_text(), QStringLiteral("当前设备暂不支持广告，请等待精力自然恢复"));
        QVERIFY(p.watch_button()->isEnabled());
        QVERIFY(p.is_open());
    }

    void hidden_prompt_ignores_events_and_stops_ticking() {
        services(0);
        EnergyPrompt p(_screen.get(), *_energy, *_ads, _sched, ASSETS);
        // Counted relative to what is already pending, since the scheduler is shared by the cases
        // and the services may have work waiting. The open prompt adds exactly one callback and
        // hiding takes it away.
        const std::size_t idle = _sched.pending();
        p.show_prompt();
        QCOMPARE(_sched.pending(), idle + 1);
        p.hide_prompt();
        QCOMPARE(_sched.pending(), idle);
        const QString before = p.countdown_text();
        pass(5);
        QCOMPARE(p.countdown_text(), before);
    }

    // Every panel renders at phone, desktop and extreme sizes, fits the window, has a
    // sound layout and readable text (XQ_SHOT_DIR=folder saves the pictures for a look).
    void panels_render_at_phone_and_desktop_sizes() {
        services(0);
        const QString shots = qEnvironmentVariable("XQ_SHOT_DIR");
        for (QSize size :
             {QSize(360, 780), QSize(1920, 1080), QSize(320, 480), QSize(3840, 2160)}) {
            _screen->resize(size);
            // Built anew for every size, after the resize, so nothing is left over from the size
            // before.
            ConsentPanel consent(_screen.get(), ASSETS, "");
            PrivacyPanel privacy(_screen.get(), ASSETS, "");
            EnergyPrompt prompt(_screen.get(), *_energy, *_ads, _sched, ASSETS);
            const std::vector<std::pair<QString, PanelHost*>> panels = {
                {"consent", &consent}, {"privacy", &privacy}, {"energy_prompt", &prompt}};
            consent.open();
            privacy.open();
            prompt.show_prompt();
            for (const auto& [name, host] : panels) {
                // All three panels cover the whole screen, so the one under test has to be on top
                // for its picture.
                host->raise();
                QCOMPARE(host->geometry(), _screen->rect());
                const QStringList small = text_size_report(host).problems;
                QVERIFY2(small.isEmpty(), qPrintable(small.join(QLatin1Char('\n'))));
                QVERIFY(QRectF(_screen->rect()).contains(host->panel_rect()));
                const QStringList problems = layout_problems(host);
                QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
                const QImage img = _screen->grab().toImage();
                QVERIFY(!img.isNull());
                if (!shots.isEmpty()) {
                    // Name and size go into the file name, as in consent_360x780.png, so no
                    // picture overwrites another.
                    img.save(QStringLiteral("%1/%2_%3x%4.png")
                                 .arg(shots, name)
                                 .arg(size.width())
                                 .arg(size.height()));
                }
                // Rounded corners: just inside the card's corner the page behind shows
                // (as it does just outside the card), not a square of paper.
                const QPoint corner = host->panel_rect().topLeft().toPoint() + QPoint(1, 1);
                // The other panels lie under this one with cards of their own. They are hidden for
                // this picture so that only the page and this panel's shade can show at the
                // corner.
                for (const auto& other : panels) {
                    if (other.second != host) other.second->hide();
                }
                const QImage solo = _screen->grab().toImage();
                for (const auto& other : panels) other.second->show();
                // Compares the point one pixel inside the card's corner with one three pixels
                // outside it. Differences of 5, 4 and 10 in the channels add up to 19 and pass; a
                // square corner would show paper at the first point and go over the limit of 24.
                const QColor a = solo.pixelColor(corner),
                             b = solo.pixelColor(corner - QPoint(4, 4));
                QVERIFY2(qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) +
                                 qAbs(a.blue() - b.blue()) <
                             24,
                         qPrintable(name + QStringLiteral(" has a square corner")));
            }
        }
    }

    // ---- energy display ----

    void display_follows_the_energy() {
        services(10);
        EnergyDisplay d(*_energy, _screen.get());
        QCOMPARE(d.count_text(), QStringLiteral("10 / 10"));
        QCOMPARE(d.countdown_text(), QStringLiteral("精力已满"));
        // The display was built before the spending and is never told to refresh, so the new count
        // arrives through the energy system itself. Spending from full starts the twelve-hour
        // countdown.
        QVERIFY(_energy->try_spend(3));
        QCOMPARE(d.count_text(), QStringLiteral("7 / 10"));
        QCOMPARE(d.countdown_text(), QStringLiteral("恢复倒计时  12:00:00"));
        QCOMPARE(d.fill_ratio(), 0.7);
        pass(1);
        QCOMPARE(d.countdown_text(), QStringLiteral("恢复倒计时  11:59:59"));
        d.resize(200, 60);
        QVERIFY(!d.grab().isNull());
    }
};

// Supplies main with a QApplication and runs the slots of the class. The moc file is included
// below because a Q_OBJECT class defined in a source file needs its generated code in the same
// unit.
QTEST_MAIN(UiEnergyTest)
#include "ui_energy_test.moc"
