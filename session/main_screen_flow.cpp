// What the screen's flow means for the game: start-up, leaving for the menu, background
// and foreground, restarting, the level picker's answers (level and side), quitting. The
// layers themselves (menu, panels, overlay, the back key's order) are ScreenFlow's.
#include "persistence/storage.h"
#include "session/main_screen.h"

namespace xq {

// ---- start-up ------------------------------------------------------------------------------

void MainScreen::start_up() {
    auto batch = _view.batch();
    _refresh_continue_button();
    _refresh_captured_trays();
    // Level 1 is the default. A stored 9 becomes 5 and a stored -3 becomes 0, because difficulty
    // also serves as an index into DIFFICULTY.
    int level = store::get_int("difficulty", 1);
    difficulty = level < 0 ? 0 : (level > 5 ? 5 : level);
    const int side = store::get_int("player_side", BoardState::RED);
    _player_side = side == BoardState::BLACK ? BoardState::BLACK : BoardState::RED;
    _view.set_player_side(_player_side);
    _view.set_level_highlight(difficulty);
    _relayout();
    _badges_visible = false;
    _update_use_badges();
    _flow.show_menu();
    // The store has been read by now: a save it could not read is told here, once.
    _flow.set_notice(Storage::take_startup_notice());
    _relayout();
    // This follows show_menu because a puzzle that starts hides the menu again; in the other order
    // the menu would cover it. With no puzzle waiting, the menu stays.
    _take_endgame_hand_over();
}

// ---- the menu -----------------------------------------------------------------------------

void MainScreen::_show_menu(bool force_leave) {
    // A network game is first only asked to end: the call returns with game, mode and screen
    // unchanged. The room is left at once with force_leave, or when there is no network session to
    // ask.
    if (mode == MODE_LAN) {
        if (!force_leave && _s.lan) {
            _s.lan->request_exit();
            return;
        }
        if (_s.leave_room) _s.leave_room();
        // The save below skips a game that is not active, so the abandoned network game is not
        // stored as a two-player one over an earlier save.
        _has_active_game = false;
        mode = MODE_HOTSEAT;
    }
    _save_current_game();
    _invalidate_async_work();
    // The button's state is read from the store, so this has to follow the save above.
    _refresh_continue_button();
    _flow.hide_overlay();
    _hide_check_notice();
    _last_check_side = 0;
    _flow.set_panel(Panel::ENERGY_PROMPT, false);
    _endgame_play.set_display_visible(false);
    _flow.show_menu();
    _view.clear_hint();
    _badges_visible = false;
    _update_use_badges();
    _relayout();
}

// ---- background, foreground, leaving -------------------------------------------------------

void MainScreen::_on_app_paused() {
    _save_current_game();
    // Set before the early return, so the pause is remembered even when no game is active; a
    // resume without a pause before it does nothing.
    _background_suspended = true;
    if (!_has_active_game) return;
    if (mode == MODE_LAN && _s.lan) _s.lan->pause_rendering();
    _invalidate_async_work();
}

void MainScreen::_on_app_resumed() {
    if (!_background_suspended) return;
    _background_suspended = false;
    if (!_has_active_game || _flow.menu_shown()) return;
    if (mode == MODE_LAN) {
        if (_s.lan) _s.lan->resync();
        return;
    }
    // The computer's turn is begun afresh after a pause. _run_ai does nothing while _ai_thinking
    // is set, so this relies on the pause having cleared it.
    if (!game_over() && _is_ai_turn()) _run_ai();
}

void MainScreen::leave_screen() {
    auto batch = _view.batch();
    // The game is not saved here; _quit_game does that before it calls this.
    if (_s.leave_room) _s.leave_room();
    _invalidate_async_work();
    _computer.wait();
    _hints.wait();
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
    // The stored configuration only reopens the duel panel, and the game starts from there. A
    // two-player game without one goes on to the plain restart below.
    if (mode == MODE_HOTSEAT && _hotseat_config) {
        if (_s.open_duel_local) _s.open_duel_local(*_hotseat_config);
        _flow.set_panel(Panel::DUEL, true);
        return;
    }
    // Checked before the question, since a puzzle with moves on the board would count as an
    // unfinished game; _restart_endgame has its own rule and its own price.
    if (_in_endgame()) {
        _restart_endgame();
        return;
    }
    auto start_over = [this] {
        _flow.hide_overlay();
        _flow.hide_menu();
        _reset_use_counts();
        _start_new_game();
    };
    if (!_unfinished_game_at_stake()) return start_over();
    _question.ask(
        {"开始新局？", "这盘棋还没有下完，开始新局后就不能再继续了。", "开始新局", "继续下棋"},
        start_over);
}

void MainScreen::_set_difficulty(int level) {
    // A level out of range is ignored rather than clamped, so start_at_level would then go on with
    // the old level.
    if (level < 0 || level > 5) return;
    difficulty = level;
    Storage::set_value("difficulty", level);
    _view.set_level_highlight(level);
    if (mode == MODE_AI) _update_mode_label();
}

void MainScreen::_on_difficulty_selected(int level) {
    // The level is only taken on going ahead: declining leaves the game and its level.
    auto start_at_level = [this, level] {
        _set_difficulty(level);
        mode = MODE_AI;
        _hotseat_config.reset();
        _badges_visible = true;
        _computer.reset_label();
        _flow.hide_menu();
        _start_new_game();
    };
    if (!_unfinished_game_at_stake()) return start_at_level();
    // The wording follows _unfinished_game_at_stake: on the menu the game at stake is the saved
    // one, elsewhere it is the one on the board.
    const bool on_menu = _flow.menu_shown();
    _question.ask({"开始新局？",
                   on_menu ? "上次的棋局还没有下完，开始新局后就不能再继续了。"
                           : "这盘棋还没有下完，开始新局后就不能再继续了。",
                   "开始新局", on_menu ? "取消" : "继续下棋"},
                  start_at_level);
}

void MainScreen::_on_player_side_selected(int side) {
    if (side != BoardState::RED && side != BoardState::BLACK) return;
    _player_side = side;
    Storage::set_value("player_side", side);
    _view.set_player_side(side);
}

}  // namespace xq
