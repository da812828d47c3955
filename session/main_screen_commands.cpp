// The public command set: each command of the front ends and the tests becomes the
// design's own operation, and whatever it changes reaches the screen as one model.
#include "session/main_screen.h"

namespace xq {

void MainScreen::press(Point point) {
    auto batch = _view.batch();
    // A question such as starting over is about the game as it stands, so board presses are
    // dropped until it is answered; otherwise a move could change the position beneath it.
    if (_question.open()) return;
    on_board_press(point);
}

// Unlike a board press, a button is not stopped by an open question, because the answers
// CONFIRM_YES and CONFIRM_NO arrive through this same switch. There is no default case, so a value
// without a case of its own does nothing.
void MainScreen::press(ScreenButton button) {
    auto batch = _view.batch();
    switch (button) {
        case ScreenButton::SETTINGS:
            return _flow.open(Panel::SETTINGS);
        case ScreenButton::RESTART:
        case ScreenButton::RESULT_AGAIN:
            return _on_restart();
        case ScreenButton::MENU:
        case ScreenButton::RESULT_MENU:
            // In a network game this may only send an exit request, and the menu does not open
            // yet.
            return _show_menu();
        case ScreenButton::HINT:
            return _on_hint_pressed();
        case ScreenButton::UNDO:
            return _undo_move();
        case ScreenButton::REVIEW:
            return _start_review();
        case ScreenButton::RESULT_CLOSE:
            return _close_end_overlay();
        case ScreenButton::REVIEW_EXIT:
            return _stop_review(true);
        case ScreenButton::CONTINUE:
            return _resume_saved_game();
        case ScreenButton::PLAY_COMPUTER:
            return _flow.open(Panel::LEVEL_PICKER);
        case ScreenButton::PLAY_TWO:
            return _flow.open(Panel::DUEL);
        case ScreenButton::QUIT:
            return _quit_game();
        case ScreenButton::RULES:
            return _flow.open(Panel::RULES);
        case ScreenButton::PRIVACY:
            return _flow.open(Panel::PRIVACY);
        case ScreenButton::CONSENT:
            return _flow.open(Panel::CONSENT);
        case ScreenButton::OFFER_WATCH:
            return _top_ups.dialog().press_watch();
        case ScreenButton::OFFER_CLOSE:
            return _close_offer_dialog();
        case ScreenButton::ENDGAMES:
            return _open_endgames();
        case ScreenButton::NOTICE_CLOSE:
            return _flow.set_notice({});
        case ScreenButton::CONFIRM_YES:
        case ScreenButton::CONFIRM_NO:
            return _question.answer(button == ScreenButton::CONFIRM_YES);
    }
}

void MainScreen::seek_review(int index) {
    auto batch = _view.batch();
    _seek_review(index);
}

void MainScreen::back() {
    auto batch = _view.batch();
    // The back key first declines an open question, keeping the game.
    if (_question.open()) return _question.answer(false);
    _flow.back();
}

void MainScreen::go_background() {
    auto batch = _view.batch();
    _on_app_paused();
}

void MainScreen::go_foreground() {
    auto batch = _view.batch();
    _on_app_resumed();
}

void MainScreen::choose_side(int side) {
    auto batch = _view.batch();
    _on_player_side_selected(side);
}

// Picking a level may only open a question: with an unfinished game at stake, the level and the
// new game wait for a yes.
void MainScreen::choose_level(int level) {
    auto batch = _view.batch();
    _on_difficulty_selected(level);
}

void MainScreen::start_duel(const Json& config) {
    auto batch = _view.batch();
    _start_configured_hotseat(config);
}

void MainScreen::open_panel(Panel panel) {
    auto batch = _view.batch();
    _flow.open(panel);
}

bool MainScreen::start_endgame(const Json& puzzle, bool energy_spent) {
    auto batch = _view.batch();
    // spend() is tried only when the caller has not paid already. When it fails, the return comes
    // before the running game is touched.
    if (!energy_spent && !_endgame_play.spend()) return false;
    if (!_start_endgame(puzzle)) return false;
    // Waits for the setup to succeed, so the notice appears only over a puzzle that is on the
    // board.
    _endgame_play.show_notice();
    return true;
}

void MainScreen::return_from_endgames() {
    auto batch = _view.batch();
    // True means that a puzzle was waiting, even if it then failed to start; for a broken position
    // _start_endgame has already brought up the menu itself.
    if (!_take_endgame_hand_over()) _show_menu();
}

void MainScreen::panel_closed(Panel panel) {
    auto batch = _view.batch();
    _flow.closed(panel);
}

}  // namespace xq
