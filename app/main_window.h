#pragma once
// MainWindow: the one top-level window. A stack of full-screen pages (the menu, the
// local two-player page, the game screen once it exists) and the panels that open over
// them (settings, the rules text, privacy and consent). It wires the menu's buttons to what they lead to and
// owns the order in which the back key closes things.
#include <QStackedWidget>
#include <QWidget>

#include "ui/panel_style_sheet.h"

namespace xq {

class MenuFx;
class PanelHost;
class PrivacyPanel;
class SplashStartup;
class RulesDialog;
class SettingsPanel;

struct AppServices;

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(AppServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    MenuFx* menu() const { return _menu; }
    SettingsPanel* settings() const { return _settings; }
    RulesDialog* rules() const { return _rules; }
    QStackedWidget* pages() const { return _pages; }
    PrivacyPanel* privacy() const { return _privacy; }
    // Null when the services carry no advertising start-up.
    SplashStartup* startup_gate() const { return _gate; }
    // The consent panel of a first run is open (it covers everything).
    bool consent_open() const;

    // The back key and Escape: closes the topmost thing that is open.
    void handle_back();
    void show_menu();
    // Whether a modal panel is open over the menu (the menu then ignores drags).
    bool menu_input_blocked() const;

  protected:
    void keyPressEvent(QKeyEvent* ev) override;

  private:
    void _start_up();
    void _connect_menu();
    void _quit_game();
    void _open_settings();
    void _open_rules();
    // Privacy and consent (main_window_consent.cpp).
    void _show_version_label();
    void _build_privacy_panel();
    void _run_consent_gate();
    void _open_privacy();

    AppServices& _services;
    QStackedWidget* _pages = nullptr;
    MenuFx* _menu = nullptr;
    SettingsPanel* _settings = nullptr;
    RulesDialog* _rules = nullptr;
    PrivacyPanel* _privacy = nullptr;
    SplashStartup* _gate = nullptr;
};

}  // namespace xq
