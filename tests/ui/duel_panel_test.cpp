// The two-player pages as widgets: presses and edits reach the pages' logic and what it
// decides is what the widgets show. A host and a guest page set over the in-memory network
// in virtual time.
#include "ui/screens/duel_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include "duel/duel_panel_model.h"
#include "duel/lan_session.h"
#include "persistence/storage.h"
#include "platform/net/loopback_network.h"
#include "platform/virtual_scheduler.h"
#include "platform/wall_clock.h"
#include "ui/kit/line_breaks.h"
#include "ui/screens/local_game_page.h"

using namespace xq;
using namespace xq::ui;

namespace {

// Drives the two-player pages through real widgets: a click or an edit goes into the model, the
// model's changed hook renders the panel again, and the test reads the result back from the
// visible labels and buttons. One instance holds one player's room, model and panel, so two
// instances on the shared hub and scheduler make a host and a guest. Nothing passes between them
// until the test runs frames. Members are built in declaration order, so the room must stay before
// the model and the model before the panel.
struct Side {
    LanSession room;
    DuelPanelModel model{room};
    DuelPanel panel{model};
    std::vector<nlohmann::json> local_games;
    Side(Scheduler& s, const WallClock& wall, net::Network& net) : room(s, wall, net) {
        DuelPanelModel::Hooks hooks;
        // Both hooks capture this, so an instance has to stay where it was built; a copy would
        // still render the first one's panel.
        hooks.changed = [this] { panel.render(); };
        hooks.local_game_requested = [this](const nlohmann::json& c) { local_games.push_back(c); };
        model.setup(hooks);
        panel.resize(400, 720);
        // Children of a hidden window report isVisible() as false, so without this find() would
        // return null for everything.
        panel.show();
    }
    template <class W = QPushButton>
    W* find(const char* name) const {
        // Object names are matched exactly and hidden matches are passed over, so null means "not
        // on the page now", which the tests assert directly.
        for (W* w : panel.findChildren<W*>(QString::fromLatin1(name)))
            if (w->isVisible()) return w;
        return nullptr;
    }
    // What a label says (the line-break joiners are not read).
    QString text(const char* label) const { return without_joiners(find<QLabel>(label)->text()); }
};

}  // namespace

class DuelPanelTest : public QObject {
    Q_OBJECT
    QTemporaryDir _data;
    // Qt Test runs every slot on one object, so the clock and the hub carry over from test to
    // test, while each test builds its own sides.
    VirtualScheduler _scheduler{16};
    FakeWallClock _wall;
    std::shared_ptr<net::LoopbackHub> _hub = std::make_shared<net::LoopbackHub>();
    net::LoopbackNetwork _host_net{_hub, "192.168.1.10"}, _guest_net{_hub, "192.168.1.20"};

  private slots:
    // Runs before each test and each data row, and keeps stored data inside the temporary folder.
    void init() { Storage::set_data_dir(_data.path().toStdString()); }

    void the_local_page_starts_its_game_from_what_the_boxes_say() {
        Side s(_scheduler, _wall, _host_net);
        s.model.open();
        QCOMPARE(s.panel.title_label()->text(), QStringLiteral("双人对弈"));
        s.find("choice_local")->click();
        LocalGamePage* local = s.panel.local_page();
        QVERIFY(local->isVisible());
        local->box(1, "rook_left")->click();
        local->start_button()->click();
        // The hook is called within the click itself, so no frames are needed before the check.
        QCOMPARE(s.local_games.size(), std::size_t(1));
        QCOMPARE(s.local_games[0]["red_removed"], nlohmann::json({"rook_left"}));
        QVERIFY(!s.model.is_open());
    }

