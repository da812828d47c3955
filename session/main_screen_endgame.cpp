// Endgame puzzles on the game screen: taking one over from the endgame screens, setting
// up its position against the strongest computer, restarting it at the cost of energy,
// and leaving for the endgame menu. Energy, the display, the notice, the judging of the
// target and the solution hints are EndgamePlay's.
#include "endgames/endgame_session.h"
#include "session/main_screen.h"

namespace xq {

bool MainScreen::_take_endgame_hand_over() {
    const EndgameSession::Taken taken = EndgameSession::take();
    if (taken.puzzle.empty()) return false;
    // The endgame screen paid the entry when it says so; otherwise it is paid here.
    start_endgame(taken.puzzle, taken.energy_spent);
    return true;
}

bool MainScreen::_start_endgame(const Json& puzzle) {
    // A puzzle replaces a network game too: the room is left first.
    if (mode == MODE_LAN && _s.leave_room) _s.leave_room();
    // The old game is not saved on its way out: the puzzle's own save replaces it.
    _drop_async_work();
    _refresh_continue_button();
    mode = MODE_AI;
    _hotseat_config.reset();
    _computer.reset_label();

    const std::optional<Game> start = EndgamePlay::starting_game(puzzle);
    if (!start) {
        // The entry's point stays spent: the puzzle was entered, its position is broken.
        _has_active_game = false;
        _current_endgame = Json::object();
        _endgame_title.clear();
        _show_menu();
        _set_status(EndgamePlay::LOAD_FAILED_TEXT);
        return false;
    }
    _current_endgame = puzzle;
    _endgame_title = EndgamePlay::title_of(puzzle);
    _endgame_play.begin_attempt();

    _has_active_game = true;
    _game = *start;
    _game_started = true;
    _flipped = false;  // the player is Red in every endgame
    _view.set_flipped(false);
    _moves.set_game_over(false);
    _clear_game_state();

    _flow.set_panel(Panel::ENERGY_PROMPT, false);
    _flow.hide_menu();
    _flow.hide_overlay();
    _badges_visible = true;
    _update_use_badges();
    _set_status("");
    _relayout();
    _endgame_play.set_display_visible(true);
    _update_ui();
    _update_history_btn();
    // The computer starts thinking before the synced write, as in a new game.
    if (_is_ai_turn()) _run_ai();
    _save_current_game();
    return true;
}

void MainScreen::_restart_endgame() {
    // A second tap before the player has made a move would pay again for the very
    // position already on the board: it is one restart.
    if (!game_over()) {
        bool player_moved = false;
        for (const MoveRecord& record : _game.moves())
            if (record.side == _human_side_for_game()) player_moved = true;
        if (!player_moved) return;
    }
    if (!_endgame_play.spend()) return;  // the prompt is open; the game stays as it is
    _flow.hide_overlay();
    _flow.hide_menu();
    _reset_use_counts();
    const Json puzzle = _current_endgame;
    if (_start_endgame(puzzle)) _endgame_play.show_notice();
}

void MainScreen::_open_endgames() {
    _show_menu();
    if (_s.open_endgames) _s.open_endgames();
}

}  // namespace xq
