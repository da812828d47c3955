/*
 * Joins the session to the widgets in both directions. show() compares each new model with the
 * last one shown and touches the pages, panels and dialogs that differ, while attach() turns the
 * widgets' signals into calls on the session. The set _open records which panels count as open and
 * is shared by both directions: it is updated before a panel is shown or hidden, so the event
 * filter can tell the session's own changes from those a panel made by itself. Until attach() has
 * run, such changes are recorded but reported to nobody.
 */
#include "ui/screens/qt_game_view.h"

#include <QEvent>
#include <QPushButton>
#include <QStackedWidget>

#include "duel/duel_panel_model.h"
#include "platform/sound.h"
#include "session/main_screen.h"
#include "ui/kit/panel_host.h"
#include "ui/panels/energy_prompt.h"
#include "ui/panels/lan_confirm_dialog.h"
#include "ui/panels/notice_card.h"
#include "ui/panels/offer_dialog.h"
#include "ui/panels/privacy_panel.h"
#include "ui/panels/rules_dialog.h"
#include "ui/panels/settings_panel.h"
#include "ui/screens/duel_panel.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/menu_fx.h"

namespace xq::ui {

// The parts are moved into _p first, so the body reads _p and not the parameter. The offer and the
// question are hosted by the window, the notice by the menu, and all three start hidden. These
// hosts are not watched: their answers reach the session through the button signals connected in
// attach().
QtGameView::QtGameView(Parts parts, QObject* parent) : QObject(parent), _p(std::move(parts)) {
    _offer = new OfferDialog();
    _offer_host = new PanelHost(_p.window, _offer,
                                QSizeF(OfferDialog::DESIGN_WIDTH, OfferDialog::DESIGN_HEIGHT));
    _offer_host->setObjectName(QStringLiteral("offer_host"));
    _offer_host->hide();
    _confirm = new LanConfirmDialog();
    _confirm->setObjectName(QStringLiteral("confirm_dialog"));
    _confirm_host =
        new PanelHost(_p.window, _confirm,
                      QSizeF(LanConfirmDialog::DESIGN_WIDTH, LanConfirmDialog::DESIGN_HEIGHT));
    _confirm_host->setObjectName(QStringLiteral("confirm_host"));
    _confirm_host->hide();
    _notice = new NoticeCard();
    _notice_host = new PanelHost(_p.menu, _notice,
                                 QSizeF(NoticeCard::DESIGN_WIDTH, NoticeCard::DESIGN_HEIGHT));
    _notice_host->setObjectName(QStringLiteral("notice_host"));
    _notice_host->hide();
    _watch(_p.menu->picker_host(), Panel::LEVEL_PICKER);
    _watch(_p.settings->host(), Panel::SETTINGS);
    _watch(_p.rules->host(), Panel::RULES);
    // The privacy panel and the energy prompt are optional parts; without them there is nothing to
    // watch, and _set_panel_visible() drops the request.
    if (_p.privacy) _watch(_p.privacy, Panel::PRIVACY);
    if (_p.energy_prompt) _watch(_p.energy_prompt, Panel::ENERGY_PROMPT);
}

// Calls into every watched host, so the hosts must still exist when the view goes.
QtGameView::~QtGameView() {
    for (auto& [host, panel] : _hosts) host->removeEventFilter(this);
}

// The map entry and the filter belong together: eventFilter() finds the panel for a host through
// _hosts and ignores a widget that is not there.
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
        // The cast holds because _watch() installs the filter on widgets only.
        auto* w = static_cast<QWidget*>(watched);
        // isHidden() is true only for a widget hidden explicitly. When an ancestor disappears the
        // host also gets a Hide event, but isHidden() stays false and the panel keeps its place in
        // _open.
        if (it != _hosts.end() && t == QEvent::Hide && w->isHidden()) _closed_by_itself(it->second);
        if (it != _hosts.end() && t == QEvent::Show && !w->isHidden())
            _opened_by_itself(it->second);
    }
    // The event is only observed; the host still handles it as usual.
    return QObject::eventFilter(watched, event);
}

// When the session closes a panel, _set_panel_visible() has already erased it, so the erase here
// finds nothing and the session is not told of its own action.
void QtGameView::_closed_by_itself(Panel panel) {
    if (!_open.erase(panel)) return;
    if (_session) _session->panel_closed(panel);
}

void QtGameView::_opened_by_itself(Panel panel) {
    // The insert runs first, so the panel is recorded even without a session. A panel already in
    // the set was opened by the session and goes no further.
    if (!_open.insert(panel).second || !_session) return;
    switch (panel) {
        case Panel::LEVEL_PICKER:
        case Panel::SETTINGS:
        case Panel::RULES:
        case Panel::PRIVACY:
        case Panel::ENERGY_PROMPT:
            _session->open_panel(panel);
            break;
        default:
            break;
    }
}

