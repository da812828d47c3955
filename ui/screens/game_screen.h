#pragma once
// GameScreen: the game page in the ink style. It renders the game-page parts of the
// session's GameScreenModel and plays its effects (the session, MainScreen, is the
// midend), and it reports every press back as a signal; it holds no rules and no game
// state of its own.
//
//   header       title "青岚弈苑", mode text, turn text, the status line (cut with "…"),
//                settings, restart and menu buttons ("菜单" / "返回菜单" by width)
//   board        BoardView between two bamboo-slip trays, never above 1.75× its design
//   bottom       the bottom bar by state, or the review panel during a replay
//   move list    the moves in pairs: a strip under the header that unfolds (portrait),
//                or the side column's list between the buttons and the bar
//   over it      the check notice banner, the result overlay with its five controls
// Layout rules live in game_layout.h.
//
// Mounting it is the app's page flow's (QtGameView): it hands every published model to
// `render` and every effect to `play`, and joins the presses to the session with
// connect_game_screen. The session must outlive the connections (destroy the screen
// first, or disconnect).
#include <QWidget>
#include <array>

#include "platform/scheduler.h"
#include "session/game_screen_model.h"
#include "ui/screens/game_layout.h"

class QLabel;
class QPushButton;

namespace xq::ui {

class PanelHost;
class BoardView;
class CapturedBambooTray;
class CheckNotice;
class EnergyNoticeBanner;
class GameEnergyBand;
class ElidedLabel;
class GameBackground;
class GameReviewPanel;
class MoveListPanel;
class ResultOverlay;
class ReviewCurve;

class GameScreen : public QWidget {
    Q_OBJECT
  public:
    explicit GameScreen(Scheduler& scheduler, QWidget* parent = nullptr);
    ~GameScreen() override;

    // Shows the game-page parts of `model` (board, markers, header, overlay, trays, bar,
    // badges, review panel, the menu's switching off of the game view); only what differs
    // from the model shown before is touched, so a slide in flight keeps its piece.
    void render(const GameScreenModel& model);
    // Plays one effect (the move sound and leaving the program are the page flow's).
    void play(const ScreenEffect& effect);
    const GameScreenModel& rendered() const { return _shown; }
    // Keyboard play (keys the window passes on while this page is in front): the arrows
    // move the board's cursor as the board is shown, Enter and Space press the point under
    // it, H asks for a hint, U takes back and N starts a new game when their buttons are
    // there to press. True when the key was one of these.
    bool handle_key(int key, Qt::KeyboardModifiers modifiers);
    // The latest move announced to screen readers (its notation).
    QString announcement() const;

    // ---- parts, for the app (energy display) and for tests ----
    BoardView* board() const { return _board; }
    CapturedBambooTray* top_tray() const { return _tray_top; }
    CapturedBambooTray* bottom_tray() const { return _tray_bottom; }
    GameReviewPanel* review_panel() const { return _review; }
    MoveListPanel* move_list() const { return _moves; }
    ReviewCurve* review_curve() const { return _curve; }
    ResultOverlay* result_overlay() const { return _overlay; }
    CheckNotice* check_notice() const { return _notice; }
    QLabel* title_label() const { return _title; }
    QLabel* mode_label() const { return _mode; }
    QLabel* turn_label() const { return _turn; }
    ElidedLabel* status_label() const { return _status; }
    QPushButton* settings_button() const { return _settings_btn; }
    QPushButton* restart_button() const { return _restart_btn; }
    QPushButton* menu_button() const { return _menu_btn; }
    // The bottom bar's button for a role (hidden unless the bar holds it).
    QPushButton* bar_button(BarButton role) const;
    // The energy display while an endgame is played, and the entry notice over the board.
    GameEnergyBand* energy_area() const { return _energy; }
    EnergyNoticeBanner* energy_notice() const { return _energy_notice; }
    const GameLayout& layout_now() const { return _layout; }
    bool menu_visible() const { return _menu_visible; }
    int hint_badge() const { return _badges.hint_uses; }
    QString hint_badge_text() const;  // what the hint badge shows
    bool result_overlay_shown() const;

