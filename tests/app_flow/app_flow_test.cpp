// The real window and session, offscreen, driven by presses on the widgets: every way
// from the menu into a game and back, and what the player sees on the way. The computer
// is the real built-in opponent on its thread and the clock is the real one, so waits
// use QTRY (they wait for a state, they do not time anything).
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/app_services.h"
#include "app/main_window.h"
#include "energy/energy_system.h"
#include "energy/rewarded_ads.h"
#include "persistence/storage.h"
#include "platform/desktop_ad_plugin.h"
#include "platform/fake_audio_backend.h"
#include "platform/qt/app_notices.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/sound.h"
#include "session/main_screen.h"
#include "ui/board/board_view.h"
#include "ui/board/check_notice.h"
#include "ui/board/move_markers.h"
#include "ui/kit/animation_scale.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/fonts.h"
#include "ui/kit/panel_host.h"
#include "ui/panels/energy_prompt.h"
#include "ui/panels/engine_report_window.h"
#include "ui/panels/level_picker.h"
#include "ui/panels/notice_card.h"
#include "ui/panels/offer_dialog.h"
#include "ui/panels/result_overlay.h"
#include "ui/panels/settings_panel.h"
#include "ui/screens/duel_panel.h"
#include "ui/screens/energy_notice_banner.h"
#include "ui/screens/game_energy_band.h"
#include "ui/screens/game_review_panel.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/local_game_page.h"
#include "ui/screens/menu_fx.h"
#include "ui/screens/qt_game_view.h"

using namespace xq;
using namespace xq::ui;
using Json = nlohmann::json;

namespace {

// One run of the game: a fresh data folder, the services main() would build, the window.
struct AppGame {
    QTemporaryDir data;
    QtScheduler scheduler;
    FakeAudioBackend audio;
    std::unique_ptr<Sound> sound;
    AppNotices notices;
    AppServices services;
    SystemWallClock wall_clock;
    DesktopAdPluginProvider ad_plugins;
    std::unique_ptr<EnergySystem> energy;
    std::unique_ptr<RewardedAds> rewarded_ads;
    std::unique_ptr<MainWindow> window;

    // `before` runs on the fresh store before the window exists (a saved game, say).
    // `engine` is what --engine would say; `diagnostics` is --pikafish-diagnostics.
    // `with_energy`: the run's energy pool and rewarded videos (a desktop without ads).
    explicit AppGame(const std::function<void()>& before = {},
                     const std::string& engine = "builtin", bool diagnostics = false,
                     bool with_energy = false) {
        Storage::set_data_dir(data.path().toStdString());
        if (before) before();
        if (with_energy) {
            energy = std::make_unique<EnergySystem>(wall_clock, scheduler);
            rewarded_ads = std::make_unique<RewardedAds>(*energy, wall_clock, scheduler, ad_plugins,
                                                         AdSettings{});
            services.energy = energy.get();
            services.rewarded_ads = rewarded_ads.get();
        }
        sound = std::make_unique<Sound>(audio, XQ_ASSETS_DIR);
        services.scheduler = &scheduler;
        services.sound = sound.get();
        services.assets_dir = QStringLiteral(XQ_ASSETS_DIR);
        services.data_dir = data.path().toStdString();
        services.notices = &notices;
        services.engine_path = engine;  // by default the built-in opponent alone
        services.engine_diagnostics = diagnostics;
        window = std::make_unique<MainWindow>(services);
        window->resize(540, 960);
        window->show();
        QTest::qWait(20);
    }
    ~AppGame() { window.reset(); }

    MainScreen& s() { return window->session(); }
    ui::GameScreen* screen() { return window->game_screen(); }
    QWidget* page() { return window->pages()->currentWidget(); }
    void back() {
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &ev);
    }
    void click(QAbstractButton* b) {
        QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(b->objectName() + " not pressable"));
        b->click();
    }
    // A press on a board point, where the player would tap it.
    void tap(Point p) {
        ui::BoardView* board = screen()->board();
        QTest::mouseClick(board, Qt::LeftButton, {}, board->grid_to_pixel(p).toPoint());
    }
    Json saved() { return Storage::get_value("active_game_v1", Json()); }
};