// Call it once: a second call would connect everything again and deliver each press twice. The
// lambdas hold a plain pointer to the session, which therefore has to outlive their use; the
// connections made here end with this view.
void QtGameView::attach(MainScreen& session) {
    _session = &session;
    MainScreen* s = &session;
    connect_game_screen(*_p.screen, session);
    using B = MainScreen::ScreenButton;
    connect(_p.screen, &GameScreen::hint_requested, this, [s] { s->press(B::HINT); });

    MenuFx* menu = _p.menu;
    connect(menu->continue_btn(), &QPushButton::clicked, this, [s] { s->press(B::CONTINUE); });
    connect(menu->btn_ai(), &QPushButton::clicked, this, [s] { s->press(B::PLAY_COMPUTER); });
    connect(menu->btn_hot(), &QPushButton::clicked, this, [s] { s->press(B::PLAY_TWO); });
    connect(menu->settings_btn(), &QPushButton::clicked, this, [s] { s->press(B::SETTINGS); });
    connect(menu->exit_btn(), &QPushButton::clicked, this, [s] { s->press(B::QUIT); });
    connect(menu, &MenuFx::player_side_selected, this, [s](int side) { s->choose_side(side); });
    connect(menu, &MenuFx::difficulty_selected, this, [s](int level) { s->choose_level(level); });
    // Stored in the menu as a function rather than a connection, so it does not end with this view
    // and keeps the session pointer for as long as the menu holds it.
    menu->set_input_blocked_query([s] { return s->menu_input_blocked(); });
    connect(menu->endgame_btn(), &QPushButton::clicked, this, [s] { s->press(B::ENDGAMES); });

    connect(_p.settings, &SettingsPanel::rules_requested, this, [s] { s->press(B::RULES); });
    connect(_p.settings, &SettingsPanel::privacy_requested, this, [s] { s->press(B::PRIVACY); });
    connect(_p.settings, &SettingsPanel::copy_position_requested, this,
            [s] { s->copy_position(); });
    connect(_p.settings, &SettingsPanel::copy_game_requested, this, [s] { s->copy_game(); });
    connect(_p.settings, &SettingsPanel::paste_requested, this, [s] { s->paste(); });

    // The dialog buttons only report to the session. The hosts are hidden by show(), once the
    // model no longer carries the offer, the question or the notice.
    connect(_offer, &OfferDialog::watch_pressed, this, [s] { s->press(B::OFFER_WATCH); });
    connect(_offer, &OfferDialog::close_pressed, this, [s] { s->press(B::OFFER_CLOSE); });
    connect(_confirm, &LanConfirmDialog::answered, this,
            [s](bool accept) { s->press(accept ? B::CONFIRM_YES : B::CONFIRM_NO); });
    connect(_notice, &NoticeCard::ok_pressed, this, [s] { s->press(B::NOTICE_CLOSE); });
}

// ---- pages ------------------------------------------------------------------------------

QWidget* QtGameView::current_page() const {
    return _p.pages->currentWidget();
}

// The duel pages come before the menu, and the menu before the game. Call it after _open or
// _menu_visible has changed, since both are read here.
void QtGameView::_show_page() {
    QWidget* page = _p.screen;
    if (_open.count(Panel::DUEL))
        page = _p.duel;
    else if (_menu_visible)
        page = _p.menu;
    // Returning when the page is already current also leaves the focus on whichever control has
    // it.
    if (_p.pages->currentWidget() == page) return;
    _p.pages->setCurrentWidget(page);
    // The page itself takes the focus: otherwise it passes to the page's first button,
    // which then wears the focus ring as if pressed.
    page->setFocus(Qt::OtherFocusReason);
}

// ---- the model and the effects -----------------------------------------------------------