  signals:
    // Presses, for the session (see connect_game_screen).
    void board_pressed(xq::Point point);
    void settings_requested();
    void restart_requested();
    void menu_requested();
    void hint_requested();
    void undo_requested();
    void review_requested();
    void draw_requested();
    void resign_requested();
    void overlay_review_requested();
    void overlay_undo_requested();
    void overlay_again_requested();
    void overlay_menu_requested();
    void overlay_close_requested();
    void review_seek_requested(int index);
    void review_exit_requested();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The pieces: one piece moved (a move, or a take-back putting a capture back) moves
    // its view; any other change places every piece anew.
    void _show_pieces(const BoardState& before, const BoardState& now);
    // A key during a replay; whether it was taken.
    bool _review_key(int key);
    void set_flipped(bool flipped);
    void set_selected(Point at, bool animate);
    void set_targets(const std::vector<Point>& moves, const std::vector<Point>& captures);
    void set_mode_text(const std::string& text);
    void set_turn_text(const std::string& text, TextInk ink);
    void set_status_text(const std::string& text, TextInk ink);
    void set_energy_display_visible(bool visible);
    void show_result_overlay(const ResultOverlayView& overlay);
    void set_history_buttons(const HistoryButtonsView& buttons);
    void set_trays(const TrayView& top, const TrayView& bottom);
    void set_trays_visible(bool visible);
    void set_bottom_bar(const BottomBarView& bar);
    void set_badges(const BadgesView& badges);
    void show_review_panel(const ReviewPanelView& panel);
    void hide_review_panel();
    void set_menu_visible(bool visible);
    void relayout();
    void _place_move_list();
    void _announce_move(const MoveListView& before, const MoveListView& now);
    void _apply_bar();
    void _place_badge(QLabel* badge, QPushButton* owner, const std::string& text, TextInk ink);

    Scheduler& _scheduler;
    GameLayout _layout;
    GameBackground* _background;
    QWidget* _content;  // everything of the game view, off while the menu shows
    QLabel* _title;
    QLabel* _mode;
    QLabel* _turn;
    ElidedLabel* _status;
    QPushButton* _settings_btn;
    QPushButton* _restart_btn;
    QPushButton* _menu_btn;
    GameEnergyBand* _energy;
    EnergyNoticeBanner* _energy_notice;
    BoardView* _board;
    CapturedBambooTray* _tray_top;
    CapturedBambooTray* _tray_bottom;
    CheckNotice* _notice;
    std::array<QPushButton*, 5> _bar_buttons{};
    QLabel* _hint_badge;
    QLabel* _undo_badge;
    GameReviewPanel* _review;
    MoveListPanel* _moves;
    QWidget* _announcer;  // live text for screen readers: the move just shown
    ReviewCurve* _curve;
    ResultOverlay* _overlay;
    PanelHost* _overlay_host = nullptr;
    BottomBarView _bar;
    BadgesView _badges;
    bool _energy_visible = false;
    bool _review_visible = false;
    bool _trays_visible = true;
    bool _menu_visible = false;
    GameScreenModel _shown;
};

// Connects the screen's presses to a session's public commands (MainScreen, or anything
// with the same `press` and `seek_review` and a nested ScreenButton). Presses the session
// has no command for yet (draw and resign of a network game) and the hint (routed by the
// page flow) stay signals.
template <class Session>
void connect_game_screen(GameScreen& screen, Session& session) {
    using B = typename Session::ScreenButton;
    Session* s = &session;
    auto on = [&screen, s](auto signal, B button) {
        QObject::connect(&screen, signal, &screen, [s, button] { s->press(button); });
    };
    QObject::connect(&screen, &GameScreen::board_pressed, &screen, [s](Point p) { s->press(p); });
    on(&GameScreen::settings_requested, B::SETTINGS);
    on(&GameScreen::restart_requested, B::RESTART);
    on(&GameScreen::menu_requested, B::MENU);
    on(&GameScreen::undo_requested, B::UNDO);
    on(&GameScreen::review_requested, B::REVIEW);
    on(&GameScreen::overlay_review_requested, B::REVIEW);
    on(&GameScreen::overlay_undo_requested, B::UNDO);
    on(&GameScreen::overlay_again_requested, B::RESULT_AGAIN);
    on(&GameScreen::overlay_menu_requested, B::RESULT_MENU);
    on(&GameScreen::overlay_close_requested, B::RESULT_CLOSE);
    on(&GameScreen::review_exit_requested, B::REVIEW_EXIT);
    QObject::connect(&screen, &GameScreen::review_seek_requested, &screen,
                     [s](int i) { s->seek_review(i); });
}

}  // namespace xq::ui
