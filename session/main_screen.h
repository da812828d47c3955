#pragma once
// MainScreen: the game session behind the one game screen, as a midend. It owns the game
// in progress in every mode (hot-seat, against the computer, over the local network):
// clicks become moves, moves are animated, executed and recorded, taken back, saved and
// restored, reviewed, and judged through GameRules. It decides every text and control
// state and publishes them as a GameScreenModel with one-shot ScreenEffects; it never
// touches a widget.
//
// Main thread only. Time comes from the Scheduler: a move is a suspended task that
// re-checks the game generation and the position after its wait, so every change of game
// makes older animations and background answers void.
//
// Index of the implementation files:
//   main_screen.cpp         construction, the board press and the answers to a move and
//                           an ended game (selection, slide, execution, the end of the
//                           game, take-backs: MoveFlow, move_flow.h), new games,
//                           invalidation, snapshots
//   main_screen_texts.cpp   header texts, check notice, overlay, buttons, bar, trays
//   main_screen_resume.cpp  saving and restoring the unfinished game
//   main_screen_review.cpp  replaying a finished game
//   main_screen_flow.cpp    start-up, leaving for the menu, background, restart, levels
//                           (menu, panels, overlay and back key: ScreenFlow, screen_flow.h)
//   main_screen_engine.cpp  starting the computer's turn (ComputerTurn plays it,
//                           computer_turn.h), the engine request shared with hints
//   main_screen_hints.cpp   the hint button and the allowances' top-ups (HintFlow finds
//                           the hints, hint_flow.h; TopUps the videos, top_ups.h)
//   main_screen_clipboard.cpp  copying the position or game, pasting one
//   main_screen_endgame.cpp starting, restarting and leaving endgame puzzles (the rest
//                           of endgame play is EndgamePlay's, endgame_play.h)
//   main_screen_moves.cpp   the move list of the screen model
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ai/ai_clock.h"
#include "duel/duel_setup.h"
#include "energy/rewarded_ads.h"
#include "platform/ad_plugin.h"
#include "platform/scheduler.h"
#include "platform/wall_clock.h"
#include "rules/board_state.h"
#include "rules/game.h"
#include "rules/game_rules.h"
#include "rules/move.h"
#include "session/ad_dialog.h"
#include "session/background_search.h"
#include "session/computer_turn.h"
#include "session/discard_question.h"
#include "session/endgame_play.h"
#include "session/engine_client.h"
#include "session/game_mode.h"
#include "session/game_review.h"
#include "session/game_screen_model.h"
#include "session/hint_flow.h"
#include "session/lan_board_hooks.h"
#include "session/move_flow.h"
#include "session/move_list.h"
#include "session/review_analyzer.h"
#include "session/review_evaluation.h"
#include "session/screen_flow.h"
#include "session/screen_publisher.h"
#include "session/search_slot.h"
#include "session/top_ups.h"

namespace xq {

struct GameTextHeader;
struct PastedText;

class MainScreen {
  public:
    using Json = nlohmann::json;

    static constexpr GameMode MODE_HOTSEAT = GameMode::HOTSEAT;
    static constexpr GameMode MODE_AI = GameMode::AI;
    static constexpr GameMode MODE_LAN = GameMode::LAN;

    static constexpr int MOVE_ANIM_MS = MoveFlow::MOVE_ANIM_MS;
    static constexpr int MOVE_FADE_MS = MoveFlow::MOVE_FADE_MS;
    static constexpr int MOVE_WAIT_MS = MoveFlow::MOVE_WAIT_MS;
    static constexpr double RIPPLE_SCALE = MoveFlow::RIPPLE_SCALE;