void QtGameView::show(const GameScreenModel& m) {
    // A copy is needed because _shown is replaced before any widget is touched; a show() arriving
    // during the calls below would compare against the new model.
    const GameScreenModel before = _shown;
    _shown = m;
    _p.screen->render(m);
    // The second test covers a first model whose flag equals the default one while _menu_visible,
    // and so the page, still says otherwise.
    if (m.menu_visible != before.menu_visible || m.menu_visible != _menu_visible) {
        _menu_visible = m.menu_visible;
        _show_page();
    }
    if (m.continue_visible != before.continue_visible)
        _p.menu->set_continue_visible(m.continue_visible);
    if (m.level_highlight != before.level_highlight) _p.menu->apply_difficulty(m.level_highlight);
    if (m.player_side != before.player_side) _p.menu->set_player_side(m.player_side);
    // Panels: those closed first, then those opened, each in the panels' order.
    for (Panel p : before.panels)
        if (!m.panels.count(p)) _set_panel_visible(p, false);
    // Going from settings to rules closes the settings above and opens the rules here; a panel in
    // both sets is left alone. The comparison is with the last model and not with _open, so a
    // panel that closed by itself is asked to close again once the model drops it.
    for (Panel p : m.panels)
        if (!before.panels.count(p)) _set_panel_visible(p, true);
    if (m.menu_notice != before.menu_notice) {
        if (m.menu_notice.empty()) {
            _notice_host->hide();
        } else {
            // The text is set before the host opens, so the card does not appear with the previous
            // notice.
            _notice->set_text(QString::fromStdString(m.menu_notice));
            _notice_host->open();
        }
    }
    // An offer that changes while its dialog is open is applied and opened again; only an absent
    // one hides the host.
    if (m.offer_dialog != before.offer_dialog) {
        if (m.offer_dialog) {
            _offer->apply(*m.offer_dialog);
            _offer_host->open();
        } else {
            _offer_host->hide();
        }
    }
    if (m.confirm != before.confirm) {
        if (m.confirm) {
            // The LAN dialog serves as a general yes-or-no question here: no LAN kind, with the
            // title, text and both captions taken from the model.
            _confirm->apply({LanDialogView::Kind::NONE, m.confirm->title, m.confirm->text,
                             m.confirm->accept_caption, m.confirm->reject_caption});
            _confirm_host->open();
            // Enter or Space on the question keeps the game unless the player moves on.
            _confirm->reject_button()->setFocus();
        } else {
            _confirm_host->hide();
        }
    }
    // The rules dialog shows the packaged text (the one copy of the rules), which also
    // carries the two-player paragraph.
}

// Sound and quitting belong to the application and may be absent, in which case the effect is
// dropped. Other effects go to the game screen.
void QtGameView::play(const ScreenEffect& e) {
    switch (e.kind) {
        case ScreenEffect::Kind::MOVE_SOUND:
            if (_p.sound) _p.sound->play_move();
            break;
        case ScreenEffect::Kind::QUIT:
            if (_p.quit) _p.quit();
            break;
        default:
            _p.screen->play(e);
            break;
    }
}

// _open has to change before the widget does, because showing or hiding a host runs eventFilter()
// during the call. Closing the settings erases them first, then close() hides the host, and
// _closed_by_itself() finds nothing to report. In the other order the session would hear its own
// change as the user's.
void QtGameView::_set_panel_visible(Panel panel, bool visible) {
    if (visible)
        _open.insert(panel);
    else
        _open.erase(panel);
    switch (panel) {
        case Panel::LEVEL_PICKER:
            // The picker may already be open: one opened directly is reported to the session, and
            // the next model then asks for it. The test keeps it from being opened a second time;
            // the settings and rules below do the same.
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
                // Takes back the insert made above, so that _open does not list a panel that
                // cannot be shown.
                _open.erase(panel);
                break;
            }
            if (visible && !_p.privacy->is_open())
                _p.privacy->open();
            else if (!visible)
                _p.privacy->close_panel();
            break;
        case Panel::DUEL:
            // The pages may have opened on their own (the local page of a restart).
            if (visible && !_p.duel_model->is_open()) _p.duel_model->open();
            if (!visible && _p.duel_model->is_open()) _p.duel_model->hide_panel();
            // Runs for both directions, after _open has changed: opening brings up the duel page,
            // closing falls back to the menu or the game.
            _show_page();
            break;
        case Panel::ENERGY_PROMPT:
            if (!_p.energy_prompt) {
                _open.erase(panel);
                break;
            }
            if (visible && !_p.energy_prompt->is_open())
                _p.energy_prompt->show_prompt();
            else if (!visible && _p.energy_prompt->is_open())
                _p.energy_prompt->hide_prompt();
            break;
        case Panel::CONSENT:  // the start-up gate owns the consent panel
        // Both panels are still recorded in _open, but nothing is shown or hidden for them here.
        case Panel::ENGINE_REPORT:
            break;
    }
}

// ---- dialogs ----------------------------------------------------------------------------

bool QtGameView::offer_open() const {
    // Asks whether the host was hidden explicitly, so an open offer still counts as open while the
    // window itself is not visible.
    return !_offer_host->isHidden();
}

bool QtGameView::confirm_open() const {
    return !_confirm_host->isHidden();
}

}  // namespace xq::ui
