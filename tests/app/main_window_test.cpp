// The window as main() builds it, with the desktop's energy and advertising services on a
// fixed clock: the consent gate of a first run, the privacy panel behind the settings and
// the order in which the back key closes things.
#include "app/main_window.h"

#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/app_services.h"
#include "app/energy_and_ads.h"
#include "duel/duel_panel_model.h"
#include "endgames/endgame_session.h"
#include "energy/energy_services.h"
#include "persistence/storage.h"
#include "platform/fake_audio_backend.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/sound.h"
#include "platform/wall_clock.h"
#include "session/main_screen.h"
#include "ui/board/board_view.h"
#include "ui/panels/consent_panel.h"
#include "ui/panels/lan_confirm_dialog.h"
#include "ui/panels/privacy_panel.h"
#include "ui/panels/settings_panel.h"
#include "ui/screens/endgame_menu_screen.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/library_screen.h"
#include "ui/screens/menu_fx.h"
#include "ui/screens/qt_game_view.h"
#include "ui/screens/splash_startup.h"

using namespace xq;
using namespace xq::ui;

namespace {
const QString ASSETS = QStringLiteral(XQ_BINARY_DIR "/assets");

void press_back(QWidget* w) {
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}
}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    FakeWallClock _clock;
    QtScheduler _scheduler;
    FakeAudioBackend _audio;
    std::unique_ptr<Sound> _sound;
    std::unique_ptr<EnergyAndAds> _energy;
    AppServices _services;
    std::vector<std::string> _log;

    // Builds the services and the window the way main() does, on the store of this case.
    std::unique_ptr<MainWindow> start(const std::string& settings_path = {}) {
        _energy.reset();
        _log.clear();
        _services = AppServices();
        _services.scheduler = &_scheduler;
        _services.sound = _sound.get();
        _services.assets_dir = ASSETS;
        _energy = std::make_unique<EnergyAndAds>(
            _clock, _scheduler,
            settings_path.empty() ? (ASSETS + "/deployment_settings.json").toStdString()
                                  : settings_path,
            [this](const std::string& line) { _log.push_back(line); });
        _energy->fill(_services);
        auto w = std::make_unique<MainWindow>(_services);
        w->resize(540, 960);
        w->show();
        return w;
    }

    QString save_file() const { return _dir->filePath(QStringLiteral("save.json")); }

  private slots:
    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        QVERIFY(_dir->isValid());
        Storage::set_data_dir(_dir->path().toStdString());
        _sound = std::make_unique<Sound>(_audio, ASSETS.toStdString());
    }
    void cleanup() {
        _energy.reset();
        _sound.reset();
    }

    void first_run_consent_holds_the_back_key_and_declining_stores_nothing() {
        auto w = start();
        QVERIFY(w->startup_gate());
        QVERIFY(w->consent_open());
        QVERIFY(w->menu_input_blocked());
        ConsentPanel* consent = w->startup_gate()->consent_panel();
        // The key does nothing at all, not even to what lies under the panel.
        w->menu()->open_difficulty_picker();
        for (int i = 0; i < 3; ++i) press_back(w.get());
        QVERIFY(w->consent_open());
        QVERIFY(w->menu()->is_difficulty_picker_open());
        w->menu()->close_difficulty_picker();

        consent->decline_button()->click();
        QVERIFY(w->consent_open());
        QVERIFY(!Storage::has_key("privacy_accepted"));
        QFile save(save_file());
        if (save.open(QIODevice::ReadOnly)) QVERIFY(!save.readAll().contains("privacy_accepted"));

        consent->agree_button()->click();
        QVERIFY(!w->consent_open());
        QVERIFY(!w->menu_input_blocked());
        QCOMPARE(Storage::get_value("privacy_accepted"), Storage::Json(true));

        // The next start asks no more.
        w.reset();
        w = start();
        QVERIFY(!w->consent_open());
    }

    void consent_policy_link_shows_the_packaged_policy_above_it() {
        // The shipped settings name no online page: the link opens the text in the game.
        auto w = start();
        QVERIFY(w->consent_open());
        QVERIFY(w->privacy()->web_button()->isHidden());
        w->startup_gate()->consent_panel()->view_button()->click();
        QVERIFY(w->privacy()->is_open());
        QVERIFY(w->consent_open());
        QWidget* top = w->childAt(w->rect().center());
        QVERIFY(top == w->privacy() || w->privacy()->isAncestorOf(top));
        QVERIFY(w->privacy()->policy_text().size() > 200);
        // Back closes the policy and leaves the consent question where it was.
        press_back(w.get());
        QVERIFY(!w->privacy()->is_open());
        QVERIFY(w->consent_open());
        QVERIFY(!Storage::has_key("privacy_accepted"));
    }

    void privacy_opens_from_the_settings_and_back_closes_one_thing_at_a_time() {
        Storage::set_value("privacy_accepted", true);
        auto w = start();
        QVERIFY(!w->consent_open());
        w->settings()->open();
        w->settings()->privacy_button()->click();
        QVERIFY(!w->settings()->is_open());
        QVERIFY(w->privacy()->is_open());
        QVERIFY(w->menu_input_blocked());
        press_back(w.get());
        QVERIFY(!w->privacy()->is_open());
        QVERIFY(!w->menu_input_blocked());

        w->menu()->open_difficulty_picker();
        press_back(w.get());
        QVERIFY(!w->menu()->is_difficulty_picker_open());
        // On the menu with nothing open the key changes nothing.
        press_back(w.get());
        QCOMPARE(w->pages()->currentWidget(), static_cast<QWidget*>(w->menu()));
    }

    // "残局闯关" opens the endgame menu page; its way back hands nothing over and shows the
    // menu, the custom library returns to it, a started puzzle costs a point and is on the
    // game screen.
    void endgame_menu_opens_from_the_menu_and_hands_back_to_the_session() {
        Storage::set_value("privacy_accepted", true);
        auto w = start();
        QWidget* menu = w->menu();
        QVERIFY(w->menu()->endgame_btn()->isEnabled());
        w->menu()->endgame_btn()->click();
        QVERIFY(w->endgames_shown());
        press_back(w.get());
        QCOMPARE(w->pages()->currentWidget(), menu);
        QVERIFY(!EndgameSession::has_puzzle());

        // "自定义残局" leads to the custom library, whose way back is this menu again.
        w->menu()->endgame_btn()->click();
        EndgameMenuScreen* screen = w->endgame_menu();
        QVERIFY(screen->custom_button()->isEnabled());
        QTest::mouseClick(screen->custom_button(), Qt::LeftButton);
        auto* library = qobject_cast<CustomEndgameLibrary*>(w->pages()->currentWidget());
        QVERIFY(library);
        emit library->menu_requested();
        QVERIFY(w->endgames_shown());
        QVERIFY(screen->custom_button()->isEnabled());

        QTest::mouseClick(screen->category_buttons().at(0), Qt::LeftButton);
        const int before = _energy->energy().get_current();
        QTest::mouseClick(screen->row_button(0), Qt::LeftButton);
        QCOMPARE(w->pages()->currentWidget(), static_cast<QWidget*>(w->game_screen()));
        QCOMPARE(_energy->energy().get_current(), before - 1);
        QVERIFY(!EndgameSession::has_puzzle());
        QCOMPARE(w->session().mode, MainScreen::MODE_AI);
        const EndgameMenuModel& model = *screen->model();
        const std::string fen = model.catalogue().at(model.matches().front()).value("fen", "");
        QCOMPARE(w->session().game().board().to_fen(1).substr(0, fen.find(' ')),
                 fen.substr(0, fen.find(' ')));
    }

    // Ctrl+V on the custom library: share codes open its import; a position is the game's
    // own paste and starts a two-player game on it, as on the menu.
    void a_position_pasted_on_the_custom_library_starts_a_game() {
        Storage::set_value("privacy_accepted", true);
        auto w = start();
        w->menu()->endgame_btn()->click();
        QTest::mouseClick(w->endgame_menu()->custom_button(), Qt::LeftButton);
        auto* library = qobject_cast<CustomEndgameLibrary*>(w->pages()->currentWidget());
        QVERIFY(library);
        const std::string fen = "3k5/9/9/9/9/9/9/9/9/R3K4";
        QGuiApplication::clipboard()->setText(QString::fromStdString(fen + " w"));
        QTest::keySequence(library, QKeySequence::Paste);
        QCOMPARE(w->pages()->currentWidget(), static_cast<QWidget*>(w->game_screen()));
        QCOMPARE(w->session().mode, MainScreen::MODE_HOTSEAT);
        QCOMPARE(w->session().game().board().to_fen(1).substr(0, fen.size()), fen);

        // The same on the endgame menu page.
        press_back(w.get());
        w->menu()->endgame_btn()->click();
        QVERIFY(w->endgames_shown());
        const std::string other = "3k5/9/9/9/9/9/9/9/9/4K3R";
        QGuiApplication::clipboard()->setText(QString::fromStdString(other + " w"));
        QTest::keySequence(w->endgame_menu(), QKeySequence::Paste);
        QCOMPARE(w->pages()->currentWidget(), static_cast<QWidget*>(w->game_screen()));
        QCOMPARE(w->session().game().board().to_fen(1).substr(0, other.size()), other);
    }

    // Copy and paste on the endgame menu act on the page, not on the game hidden behind it:
    // Ctrl+C copies nothing there and says so; a text that is no position or game leaves
    // the player on the menu, told why. On the game page Ctrl+C copies its position.
    void copy_and_paste_on_the_endgame_menu_leave_the_hidden_game_alone() {
        Storage::set_value("privacy_accepted", true);
        auto w = start();
        const std::string fen = "3k5/9/9/9/9/9/9/9/9/R3K4";
        QGuiApplication::clipboard()->setText(QString::fromStdString(fen + " w"));
        QTest::keySequence(w.get(), QKeySequence::Paste);
        QCOMPARE(w->pages()->currentWidget(), static_cast<QWidget*>(w->game_screen()));
        press_back(w.get());
        w->menu()->endgame_btn()->click();
        QVERIFY(w->endgames_shown());
        EndgameMenuScreen* menu = w->endgame_menu();
        QVERIFY(!menu->note_label()->isVisible());

        const QString mine = QStringLiteral("the player's own text");
        QGuiApplication::clipboard()->setText(mine);
        QTest::keySequence(menu, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), mine);
        QVERIFY(menu->note_label()->isVisible());
        QCOMPARE(menu->note_label()->text(), QString::fromUtf8("这一页没有可复制的棋局"));

        QTest::keySequence(menu, QKeySequence::Paste);
        QVERIFY(w->endgames_shown());
        QVERIFY(menu->note_label()->isVisible());
        QVERIFY(menu->note_label()->text() != QString::fromUtf8("这一页没有可复制的棋局"));
        QCOMPARE(w->session().game().board().to_fen(1).substr(0, fen.size()), fen);

        press_back(w.get());
        w->menu()->continue_btn()->click();
        QCOMPARE(w->pages()->currentWidget(), static_cast<QWidget*>(w->game_screen()));
        QTest::keySequence(w.get(), QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text().toStdString().substr(0, fen.size()), fen);
    }

    // Ctrl+V of a position over a game with moves asks first in the kit's confirm dialog:
    // while it shows the board takes no keys, Escape keeps the game and the left button
    // goes ahead. Ctrl+C on the main menu and on the two-player page copies nothing; Ctrl+V
    // on that page starts the pasted game in front of it.
    void paste_over_a_game_asks_and_pages_without_a_game_copy_nothing() {
        Storage::set_value("privacy_accepted", true);
        auto w = start();
        QGuiApplication::clipboard()->setText(QString::fromStdString(Game::standard_start_fen()));
        QTest::keySequence(w.get(), QKeySequence::Paste);
        QVERIFY2(!w->view()->confirm_open(), "no game to lose yet");
        w->session().press(Point{7, 7});
        w->session().press(Point{4, 7});
        QTRY_COMPARE(w->session().game().size(), std::size_t(1));

        const std::string fen = "3k5/9/9/9/9/9/9/9/9/R3K4";
        QGuiApplication::clipboard()->setText(QString::fromStdString(fen + " w"));
        QTest::keySequence(w.get(), QKeySequence::Paste);
        QVERIFY(w->view()->confirm_open());
        QTest::keyClick(w.get(), Qt::Key_Up);
        QVERIFY2(!w->game_screen()->board()->cursor().valid(), "the board waits for the answer");
        press_back(w.get());
        QVERIFY(!w->view()->confirm_open());
        QCOMPARE(w->session().game().size(), std::size_t(1));

        QTest::keySequence(w.get(), QKeySequence::Paste);
        QVERIFY(w->view()->confirm_open());
        w->view()->confirm_dialog()->accept_button()->click();
        QVERIFY(!w->view()->confirm_open());
        QCOMPARE(w->session().game().initial_fen().substr(0, fen.size()), fen);

        const QString mine = QStringLiteral("the player's own text");
        press_back(w.get());  // the main menu
        QGuiApplication::clipboard()->setText(mine);
        QTest::keySequence(w.get(), QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), mine);
        QTRY_VERIFY(w->view()->notice_host()->isVisible());
        w->session().press(MainScreen::ScreenButton::NOTICE_CLOSE);
        w->session().press(MainScreen::ScreenButton::PLAY_TWO);
        QVERIFY(w->view()->panel_open(Panel::DUEL));
        QTest::keySequence(w.get(), QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), mine);
        QCOMPARE(w->duel_model()->status(), std::string("这一页没有可复制的棋局"));
        // A position pasted there is played in front of the player, not behind the page.
        QGuiApplication::clipboard()->setText(QString::fromStdString(fen + " w"));
        QTest::keySequence(w.get(), QKeySequence::Paste);
        QVERIFY(!w->duel_model()->is_open());
        QCOMPARE(w->pages()->currentWidget(), static_cast<QWidget*>(w->game_screen()));
    }

    void energy_services_live_as_long_as_their_owner() {
        auto w = start();
        QCOMPARE(Energy(), &_energy->energy());
        QVERIFY(Ads() != nullptr);
        QCOMPARE(_services.notices, &_energy->notices());
        // Coming back from the background refreshes the pool (and announces it).
        int announced = 0;
        _energy->energy().energy_changed.connect([&](int, int) { ++announced; });
        _energy->notices().handle_state(Qt::ApplicationHidden);
        QCOMPARE(announced, 0);
        _energy->notices().handle_state(Qt::ApplicationActive);
        QCOMPARE(announced, 1);
        w.reset();
        _energy.reset();
        QVERIFY(Energy() == nullptr);
        QVERIFY(Ads() == nullptr);
    }

    // A missing or damaged deployment file keeps the defaults (no advertising, no online
    // page) and says why in one line per rejected part; the gate still runs.
    void damaged_or_missing_deployment_settings_fall_back_data() {
        QTest::addColumn<QByteArray>("content");  // null: no file
        QTest::addColumn<int>("lines");
        QTest::newRow("missing") << QByteArray() << 1;
        QTest::newRow("cut short") << QByteArray(R"({"advertising": {"media_id": )") << 1;
        QTest::newRow("wrong types")
            << QByteArray(R"({"advertising": {"media_id": "seven", "media_key": 12},)"
                          R"( "privacy_page": {"host": "a b/c"}})")
            << 3;
    }
    void damaged_or_missing_deployment_settings_fall_back() {
        QFETCH(QByteArray, content);
        QFETCH(int, lines);
        const QString path = _dir->filePath(QStringLiteral("deployment_settings.json"));
        if (!content.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        auto w = start(path.toStdString());
        QCOMPARE(static_cast<int>(_log.size()), lines);
        for (const std::string& line : _log) QVERIFY2(line.rfind("[AD] ", 0) == 0, line.c_str());
        QVERIFY(_services.privacy_page_url.empty());
        QVERIFY(w->consent_open());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
