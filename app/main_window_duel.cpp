// The two-player side of the window: the network room, the board controller of a network
// game, the duel pages and the network game's confirmation dialog.
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

#include "app/app_services.h"
#include "app/main_window.h"
#include "duel/duel_panel_model.h"
#include "duel/lan_session.h"
#include "platform/net/system_network.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/wall_clock.h"
#include "session/lan_board_controller.h"
#include "session/main_screen.h"
#include "ui/kit/panel_host.h"
#include "ui/panels/lan_confirm_dialog.h"
#include "ui/panels/rules_dialog.h"
#include "ui/screens/duel_panel.h"
#include "ui/screens/game_screen.h"

namespace xq {

struct MainWindow::Duel {
    SystemWallClock wall;
    net::SystemNetwork network;
    LanSession session;
    LanBoardController controller{session};
    DuelPanelModel model{session};
    explicit Duel(Scheduler& scheduler) : session(scheduler, wall, network) {}
};

void MainWindow::DuelDeleter::operator()(Duel* duel) const {
    delete duel;
}

// Before the session: the pages exist and the controller is handed to it.
void MainWindow::_build_duel() {
    _duel.reset(new Duel(*_services.scheduler));
    _duel_panel = new ui::DuelPanel(_duel->model);
    _pages->addWidget(_duel_panel);
    _local = _duel_panel->local_page();
    // The rules text gains its two-player paragraph with the two-player pages.
    _rules->append_duel_paragraph();
    _lan_dialog = new ui::LanConfirmDialog();
    _lan_dialog_host = new ui::PanelHost(
        this, _lan_dialog,
        QSizeF(ui::LanConfirmDialog::DESIGN_WIDTH, ui::LanConfirmDialog::DESIGN_HEIGHT));
    _lan_dialog_host->setObjectName(QStringLiteral("lan_dialog_host"));
    _lan_dialog_host->hide();
}

LanBoardController* MainWindow::lan_controller() const {
    return _duel ? &_duel->controller : nullptr;
}

LanSession* MainWindow::lan_session() const {
    return _duel ? &_duel->session : nullptr;
}

DuelPanelModel* MainWindow::duel_model() const {
    return _duel ? &_duel->model : nullptr;
}

// After the session: the controller and the pages talk to it.
void MainWindow::_attach_duel() {
    MainScreen& s = *_session;
    LanBoardController& c = _duel->controller;
    LanBoardController::Hooks hooks;
    hooks.hide_duel_panel = [&s] { s.panel_closed(Panel::DUEL); };
    hooks.dialog_changed = [this](const LanDialogView& d) {
        if (d.kind == LanDialogView::Kind::NONE) {
            _lan_dialog_host->hide();
            return;
        }
        _lan_dialog->apply(d);
        _lan_dialog_host->open();
    };
    hooks.actions_changed = [this](const LanActionsView& a) {
        _screen->bar_button(BarButton::DRAW)->setEnabled(a.draw_enabled);
        _screen->bar_button(BarButton::RESIGN)->setEnabled(a.resign_enabled);
    };
    c.setup(s, hooks);
    connect(_lan_dialog, &ui::LanConfirmDialog::answered, this,
            [&c](bool accept) { c.answer_dialog(accept); });
    connect(_screen, &ui::GameScreen::draw_requested, this, [&c] { c.request_draw(); });
    connect(_screen, &ui::GameScreen::resign_requested, this, [&c] { c.request_resign(); });

    DuelPanelModel::Hooks panel;
    panel.local_game_requested = [&s](const nlohmann::json& config) { s.start_duel(config); };
    panel.closed = [&s] { s.panel_closed(Panel::DUEL); };
    panel.network_game_shown = [&c] { return c.is_active(); };
    panel.copy_text = [](const std::string& text) {
        if (QClipboard* cb = QGuiApplication::clipboard())
            cb->setText(QString::fromStdString(text));
    };
    panel.focus_nickname = [this] { _duel_panel->focus_nickname(); };
    panel.changed = [this] { _duel_panel->render(); };
    _duel->model.setup(panel);
    _duel_panel->render();
}

}  // namespace xq

namespace xq {

// The room may still report while the window goes; nobody listens any more.
void MainWindow::_detach_duel() {
    if (_duel) _duel->session.events = LanSession::Events{};
}

}  // namespace xq
