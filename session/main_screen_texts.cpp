// What the game screen tells the player: header texts, the check notice, the take-back
// and review buttons, the bottom bar, the use badges, the trays and the overlay's close.
// All of it is recomputed from the session state; nothing here changes the _game.
#include "ai/difficulty_levels.h"
#include "session/main_screen.h"
#include "session/tray_text.h"

namespace xq {

namespace {
TextInk side_ink(int side) {
    return side == BoardState::RED ? TextInk::RED : TextInk::BLACK;
}
}  // namespace

void MainScreen::_set_status(const std::string& text, TextInk ink) {
    _status_text = text;
    _view.set_status_text(text, ink);
}

// Nothing is touched once the game is over, so the result title stays in the status line. While
// the game runs, the status is set in stages and a later stage replaces an earlier one: the
// computer's thinking, then check, then the network's own message.
void MainScreen::_update_ui() {
    if (game_over()) return;
    _update_mode_label();
    _restart_caption = mode == MODE_LAN ? "重开对局" : "新开局";
    _view.set_restart_caption(_restart_caption);
    _view.set_turn_text(BoardState::side_name(_turn()) + "行棋", side_ink(_turn()));

    // The last side seen in check is remembered, so repeated refreshes of one position show the
    // notice once. Going from 0 to red shows it, red again does nothing, and red back to 0 hides
    // it.
    const int checked = _game.board().who_in_check();
    if (checked != _last_check_side) {
        _last_check_side = checked;
        if (checked != 0)
            _show_check_notice(checked);
        else
            _hide_check_notice();
    }

    if (_ai_thinking)
        _set_status("AI思考中…");
    else if (checked != 0)
        _set_status("将军！" + BoardState::side_name(checked) + "受威胁", TextInk::CAPTURE);
    else
        _set_status("");

    // A lost connection or a pending exchange outranks the check text, with a default wording when
    // the controller has no notice. On a quiet connection the notice, even an empty one, is
    // written only when nobody is in check, so it cannot wipe out the check text.
    if (mode == MODE_LAN && _s.lan) {
        const std::string notice = _s.lan->notice();
        if (!_s.lan->connected())
            _set_status(notice.empty() ? "连接中断，对局暂停" : notice);
        else if (_s.lan->operation_pending() || _s.lan->input_pending())
            _set_status(notice.empty() ? "正在同步对局…" : notice);
        else if (checked == 0)
            _set_status(notice);
        _s.lan->refresh_buttons();
    }
}

void MainScreen::_update_mode_label() {
    std::string text;
    if (mode == MODE_LAN) {
        const int side = _s.lan ? _s.lan->local_side() : BoardState::RED;
        text = std::string("局域网 · 你执") + (side == BoardState::RED ? "红" : "黑");
    } else if (mode == MODE_HOTSEAT) {
        const bool red_first = !_hotseat_config || _hotseat_config->first_side == 1;
        text = std::string("本机双人 · ") + (red_first ? "红方" : "黑方") + "先手";
    } else if (!_endgame_title.empty()) {
        text = EndgamePlay::mode_text(_current_endgame, _endgame_title, _computer.label());
    } else {
        // The level is held within 0 to 5 before it indexes the table: -1 reads entry 0 and 9
        // reads entry 5.
        const int level = difficulty < 0 ? 0 : (difficulty > 5 ? 5 : difficulty);
        text = std::string("人机对战 · 你执") + (_player_side == BoardState::RED ? "红" : "黑") +
               " · " + DIFFICULTY[level].name + " · " + _computer.label();
    }
    _view.set_mode_text(text);
}

void MainScreen::_show_check_notice(int side) {
    std::string text;
    if (mode == MODE_HOTSEAT) {
        text = BoardState::side_name(side) + "被将军！";
    } else {
        // Without a network controller the own side is 0, which equals neither colour, so the
        // neutral wording is used.
        const int own =
            mode == MODE_LAN ? (_s.lan ? _s.lan->local_side() : 0) : _human_side_for_game();
        text = side == own ? "你被将军了！" : "将军！";
    }
    _view.show_check_notice(text);
}

void MainScreen::_hide_check_notice() {
    _view.hide_check_notice();
}

// Mirrors the conditions under which MoveFlow::_undo_move goes ahead. The take-backs left are
// deliberately not asked for here: at zero the button must still work, because pressing it leads
// to the offer of more.
bool MainScreen::_can_undo() const {
    if (_game.empty() || _ai_thinking || _moves.animating()) return false;
    if (mode == MODE_LAN) {
        if (!_s.lan || !_s.lan->connected() || _s.lan->applying_move() || _s.lan->input_pending() ||
            _s.lan->operation_pending())
            return false;
    }
    // Against the computer a running game can be taken back only on the player's turn. A finished
    // game can be taken back whichever side is to move.
    if (mode == MODE_AI && !game_over() && _turn() != _human_side_for_game()) return false;
    return true;
}

void MainScreen::_update_history_btn() {
    HistoryButtonsView buttons;
    buttons.undo_enabled = _can_undo();
    buttons.overlay_review_enabled = _game_started;
    buttons.undo_caption = mode == MODE_LAN ? "申请悔棋" : "悔棋";
    buttons.overlay_undo_caption = mode == MODE_LAN ? "申请悔棋" : "悔棋继续";
    _view.set_history_buttons(buttons);
    _refresh_bottom_bar();
}

void MainScreen::_refresh_bottom_bar() {
    BottomBarView bar;
    // The end of the game is tested before the mode, so a finished game of any mode offers the
    // same review and take-back pair.
    bar.visible = _has_active_game && !_flow.menu_shown() && !_review.active();
    if (game_over())
        bar.buttons = {BarButton::REVIEW, BarButton::UNDO};
    else if (mode == MODE_AI)
        bar.buttons = {BarButton::HINT, BarButton::UNDO};
    else if (mode == MODE_LAN)
        bar.buttons = {BarButton::UNDO, BarButton::DRAW, BarButton::RESIGN};
    else
        bar.buttons = {BarButton::UNDO};
    _view.set_bottom_bar(bar);
}

// Keeps the badge short and never negative: 100 gives "99+", 99 gives "99" and -3 gives "0".
std::string use_badge_text(int uses) {
    if (uses > 99) return "99+";
    return std::to_string(uses < 0 ? 0 : uses);
}

void MainScreen::_update_use_badges() {
    BadgesView badges;
    badges.visible = _badges_visible;
    badges.hint_uses = _hints.uses();
    badges.undo_uses = _moves.undo_uses();
    badges.hint_text = use_badge_text(_hints.uses());
    badges.undo_text = use_badge_text(_moves.undo_uses());
    badges.hint_ink = _hints.uses() <= 0 ? TextInk::CINNABAR : TextInk::INK;
    badges.undo_ink = _moves.undo_uses() <= 0 ? TextInk::CINNABAR : TextInk::INK;
    _view.set_badges(badges);
}

TrayView MainScreen::_tray_for(int side) const {
    TrayView tray;
    tray.side = side;
    tray.caption = tray_caption(side);
    tray.caption_ink = side == BoardState::RED ? TextInk::CINNABAR : TextInk::INK;
    // During a review the captures are asked for at the review's index, so the trays follow the
    // position shown instead of the final one.
    tray.codes = _review.active()
                     ? _game.captured_by(side, static_cast<std::size_t>(_review.index()))
                     : _game.captured_by(side);
    tray.placeholder = TRAY_EMPTY_TEXT;
    return tray;
}

void MainScreen::_refresh_captured_trays() {
    const int top = _flipped ? BoardState::RED : BoardState::BLACK;
    // The two sides are each other's negatives, so -top names the side at the bottom.
    _view.set_trays(_tray_for(top), _tray_for(-top));
}

// With the card gone, its title moves to the status line so the result stays readable. An empty
// title leaves the status as it was.
void MainScreen::_close_end_overlay() {
    _flow.hide_overlay();
    if (!_moves.result().title.empty())
        _set_status(_moves.result().title, _moves.result().title_ink);
    _update_history_btn();
}

void MainScreen::_relayout() {
    _refresh_bottom_bar();
}

}  // namespace xq
