#pragma once
// MainWindow: the one top-level window. A stack of full-screen pages (the menu, the
// local two-player page, the game screen once it exists) and the panels that open over
// them (settings, the rules text). It wires the menu's buttons to what they lead to and
// owns the order in which the back key closes things.
#include <QStackedWidget>
#include <QWidget>

#include "ui/panel_style_sheet.h"

namespace xq {

class MenuFx;
class PanelHost;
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
    void _open_privacy();

    AppServices& _services;
    QStackedWidget* _pages = nullptr;
    MenuFx* _menu = nullptr;
    SettingsPanel* _settings = nullptr;
    RulesDialog* _rules = nullptr;
};

}  // namespace xq