    void create_join_and_the_lobby_buttons_follow_the_rules() {
        Side host(_scheduler, _wall, _host_net), guest(_scheduler, _wall, _guest_net);
        host.model.open();
        host.find("choice_lan")->click();
        host.find("lan_create")->click();
        host.find<QLineEdit>("nickname")->setText(QStringLiteral("房主"));
        host.find("create_room")->click();
        QCOMPARE(host.panel.title_label()->text(), QStringLiteral("松风棋室"));
        QVERIFY(host.find("start_match"));
        // The button is there from the start but stays disabled until both players are ready.
        QVERIFY(!host.find("start_match")->isEnabled());

        guest.model.open();
        guest.find("choice_lan")->click();
        guest.find("lan_join")->click();
        // Port 0 lies just below the valid range; the refusal shows without a frame being run.
        guest.find<QLineEdit>("address")->setText(QStringLiteral("192.168.1.10:0"));
        guest.find("join_address")->click();
        QCOMPARE(without_joiners(guest.panel.status_label()->text()),
                 QStringLiteral("地址中的端口必须是 1 到 65535 的数字。"));
        guest.find<QLineEdit>("address")->setText(QStringLiteral("192.168.1.10"));
        guest.find("join_address")->click();
        _scheduler.run_frames(6);
        QVERIFY(guest.text("players").contains(QStringLiteral("棋友 · 黑方：棋友（未准备）")));
        QVERIFY(!guest.find("start_match"));  // only the host starts
        QVERIFY(!guest.find("lobby_toggle"));

        // The host edits the rules: save opens, its ready waits; the guest's does not.
        host.find("lobby_toggle")->click();
        host.find("first_black")->click();
        QVERIFY(host.find("save_rules")->isEnabled());
        QVERIFY(!host.find("ready")->isEnabled());
        QVERIFY(guest.find("ready")->isEnabled());
        host.find("save_rules")->click();
        // The guest sees the new rules only after the save and these frames, not while the host is
        // still editing.
        _scheduler.run_frames(6);
        QVERIFY(guest.text("lobby_summary").contains(QStringLiteral("黑方先行")));
        // Must follow the save: click() does nothing on a disabled button, and ready is disabled
        // while edits are unsaved.
        host.find("ready")->click();
        guest.find("ready")->click();
        _scheduler.run_frames(6);
        QCOMPARE(guest.find("ready")->text(), QStringLiteral("取消准备"));
        QVERIFY(host.find("start_match")->isEnabled());
        host.find("start_match")->click();
        _scheduler.run_frames(6);
        QCOMPARE(guest.room.phase(), std::string("playing"));
        QCOMPARE(guest.text("tip"), QStringLiteral("对局已开始，由棋盘继续处理。"));
    }

    // A desktop window is wide and short: the create page as it opens, and the host's
    // lobby, fit it whole; on a phone the column may scroll.
    void the_create_page_and_the_lobby_fit_a_landscape_window_without_scrolling_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("lobby");
        // Three sizes by two pages give six rows.
        for (const QSize size : {QSize(1280, 800), QSize(1366, 768), QSize(1920, 1080)})
            for (const bool lobby : {false, true})
                QTest::addRow("%s %dx%d", lobby ? "lobby" : "create", size.width(), size.height())
                    << size << lobby;
    }
    void the_create_page_and_the_lobby_fit_a_landscape_window_without_scrolling() {
        QFETCH(QSize, size);
        QFETCH(bool, lobby);
        {
            Side s(_scheduler, _wall, _host_net);
            // Sized before opening, so the page is laid out for the window under test.
            s.panel.resize(size);
            s.model.open();
            s.find("choice_lan")->click();
            s.find("lan_create")->click();
            if (lobby) {
                s.find("create_room")->click();
                QCOMPARE(s.model.page(), DuelPanelModel::Page::LOBBY);
                QVERIFY(s.find("start_match"));
            }
            // Lets pending layout work finish; before that the scroll range could be stale.
            QApplication::processEvents();
            const auto* scroll = s.panel.findChild<QScrollArea*>(QStringLiteral("duel_scroll"));
            QVERIFY(scroll);
            // The maximum is the content height beyond the viewport: 830 px of content in 800 px
            // gives 30, and 0 means it all fits.
            QVERIFY2(scroll->verticalScrollBar()->maximum() == 0,
                     qPrintable(QStringLiteral("%1x%2 scrolls by %3 px")
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(scroll->verticalScrollBar()->maximum())));
            // An empty column would not scroll either, so this proves the expected page is
            // showing.
            QVERIFY(s.find(lobby ? "start_match" : "create_room")->isVisible());
        }
    }
};

QTEST_MAIN(DuelPanelTest)
#include "duel_panel_test.moc"