    // Everything from outside the session. Only `view` and `scheduler` are required.
    struct Services {
        // The screen that shows the published models and plays the effects.
        GameScreenSink* view = nullptr;
        Scheduler* scheduler = nullptr;
        bool android = false;
        // The built-in opponent's move search, run on a background thread; the hint
        // search (same opponent, hint settings) on another one. An empty hint search
        // uses `builtin_search`. The game passes make_book_ai_search (book_ai_search.h)
        // with a clock that background threads may read.
        BuiltinSearchFn builtin_search;
        BuiltinSearchFn hint_search;
        // The external engine client (absent: the built-in opponent only); the game
        // passes a UciEngineClient over its one UCIEngine.
        EngineClient* engine = nullptr;
        // The engine report window: offered with the trigger text after an engine failure.
        std::function<void(const std::string&)> show_engine_error;
        // The endgame's stored solution as move codes (empty when none or malformed).
        std::function<std::vector<std::string>(const Json& puzzle)> solution_moves;
        // The run's energy allowance, which endgame entries and restarts spend (absent:
        // they cost nothing). The rewarded top-up of the energy prompt is `rewarded_ads`'.
        EnergySystem* energy = nullptr;
        // Switches to the endgame menu screen (the menu's "残局闯关").
        std::function<void()> open_endgames;
        // The run's rewarded-video service: the daily limits of hint and take-back
        // videos, the bound advertising plugin (none on desktop) and its deployment
        // values. Absent (benchmarks): no limit known and no plugin, so a top-up ends
        // with the "unavailable" text.
        RewardedAds* rewarded_ads = nullptr;
        // Network game controller (absent until a network game is set up).
        LanBoardHooks* lan = nullptr;
        // Duel screens: open their local-game page with a configuration; the back key.
        std::function<void(const DuelConfig&)> open_duel_local;
        std::function<bool()> duel_handle_back;
        // Leaves any network room.
        std::function<void()> leave_room;
        // Diagnostic log lines (never shown).
        std::function<void(const std::string&)> log;
        // Seed of the session's random choices (playing styles).
        std::uint64_t seed = 0;
        // The system clipboard's text ("" when empty) and writing it (false: no clipboard).
        std::function<std::string()> read_clipboard;
        std::function<bool(const std::string&)> write_clipboard;
        // The date written into a copied game (absent: no date line).
        const WallClock* clock = nullptr;
        // The search a reviewed game's positions are analysed with, on a background
        // thread (review_search.h; absent: the review shows no analysis).
        PositionSearchFn review_search;
    };

    explicit MainScreen(Services services);
    ~MainScreen();
    MainScreen(const MainScreen&) = delete;
    MainScreen& operator=(const MainScreen&) = delete;

