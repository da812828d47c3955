#pragma once
// HintFlow: the player's hints against the computer. It refuses a hint where none may be
// asked (not against the computer, not the player's turn, the computer thinking, a move
// sliding, a hint already on its way, the game over), spends one of the game's hint
// allowance (none left: the offer of more), and finds the hint in the puzzle's stored
// solution while the player follows it, else through the engine when one is in use, else
// on the built-in search's own thread (behind a cancelled one, one queued search). The
// answer, checked against the game and position it was asked for, becomes the board's
// hint marker and "建议：" line; an answer the position cannot use, or a hint overtaken
// by a change of game, gives the spent use back.
//
// The engine is shared with the computer's turn, so the session sends the engine request
// and matches its answer; `on_engine_move` receives the move. The session's state it reads
// comes as references (`Shared`); what else it needs of the session, through `Hooks`.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/scheduler.h"
#include "rules/game.h"
#include "session/background_search.h"
#include "session/game_mode.h"
#include "session/screen_publisher.h"
#include "session/search_slot.h"

namespace xq {

class HintFlow {
  public:
    static constexpr int HINT_ENGINE_MS = 1800;
    static constexpr int HINT_SEARCH_DEPTH = 6;
    static constexpr int HINT_SEARCH_MS = 3000;

    struct Shared {
        const Game& game;
        const std::int64_t& generation;  // every change of game raises it
        const GameMode& mode;
        const bool& game_over;
        const bool& thinking;   // the computer is thinking
        const bool& animating;  // a move is sliding
        const bool& active;     // a game is on the board
    };
    struct Hooks {
        std::function<int()> human_side;
        // The puzzle's next stored move while the player follows it (NO_MOVE otherwise).
        std::function<Move()> solution;
        std::function<bool()> puzzle;      // the game is an endgame puzzle
        std::function<bool()> use_engine;  // the engine answers hints
        std::function<void(int time_ms, int threads, int multipv)> ask_engine;
        std::function<void(const std::string&)> status;
        std::function<void()> offer;         // no hint left: the offer of more
        std::function<void()> uses_changed;  // uses() changed: the badges
        std::function<void()> clear_selection;
        std::function<void()> save;  // the unfinished game, with its counts
    };

    // `search` is the built-in hint search (empty: it never finds a move).
    HintFlow(Shared shared, ScreenPublisher& view, Scheduler& scheduler, BuiltinSearchFn search,
             Hooks hooks);
    ~HintFlow();
    HintFlow(const HintFlow&) = delete;
    HintFlow& operator=(const HintFlow&) = delete;

    // The hint button.
    void press() { _on_hint_pressed(); }
    // The engine's move for this hint's request (already matched to it).
    void on_engine_move(const Move& move);
    // A hint is on its way (the board waits for it).
    bool requested() const { return _hint_requested; }
    // The game changed under a hint on its way: its use comes back, its search stops and
    // a queued one is forgotten.
    void cancel();
    // The game ended: a hint on its way is forgotten (its late answer is refunded).
    void forget() { _hint_requested = false; }
    // Stops the search in flight without touching the counts / waits for its thread.
    void stop() { _hint_thread.cancel(); }
    void wait() { _hint_thread.search().wait(); }

    // The allowance left and the hints spent in this game (saved with it, and judged with a
    // puzzle).
    int uses() const { return _hint_uses; }
    int used() const { return _hints_used_this_game; }
    void new_game() { _hints_used_this_game = 0; }
    void reset_uses();
    void restore(int uses, int used);
    void grant(int amount);

  private:
    void _on_hint_pressed();
    Move _endgame_solution_hint();
    void _start_hint_fallback();
    void _poll_hint_search();
    void _show_hint_move(const Move& move);
    void _refund_hint();
    bool _current(std::int64_t generation, const std::string& fen) const;

    struct BuiltinJob {
        std::int64_t generation = 0;
        std::string fen;
    };

    Shared _g;
    ScreenPublisher& _view;
    BuiltinSearchFn _search;
    Hooks _hooks;
    int _hint_uses = 1;
    int _hints_used_this_game = 0;
    bool _hint_requested = false;
    bool _hint_queued = false;  // a hint search waits for the cancelled one to end
    std::optional<BuiltinJob> _hint_job;
    SearchSlot _hint_thread;
};

}  // namespace xq
