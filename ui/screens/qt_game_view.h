#pragma once
// QtGameView: the game session's whole view in Qt. The session (MainScreen) talks to one
// GameView; on screen that view is several widgets: the game screen itself (board,
// header, trays, bottom bar, overlay, review panel), the menu page with its level picker,
// the local two-player page, and the panels that open over everything (settings, rules,
// privacy, the offer dialog). This class forwards every game-screen call to GameScreen
// and turns the rest into pages and panels, and `attach` joins every press of those
// widgets to the session's handlers.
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

#include "session/game_view.h"

class QStackedWidget;

namespace xq {
class MainScreen;
class Sound;
}  // namespace xq

namespace xq::ui {

class LocalGamePage;
class MenuFx;
class PanelHost;
class PrivacyPanel;
class RulesDialog;
class SettingsPanel;

class GameScreen;
class OfferDialog;

class QtGameView : public QObject, public GameView {
    Q_OBJECT
  public:
    // The widgets this view drives; all but `privacy` and `sound` are required, and all
    // must outlive the view. `window` is the top-level widget the offer dialog opens over.
    struct Parts {
        QWidget* window = nullptr;
        QStackedWidget* pages = nullptr;  // holds menu, screen and local
        GameScreen* screen = nullptr;
        MenuFx* menu = nullptr;
        LocalGamePage* local = nullptr;
        SettingsPanel* settings = nullptr;
        RulesDialog* rules = nullptr;
        PrivacyPanel* privacy = nullptr;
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
    QWidget* current_page() const;
    const std::string& engine_report() const { return _engine_report; }

    // ---- GameView: the game screen ----
    void set_flipped(bool flipped) override;
    void set_pieces(const BoardState& position) override;
    void remove_piece(Point at) override;
    void move_piece(Point from, Point to) override;
    void add_piece(Point at, int code) override;
    void set_selected(Point at, bool animate) override;
    void animate_move(Point from, Point to, int slide_ms, int fade_ms) override;
    void stop_animations() override;
    void set_targets(const std::vector<Point>& moves, const std::vector<Point>& captures) override;
    void clear_targets() override;
    void begin_move(Point from, int side) override;
    void set_last_move(Point from, Point to, const BoardState& position, int side) override;
    void clear_last_move() override;
    void set_hint(Point from, Point to) override;
    void clear_hint() override;
    void show_water_ripple(Point at, double scale, int side) override;
    void play_move_sound() override;
    void set_mode_text(const std::string& text) override;
    void set_turn_text(const std::string& text, TextInk ink) override;
    void set_status_text(const std::string& text, TextInk ink) override;
    void set_restart_caption(const std::string& text) override;
    void show_check_notice(const std::string& text) override;
    void hide_check_notice() override;
    void set_energy_display_visible(bool visible) override;
    void show_result_overlay(const ResultOverlayView& overlay) override;
    void hide_result_overlay() override;
    void set_history_buttons(const HistoryButtonsView& buttons) override;
    void set_trays(const TrayView& top, const TrayView& bottom) override;
    void set_trays_visible(bool visible) override;
    void set_bottom_bar(const BottomBarView& bar) override;
    void set_badges(const BadgesView& badges) override;
    void show_review_panel(const ReviewPanelView& panel) override;
    void hide_review_panel() override;
    void relayout() override;

    // ---- GameView: pages, panels, dialogs ----
    void set_menu_visible(bool visible) override;
    void set_continue_visible(bool visible) override;
    void set_level_highlight(int level) override;
    void set_player_side(int side) override;
    void set_panel_visible(Panel panel, bool visible) override;
    void show_offer_dialog(const OfferDialogView& dialog) override;
    void hide_offer_dialog() override;
    void set_rules_text(const std::string& title, const std::string& text,
                        const std::string& button) override;
    void set_engine_report(const std::string& report) override;
    void quit_program() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void _show_page();
    void _watch(QWidget* host, Panel panel);
    void _closed_by_itself(Panel panel);
    void _opened_by_itself(Panel panel);

    Parts _p;
    MainScreen* _session = nullptr;
    OfferDialog* _offer = nullptr;
    PanelHost* _offer_host = nullptr;
    std::map<QObject*, Panel> _hosts;
    std::set<Panel> _open;
    bool _menu_visible = false;
    std::string _engine_report;
};

}  // namespace xq::ui