// A legal move of the side to move, played by two taps; returns once the session took it.
void play_first_legal_move(AppGame& g) {
    const std::size_t before = g.s().game().moves().size();
    const Move m = g.s().game().legal_moves().front();
    g.tap(m.from());
    QVERIFY(g.s().selected_pos() == m.from());
    g.tap(m.to());
    QTRY_COMPARE_WITH_TIMEOUT(g.s().game().moves().size(), before + 1, 5000);
}

// Red mates at once with a1a9: the rook on (0, 8) runs up to Black's back rank while the
// other rook holds the second rank.
const char* MATE_START = "3k5/8R/9/9/9/9/9/9/R8/4K4 w - - 0 1";
const char* MATE_END = "R2k5/8R/9/9/9/9/9/9/9/4K4 b - - 0 1";

}  // namespace

class AppFlowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        Fonts::set_assets_dir(QStringLiteral(XQ_ASSETS_DIR));
        ui::set_animation_scale(0.0);
    }

    void start_up_shows_the_menu_with_the_stored_choices() {
        AppGame g([] {
            Storage::set_value("difficulty", 9);  // clamped to 5
            Storage::set_value("player_side", -1);
        });
        QCOMPARE(g.page(), g.window->menu());
        QVERIFY(!g.window->menu()->continue_visible());
        QCOMPARE(g.window->menu()->selected_level(), 5);
        QCOMPARE(g.window->menu()->selected_side(), -1);
        QCOMPARE(g.s().difficulty, 5);
        QCOMPARE(g.screen()->rendered().player_side, -1);
        // Nothing moves on the menu, so nothing asks for frames.
        QTRY_VERIFY(!g.scheduler.frame_timer_active());
    }

    void a_saved_game_that_cannot_be_restored_is_told_on_the_menu() {
        AppGame g([] {
            Storage::set_value("active_game_v1", Json{{"schema", 1}, {"moves", {"a0a9"}}});
        });
        QVERIFY(g.window->view()->notice_host()->isHidden());
        g.click(g.window->menu()->continue_btn());
        // The menu stays, the button goes, and the notice says why, over the menu.
        QCOMPARE(g.page(), g.window->menu());
        QVERIFY(!g.window->menu()->continue_visible());
        QVERIFY(g.window->view()->notice_host()->isVisible());
        QCOMPARE(g.window->view()->notice()->text_label()->text(),
                 QStringLiteral("上次棋局无法恢复，请开始新局"));
        g.click(g.window->view()->notice()->ok_button());
        QVERIFY(g.window->view()->notice_host()->isHidden());
        QCOMPARE(g.page(), g.window->menu());
    }

    void computer_game_as_black_opens_with_the_computers_move_on_a_flipped_board() {
        AppGame g;
        g.click(g.window->menu()->btn_ai());
        QVERIFY(g.window->menu()->is_difficulty_picker_open());
        LevelPicker* picker = g.window->menu()->picker();
        g.click(picker->black_button());
        QCOMPARE(store::get_int("player_side", 0), -1);
        QVERIFY(g.window->menu()->is_difficulty_picker_open());  // a side does not close it
        g.click(picker->level_button(0));
        QCOMPARE(g.page(), g.screen());
        QVERIFY(!g.window->menu()->is_difficulty_picker_open());
        QCOMPARE(store::get_int("difficulty", -1), 0);
        QVERIFY(g.screen()->board()->is_flipped());
        QVERIFY(g.screen()->mode_label()->text().contains(QStringLiteral("你执黑 · 萌新")));
        QTRY_COMPARE_WITH_TIMEOUT(g.s().game().moves().size(), std::size_t(1), 10000);
        QCOMPARE(g.s().game().moves()[0].side, BoardState::RED);
        QTRY_VERIFY(!g.screen()->board()->is_sliding() && !g.s().ai_thinking());
        // Black's pieces stand at the bottom: a tap low on the board selects one of them.
        play_first_legal_move(g);
        QTRY_COMPARE_WITH_TIMEOUT(g.s().game().moves().size(), std::size_t(3), 10000);
        QTRY_VERIFY(!g.screen()->board()->is_sliding() && !g.s().ai_thinking());

        // The back key leaves for the menu, which now offers to continue; continuing
        // shows the same game from the store.
        const Json before = g.saved();
        QCOMPARE(before["moves"].size(), std::size_t(3));
        g.back();
        QCOMPARE(g.page(), g.window->menu());
        QVERIFY(g.window->menu()->continue_visible());
        // The game behind the menu is still; nothing asks for frames.
        QTRY_VERIFY_WITH_TIMEOUT(!g.scheduler.frame_timer_active(), 5000);
        g.back();  // nothing more to close on the menu
        QCOMPARE(g.page(), g.window->menu());
        g.click(g.window->menu()->continue_btn());
        QCOMPARE(g.page(), g.screen());
        QVERIFY(g.s().game().codes() == before["moves"].get<std::vector<std::string>>());
        QVERIFY(!g.screen()->mode_label()->text().contains(QStringLiteral("残局")));
        QVERIFY(g.screen()->board()->is_flipped());
        QCOMPARE(g.s().game().board().to_fen(g.s().game().side_to_move()),
                 before["fen"].get<std::string>());
    }

    void going_to_the_background_abandons_the_computers_move_and_coming_back_restarts_it() {
        AppGame g([] { Storage::set_value("player_side", -1); });
        g.click(g.window->menu()->btn_ai());
        g.click(g.window->menu()->picker()->level_button(0));
        QVERIFY(g.s().ai_thinking());
        g.notices.handle_state(Qt::ApplicationHidden);
        QVERIFY(!g.s().ai_thinking());
        QVERIFY(g.saved().is_object());
        QTest::qWait(50);
        QCOMPARE(g.s().game().moves().size(), std::size_t(0));
        g.notices.handle_state(Qt::ApplicationActive);
        QVERIFY(g.s().ai_thinking());
        QTRY_COMPARE_WITH_TIMEOUT(g.s().game().moves().size(), std::size_t(1), 10000);
    }

    void a_hint_shows_its_marker_then_the_offer_of_more() {
        AppGame g;
        g.click(g.window->menu()->btn_ai());
        g.click(g.window->menu()->picker()->red_button());
        g.click(g.window->menu()->picker()->level_button(0));
        QPushButton* hint = g.screen()->bar_button(BarButton::HINT);
        QCOMPARE(g.screen()->hint_badge(), 1);
        g.click(hint);
        QTRY_VERIFY_WITH_TIMEOUT(g.screen()->board()->markers().hint().has_value(), 10000);
        const auto [from, to] = *g.screen()->board()->markers().hint();
        const auto& legal = g.s().game().legal_moves();
        QVERIFY(std::find(legal.begin(), legal.end(), Move{from.x, from.y, to.x, to.y}) !=
                legal.end());
        QVERIFY(g.screen()->status_label()->text().startsWith(QStringLiteral("建议：")));
        QCOMPARE(g.screen()->hint_badge(), 0);
        // The only hint of the game is spent: the next press offers a video, which this
        // build cannot play.
        g.click(hint);
        QVERIFY(g.window->view()->offer_open());
        ui::OfferDialog* offer = g.window->view()->offer_dialog();
        QCOMPARE(offer->title_label()->text(), QStringLiteral("提示次数已用完"));
        g.click(offer->watch_button());
        QVERIFY(!g.window->view()->offer_open());
        QCOMPARE(g.screen()->status_label()->text(),
                 QStringLiteral("广告服务不可用，请安装正式 Android 包后重试"));
        // The closed offer leaves no button of the page wearing the focus frame.
        QVERIFY(!qobject_cast<QPushButton*>(QApplication::focusWidget()));
        // Beside the board of a landscape desktop the message shows whole.
        g.window->resize(1280, 800);
        QApplication::processEvents();
        QCOMPARE(g.screen()->status_label()->shown_text(), g.screen()->status_label()->text());
        g.window->resize(540, 960);
        QApplication::processEvents();
        // Back closes the offer before anything else.
        g.click(hint);
        QVERIFY(g.window->view()->offer_open());
        g.back();
        QVERIFY(!g.window->view()->offer_open());
        QCOMPARE(g.page(), g.screen());
    }

    // An engine that ends at once: the built-in opponent plays the move instead, and only
    // with the diagnostics switch does the report window come up.
    void a_failing_engine_hands_the_move_over_data() {
        QTest::addColumn<bool>("diagnostics");
        QTest::newRow("player") << false;
        QTest::newRow("tester") << true;
    }
    void a_failing_engine_hands_the_move_over() {
        QFETCH(bool, diagnostics);
        AppGame g([] { Storage::set_value("player_side", -1); }, "/bin/false", diagnostics);
        QVERIFY(g.window->engine() != nullptr);
        g.click(g.window->menu()->btn_ai());
        g.click(g.window->menu()->picker()->level_button(0));
        QTRY_COMPARE_WITH_TIMEOUT(g.s().game().moves().size(), std::size_t(1), 20000);
        QVERIFY(g.screen()->mode_label()->text().endsWith(QStringLiteral("本地AI")));
        ui::EngineReportWindow* report = g.window->engine_report();
        QCOMPARE(report->isVisible(), diagnostics);
        if (diagnostics) {
            QVERIFY(report->report().contains(QStringLiteral("触发阶段：AI 落子请求失败")));
            QVERIFY(report->report().contains(QStringLiteral("难度：萌新（0）")));
        }
    }

    // A button of the two-player pages by its object name.
    static QPushButton* duel_button(AppGame& g, const char* name) {
        auto* b = g.window->duel_panel()->findChild<QPushButton*>(QString::fromLatin1(name));
        return b && b->isVisible() ? b : nullptr;
    }

    void hot_seat_game_from_the_two_player_page() {
        AppGame g;
        g.click(g.window->menu()->btn_hot());
        QCOMPARE(g.page(), g.window->duel_panel());
        QVERIFY(duel_button(g, "choice_local"));
        g.click(duel_button(g, "choice_local"));
        LocalGamePage* local = g.window->local_page();
        QVERIFY(local->isVisible());
        local->box(1, "rook_left")->setChecked(true);
        g.click(local->black_first_button());
        g.click(local->start_button());
        QCOMPARE(g.page(), g.screen());
        QCOMPARE(g.s().mode, MainScreen::MODE_HOTSEAT);
        QCOMPARE(g.screen()->mode_label()->text(), QStringLiteral("本机双人 · 黑方先手"));
        QVERIFY(!g.screen()->board()->is_flipped());
        QVERIFY(g.screen()->board()->piece_at(Point(0, 9)) == nullptr);  // Red gave a rook
        QCOMPARE(g.s().game().side_to_move(), BoardState::BLACK);
        play_first_legal_move(g);
        play_first_legal_move(g);
        QTRY_VERIFY(g.screen()->bar_button(BarButton::UNDO)->isEnabled());
        // A hot-seat take-back removes exactly one move and spends nothing.
        g.click(g.screen()->bar_button(BarButton::UNDO));
        QCOMPARE(g.s().game().moves().size(), std::size_t(1));
        QCOMPARE(g.s().game().side_to_move(), BoardState::RED);
        // The header's restart of a configured game reopens the page with its settings.
        g.click(g.screen()->restart_button());
        QCOMPARE(g.page(), g.window->duel_panel());
        QVERIFY(local->isVisible());
        QVERIFY(local->box(1, "rook_left")->isChecked());
        g.back();  // the local page steps back to the choice, which closes to the game
        QVERIFY(duel_button(g, "choice_local"));
        g.back();
        QCOMPARE(g.page(), g.screen());
        // From the menu the local page starts from the default rules again.
        g.click(g.screen()->menu_button());
        g.click(g.window->menu()->btn_hot());
        g.click(duel_button(g, "choice_local"));
        QVERIFY(!local->box(1, "rook_left")->isChecked());
        QVERIFY(local->configuration()["first_side"] == 1);
    }

    void the_two_player_page_returns_to_the_menu() {
        AppGame g;
        g.click(g.window->menu()->btn_hot());
        QCOMPARE(g.page(), g.window->duel_panel());
        g.back();
        QCOMPARE(g.page(), g.window->menu());
        g.click(g.window->menu()->btn_hot());
        g.click(duel_button(g, "choice_local"));
        g.click(g.window->local_page()->back_button());
        QVERIFY(duel_button(g, "choice_local"));
        g.click(duel_button(g, "duel_back"));
        QCOMPARE(g.page(), g.window->menu());
        QVERIFY(!g.s().menu_input_blocked());
    }

    void back_key_closes_the_topmost_thing_first() {
        AppGame g;
        // On the menu: the picker closes alone, then the key does nothing.
        g.click(g.window->menu()->btn_ai());
        g.back();
        QVERIFY(!g.window->menu()->is_difficulty_picker_open());
        QCOMPARE(g.page(), g.window->menu());
        g.click(g.window->menu()->btn_ai());
        g.click(g.window->menu()->picker()->level_button(2));
        QCOMPARE(g.page(), g.screen());
        QTRY_VERIFY(!g.s().ai_thinking());
        // In a game: the settings first, then the rules opened from them, then the game.
        g.click(g.screen()->settings_button());
        QVERIFY(g.window->settings()->is_open());
        QVERIFY(g.s().menu_input_blocked());
        g.back();
        QVERIFY(!g.window->settings()->is_open());
        QCOMPARE(g.page(), g.screen());
        // A panel closed by its own button is closed for the back key too.
        g.click(g.screen()->settings_button());
        g.click(g.window->settings()->close_button());
        QVERIFY(!g.s().menu_input_blocked());
        g.back();
        QCOMPARE(g.page(), g.window->menu());
        QVERIFY(g.window->menu()->continue_visible());
    }

    void a_decided_saved_game_ends_at_once_and_can_be_reviewed() {
        const Json snapshot = {{"schema", 1},      {"initial_fen", MATE_START},
                               {"fen", MATE_END},  {"moves", {"a1a9"}},
                               {"mode", 0},        {"difficulty", 1},
                               {"player_side", 1}, {"puzzle", Json::object()},
                               {"hint_uses", 1},   {"undo_uses", 1},
                               {"hints_used", 0},  {"duel_config", Json::object()}};
        AppGame g([&] { Storage::set_value("active_game_v1", snapshot); });
        QVERIFY(g.window->menu()->continue_visible());
        g.click(g.window->menu()->continue_btn());
        QCOMPARE(g.page(), g.screen());
        ui::ResultOverlay* overlay = g.screen()->result_overlay();
        QVERIFY(g.screen()->result_overlay_shown());
        QCOMPARE(overlay->title_label()->text(), QStringLiteral("红方获胜"));
        QCOMPARE(overlay->subtitle_label()->text(), QStringLiteral("将死"));
        QVERIFY(g.saved().is_null());  // a finished game is not offered again

        // Review: from the overlay, one step back and forward, then out to the overlay.
        g.click(overlay->review_button());
        ui::GameReviewPanel* review = g.screen()->review_panel();
        QVERIFY(review->isVisible());
        QVERIFY(!g.screen()->result_overlay_shown());
        QCOMPARE(review->progress_label()->text(), QStringLiteral("复盘  0 / 1 手"));
        QVERIFY(g.screen()->board()->piece_at(Point(0, 8)) != nullptr);
        QCOMPARE(g.screen()->status_label()->text(), QStringLiteral("开局"));
        g.click(review->next_button());
        QCOMPARE(review->progress_label()->text(), QStringLiteral("复盘  1 / 1 手"));
        QVERIFY(g.screen()->board()->piece_at(Point(0, 0)) != nullptr);
        QVERIFY(!review->next_button()->isEnabled());
        g.back();  // the back key leaves the review and brings the result back
        QVERIFY(!review->isVisible());
        QVERIFY(g.screen()->result_overlay_shown());

        // Closing the overlay leaves its title on the status line and the review button
        // in the bar; the next back key goes to the menu, which offers nothing to resume.
        g.click(overlay->close_button());
        QVERIFY(!g.screen()->result_overlay_shown());
        QCOMPARE(g.screen()->status_label()->text(), QStringLiteral("红方获胜"));
        // The bar's review button starts the same review; its exit shows the result again,
        // and the overlay's way to the menu finds nothing left to resume.
        g.click(g.screen()->bar_button(BarButton::REVIEW));
        QVERIFY(review->isVisible());
        g.click(review->exit_button());
        QVERIFY(g.screen()->result_overlay_shown());
        g.click(overlay->menu_button());
        QCOMPARE(g.page(), g.window->menu());
        QVERIFY(!g.window->menu()->continue_visible());
    }

    void overlay_take_back_again_and_to_menu() {
        const Json snapshot = {{"schema", 1},
                               {"initial_fen", MATE_START},
                               {"fen", MATE_END},
                               {"moves", {"a1a9"}},
                               {"mode", 0}};
        AppGame g([&] { Storage::set_value("active_game_v1", snapshot); });
        g.click(g.window->menu()->continue_btn());
        ui::ResultOverlay* overlay = g.screen()->result_overlay();
        QVERIFY(g.screen()->result_overlay_shown());
        // Take back: the game goes on from before the mate, and the mate can be played
        // again by taps, which brings the overlay back.
        g.click(overlay->undo_button());
        QVERIFY(!g.screen()->result_overlay_shown());
        QVERIFY(!g.s().game_over());
        QCOMPARE(g.s().game().board().to_fen(g.s().game().side_to_move()), std::string(MATE_START));
        g.tap(Point(0, 8));
        g.tap(Point(0, 0));
        QTRY_VERIFY_WITH_TIMEOUT(g.screen()->result_overlay_shown(), 5000);
        QVERIFY(!g.screen()->check_notice()->isVisible());  // a mate raises no notice
        // Again: a fresh game from the standard opening.
        g.click(overlay->again_button());
        QVERIFY(!g.screen()->result_overlay_shown());
        BoardState opening;
        opening.reset();
        QCOMPARE(g.s().game().initial_fen(), opening.to_fen(BoardState::RED));
        QCOMPARE(g.screen()->board()->pieces().size(), std::size_t(32));
        g.click(g.screen()->menu_button());
        QCOMPARE(g.page(), g.window->menu());
        QVERIFY(g.window->menu()->continue_visible());
    }

    // A puzzle in play shows the energy it cost in the header and its entry notice; with
    // none left, the again button opens the main screen's energy prompt over the finished
    // game, and the prompt's own close button is heard by the session (the back key then
    // goes on to the overlay).
    void an_endgame_shows_its_energy_and_the_prompt_when_none_is_left() {
        AppGame g({}, "builtin", false, true);
        const Json puzzle = {{"title", "双车"}, {"fen", MATE_START}, {"id", "flow"}};
        QVERIFY(g.s().start_endgame(puzzle, false));
        QCOMPARE(g.page(), g.screen());
        QVERIFY(g.screen()->mode_label()->text().startsWith(QString::fromUtf8("残局 · 双车")));
        ui::GameEnergyBand* band = g.screen()->energy_area();
        QVERIFY(band->isVisible());
        QCOMPARE(band->view().count_text, std::string("9 / 10"));
        QCOMPARE(band->fill_ratio(), 0.9);
        QCOMPARE(g.screen()->energy_notice()->text(), QString::fromUtf8("残局入场  精力 -1"));

        QVERIFY(g.energy->try_spend(9));
        QTRY_COMPARE(band->view().count_text, std::string("0 / 10"));
        g.tap(Point(0, 8));
        g.tap(Point(0, 0));
        QTRY_VERIFY_WITH_TIMEOUT(g.screen()->result_overlay_shown(), 5000);
        auto* prompt = g.window->findChild<ui::EnergyPrompt*>();
        QVERIFY(prompt);
        QVERIFY(!prompt->is_open());
        g.click(g.screen()->result_overlay()->again_button());
        QVERIFY(prompt->is_open());
        QCOMPARE(prompt->title_text(), QString::fromUtf8("精力已用完"));
        QVERIFY(g.s().game_over());
        g.click(prompt->close_button());
        QVERIFY(!prompt->is_open());
        g.back();
        QVERIFY(!g.screen()->result_overlay_shown());
    }
};

QTEST_MAIN(AppFlowTest)
#include "app_flow_test.moc"
