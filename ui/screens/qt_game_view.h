#pragma once
// QtGameView: the game session's whole screen in Qt. The session (MainScreen) publishes
// one GameScreenModel and its effects; on screen that is several widgets: the game
// screen itself (board, header, trays, bottom bar, overlay, review panel), the menu page
// with its level picker, the two-player pages, and the panels that open over
// everything (settings, rules, privacy, the offer dialog). This class hands the model and
// the effects to GameScreen, turns the rest into pages, panels and sound, and `attach`
// joins every press of those widgets to the session's handlers.
//
// Pages: exactly one of menu, game screen and two-player page is current — the
// two-player page while it is open, else the menu while the session shows it, else the
// game screen.
//
// Panels open and close by themselves too (their own close buttons, the level picker's
// choice, a caller opening one directly); the view notices each change it did not make
// and tells the session, so its record of what is open, which drives the back key, never
// goes stale.
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <set>

#include "session/game_screen_model.h"

class QStackedWidget;

namespace xq {
class DuelPanelModel;
class MainScreen;
class Sound;
}  // namespace xq

namespace xq::ui {

class DuelPanel;
class EnergyPrompt;
class MenuFx;
class PanelHost;
class PrivacyPanel;
class RulesDialog;
class SettingsPanel;

class GameScreen;
class LanConfirmDialog;
class NoticeCard;
class OfferDialog;

class QtGameView : public QObject, public GameScreenSink {
    Q_OBJECT
  public:
    // The widgets this view drives; all but `privacy`, `energy_prompt` and `sound` are
    // required, and all
    // must outlive the view. `window` is the top-level widget the offer dialog opens over.
    struct Parts {
        QWidget* window = nullptr;
        QStackedWidget* pages = nullptr;  // holds menu, screen and the two-player pages
        GameScreen* screen = nullptr;
        MenuFx* menu = nullptr;
        DuelPanel* duel = nullptr;
        DuelPanelModel* duel_model = nullptr;
        SettingsPanel* settings = nullptr;
        RulesDialog* rules = nullptr;
        PrivacyPanel* privacy = nullptr;
        EnergyPrompt* energy_prompt = nullptr;  // shown when an endgame lacks energy
        Sound* sound = nullptr;
        std::function<void()> quit;
    };

    explicit QtGameView(Parts parts, QObject* parent = nullptr);
    ~QtGameView() override;

    // Joins the widgets' presses to `session` (which must outlive the view's widgets or
    // be detached first by destroying them).
    void attach(MainScreen& session);

    // What is on screen, for the app's page flow and for tests.
    bool panel_open(Panel panel) const { return _open.count(panel) > 0; }
    bool offer_open() const;
    OfferDialog* offer_dialog() const { return _offer; }
    PanelHost* offer_host() const { return _offer_host; }
    // The question before an unfinished game is thrown away (GameScreenModel::confirm).
    bool confirm_open() const;
    LanConfirmDialog* confirm_dialog() const { return _confirm; }
    // The menu's notice (GameScreenModel::menu_notice), shown over the menu page.
    NoticeCard* notice() const { return _notice; }
    PanelHost* notice_host() const { return _notice_host; }
    QWidget* current_page() const;
    // Shows the page the session's state calls for again, after a page of the window's
    // own (the endgame screens) stood in front.
    void refresh_page() { _show_page(); }
    const std::string& engine_report() const { return _engine_report; }

    // ---- GameScreenSink ----
    void show(const GameScreenModel& model) override;
    void play(const ScreenEffect& effect) override;

    // The engine report's text (the app fills it after an engine failure).
    void set_engine_report(const std::string& report) { _engine_report = report; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void _show_page();
    void _set_panel_visible(Panel panel, bool visible);
    void _watch(QWidget* host, Panel panel);
    void _closed_by_itself(Panel panel);
    void _opened_by_itself(Panel panel);

    Parts _p;
    MainScreen* _session = nullptr;
    OfferDialog* _offer = nullptr;
    PanelHost* _offer_host = nullptr;
    LanConfirmDialog* _confirm = nullptr;
    PanelHost* _confirm_host = nullptr;
    NoticeCard* _notice = nullptr;
    PanelHost* _notice_host = nullptr;
    std::map<QObject*, Panel> _hosts;
    std::set<Panel> _open;
    bool _menu_visible = false;
    std::string _engine_report;
    GameScreenModel _shown;
};

}  // namespace xq::ui
