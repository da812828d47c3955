#pragma once
// ComputerTurn: the computer's move in a game against it. It plays through the engine
// (weakened to the level) when one is in use, else through the built-in opponent on one
// search thread with a one-slot queue behind a cancelled search; it turns the level row
// into the search's settings (depth, time, mistakes, book, noise, the playing style, the
// no-check rule after a run of checks; a puzzle at full strength), checks each built-in
// answer against the game and position it was asked for, falls back to the built-in
// opponent when the engine gives no move or an illegal one, and counts the computer's
// moves and its run of checks. The chosen move goes back to the session to be played,
// and whatever the screen shows stays the session's: it is told through `Hooks`.
//
// The engine itself is shared with the hints, so the session sends the request (and
// checks its answer's id, game and position); `on_engine_move` receives the move.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ai/ai_clock.h"
#include "platform/scheduler.h"
#include "rules/game.h"
#include "session/background_search.h"
#include "session/engine_client.h"
#include "session/screen_publisher.h"
#include "session/search_slot.h"

namespace xq {

class ComputerTurn {
  public:
    static constexpr int MAX_AI_CHECK_STREAK = 3;

    // The session's state the turn reads (and `thinking`, which it also clears).
    struct Shared {
        const Game& game;
        const std::int64_t& generation;  // every change of game raises it
        bool& thinking;                  // the session's (MainScreen::ai_thinking())
        const bool& game_over;
    };
    struct Services {
        BuiltinSearchFn search;  // the built-in opponent (empty: it never finds a move)
        EngineClient* engine = nullptr;
        bool android = false;
        std::uint64_t seed = 0;
        std::function<void(const std::string&)> log;
        // Offers the engine report with the trigger text after an engine failure.
        std::function<void(const std::string&)> show_engine_error;
    };
    struct Hooks {
        std::function<void(const Move&)> play;  // the computer's move, legal here
        std::function<void()> no_move;          // it has none: it lost
        std::function<void(const std::string&)> status;
        std::function<void()> label_changed;  // label() changed: the mode line
        // Asks the engine for the computer's move in the game as it stands.
        std::function<void(int time_ms, int threads, int multipv)> ask_engine;
    };

    ComputerTurn(Shared shared, ScreenPublisher& view, Scheduler& scheduler, Services services,
                 Hooks hooks);
    ComputerTurn(const ComputerTurn&) = delete;
    ComputerTurn& operator=(const ComputerTurn&) = delete;

    // The computer is to move at `level` (0..5), a puzzle's computer at the top level;
    // the caller has just set `thinking`.
    void run(int level, bool endgame) { _run_ai(level, endgame); }
    // The engine's move for the request of this turn (already matched to it).
    void on_engine_move(const Move& move) { _on_engine_move(move); }
    // Drops the turn in progress: a search in flight stops at its next node check and
    // its answer is void; a queued one is forgotten.
    void cancel();
    // Waits for every search thread (the program ends).
    void wait() { _ai_thread.search().wait(); }

    // A fresh game: no computer move and no check yet.
    void new_game() {
        _ai_moves = 0;
        _ai_check_count = 0;
    }
    // A move of the computer's was played; `checks`: it left the player in check.
    void count_move(bool checks) { _ai_check_count = checks ? _ai_check_count + 1 : 0; }
    // Counts the run of checks again from the game (after a take-back or a restore).
    void recount_checks(int computer_side) { _recompute_ai_check_count(computer_side); }

    // The engine answers the computer's moves (and the hints).
    bool use_engine() const;
    bool engine_available() const;
    // "AI" for the engine, "本地AI" for the built-in opponent, as the mode line names it.
    const std::string& label() const { return _ai_backend_label; }
    // The label a new game starts with: the back end it is expected to use.
    void reset_label() { _ai_backend_label = (_s.android || engine_available()) ? "AI" : "本地AI"; }

    // The playing style of the built-in searches (the design's ai_style).
    double ai_style = 0.0;

  private:
    void _run_ai(int level, bool endgame);
    void _start_builtin_ai(int forced_level = -1);
    void _on_builtin_result(Move move);
    void _on_engine_move(const Move& move);
    void _recompute_ai_check_count(int computer_side);
    void poll_background();
    void _set_label(const std::string& label);

    struct BuiltinJob {
        std::int64_t generation = 0;
        std::string fen;
    };
    struct PendingBuiltinJob {
        std::int64_t generation = 0;
        int difficulty = -1;
    };

    Shared _g;
    ScreenPublisher& _view;
    Services _s;
    Hooks _hooks;
    // The turn's level and kind, as `run` was given them.
    int _difficulty = 1;
    bool _endgame = false;
    int _ai_moves = 0;
    int _ai_check_count = 0;
    std::string _ai_backend_label = "本地AI";
    AiRandom _rng;
    AiRandom _difficulty_rng;
    std::optional<BuiltinJob> _builtin_job;
    std::optional<PendingBuiltinJob> _pending_builtin_job;
    SearchSlot _ai_thread;
};

}  // namespace xq
