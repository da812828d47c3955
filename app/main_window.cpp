#include "app/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <iostream>
#include <random>

#include "ai/uci_engine.h"
#include "app/app_services.h"
#include "app/custom_endgame_screens.h"
#include "duel/duel_panel_model.h"
#include "duel/duel_setup.h"
#include "endgames/endgame_data.h"
#include "platform/qt/app_notices.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/qt_scheduler.h"
#include "session/game_text.h"
#include "session/lan_board_controller.h"
#include "session/main_screen.h"
#include "session/uci_engine_client.h"
#include "ui/board/board_view.h"
#include "ui/kit/ink_ui.h"
#include "ui/panels/energy_prompt.h"
#include "ui/panels/engine_report_window.h"
#include "ui/panels/level_picker.h"
#include "ui/panels/level_strength.h"
#include "ui/panels/privacy_panel.h"
#include "ui/panels/rules_dialog.h"
#include "ui/panels/settings_panel.h"
#include "ui/screens/endgame_menu_screen.h"
#include "ui/screens/endgame_picker.h"
#include "ui/screens/game_layout.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/local_game_page.h"
#include "ui/screens/menu_fx.h"
#include "ui/screens/qt_game_view.h"

namespace xq {

using namespace ui;

namespace {

// After the menu's entrance fade (0.45 s).
constexpr int WARM_UP_MS = 600;

}  // namespace

MainWindow::MainWindow(AppServices& services, QWidget* parent)
    : QWidget(parent), _services(services) {
    setWindowTitle(QStringLiteral("青岚弈苑"));
    setObjectName(QStringLiteral("main_window"));
    _start_up();
}

MainWindow::~MainWindow() {
    // The session goes first (it waits for its search threads), then the view; the
    // widgets they drive go with the window.
    if (_services.notices) _services.notices->unsubscribe(_notices_id);
    _detach_duel();
    _session.reset();
    _engine_client.reset();
    _engine.reset();
    _view.reset();
}

// The order matters: the look and fonts first, then every page and panel, then the
// session, which reads the stored choices, lays the screen out and shows the menu, and
// last the consent gate.
void MainWindow::_start_up() {
    // Classic appearance and fonts.
    InkUI::apply_theme(this, QSizeF(size()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _pages = new QStackedWidget(this);
    layout->addWidget(_pages);

    // The pages: menu and game screen (the two-player pages come with the room).
    _menu = new MenuFx(PanelStyleSheet::load(_services.assets_dir, QStringLiteral("menu")));
    _pages->addWidget(_menu);
    _menu->set_continue_visible(false);
    _menu->picker()->set_strength_texts(ui::level_strength_texts(_services.assets_dir));
    _show_version_label();
    _screen = new ui::GameScreen(*_services.scheduler);
    _pages->addWidget(_screen);
    _build_endgame_screens();
    attach_custom_endgames(*this);  // the endgame menu's custom library

    // The settings panel with the rules text.
    _settings = new SettingsPanel(
        *_services.sound, PanelStyleSheet::load(_services.assets_dir, QStringLiteral("settings")),
        this);
    _rules =
        new RulesDialog(PanelStyleSheet::load(_services.assets_dir, QStringLiteral("rules")), this);
    _build_privacy_panel();
    _build_duel();
    // The engine report exists in every build, hidden (only testers see it).
    _report = new ui::EngineReportWindow(*_services.scheduler, this);

    // The view over all of them, and the session behind it, which lays the screen out
    // and shows the menu; then the consent panel and its gate above everything.
    _build_session();
    _run_consent_gate();

    QTimer::singleShot(WARM_UP_MS, _screen, [this] { _warm_up_game_page(); });
}

// The game page's first picture costs several frames (piece sprites, textures, glyph
// caches); draw it once off screen while the player looks at the menu, after the
// entrance, so the first game shows without a hitch. A board of its own, at the size
// the board has during a game (with the bottom bar), carries the opening's pieces, so
// the real one is left as the session set it.
void MainWindow::_warm_up_game_page() {
    if (_pages->currentWidget() == _screen) return;
    _screen->grab();
    ui::BoardView probe(*_services.scheduler);
    ui::GameLayoutInput in_game;
    in_game.bar_visible = true;
    probe.resize(ui::compute_game_layout(QSizeF(_screen->size()), in_game).board.toRect().size());
    BoardState opening;
    opening.reset();
    probe.set_pieces(opening.board);
    probe.grab();
}

void MainWindow::_build_session() {
    ui::QtGameView::Parts parts;
    parts.window = this;
    parts.pages = _pages;
    parts.screen = _screen;
    parts.menu = _menu;
    parts.duel = _duel_panel;
    parts.duel_model = duel_model();
    parts.settings = _settings;
    parts.rules = _rules;
    parts.privacy = _privacy;
    // The main screen's own energy prompt, for restarts and entries without energy.
    if (_services.energy && _services.rewarded_ads)
        parts.energy_prompt = new EnergyPrompt(this, *_services.energy, *_services.rewarded_ads,
                                               *_services.scheduler, _services.assets_dir);
    parts.sound = _services.sound;
    parts.quit = [this] {
        close();
        QApplication::quit();
    };
    _view = std::make_unique<ui::QtGameView>(std::move(parts));

    _build_engine();
    MainScreen::Services s;
    s.view = _view.get();
    s.scheduler = _services.scheduler;
    s.builtin_search = _make_search();
    s.engine = _engine_client.get();
    s.show_engine_error = [this](const std::string& trigger) { _show_engine_report(trigger); };
    s.rewarded_ads = _services.rewarded_ads;
    s.energy = _services.energy;
    s.solution_moves = [](const nlohmann::json& puzzle) {
        return EndgameData::solution_moves(puzzle);
    };
    s.open_duel_local = [this](const DuelConfig& config) { duel_model()->open_local(config); };
    s.duel_handle_back = [this] { return duel_model()->is_open() && duel_model()->handle_back(); };
    s.lan = lan_controller();
    s.leave_room = [this] { lan_controller()->leave_room(); };
    s.open_endgames = [this] { open_endgames(); };
    s.log = [](const std::string& line) { std::cerr << line << '\n'; };
    s.seed = std::random_device{}();
    s.read_clipboard = [] { return clipboard_text(); };
    s.write_clipboard = [](const std::string& text) { return set_clipboard_text(text); };
    static const SystemWallClock wall_clock;
    s.clock = &wall_clock;
    s.review_search = _make_review_search();
    _session = std::make_unique<MainScreen>(std::move(s));
    _view->attach(*_session);
    _attach_duel();
    _menu->endgame_btn()->setEnabled(_endgames != nullptr);
    _session->start_up();
    // Going to the background saves and abandons running work; coming back restarts the
    // computer's move when it was thinking.
    if (_services.notices) {
        _notices_id = _services.notices->subscribe([this](AppNotice n) {
            if (n == AppNotice::Background) _session->go_background();
            if (n == AppNotice::Foreground) _session->go_foreground();
        });
    }
}

void MainWindow::show_menu() {
    _session->press(MainScreen::ScreenButton::MENU);
}

bool MainWindow::menu_input_blocked() const {
    return _session->menu_input_blocked();
}

void MainWindow::handle_back() {
    if (consent_open()) {
        // The consent panel cannot be dismissed, but the policy read from it can.
        if (_privacy && _privacy->is_open()) _privacy->close_panel();
        return;
    }
    if (_picker && _picker->is_open()) {
        _picker->close_picker();
        return;
    }
    if (endgames_shown()) {
        _endgames->handle_back(true);
        return;
    }
    _session->back();
}

// The game page takes keys while it is in front with nothing open over it.
bool MainWindow::_game_page_has_keys() const {
    if (consent_open() || _view->current_page() != _screen || _view->offer_open() ||
        _view->confirm_open())
        return false;
    for (Panel p : {Panel::LEVEL_PICKER, Panel::RULES, Panel::SETTINGS, Panel::PRIVACY,
                    Panel::CONSENT, Panel::DUEL, Panel::ENERGY_PROMPT, Panel::ENGINE_REPORT})
        if (_view->panel_open(p)) return false;
    return true;
}

void MainWindow::keyPressEvent(QKeyEvent* ev) {
    const bool game_keys = _game_page_has_keys();
    if (ev->key() == Qt::Key_Escape && game_keys && _screen->rendered().selected.valid()) {
        // Escape first lets go of a chosen piece, then goes back as usual.
        _session->press(Point{});
        ev->accept();
        return;
    }
    if (ev->key() == Qt::Key_Escape || ev->key() == Qt::Key_Back) {
        handle_back();
        ev->accept();
        return;
    }
    if (game_keys && _screen->handle_key(ev->key(), ev->modifiers())) {
        ev->accept();
        return;
    }
    if (!consent_open()) {
        // Ctrl+C the position, Ctrl+Shift+C the whole game, Ctrl+V a position or game.
        const bool ctrl = ev->modifiers() & Qt::ControlModifier;
        const bool shift = ev->modifiers() & Qt::ShiftModifier;
        if (ctrl && ev->key() == Qt::Key_C) {
            // Copying acts on what is in front. The endgame menu shows no position (its
            // rows only start puzzles), so it copies nothing and says so, instead of
            // copying the game hidden behind it; so do the two-player pages (the main
            // menu says so through the session).
            if (endgames_shown())
                _endgames->show_note(QString::fromUtf8("这一页没有可复制的棋局"));
            else if (duel_model() && _view->panel_open(Panel::DUEL))
                duel_model()->show_status("这一页没有可复制的棋局");
            else
                shift ? _session->copy_game() : _session->copy_position();
            ev->accept();
            return;
        }
        if (ctrl && ev->key() == Qt::Key_V) {
            // On the endgame menu the pasted game would start behind the page: the
            // session's pages come back first, as when the menu hands over a puzzle. A
            // text that is no position or game leaves the player on the menu, told why.
            if (endgames_shown()) {
                const PastedText pasted =
                    read_pasted_text(QGuiApplication::clipboard()->text().toStdString());
                if (pasted.kind == PastedText::Kind::NONE) {
                    _endgames->show_note(QString::fromStdString(pasted.error));
                    ev->accept();
                    return;
                }
                hand_back_to_session();
            }
            _session->paste();
            _view->refresh_page();
            ev->accept();
            return;
        }
    }
    QWidget::keyPressEvent(ev);
}

// Closing the window keeps the unfinished game, like the menu's exit button.
void MainWindow::closeEvent(QCloseEvent* ev) {
    _session->save_now();
    _session->leave_screen();
    QWidget::closeEvent(ev);
}

}  // namespace xq
