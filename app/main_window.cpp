#include "app/main_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_services.h"
#include "persistence/storage.h"
#include "ui/classic_ui.h"
#include "ui/ink_ui.h"
#include "ui/menu_fx.h"
#include "ui/panel_host.h"
#include "ui/privacy_panel.h"
#include "ui/rules_dialog.h"
#include "ui/settings_panel.h"

namespace xq {

MainWindow::MainWindow(AppServices& services, QWidget* parent)
    : QWidget(parent), _services(services) {
    setWindowTitle(QStringLiteral("青岚弈苑"));
    setObjectName(QStringLiteral("main_window"));
    _start_up();
}

MainWindow::~MainWindow() = default;

// The order matters: the look and fonts first, then every page and panel, then the
// stored choices are shown, then the first layout, then the menu.
void MainWindow::_start_up() {
    // Classic appearance and fonts.
    InkUI::apply_theme(this, QSizeF(size()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _pages = new QStackedWidget(this);
    layout->addWidget(_pages);

    // The menu and its controls.
    _menu = new MenuFx(PanelStyleSheet::load(_services.assets_dir, QStringLiteral("menu")));
    _pages->addWidget(_menu);
    _connect_menu();
    // No continue button until a saved game can be resumed.
    _menu->set_continue_visible(false);
    _menu->set_input_blocked_query([this] { return menu_input_blocked(); });
    _show_version_label();

    // The settings panel with the rules text, then the privacy panel.
    _settings = new SettingsPanel(
        *_services.sound, PanelStyleSheet::load(_services.assets_dir, QStringLiteral("settings")),
        this);
    _rules =
        new RulesDialog(PanelStyleSheet::load(_services.assets_dir, QStringLiteral("rules")), this);
    connect(_settings, &SettingsPanel::rules_requested, this, &MainWindow::_open_rules);
    _build_privacy_panel();

    // The consent panel and its gate, above everything built so far.
    _run_consent_gate();

    // The stored level and side.
    const int difficulty = std::clamp(store::get_int("difficulty", 1), 0, 5);
    const int side = store::get_int("player_side", 1) == -1 ? -1 : 1;
    _menu->set_player_side(side);
    _menu->apply_difficulty(difficulty);

    show_menu();
}

void MainWindow::_connect_menu() {
    connect(_menu->btn_ai(), &QPushButton::clicked, _menu, &MenuFx::open_difficulty_picker);
    connect(_menu, &MenuFx::player_side_selected, this,
            [](int side) { Storage::set_value("player_side", side == -1 ? -1 : 1); });
    connect(_menu, &MenuFx::difficulty_selected, this,
            [](int index) { Storage::set_value("difficulty", std::clamp(index, 0, 5)); });
    connect(_menu->exit_btn(), &QPushButton::clicked, this, &MainWindow::_quit_game);
    // The endgame screens are not part of this build yet.
    _menu->endgame_btn()->setEnabled(false);
    _menu->btn_hot()->setEnabled(false);
    connect(_menu->settings_btn(), &QPushButton::clicked, this, &MainWindow::_open_settings);
}

void MainWindow::show_menu() {
    _pages->setCurrentWidget(_menu);
}

bool MainWindow::menu_input_blocked() const {
    return consent_open() || _settings->is_open() || _rules->is_open() || _privacy->is_open();
}

void MainWindow::_open_settings() {
    _settings->open();
}

void MainWindow::_open_rules() {
    _settings->close();
    _rules->open();
}

// The first of these that applies is done; the key is always consumed.
void MainWindow::handle_back() {
    if (consent_open()) return;  // the consent panel cannot be dismissed
    if (_pages->currentWidget() == _menu && _menu->is_difficulty_picker_open()) {
        _menu->close_difficulty_picker();
        return;
    }
    if (_rules->is_open()) {
        _rules->close();
        return;
    }
    if (_privacy->handle_back()) return;
    if (_settings->is_open()) {
        _settings->close();
        return;
    }
    if (_pages->currentWidget() != _menu) show_menu();
}

void MainWindow::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape || ev->key() == Qt::Key_Back) {
        handle_back();
        ev->accept();
        return;
    }
    QWidget::keyPressEvent(ev);
}

void MainWindow::_quit_game() {
    close();
    QApplication::quit();
}

}  // namespace xq
