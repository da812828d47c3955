#pragma once
// MainWindow: the one top-level window. It builds the game session (MainScreen, the
// midend that owns the game and decides the screen flow) and the widgets that show it:
// a stack of full-screen pages (the menu, the game screen, the local two-player page)
// and the panels that open over them (settings, the rules text, privacy, the offer
// dialog, and on a first run the consent panel above everything). The QtGameView between
// them forwards what the session shows and every press back.
//
// The back key and Escape go to the session, which owns their order.
#include <QStackedWidget>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "session/background_search.h"
#include "session/review_analyzer.h"
#include "ui/kit/panel_style_sheet.h"

namespace xq {

class DuelPanelModel;
class LanBoardController;
class LanSession;
class MainScreen;
class UCIEngine;
class UciEngineClient;

namespace ui {
class DuelPanel;
class EndgameMenuScreen;
class EndgamePicker;
class EngineReportWindow;
class GameScreen;
class LanConfirmDialog;
class LocalGamePage;
class MenuFx;
class PanelHost;
class PrivacyPanel;
class QtGameView;
class RulesDialog;
class SettingsPanel;
class SplashStartup;
}  // namespace ui

struct AppServices;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(AppServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    ui::MenuFx* menu() const { return _menu; }
    ui::SettingsPanel* settings() const { return _settings; }
    ui::RulesDialog* rules() const { return _rules; }
    QStackedWidget* pages() const { return _pages; }
    ui::GameScreen* game_screen() const { return _screen; }
    ui::LocalGamePage* local_page() const { return _local; }
    // The two-player pages (the local page is one of them), their logic, and the board
    // controller of a network game.
    ui::DuelPanel* duel_panel() const { return _duel_panel; }
    DuelPanelModel* duel_model() const;
    LanBoardController* lan_controller() const;
    LanSession* lan_session() const;
    ui::QtGameView* view() const { return _view.get(); }
    MainScreen& session() const { return *_session; }
    AppServices& services() const { return _services; }
    // The external engine's client, or null when the built-in opponent plays alone.
    UCIEngine* engine() const { return _engine.get(); }
    ui::EngineReportWindow* engine_report() const { return _report; }
    ui::PrivacyPanel* privacy() const { return _privacy; }
    // Null when the services carry no advertising start-up.
    ui::SplashStartup* startup_gate() const { return _gate; }
    // The consent panel of a first run is open (it covers everything).
    bool consent_open() const;

    // The back key and Escape: closes the topmost thing that is open.
    void handle_back();
    void show_menu();
    // Whether a modal panel is open over the menu (the menu then ignores drags).
    bool menu_input_blocked() const;

    // The endgame screens (main_window_endgames.cpp); null without energy services.
    ui::EndgameMenuScreen* endgame_menu() const { return _endgames; }
    // The compact puzzle picker, made on first use.
    ui::EndgamePicker* endgame_picker();
    // Shows the endgame menu page, opened afresh.
    void open_endgames();
    bool endgames_shown() const;
    // An endgame screen is done: the session starts the puzzle left in EndgameSession or
    // shows its menu, and the page follows.
    void hand_back_to_session();
    // What the endgame menu's "自定义残局" opens (the custom library by default); empty:
    // greyed out.
    void set_custom_library_hook(std::function<void()> open_library);

  protected:
    void keyPressEvent(QKeyEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;

  private:
    void _start_up();
    bool _game_page_has_keys() const;
    void _build_session();
    void _warm_up_game_page();
    // The computer opponents (main_window_engine.cpp).
    BuiltinSearchFn _make_search();
    void _build_engine();
    // The review's analysis search (main_window_review.cpp): the engine when one is
    // usable, else the built-in search at the review depth.
    PositionSearchFn _make_review_search();
    void _show_engine_report(const std::string& trigger);
    // Privacy and consent (main_window_consent.cpp).
    // The two-player pages and the network room (main_window_duel.cpp).
    void _build_duel();
    void _attach_duel();
    void _detach_duel();
    void _show_version_label();
    void _build_privacy_panel();
    void _run_consent_gate();
    void _build_endgame_screens();

    AppServices& _services;
    QStackedWidget* _pages = nullptr;
    ui::MenuFx* _menu = nullptr;
    ui::GameScreen* _screen = nullptr;
    ui::LocalGamePage* _local = nullptr;
    ui::SettingsPanel* _settings = nullptr;
    ui::RulesDialog* _rules = nullptr;
    ui::PrivacyPanel* _privacy = nullptr;
    ui::SplashStartup* _gate = nullptr;
    ui::EngineReportWindow* _report = nullptr;
    ui::EndgameMenuScreen* _endgames = nullptr;
    ui::EndgamePicker* _picker = nullptr;
    std::function<void()> _custom_library_hook;
    std::unique_ptr<ui::QtGameView> _view;
    // The engine client outlives the session that holds it.
    std::unique_ptr<UCIEngine> _engine;
    std::unique_ptr<UciEngineClient> _engine_client;
    std::unique_ptr<MainScreen> _session;
    std::uint64_t _notices_id = 0;
    struct Duel;
    struct DuelDeleter {
        void operator()(Duel* duel) const;
    };
    std::unique_ptr<Duel, DuelDeleter> _duel;
    ui::DuelPanel* _duel_panel = nullptr;
    ui::LanConfirmDialog* _lan_dialog = nullptr;
    ui::PanelHost* _lan_dialog_host = nullptr;
};

}  // namespace xq
