// Screen flow of the game screen: start-up, the menu over the game, the panels, the back
// key, background and foreground, restarting, choosing the level and the side, quitting.
#include "persistence/storage.h"
#include "session/main_screen.h"

namespace xq {

// ---- start-up ------------------------------------------------------------------------------

void MainScreen::start_up() {
    auto batch = _view.batch();
    _refresh_continue_button();
    _refresh_captured_trays();
    int level = store::get_int("difficulty", 1);
    difficulty = level < 0 ? 0 : (level > 5 ? 5 : level);
    const int side = store::get_int("player_side", BoardState::RED);
    _player_side = side == BoardState::BLACK ? BoardState::BLACK : BoardState::RED;
    _view.set_player_side(_player_side);
    _view.set_level_highlight(difficulty);
    _relayout();
    _badges_visible = false;
    _update_use_badges();
    _menu_shown = true;
    _view.set_menu_visible(true);
    _set_game_view_active(false);
    // The store has been read by now: a save it could not read is told here, once.
    _view.set_menu_notice(Storage::take_startup_notice());
    _relayout();
    _take_endgame_hand_over();
}

void MainScreen::_set_game_view_active(bool active) {
    _view.set_trays_visible(active);
}

void MainScreen::_set_panel(Panel panel, bool visible) {
    if (visible)
        _open_panels.insert(panel);
    else
        _open_panels.erase(panel);
    _view.set_panel_visible(panel, visible);
}

void MainScreen::_hide_menu() {
    _set_panel(Panel::LEVEL_PICKER, false);
    _view.set_menu_notice({});
    if (!_menu_shown) return;
    _menu_shown = false;
    _view.set_menu_visible(false);
    _set_game_view_active(true);
}

// ---- the menu -----------------------------------------------------------------------------

void MainScreen::_show_menu(bool force_leave) {
    if (mode == MODE_LAN) {
        if (!force_leave && _s.lan) {
            _s.lan->request_exit();
            return;
        }
        if (_s.leave_room) _s.leave_room();
        _has_active_game = false;
        mode = MODE_HOTSEAT;
    }
    _save_current_game();
    _invalidate_async_work();
    _refresh_continue_button();
    _overlay_shown = false;
    _view.hide_result_overlay();
    _hide_check_notice();
    _last_check_side = 0;
    _set_panel(Panel::ENERGY_PROMPT, false);
    _endgame_play.set_display_visible(false);
    _menu_shown = true;
    _view.set_menu_visible(true);
    _set_game_view_active(false);
    _view.clear_hint();
    _badges_visible = false;
    _update_use_badges();
    _relayout();
}

bool MainScreen::_menu_input_blocked() const {
    for (Panel p : {Panel::SETTINGS, Panel::PRIVACY, Panel::CONSENT, Panel::ENERGY_PROMPT,
                    Panel::DUEL, Panel::RULES})
        if (_open_panels.count(p)) return true;
    return _top_ups.dialog().visible() || _overlay_shown;
}

void MainScreen::_open_level_picker() {
    _set_panel(Panel::LEVEL_PICKER, true);
}
void MainScreen::_open_duel_menu() {
    _set_panel(Panel::DUEL, true);
}
void MainScreen::_open_settings() {
    _set_panel(Panel::SETTINGS, true);
}
void MainScreen::_open_consent() {
    _set_panel(Panel::CONSENT, true);
}

void MainScreen::_open_rules() {
    _set_panel(Panel::SETTINGS, false);
    _set_panel(Panel::RULES, true);
}

void MainScreen::_open_privacy() {
    _set_panel(Panel::SETTINGS, false);
    _set_panel(Panel::PRIVACY, true);
}

void MainScreen::on_panel_closed(Panel panel) {
    _set_panel(panel, false);
}

// ---- back key -----------------------------------------------------------------------------

void MainScreen::_handle_back() {
    if (_open_panels.count(Panel::CONSENT)) return;
    if (!_view.model().menu_notice.empty()) {
        _view.set_menu_notice({});
        return;
    }
    if (_menu_shown && _open_panels.count(Panel::LEVEL_PICKER)) {
        _set_panel(Panel::LEVEL_PICKER, false);
        return;
    }
    if (_open_panels.count(Panel::RULES)) {
        _set_panel(Panel::RULES, false);
        return;
    }
    if (_s.lan && _s.lan->handle_back()) return;
    if (_open_panels.count(Panel::DUEL) && _s.duel_handle_back && _s.duel_handle_back()) return;
    if (_open_panels.count(Panel::PRIVACY)) {
        _set_panel(Panel::PRIVACY, false);
        return;
    }
    if (_open_panels.count(Panel::SETTINGS)) {
        _set_panel(Panel::SETTINGS, false);
        return;
    }
    if (_top_ups.dialog().visible()) {
        _close_offer_dialog();
        return;
    }
    if (_open_panels.count(Panel::ENERGY_PROMPT)) {
        _set_panel(Panel::ENERGY_PROMPT, false);
        return;
    }
    if (_review.active()) {
        _stop_review(true);
        return;
    }
    if (_overlay_shown) {
        _close_end_overlay();
        return;
    }
    if (!_menu_shown) _show_menu();
}

// ---- background, foreground, leaving -------------------------------------------------------

void MainScreen::_on_app_paused() {
    _save_current_game();
    _background_suspended = true;
    if (!_has_active_game) return;
    if (mode == MODE_LAN && _s.lan) _s.lan->pause_rendering();
    _invalidate_async_work();
}

void MainScreen::_on_app_resumed() {
    if (!_background_suspended) return;
    _background_suspended = false;
    if (!_has_active_game || _menu_shown) return;
    if (mode == MODE_LAN) {
        if (_s.lan) _s.lan->resync();
        return;
    }
    if (!game_over && _is_ai_turn()) _run_ai();
}

void MainScreen::leave_screen() {
    auto batch = _view.batch();
    if (_s.leave_room) _s.leave_room();
    _invalidate_async_work();
    _computer.wait();
    _hint_thread.search().wait();
}

void MainScreen::_quit_game() {
    _save_current_game();
    leave_screen();
    _view.quit_program();
}

// ---- restart, levels, sides ------------------------------------------------------------------

void MainScreen::_on_restart() {
    if (mode == MODE_LAN) {
        if (_s.lan) _s.lan->request_operation("restart");
        return;
    }
    if (mode == MODE_HOTSEAT && _hotseat_config) {
        if (_s.open_duel_local) _s.open_duel_local(_hotseat_config->to_json());
        _set_panel(Panel::DUEL, true);
        return;
    }
    if (_in_endgame()) {
        _restart_endgame();
        return;
    }
    _overlay_shown = false;
    _view.hide_result_overlay();
    _hide_menu();
    _reset_use_counts();
    _start_new_game();
}

void MainScreen::_set_difficulty(int level) {
    if (level < 0 || level > 5) return;
    difficulty = level;
    Storage::set_value("difficulty", level);
    _view.set_level_highlight(level);
    if (mode == MODE_AI) _update_mode_label();
}

void MainScreen::_on_difficulty_selected(int level) {
    _set_difficulty(level);
    mode = MODE_AI;
    _hotseat_config.reset();
    _badges_visible = true;
    _computer.reset_label();
    _hide_menu();
    _start_new_game();
}

void MainScreen::_on_player_side_selected(int side) {
    if (side != BoardState::RED && side != BoardState::BLACK) return;
    _player_side = side;
    Storage::set_value("player_side", side);
    _view.set_player_side(side);
}

}  // namespace xq