    // ==== The public command set ===========================================================
    // Front ends and tests drive the session only through these and observe only what the
    // screen shows (the published models and effects). Everything else is the session's
    // own, under the names the game's design gives it.
    //
    //   start_up()                      once, after the screen is attached
    //   press(point)                    a press on the board (invalid: outside it)
    //   press(button)                   any button of the screen, menu, overlay, review
    //                                   panel, offer dialog or question (ScreenButton)
    //   seek_review(index)              the review slider and its four steps
    //   back()                          the back key (Esc)
    //   go_background() / go_foreground()
    //   choose_side(side), choose_level(level)    the level picker
    //   start_duel(config)              the two-player page's start button
    //   open_panel(panel), panel_closed(panel)    a panel opened or closed by itself
    //   leave_screen()                  the program ends or another screen takes over
    //   copy_position(), copy_game()    the position shown / the whole game to the clipboard
    //   paste(target)                   a position or game from the clipboard
    //   start_endgame(puzzle, spent)    an endgame screen starts a puzzle
    //   return_from_endgames()          an endgame screen hands back (EndgameSession)
    //
    // A network game's controller (LanBoardHooks) also loads positions, applies the
    // committed moves and ends the game through the calls in the section after these.
    enum class ScreenButton {
        SETTINGS,       // header: "设置"
        RESTART,        // header: "新开局" / "重开对局" / "再来一局"
        MENU,           // header: "返回菜单"
        HINT,           // bar: "提示"
        UNDO,           // bar: "悔棋" (also the overlay's "悔棋继续")
        REVIEW,         // bar: "复盘" (also the overlay's "复盘本局")
        RESULT_AGAIN,   // overlay: "再来一局"
        RESULT_MENU,    // overlay: "返回菜单"
        RESULT_CLOSE,   // overlay: "×"
        REVIEW_EXIT,    // review panel: "退出复盘"
        CONTINUE,       // menu: "继续上次棋局"
        PLAY_COMPUTER,  // menu: "人机对战" (opens the level picker)
        PLAY_TWO,       // menu: "双人对弈" (opens the two-player page)
        QUIT,           // menu: "退出"
        RULES,          // settings: the rules
        PRIVACY,        // settings: the privacy policy
        CONSENT,        // start-up: the consent panel
        OFFER_WATCH,    // offer dialog: watch a video
        OFFER_CLOSE,    // offer dialog: close
        ENDGAMES,       // menu: "残局闯关" (opens the endgame menu screen)
        NOTICE_CLOSE,   // menu notice: "知道了"
        CONFIRM_YES,    // the question before an unfinished game is thrown away: go ahead
        CONFIRM_NO,     // ... keep the game
    };
    void start_up();
    void press(Point point);
    void press(ScreenButton button);
    void seek_review(int index);
    void back();
    void go_background();
    void go_foreground();
    void choose_side(int side);
    void choose_level(int level);
    void start_duel(const Json& config);
    // A two-player game from any position ({"initial_fen", "fen", "moves"}); false when
    // the position is not a legal game.
    bool load_duel_position(const Json& snapshot) {
        auto batch = _view.batch();
        return _load_human_duel_snapshot(snapshot, MODE_HOTSEAT, false);
    }
    void open_panel(Panel panel);
    void panel_closed(Panel panel);
    void leave_screen();
    void copy_position();
    void copy_game();
    // Where a pasted position is played: CURRENT plays it against the computer while a
    // game against the computer is shown, else for two players. A pasted game always
    // opens in review.
    enum class PasteTarget { CURRENT, TWO_PLAYER, COMPUTER };
    void paste(PasteTarget target = PasteTarget::CURRENT);
    // Starts `puzzle` (an endgame record) on the game screen against the computer. With
    // `energy_spent` the calling screen has already paid the entry; otherwise one point is
    // spent here, and when none is left the energy prompt opens and false comes back.
    // False too when the puzzle's position does not read ("残局局面加载失败" on the
    // menu). The entry notice shows when a point was spent for this entry.
    bool start_endgame(const Json& puzzle, bool energy_spent);
    // An endgame screen is done and the game screen shows again: the puzzle left in
    // EndgameSession (hand_over) starts, else the menu shows (clear_puzzle first).
    void return_from_endgames();
    // The menu ignores presses while a panel or dialog lies over it.
    bool menu_input_blocked() const { return _flow.menu_input_blocked(); }

    // ---- for a network game's controller ------------------------------------------------------
    bool load_lan_position(const Json& snapshot, bool flipped) {
        auto batch = _view.batch();
        return _load_lan_snapshot(snapshot, flipped);
    }
    // Plays a committed move (only while the controller applies one).
    void apply_move(Point from, Point to, std::function<void()> done = {}) {
        auto batch = _view.batch();
        _animate_move(from, to, std::move(done));
    }
    void end_game(int winner, bool drawn, const std::string& reason) {
        auto batch = _view.batch();
        _end_game(winner, drawn, reason);
    }
    // Back to the menu once the room is left.
    void leave_network_game() {
        auto batch = _view.batch();
        _show_menu(true);
    }
    // The controller's state changed (notice, pending input, dialogs): texts and buttons.
    void refresh_network_view() {
        auto batch = _view.batch();
        _update_ui();
        _update_history_btn();
    }
    // A network message on the status line, also after the game has ended.
    void show_network_status(const std::string& text) { _set_status(text); }

