#pragma once
// ScreenFlow: which layers of the game screen are up and how the back key walks down
// through them. It keeps the menu over the game (with its notice and the level picker),
// the panels (settings, rules, privacy, consent, the two-player page, the energy prompt,
// the engine report) and whether the result overlay shows, and it opens and closes them
// as the buttons and panels ask. What a layer means for the game (leaving for the menu
// saves and voids the game's work; closing the overlay shows the result on the status
// line) is the session's: the back key reaches it through `Hooks`.
#include <functional>
#include <set>
#include <string>

#include "session/game_screen_model.h"
#include "session/screen_publisher.h"

namespace xq {

class ScreenFlow {
  public:
    // The layers the back key closes that belong to others, in its order.
    struct Hooks {
        std::function<bool()> lan_back;   // a network game took the key (a dialog of its own)
        std::function<bool()> duel_back;  // the two-player page took the key
        std::function<bool()> offer_visible;
        std::function<void()> close_offer;
        std::function<bool()> review_active;
        std::function<void()> stop_review;    // back to the result
        std::function<void()> close_overlay;  // the result overlay's "×"
        std::function<void()> show_menu;      // the game leaves for the menu
    };

    ScreenFlow(ScreenPublisher& view, Hooks hooks);
    ScreenFlow(const ScreenFlow&) = delete;
    ScreenFlow& operator=(const ScreenFlow&) = delete;

    bool menu_shown() const { return _menu_shown; }
    bool overlay_shown() const { return _overlay_shown; }
    bool panel_open(Panel panel) const { return _open_panels.count(panel) != 0; }
    // The menu ignores presses while a panel or dialog lies over it.
    bool menu_input_blocked() const { return _menu_input_blocked(); }

    // The menu covers the game (trays hidden).
    void show_menu();
    // The game shows: menu, its notice and the level picker go.
    void hide_menu() { _hide_menu(); }
    void set_notice(const std::string& text) { _view.set_menu_notice(text); }
    void show_overlay(const ResultOverlayView& overlay);
    void hide_overlay();
    void set_panel(Panel panel, bool visible) { _set_panel(panel, visible); }
    // A button opens `panel` (settings' rules and privacy close the settings first).
    void open(Panel panel);
    // A panel closed by itself.
    void closed(Panel panel) { on_panel_closed(panel); }
    void back() { _handle_back(); }

  private:
    void _set_panel(Panel panel, bool visible);
    void _hide_menu();
    void _set_game_view_active(bool active);
    void _open_level_picker();
    void _open_duel_menu();
    void _open_settings();
    void _open_rules();
    void _open_privacy();
    void _open_consent();
    void on_panel_closed(Panel panel);
    void _handle_back();
    bool _menu_input_blocked() const;

    ScreenPublisher& _view;
    Hooks _hooks;
    bool _menu_shown = false;
    bool _overlay_shown = false;
    std::set<Panel> _open_panels;
};

}  // namespace xq
