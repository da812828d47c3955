/*
 * Tracks which layers lie over the game and closes them one at a time for the back key. Openings
 * and closings end in _set_panel or the menu and overlay methods, which update the state kept here
 * and tell the publisher in the same step, so the two stay in agreement. The menu notice is the
 * exception: it lives in the publisher's model alone and is read back from there. Layers owned by
 * others are asked about and closed through the hooks.
 */
#include "session/screen_flow.h"

namespace xq {

ScreenFlow::ScreenFlow(ScreenPublisher& view, Hooks hooks)
    : _view(view), _hooks(std::move(hooks)) {}

// ---- layers --------------------------------------------------------------------------------

void ScreenFlow::_set_game_view_active(bool active) {
    _view.set_trays_visible(active);
}

// Change panels through here: _open_panels decides what the back key and the menu's input see,
// while the publisher decides what is drawn.
void ScreenFlow::_set_panel(Panel panel, bool visible) {
    if (visible)
        _open_panels.insert(panel);
    else
        _open_panels.erase(panel);
    _view.set_panel_visible(panel, visible);
}

void ScreenFlow::show_menu() {
    _menu_shown = true;
    _view.set_menu_visible(true);
    _set_game_view_active(false);
}

void ScreenFlow::_hide_menu() {
    _set_panel(Panel::LEVEL_PICKER, false);
    _view.set_menu_notice({});
    // The picker and the notice are cleared even when the menu is already down; the trays are
    // switched back on only if it was up.
    if (!_menu_shown) return;
    _menu_shown = false;
    _view.set_menu_visible(false);
    _set_game_view_active(true);
}

void ScreenFlow::show_overlay(const ResultOverlayView& overlay) {
    _overlay_shown = true;
    _view.show_result_overlay(overlay);
}

void ScreenFlow::hide_overlay() {
    _overlay_shown = false;
    _view.hide_result_overlay();
}

// The level picker is left out because it belongs to the menu, which must keep taking presses
// while it is open.
bool ScreenFlow::_menu_input_blocked() const {
    for (Panel p : {Panel::SETTINGS, Panel::PRIVACY, Panel::CONSENT, Panel::ENERGY_PROMPT,
                    Panel::DUEL, Panel::RULES})
        if (_open_panels.count(p)) return true;
    return (_hooks.offer_visible && _hooks.offer_visible()) || _overlay_shown;
}

// ---- panels ---------------------------------------------------------------------------------

void ScreenFlow::open(Panel panel) {
    switch (panel) {
        case Panel::LEVEL_PICKER:
            return _open_level_picker();
        case Panel::SETTINGS:
            return _open_settings();
        case Panel::RULES:
            return _open_rules();
        case Panel::PRIVACY:
            return _open_privacy();
        case Panel::CONSENT:
            return _open_consent();
        case Panel::DUEL:
            return _open_duel_menu();
        case Panel::ENERGY_PROMPT:
        case Panel::ENGINE_REPORT:
            return _set_panel(panel, true);
    }
}

void ScreenFlow::_open_level_picker() {
    _set_panel(Panel::LEVEL_PICKER, true);
}
void ScreenFlow::_open_duel_menu() {
    _set_panel(Panel::DUEL, true);
}
void ScreenFlow::_open_settings() {
    _set_panel(Panel::SETTINGS, true);
}
void ScreenFlow::_open_consent() {
    _set_panel(Panel::CONSENT, true);
}

// Settings go first, so closing the rules leads back to what lay under the settings and not to the
// settings.
void ScreenFlow::_open_rules() {
    _set_panel(Panel::SETTINGS, false);
    _set_panel(Panel::RULES, true);
}

void ScreenFlow::_open_privacy() {
    _set_panel(Panel::SETTINGS, false);
    _set_panel(Panel::PRIVACY, true);
}

void ScreenFlow::on_panel_closed(Panel panel) {
    _set_panel(panel, false);
}

// ---- back key -------------------------------------------------------------------------------

// The topmost layer closes: the consent panel never, then the menu's notice and level
// picker, the rules, a network dialog, the two-player page's own steps, privacy,
// settings, the offer dialog, the energy prompt, review, the overlay; on the bare game
// the game leaves for the menu.
void ScreenFlow::_handle_back() {
    if (panel_open(Panel::CONSENT)) return;
    if (!_view.model().menu_notice.empty()) {
        _view.set_menu_notice({});
        return;
    }
    if (_menu_shown && panel_open(Panel::LEVEL_PICKER)) {
        _set_panel(Panel::LEVEL_PICKER, false);
        return;
    }
    if (panel_open(Panel::RULES)) {
        _set_panel(Panel::RULES, false);
        return;
    }
    // These two hooks act as well as answer: true means the key was used up, false lets it fall
    // through to the layers below.
    if (_hooks.lan_back && _hooks.lan_back()) return;
    if (panel_open(Panel::DUEL) && _hooks.duel_back && _hooks.duel_back()) return;
    if (panel_open(Panel::PRIVACY)) {
        _set_panel(Panel::PRIVACY, false);
        return;
    }
    if (panel_open(Panel::SETTINGS)) {
        _set_panel(Panel::SETTINGS, false);
        return;
    }
    // The query hook may be empty, but whoever sets it must set its closing partner too, since
    // calling an empty std::function throws. The review pair below follows the same rule.
    if (_hooks.offer_visible && _hooks.offer_visible()) {
        _hooks.close_offer();
        return;
    }
    if (panel_open(Panel::ENERGY_PROMPT)) {
        _set_panel(Panel::ENERGY_PROMPT, false);
        return;
    }
    if (_hooks.review_active && _hooks.review_active()) {
        _hooks.stop_review();
        return;
    }
    if (_overlay_shown) {
        _hooks.close_overlay();
        return;
    }
    // With the menu up and nothing over it the key does nothing; otherwise the hook must be set.
    if (!_menu_shown) _hooks.show_menu();
}

}  // namespace xq
