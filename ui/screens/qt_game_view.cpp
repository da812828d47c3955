#include "ui/screens/qt_game_view.h"

#include <QEvent>
#include <QPushButton>
#include <QStackedWidget>

#include "platform/sound.h"
#include "session/main_screen.h"
#include "ui/kit/panel_host.h"
#include "ui/panels/offer_dialog.h"
#include "ui/panels/privacy_panel.h"
#include "ui/panels/rules_dialog.h"
#include "ui/panels/settings_panel.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/local_game_page.h"
#include "ui/screens/menu_fx.h"

namespace xq::ui {

QtGameView::QtGameView(Parts parts, QObject* parent) : QObject(parent), _p(std::move(parts)) {
    _offer = new OfferDialog();
    _offer_host = new PanelHost(_p.window, _offer,
                                QSizeF(OfferDialog::DESIGN_WIDTH, OfferDialog::DESIGN_HEIGHT));
    _offer_host->setObjectName(QStringLiteral("offer_host"));
    _offer_host->hide();
    _watch(_p.menu->picker_host(), Panel::LEVEL_PICKER);
    _watch(_p.settings->host(), Panel::SETTINGS);
    _watch(_p.rules->host(), Panel::RULES);
    if (_p.privacy) _watch(_p.privacy, Panel::PRIVACY);
}

QtGameView::~QtGameView() {
    for (auto& [host, panel] : _hosts) host->removeEventFilter(this);
}

void QtGameView::_watch(QWidget* host, Panel panel) {
    _hosts[host] = panel;
    host->installEventFilter(this);
}

// Panels also open and close by themselves: a host hidden on its own (not because an
// ancestor was hidden) was closed by its own controls, and one shown without the
// session's word was opened directly. The session hears of either once.
bool QtGameView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (t == QEvent::Hide || t == QEvent::Show) {
        auto it = _hosts.find(watched);
        auto* w = static_cast<QWidget*>(watched);
        if (it != _hosts.end() && t == QEvent::Hide && w->isHidden()) _closed_by_itself(it->second);
        if (it != _hosts.end() && t == QEvent::Show && !w->isHidden())
            _opened_by_itself(it->second);
    }
    return QObject::eventFilter(watched, event);
}

void QtGameView::_closed_by_itself(Panel panel) {
    if (!_open.erase(panel)) return;
    if (_session) _session->on_panel_closed(panel);
}

void QtGameView::_opened_by_itself(Panel panel) {
    if (!_open.insert(panel).second || !_session) return;
    switch (panel) {
        case Panel::LEVEL_PICKER:
            _session->_open_level_picker();
            break;
        case Panel::SETTINGS:
            _session->_open_settings();
            break;
        case Panel::RULES:
            _session->_open_rules();
            break;
        case Panel::PRIVACY:
            _session->_open_privacy();
            break;
        default:
            break;
    }
}

void QtGameView::attach(MainScreen& session) {
    _session = &session;
    MainScreen* s = &session;
    connect_game_screen(*_p.screen, session);
    connect(_p.screen, &GameScreen::hint_requested, this, [s] { s->_on_hint_pressed(); });

    MenuFx* menu = _p.menu;
    connect(menu->continue_btn(), &QPushButton::clicked, this, [s] { s->_resume_saved_game(); });
    connect(menu->btn_ai(), &QPushButton::clicked, this, [s] { s->_open_level_picker(); });
    connect(menu->btn_hot(), &QPushButton::clicked, this, [s] { s->_open_duel_menu(); });
    connect(menu->settings_btn(), &QPushButton::clicked, this, [s] { s->_open_settings(); });
    connect(menu->exit_btn(), &QPushButton::clicked, this, [s] { s->_quit_game(); });
    connect(menu, &MenuFx::player_side_selected, this,
            [s](int side) { s->_on_player_side_selected(side); });
    connect(menu, &MenuFx::difficulty_selected, this,
            [s](int level) { s->_on_difficulty_selected(level); });
    menu->set_input_blocked_query([s] { return s->_menu_input_blocked(); });
    // The endgame screens are not part of this build yet.
    menu->endgame_btn()->setEnabled(false);

    connect(_p.settings, &SettingsPanel::rules_requested, this, [s] { s->_open_rules(); });
    connect(_p.settings, &SettingsPanel::privacy_requested, this, [s] { s->_open_privacy(); });

    _p.local->set_on_start(
        [s](const nlohmann::json& config) { s->_start_configured_hotseat(config); });
    _p.local->set_on_back([this] {
        _closed_by_itself(Panel::DUEL);
        _show_page();
    });

    connect(_offer, &OfferDialog::watch_pressed, this, [s] { s->ad_dialog().press_watch(); });
    connect(_offer, &OfferDialog::close_pressed, this, [s] { s->ad_dialog().close(); });
}