    // ---- what front ends read -----------------------------------------------------------------
    const Game& game() const { return _game; }
    // The piece the player has picked up (invalid for none).
    Point selected_pos() const { return _moves.selected(); }
    // The game on the board has ended / the computer is thinking about its move.
    bool game_over() const { return _moves.game_over(); }
    bool ai_thinking() const { return _ai_thinking; }
    // The offer dialog's logic.
    AdDialog& ad_dialog() { return _top_ups.dialog(); }
    // Opens the offer of more hints or take-backs as a player who has none left sees it
    // (the screenshot tool's way to it).
    void show_offer(const std::string& kind) {
        auto batch = _view.batch();
        _show_offer(kind);
    }
    // A hint or take-back top-up waits for the plugin's initialisation / for its video.
    bool top_up_waiting() const { return _top_ups.waiting(); }
    bool top_up_loading() const { return _top_ups.loading(); }
    Json build_snapshot() const;
    // Saves the unfinished game now (the program is about to end).
    void save_now() { _save_current_game(); }

    // ---- state (names as the game's design uses them) ------------------------------------
    GameMode mode = MODE_HOTSEAT;
    int difficulty = 1;

    static constexpr int HINT_ENGINE_MS = HintFlow::HINT_ENGINE_MS;
    static constexpr int TOP_UP_TIMEOUT_MS = TopUps::TIMEOUT_MS;
    static constexpr int TOP_UP_AMOUNT = TopUps::TOP_UP_AMOUNT;

  private:
    // ---- screen flow as it touches the game (the layers are ScreenFlow's) ---------------
    void _show_menu(bool force_leave = false);
    void _quit_game();
    void _on_app_paused();
    void _on_app_resumed();
    void _on_difficulty_selected(int level);
    void _set_difficulty(int level);
    void _on_player_side_selected(int side);

    // ---- game operations ------------------------------------------------------------------
    void _start_new_game();
    void _start_configured_hotseat(const Json& config);
    bool _load_human_duel_snapshot(const Json& snapshot, GameMode mode, bool flipped);
    bool _load_lan_snapshot(const Json& snapshot, bool flipped);
    // ---- the board and the move on its way (MoveFlow plays them) ---------------------------
    void on_board_press(Point point);
    void _handle_click(Point point) { _moves.click(point); }
    // Plays one move; `done` runs after the move was executed or dropped.
    void _animate_move(Point from, Point to, std::function<void()> done = {}) {
        _moves.animate(from, to, std::move(done));
    }
    void _execute_move(Point from, Point to) { _moves.execute(from, to); }
    // A move just executed, before it is judged: the computer's run of checks.
    void _on_move_executed(int mover);
    void _check_game_end() { _moves.check_game_end(); }
    void _end_game(int winner, bool drawn, const std::string& reason) {
        _moves.end_game(winner, drawn, reason);
    }
    // What the session drops with an ended game; the ended game's screen.
    void _on_game_ended();
    void _show_result(const ResultOverlayView& overlay);
    void _undo_move() { _moves.undo(); }
    void _on_restart();
    // A new game or a pasted position would throw away an unfinished game with moves: the
    // one on the board, or on the menu the one kept for "继续上次棋局".
    bool _unfinished_game_at_stake() const;
    void _paste_now(const PastedText& pasted, PasteTarget target);
    // Voids every animation, search and engine request in flight, then saves the game.
    void _invalidate_async_work();
    // The same without the save (the caller saves a new game right after).
    void _drop_async_work();
    void _update_ui();
    void _update_mode_label();
    void _update_history_btn();
    void _close_end_overlay();
    void _relayout();

    // ---- endgames -------------------------------------------------------------------------
    bool _start_endgame(const Json& puzzle);
    void _restart_endgame();
    void _open_endgames();
    // Starts the puzzle an endgame screen left in EndgameSession; false when there was none.
    bool _take_endgame_hand_over();
    bool _in_endgame() const { return mode == MODE_AI && !_endgame_title.empty(); }

