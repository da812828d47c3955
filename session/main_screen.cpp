// MainScreen core: the board press and the session's answers to MoveFlow (a move played,
// a game ended: MoveFlow selects, slides, executes, judges and takes back), new games,
// loading two-player positions and the invalidation of asynchronous work.
#include "session/main_screen.h"

#include <algorithm>

#include "duel/duel_setup.h"
#include "persistence/storage.h"
#include "rules/game_rules.h"
#include "session/game_resume.h"
#include "session/move_notation.h"

namespace xq {

// Builds the session from its collaborators and swaps one game for another. A board press goes to
// `_moves`, and what follows from it comes back through the hook lambdas, which capture `this` and
// turn it into saves, computer turns, hints or a result screen. The game, its generation number
// and the thinking and game-over flags are handed to several collaborators, so `_moves` must be
// declared before `_computer` and `_hints`, which take its flag, and `_s` before everything built
// from it. Replacing a game keeps one order: void the work in flight, set mode and position, clear
// per-game state, then refresh the screen.
MainScreen::MainScreen(Services services)
    : _s(std::move(services)),
      _view(*_s.view),
      _flow(_view,
            ScreenFlow::Hooks{[this] { return _s.lan && _s.lan->handle_back(); },
                              [this] { return _s.duel_handle_back && _s.duel_handle_back(); },
                              [this] { return _top_ups.dialog().visible(); },
                              [this] { _close_offer_dialog(); },
                              [this] { return _review.active(); }, [this] { _stop_review(true); },
                              [this] { _close_end_overlay(); }, [this] { _show_menu(); }}),
      _scheduler(*_s.scheduler),
      _moves(MoveFlow::Shared{_game, _game_generation, mode, _ai_thinking}, _view, _scheduler,
             _s.lan,
             MoveFlow::Hooks{
                 [this] { return _is_ai_turn(); }, [this] { return _human_side_for_game(); },
                 [this] { _update_ui(); }, [this] { _update_history_btn(); },
                 [this] { _relayout(); }, [this] { _refresh_captured_trays(); },
                 [this](int mover) { _on_move_executed(mover); }, [this] { _save_current_game(); },
                 [this] { _run_ai(); }, [this] { _on_game_ended(); },
                 [this](int winner) {
                     // Outside an endgame the && stops here, so the puzzle judge is not called and
                     // the hook answers false.
                     return _in_endgame() &&
                            _endgame_play.judge(_current_endgame, winner,
                                                static_cast<int>(_game.size()), _hints.used());
                 },
                 [this](const ResultOverlayView& overlay) { _show_result(overlay); },
                 [this] { _flow.hide_overlay(); },
                 [this](const std::string& text, TextInk ink) { _set_status(text, ink); },
                 [this] {
                     if (_review.active()) _stop_review(false);
                 },
                 [this] { _show_offer("undo"); }, [this] { _update_use_badges(); },
                 [this] { _invalidate_async_work(); },
                 [this] {
                     // Zero is neither side, so a check standing in the position now on the board
                     // counts as new.
                     _last_check_side = 0;
                     _hide_check_notice();
                     _computer.recount_checks(_ai_side_for_game());
                 }}),
      _computer(
          ComputerTurn::Shared{_game, _game_generation, _ai_thinking, _moves.game_over_flag()},
          _view, _scheduler,
          ComputerTurn::Services{_s.builtin_search, _s.engine, _s.android, _s.seed, _s.log,
                                 _s.show_engine_error},
          ComputerTurn::Hooks{[this](const Move& m) { _animate_move(m.from(), m.to()); },
                              [this] {
                                  // The side to move is the one that has lost, and sides are
                                  // opposite numbers, so the negation names the winner: with red
                                  // to move, black wins. The reason stays empty when the loser is
                                  // in check; without check it is a stalemate, which also loses in
                                  // xiangqi.
                                  _end_game(-_turn(), false,
                                            _game.board().is_in_check(_turn()) ? "" : "困毙");
                              },
                              [this](const std::string& text) { _set_status(text); },
                              [this] { _update_mode_label(); },
                              [this](int time_ms, int threads, int multipv) {
                                  // Computer turns and hints share one engine request path; the
                                  // purpose string tells their jobs apart ("ai" here, "hint" in
                                  // the hint hooks).
                                  _request_engine("ai", time_ms, threads, multipv);
                              }}),
      _hints(HintFlow::Shared{_game, _game_generation, mode, _moves.game_over_flag(), _ai_thinking,
                              _moves.animating(), _has_active_game},
             _view, _scheduler, _s.hint_search ? _s.hint_search : _s.builtin_search,
             HintFlow::Hooks{[this] { return _human_side_for_game(); },
                             [this] { return _endgame_solution_hint(); },
                             [this] { return !_endgame_title.empty(); },
                             [this] { return _computer.use_engine(); },
                             [this](int time_ms, int threads, int multipv) {
                                 _request_engine("hint", time_ms, threads, multipv);
                             },
                             [this](const std::string& text) { _set_status(text); },
                             [this] { _top_ups.offer("hint"); }, [this] { _update_use_badges(); },
                             [this] { _clear_selection(); }, [this] { _save_current_game(); }}),
      _top_ups(_view, _scheduler, _s.rewarded_ads,
               TopUps::Hooks{[this](const std::string& kind) { _grant_watch_reward(kind); },
                             [this](const std::string& text) { _set_status(text); },
                             [this](const std::string& line) { _log(line); },
                             [this] { _update_use_badges(); }}),
      _endgame_play(_view, _scheduler, _s.energy, _s.rewarded_ads, _s.solution_moves,
                    [this](bool open) { _flow.set_panel(Panel::ENERGY_PROMPT, open); }),
      _review_eval(_scheduler, _s.review_search, [this] { _publish_review_analysis(); }) {
    if (_s.engine)
        _s.engine->analysis_ready = [this](const EngineAnswer& answer) {
            // The handler opens its own batch, as the public operations in the header do, and
            // holds it until the answer is dealt with.
            auto batch = _view.batch();
            _on_engine_analysis(answer);
        };
    _view.set_derived([this](GameScreenModel& m) { _fill_move_list(m); });
}

// The engine client is only pointed to, not owned, so its callback, which captures `this`, has to
// be taken out before the session goes.
MainScreen::~MainScreen() {
    if (_s.engine) {
        _s.engine->cancel();
        _s.engine->analysis_ready = nullptr;
    }
    // Both searches are told to stop before either is waited for, so they wind down side by side.
    // The waits belong in the destructor body, while the members the searches were given still
    // exist.
    _computer.cancel();
    _hints.stop();
    _computer.wait();
    _hints.wait();
}

void MainScreen::_log(const std::string& line) const {
    if (_s.log) _s.log(line);
}

// ---- sides ------------------------------------------------------------------------------

bool MainScreen::_is_ai_turn() const {
    return mode == MODE_AI && _turn() == _ai_side_for_game();
}

// A non-empty endgame title overrides the player's chosen side: someone who picked black still
// plays red in a puzzle, and gets black back once the title is cleared. Code that changes the
// title therefore also changes whose turn counts as the computer's.
int MainScreen::_human_side_for_game() const {
    return _endgame_title.empty() ? _player_side : BoardState::RED;
}

int MainScreen::_ai_side_for_game() const {
    return -_human_side_for_game();
}

// ---- the board and the move on its way ----------------------------------------------------

void MainScreen::on_board_press(Point point) {
    // A press is dropped, not queued, while a hint is being looked for or something covers the
    // board.
    if (_hints.requested() || _flow.menu_shown() || _flow.overlay_shown() ||
        _flow.panel_open(Panel::DUEL))
        return;
    _moves.press(point);
}

// `mover` has already moved, so the check to look for is the one against the human side. Computer
// moves that give no check are reported too, with false.
void MainScreen::_on_move_executed(int mover) {
    if (mode == MODE_AI && mover == _ai_side_for_game())
        _computer.count_move(_game.board().is_in_check(_human_side_for_game()));
}

// ---- the end of a game, as the session answers it ------------------------------------------

void MainScreen::_on_game_ended() {
    _hints.forget();
    _drop_engine_job();
    // A network game's end leaves the stored game alone. In the other modes the remembered payload
    // is cleared together with the store so that the two agree, and the continue button is
    // refreshed only after that.
    if (mode != MODE_LAN) {
        GameResume::clear();
        _last_saved_game_payload.clear();
    }
    _refresh_continue_button();
}

void MainScreen::_show_result(const ResultOverlayView& overlay) {
    _flow.hide_menu();
    _flow.show_overlay(overlay);
    _view.set_turn_text("对局结束", TextInk::NORMAL);
    _set_status(overlay.title, overlay.title_ink);
    _hide_check_notice();

    // Only network games change the caption at the end; `_load_human_duel_snapshot` sets "重开对局"
    // again when the next position is loaded.
    if (mode == MODE_LAN) {
        _restart_caption = "再来一局";
        _view.set_restart_caption(_restart_caption);
        if (_s.lan) _s.lan->refresh_buttons();
    }
    _update_history_btn();
    _relayout();
}

// ---- new games and loaded positions --------------------------------------------------

void MainScreen::_start_new_game() {
    // The old game is not saved on its way out: the new game's save replaces it below.
    _drop_async_work();
    _refresh_continue_button();
    _has_active_game = true;
    _computer.reset_label();
    _endgame_play.set_display_visible(false);
    _flow.set_panel(Panel::ENERGY_PROMPT, false);
    _current_endgame = Json::object();
    // Must be empty before the turn is tested below, because the title decides which side the
    // human plays.
    _endgame_title.clear();
    _game = Game();
    _game_started = true;
    // Only a player who chose black against the computer sees the board turned. Red moves first
    // from the standard start, so in that same case the computer opens the game at the end of this
    // method.
    _flipped = mode == MODE_AI && _player_side == BoardState::BLACK;
    _view.set_flipped(_flipped);
    _moves.set_game_over(false);
    _flow.hide_overlay();
    _clear_game_state();
    _set_status("");
    _relayout();
    _update_ui();
    _update_history_btn();
    // The computer starts thinking before the store's synced write, which then runs
    // alongside its search; the save is still on disk before this command returns.
    if (_is_ai_turn()) _run_ai();
    _save_current_game();
}

// The configuration is checked before the room is left or the game touched, so a rejected one
// costs the player nothing but an error text.
void MainScreen::_start_configured_hotseat(const Json& config) {
    std::string error;
    const std::optional<DuelConfig> checked = DuelSetup::read(config, &error);
    if (!checked) {
        _set_status(error);
        return;
    }
    if (_s.leave_room) _s.leave_room();
    _hotseat_config = checked;
    const std::string fen = checked->starting_fen();
    // The start is also the current position because no move has been made yet, hence the same FEN
    // twice and an empty move list.
    const Json snapshot = {{"initial_fen", fen}, {"fen", fen}, {"moves", Json::array()}};
    if (!_load_human_duel_snapshot(snapshot, MODE_HOTSEAT, false)) {
        _set_status("");
        return;
    }
    _flow.set_panel(Panel::DUEL, false);
    // Loading saved only the outgoing game, before the swap, so the new one needs its own save.
    _save_current_game();
}

bool MainScreen::_load_lan_snapshot(const Json& snapshot, bool flipped) {
    return _load_human_duel_snapshot(snapshot, MODE_LAN, flipped);
}

// Everything that can fail comes first: when false is returned, neither the game on the board nor
// the work in flight has been touched.
bool MainScreen::_load_human_duel_snapshot(const Json& snapshot, GameMode new_mode, bool flipped) {
    if (!snapshot.is_object()) return false;
    // Network positions are decoded as hot-seat ones too, since both are plain two-player games;
    // the real mode is taken from `new_mode` below. Copying just three keys keeps a snapshot from
    // overriding the schema, mode or puzzle set here.
    Json raw = {
        {"schema", 1}, {"mode", static_cast<int>(MODE_HOTSEAT)}, {"puzzle", Json::object()}};
    for (const char* key : {"initial_fen", "fen", "moves"})
        if (snapshot.contains(key)) raw[key] = snapshot.at(key);
    auto decoded = GameResume::decode_snapshot(raw);
    if (!decoded) return false;

    // Has to run while `mode`, `_game` and the endgame fields still describe the old game, because
    // it saves that game. Moved below the assignments, it would save the new position instead.
    _invalidate_async_work();
    _has_active_game = true;
    mode = new_mode;
    _moves.set_game_over(false);
    _current_endgame = Json::object();
    _endgame_title.clear();
    _game = decoded->game;
    _game_started = true;
    _flipped = flipped;
    _view.set_flipped(flipped);
    _view.set_selected(Point{});
    // Also forgets the check shown for the game before, so a loaded position in check
    // is announced even when the same side was in check there.
    _clear_game_state();
    _endgame_play.set_display_visible(false);
    _flow.set_panel(Panel::ENERGY_PROMPT, false);
    _flow.hide_menu();
    _flow.hide_overlay();
    _restart_caption = mode == MODE_LAN ? "重开对局" : "新开局";
    _view.set_restart_caption(_restart_caption);
    // Cleared before the update that follows, so the badges are worked out afresh for the loaded
    // game.
    _badges_visible = false;
    _update_use_badges();
    _relayout();
    _update_ui();
    _update_history_btn();
    return true;
}

// What every fresh game starts without: a selection, a thinking computer, its move and
// check counts, hints used, the check notice, captured pieces, spent allowances, markers.
void MainScreen::_clear_game_state() {
    // Callers put the new position into `_game` first: the pieces set further down are read from
    // its board.
    _moves.forget_selection();
    _ai_thinking = false;
    _computer.new_game();
    _hints.new_game();
    _last_check_side = 0;
    _hide_check_notice();
    _refresh_captured_trays();
    _reset_use_counts();
    _rebuild_piece_nodes();
    _view.clear_targets();
    _view.clear_last_move();
    _view.clear_hint();
}

void MainScreen::_rebuild_piece_nodes() {
    _view.set_pieces(_game.board());
}

void MainScreen::_reset_use_counts() {
    // A fresh game allows one take-back; a watched video can add more.
    _moves.set_undo_uses(1);
    _hints.reset_uses();
}

// ---- invalidation -------------------------------------------------------------------------

void MainScreen::_invalidate_async_work() {
    _drop_async_work();
    _save_current_game();
}

// `_start_new_game` calls this directly to avoid saving the game being discarded; callers that
// want it kept use `_invalidate_async_work`.
void MainScreen::_drop_async_work() {
    // The review ends without its result overlay, which would otherwise come up over the game
    // about to replace this one.
    if (_review.active()) _stop_review(false);
    // Work remembers the number it started under. A move waiting out its slide since generation 4
    // wakes to find 5 and gives up instead of playing on the new board.
    ++_game_generation;
    _drop_engine_job();
    // Whatever the searches find now is stale: they stop at their next node check, and
    // a search asked for from here on starts as soon as they have. A hint on its way is
    // given back.
    _computer.cancel();
    _hints.cancel();
    _ai_thinking = false;
    _moves.cancel();
    _view.stop_animations();
    _view.clear_hint();
}

// ---- notation ----------------------------------------------------------------------------

std::string MainScreen::_move_chinese(const Move& move) const {
    // Reads the live board, so it suits a move about to be made from it; a move from any other
    // position needs the overload that takes one.
    return move_chinese(move, _game.board());
}

std::string MainScreen::_move_chinese(const Move& move, const BoardState& position) const {
    return move_chinese(move, position);
}

}  // namespace xq