// ---- pages ------------------------------------------------------------------------------

QWidget* QtGameView::current_page() const {
    return _p.pages->currentWidget();
}

void QtGameView::_show_page() {
    QWidget* page = _p.screen;
    if (_open.count(Panel::DUEL))
        page = _p.local;
    else if (_menu_visible)
        page = _p.menu;
    if (_p.pages->currentWidget() == page) return;
    _p.pages->setCurrentWidget(page);
    // The page itself takes the focus: otherwise it passes to the page's first button,
    // which then wears the focus ring as if pressed.
    page->setFocus(Qt::OtherFocusReason);
}

void QtGameView::set_menu_visible(bool visible) {
    _menu_visible = visible;
    _p.screen->set_menu_visible(visible);
    _show_page();
}

void QtGameView::set_continue_visible(bool visible) {
    _p.menu->set_continue_visible(visible);
}

void QtGameView::set_level_highlight(int level) {
    _p.menu->apply_difficulty(level);
}

void QtGameView::set_player_side(int side) {
    _p.menu->set_player_side(side);
}

void QtGameView::set_panel_visible(Panel panel, bool visible) {
    if (visible)
        _open.insert(panel);
    else
        _open.erase(panel);
    switch (panel) {
        case Panel::LEVEL_PICKER:
            if (visible && !_p.menu->is_difficulty_picker_open())
                _p.menu->open_difficulty_picker();
            else if (!visible)
                _p.menu->close_difficulty_picker();
            break;
        case Panel::SETTINGS:
            if (visible && !_p.settings->is_open())
                _p.settings->open();
            else if (!visible)
                _p.settings->close();
            break;
        case Panel::RULES:
            if (visible && !_p.rules->is_open())
                _p.rules->open();
            else if (!visible)
                _p.rules->close();
            break;
        case Panel::PRIVACY:
            if (!_p.privacy) {
                _open.erase(panel);
                break;
            }
            if (visible && !_p.privacy->is_open())
                _p.privacy->open();
            else if (!visible)
                _p.privacy->close_panel();
            break;
        case Panel::DUEL:
            _show_page();
            break;
        case Panel::CONSENT:  // the start-up gate owns the consent panel
        case Panel::ENERGY_PROMPT:
        case Panel::ENGINE_REPORT:
            break;
    }
}

// ---- dialogs ----------------------------------------------------------------------------

void QtGameView::show_offer_dialog(const OfferDialogView& dialog) {
    _offer->apply(dialog);
    _offer_host->open();
}

void QtGameView::hide_offer_dialog() {
    _offer_host->hide();
}

bool QtGameView::offer_open() const {
    return !_offer_host->isHidden();
}

// The rules dialog shows the packaged text, which also carries the two-player paragraph;
// the session's copy is the same text for views without a resource folder.
void QtGameView::set_rules_text(const std::string&, const std::string&, const std::string&) {}

void QtGameView::set_engine_report(const std::string& report) {
    _engine_report = report;
}

