#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <iostream>
#include <random>

#include "app/app_services.h"
#include "app/builtin_opponent.h"
#include "platform/qt/qt_scheduler.h"
#include "session/duel_link.h"
#include "session/main_screen.h"
#include "ui/game_screen.h"
#include "ui/ink_ui.h"
#include "ui/local_game_page.h"
#include "ui/menu_fx.h"
#include "ui/qt_game_view.h"
#include "ui/rules_dialog.h"
#include "ui/settings_panel.h"

namespace xq {

namespace {

// The pieces a side may give up before a two-player game, in the order of the check
// boxes; the ids are those of the duel configuration.
std::vector<LocalGamePage::Choice> handicap_choices() {
    return {{"rook_left", "左车"},      {"rook_right", "右车"},    {"horse_left", "左马"},
            {"horse_right", "右马"},    {"cannon_left", "左炮"},   {"cannon_right", "右炮"},
            {"elephant_left", "左象"},  {"elephant_right", "右象"}, {"advisor_left", "左士"},
            {"advisor_right", "右士"},  {"soldier_1", "第1兵"},    {"soldier_2", "第2兵"},
            {"soldier_3", "中兵"},      {"soldier_4", "第4兵"},    {"soldier_5", "第5兵"}};
}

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
    _session.reset();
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

    // The pages: menu, game screen, the local two-player page.
    _menu = new MenuFx(PanelStyleSheet::load(_services.assets_dir, QStringLiteral("menu")));
    _pages->addWidget(_menu);
    _menu->set_continue_visible(false);
    _show_version_label();
    _screen = new ui::GameScreen(*_services.scheduler);
    _pages->addWidget(_screen);
    _local = new LocalGamePage(handicap_choices(), [](const nlohmann::json& config) {
        return duel_link::validation_error(config);
    });
    _pages->addWidget(_local);

    // The settings panel with the rules text.
    _settings = new SettingsPanel(
        *_services.sound, PanelStyleSheet::load(_services.assets_dir, QStringLiteral("settings")),
        this);
    _rules =
        new RulesDialog(PanelStyleSheet::load(_services.assets_dir, QStringLiteral("rules")), this);
    _rules->append_duel_paragraph();
    _build_privacy_panel();

    // The view over all of them, and the session behind it, which lays the screen out
    // and shows the menu; then the consent panel and its gate above everything.
    _build_session();
    _run_consent_gate();
}

void MainWindow::_build_session() {
    ui::QtGameView::Parts parts;
    parts.window = this;
    parts.pages = _pages;
    parts.screen = _screen;
    parts.menu = _menu;
    parts.local = _local;
    parts.settings = _settings;
    parts.rules = _rules;
    parts.privacy = _privacy;
    parts.sound = _services.sound;
    parts.quit = [this] {
        close();
        QApplication::quit();
    };
    _view = std::make_unique<ui::QtGameView>(std::move(parts));

    MainScreen::Services s;
    s.view = _view.get();
    s.scheduler = _services.scheduler;
    s.builtin_search = make_builtin_search(_services.assets_dir.toStdString());
    s.open_duel_local = [this](const nlohmann::json& config) {
        _local->fill(duel_link::normalize(config));
    };
    s.duel_handle_back = [this] { return _local->handle_back(); };
    s.log = [](const std::string& line) { std::cerr << line << '\n'; };
    s.seed = std::random_device{}();
    _session = std::make_unique<MainScreen>(std::move(s));
    _view->attach(*_session);
    _session->start_up();
}

void MainWindow::show_menu() {
    _session->_show_menu();
}

bool MainWindow::menu_input_blocked() const {
    return _session->_menu_input_blocked();
}

void MainWindow::handle_back() {
    if (consent_open()) return;  // the consent panel cannot be dismissed
    _session->_handle_back();
}

void MainWindow::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape || ev->key() == Qt::Key_Back) {
        handle_back();
        ev->accept();
        return;
    }
    QWidget::keyPressEvent(ev);
}

// Closing the window keeps the unfinished game, like the menu's exit button.
void MainWindow::closeEvent(QCloseEvent* ev) {
    _session->_save_current_game();
    _session->leave_screen();
    QWidget::closeEvent(ev);
}

}  // namespace xq
