// The unfinished game: assembling and saving its snapshot (identical texts are written
// once), the continue button, and restoring a snapshot through the validating decoder.
#include <algorithm>

#include "persistence/storage.h"
#include "session/game_resume.h"
#include "session/main_screen.h"

namespace xq {

MainScreen::Json MainScreen::build_snapshot() const {
    SavedGame saved;
    saved.game = _game;
    saved.mode = mode;
    saved.difficulty = difficulty;
    saved.player_side = _player_side;
    saved.puzzle = _current_endgame;
    saved.hint_uses = _hints.uses();
    saved.undo_uses = _moves.undo_uses();
    saved.hints_used = _hints.used();
    // A configuration left over from a two-player game stays out of the snapshot in other modes.
    if (mode == MODE_HOTSEAT) saved.duel_config = _hotseat_config;
    return saved.to_json();
}

void MainScreen::_save_current_game() {
    // Returning here does not clear the store, so an earlier saved game survives a network game or
    // a finished one.
    if (mode == MODE_LAN || !_has_active_game || game_over() || !_game_started) return;
    const Json snapshot = build_snapshot();
    const std::string text = snapshot.dump();
    // The same text is written again when the key is gone, since the remembered payload alone does
    // not prove that the store still holds it.
    if (text == _last_saved_game_payload && Storage::has_key(GameResume::KEY)) return;
    GameResume::save(snapshot);
    // Remember only what really reached the store, so a failed write is retried.
    if (Storage::get_value(GameResume::KEY).dump() == text) _last_saved_game_payload = text;
}

void MainScreen::_refresh_continue_button() {
    const Json stored = Storage::get_value(GameResume::KEY);
    bool visible = false;
    if (stored.is_object()) {
        auto it = stored.find("schema");
        // Only the schema is looked at: 1 and 1.0 pass, 2 or a text does not. The type is tested
        // first because get<double> throws on a text. A damaged save can still show the button;
        // _resume_saved_game deals with that when it is pressed.
        visible = it != stored.end() && it->is_number() && it->get<double>() == 1.0;
    }
    _view.set_continue_visible(visible);
}

void MainScreen::_resume_saved_game() {
    auto decoded = GameResume::load_validated();
    if (!decoded) {
        GameResume::clear();
        _last_saved_game_payload.clear();
        _refresh_continue_button();
        // The press came from the menu, where the status line is out of sight.
        _set_status("上次棋局无法恢复，请开始新局");
        _flow.set_notice("上次棋局无法恢复，请开始新局");
        return;
    }
    // Nothing of the current game is changed until the decoder has succeeded, so a bad save leaves
    // it as it was.
    _invalidate_async_work();
    _has_active_game = true;
    _moves.set_game_over(false);
    _game = decoded->game;
    _game_started = true;

    // Anything other than a two-player game is restored as one against the computer.
    mode = decoded->mode == MODE_HOTSEAT ? MODE_HOTSEAT : MODE_AI;
    _hotseat_config = mode == MODE_HOTSEAT ? decoded->duel_config : std::nullopt;
    difficulty = std::clamp(decoded->difficulty, 0, 5);

    _current_endgame = decoded->puzzle;
    // A title that is not empty marks the game as a puzzle, so one left from an earlier puzzle has
    // to go before the snapshot decides.
    _endgame_title.clear();
    if (mode == MODE_AI && _current_endgame.is_object() && !_current_endgame.empty()) {
        _endgame_title = EndgamePlay::title_of(_current_endgame);
        _endgame_play.resume_attempt();
    }

    // A puzzle skips this block and so leaves the player's chosen side, in memory and in the
    // store, alone.
    if (mode == MODE_AI && _endgame_title.empty()) {
        const int side = decoded->player_side;
        _player_side = side == BoardState::BLACK ? BoardState::BLACK : BoardState::RED;
        Storage::set_value("player_side", _player_side);
        _view.set_player_side(_player_side);
    }
    _flipped = mode == MODE_AI && _endgame_title.empty() && _player_side == BoardState::BLACK;
    _view.set_flipped(_flipped);

    _hints.restore(decoded->hint_uses, decoded->hints_used);
    _moves.set_undo_uses(std::max(0, decoded->undo_uses));
    _computer.reset_label();
    // The snapshot carries no count of the computer's checks, so it is worked out again from the
    // restored game. Game, mode and player side must therefore be set by now.
    _computer.recount_checks(_ai_side_for_game());
    _last_check_side = 0;
    _hide_check_notice();

    _refresh_captured_trays();
    _rebuild_piece_nodes();
    // A selection made on the previous board could point at a different piece on this one, so it
    // is dropped here and in the view.
    _moves.forget_selection();
    _view.set_selected(Point{});
    _view.clear_targets();
    _view.clear_last_move();

    _flow.hide_menu();
    _flow.hide_overlay();
    _endgame_play.set_display_visible(!_endgame_title.empty());
    _badges_visible = mode == MODE_AI;
    _view.set_level_highlight(difficulty);
    _update_use_badges();
    _relayout();
    _update_ui();
    _update_history_btn();
    // Comes last, when the game, mode, sides and counters are all the restored ones.
    _check_game_end();
}

}  // namespace xq