void QtGameView::quit_program() {
    if (_p.quit) _p.quit();
}

void QtGameView::play_move_sound() {
    if (_p.sound) _p.sound->play_move();
}

// ---- the game screen --------------------------------------------------------------------

void QtGameView::set_flipped(bool flipped) {
    _p.screen->set_flipped(flipped);
}
void QtGameView::set_pieces(const BoardState& position) {
    _p.screen->set_pieces(position);
}
void QtGameView::remove_piece(Point at) {
    _p.screen->remove_piece(at);
}
void QtGameView::move_piece(Point from, Point to) {
    _p.screen->move_piece(from, to);
}
void QtGameView::add_piece(Point at, int code) {
    _p.screen->add_piece(at, code);
}
void QtGameView::set_selected(Point at, bool animate) {
    _p.screen->set_selected(at, animate);
}
void QtGameView::animate_move(Point from, Point to, int slide_ms, int fade_ms) {
    _p.screen->animate_move(from, to, slide_ms, fade_ms);
}
void QtGameView::stop_animations() {
    _p.screen->stop_animations();
}
void QtGameView::set_targets(const std::vector<Point>& moves, const std::vector<Point>& captures) {
    _p.screen->set_targets(moves, captures);
}
void QtGameView::clear_targets() {
    _p.screen->clear_targets();
}
void QtGameView::begin_move(Point from, int side) {
    _p.screen->begin_move(from, side);
}
void QtGameView::set_last_move(Point from, Point to, const BoardState& position, int side) {
    _p.screen->set_last_move(from, to, position, side);
}
void QtGameView::clear_last_move() {
    _p.screen->clear_last_move();
}
void QtGameView::set_hint(Point from, Point to) {
    _p.screen->set_hint(from, to);
}
void QtGameView::clear_hint() {
    _p.screen->clear_hint();
}
void QtGameView::show_water_ripple(Point at, double scale, int side) {
    _p.screen->show_water_ripple(at, scale, side);
}
void QtGameView::set_mode_text(const std::string& text) {
    _p.screen->set_mode_text(text);
}
void QtGameView::set_turn_text(const std::string& text, TextInk ink) {
    _p.screen->set_turn_text(text, ink);
}
void QtGameView::set_status_text(const std::string& text, TextInk ink) {
    _p.screen->set_status_text(text, ink);
}
void QtGameView::set_restart_caption(const std::string& text) {
    _p.screen->set_restart_caption(text);
}
void QtGameView::show_check_notice(const std::string& text) {
    _p.screen->show_check_notice(text);
}
void QtGameView::hide_check_notice() {
    _p.screen->hide_check_notice();
}
void QtGameView::set_energy_display_visible(bool visible) {
    _p.screen->set_energy_display_visible(visible);
}
void QtGameView::show_result_overlay(const ResultOverlayView& overlay) {
    _p.screen->show_result_overlay(overlay);
}
void QtGameView::hide_result_overlay() {
    _p.screen->hide_result_overlay();
}
void QtGameView::set_history_buttons(const HistoryButtonsView& buttons) {
    _p.screen->set_history_buttons(buttons);
}
void QtGameView::set_trays(const TrayView& top, const TrayView& bottom) {
    _p.screen->set_trays(top, bottom);
}
void QtGameView::set_trays_visible(bool visible) {
    _p.screen->set_trays_visible(visible);
}
void QtGameView::set_bottom_bar(const BottomBarView& bar) {
    _p.screen->set_bottom_bar(bar);
}
void QtGameView::set_badges(const BadgesView& badges) {
    _p.screen->set_badges(badges);
}
void QtGameView::show_review_panel(const ReviewPanelView& panel) {
    _p.screen->show_review_panel(panel);
}
void QtGameView::hide_review_panel() {
    _p.screen->hide_review_panel();
}
void QtGameView::relayout() {
    _p.screen->relayout();
}

}  // namespace xq::ui