    // ---- saved game ---------------------------------------------------------------------
    void _save_current_game();
    void _resume_saved_game();
    void _refresh_continue_button();

    // ---- review ---------------------------------------------------------------------------
    void _start_review();
    void _seek_review(int index);
    void _stop_review(bool show_result = true);
    // The analysis under the board and the better-move arrow for the shown position.
    void _publish_review_analysis();

    // ---- computer turn (played by ComputerTurn) -------------------------------------------
    void _run_ai();
    void _on_engine_analysis(const EngineAnswer& answer);
    bool _is_ai_turn() const;
    int _human_side_for_game() const;
    int _ai_side_for_game() const;

    // ---- hints (found by HintFlow), take-back allowances, offer dialog, top-ups -----------
    void _on_hint_pressed() { _hints.press(); }
    Move _endgame_solution_hint();
    void _update_use_badges();
    // A watched video's reward: TOP_UP_AMOUNT more of "hint" or "undo".
    void _grant_watch_reward(const std::string& kind);
    void _show_offer(const std::string& kind) { _top_ups.offer(kind); }
    void _close_offer_dialog() { _top_ups.close_offer(); }

    GameTextHeader _game_text_header() const;
    void _fill_move_list(GameScreenModel& model);

    // ---- notation and trays ---------------------------------------------------------------
    std::string _move_chinese(const Move& move) const;
    std::string _move_chinese(const Move& move, const BoardState& position) const;
    void _refresh_captured_trays();

    // ---- state ----------------------------------------------------------------------------
    int _player_side = BoardState::RED;
    // The game in progress (the standard start before the first game). `_game_started`:
    // a game was set up since start-up, so there is a record to save and review.
    Game _game;
    bool _game_started = false;
    bool _has_active_game = false;
    std::int64_t _game_generation = 0;
    Json _current_endgame = Json::object();
    std::string _endgame_title;
    // The configuration a hot-seat game was started with (none: pasted or loaded).
    std::optional<DuelConfig> _hotseat_config;
    int _last_check_side = 0;
    // The computer is thinking about its move (ComputerTurn, HintFlow and MoveFlow read it).
    bool _ai_thinking = false;
    std::string _last_saved_game_payload;
    // Screen.
    bool _background_suspended = false;
    bool _flipped = false;
    std::string _status_text;
    std::string _restart_caption = "新开局";

    struct EngineJob {
        std::int64_t generation = 0;
        std::string fen;
        std::string purpose;  // "ai" or "hint"
        std::int64_t id = 0;
    };

    const std::string& _current_fen() const { return _game.fen(); }
    int _turn() const { return _game.side_to_move(); }
    void _select(Point point) { _moves.select(point); }
    void _clear_selection() { _moves.clear_selection(); }
    void _clear_game_state();
    void _rebuild_piece_nodes();
    void _reset_use_counts();
    void _set_status(const std::string& text, TextInk ink = TextInk::NORMAL);
    void _show_check_notice(int side);
    void _hide_check_notice();
    void _refresh_bottom_bar();
    bool _can_undo() const;
    void _log(const std::string& line) const;
    void _request_engine(const std::string& purpose, int time_ms, int threads, int multipv);
    void _drop_engine_job();
    TrayView _tray_for(int side) const;

    Services _s;
    ScreenPublisher _view;
    DiscardQuestion _question{_view};
    GameReview _review{_game, _view};
    ScreenFlow _flow;
    Scheduler& _scheduler;
    MoveFlow _moves;
    std::optional<EngineJob> _engine_job;
    ComputerTurn _computer;
    HintFlow _hints;
    TopUps _top_ups;
    bool _badges_visible = false;
    EndgamePlay _endgame_play;
    MoveListBuilder _move_list;
    ReviewEvaluation _review_eval;
};

}  // namespace xq
