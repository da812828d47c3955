// Screen flow of the game screen: start-up, the menu over the game, the panels, the back
// key, background and foreground, restarting, choosing the level and the side, quitting.
#include "persistence/storage.h"
#include "session/main_screen.h"

namespace xq {

const char* MainScreen::RULES_TEXT =
    "人机对战：在菜单中选择执红或执黑（默认执红）与难度；双人对战可选择先手一方。\n\n"
    "走子：先点选己方棋子，再点击棋盘上高亮的落点。\n\n"
    "规则简述：马走日、蹩马腿不能走；相（象）走田、塞象眼不能走且不能过河；"
    "炮隔一子吃子；将帅不能照面；不能走出被将军的着法。\n\n"
    "胜负：将死对方获胜；无子可走（困毙）同样判负。\n\n"
    "重复局面：同一局面在同一方行棋时第三次出现，若一方在循环中一直将军则判负，否则判和；"
    "不判长捉。\n\n"
    "难度：萌新、入门、进阶、熟练、高手、职业六档，越往后越强。\n\n"
    "残局精力：每次进入或重开残局消耗 1 点精力，继续上次棋局不消耗；"
    "倒计时从第一次消耗开始、之后的消耗不会延长，倒计时结束后精力全部恢复；"
    "观看广告可选，每天最多 10 次。";

// ---- start-up ------------------------------------------------------------------------------

void MainScreen::start_up() {
    _refresh_continue_button();
    _refresh_captured_trays();
    int level = store::get_int("difficulty", 1);
    difficulty = level < 0 ? 0 : (level > 5 ? 5 : level);
    const int side = store::get_int("player_side", BoardState::RED);
    _player_side = side == BoardState::BLACK ? BoardState::BLACK : BoardState::RED;
    _view.set_player_side(_player_side);
    _view.set_level_highlight(difficulty);
    _view.set_rules_text("玩法说明", RULES_TEXT, "知道了");
    _relayout();
    _badges_visible = false;
    _update_use_badges();
    _menu_shown = true;
    _view.set_menu_visible(true);
    _set_game_view_active(false);
    _relayout();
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
    _view.set_energy_display_visible(false);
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
    return _ad_dialog.visible() || _overlay_shown;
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
    if (_ad_dialog.visible()) {
        _close_offer_dialog();
        return;
    }
    if (_open_panels.count(Panel::ENERGY_PROMPT)) {
        _set_panel(Panel::ENERGY_PROMPT, false);
        return;
    }
    if (_reviewing) {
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
    if (_s.leave_room) _s.leave_room();
    _invalidate_async_work();
    _ai_thread.wait();
    _hint_thread.wait();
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
    if (mode == MODE_HOTSEAT && !_hotseat_config.empty()) {
        if (_s.open_duel_local) _s.open_duel_local(_hotseat_config);
        _set_panel(Panel::DUEL, true);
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
    _hotseat_config = Json::object();
    _badges_visible = true;
    _ai_backend_label = (_s.android || _engine_available()) ? "AI" : "本地AI";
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
