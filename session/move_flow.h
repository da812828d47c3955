#pragma once
// MoveFlow: the player's hand on the board and the move on its way. A press selects one
// of the side to move's pieces and lists its legal targets (quiet moves and captures
// apart, as the board marks them), moves the selection, drops it, or plays the move to a
// target; over the network the move goes to the peer instead, and only a committed move
// the controller applies is played. A move is checked by Game::is_legal, slides (with its
// sound, a captured piece fading), and is executed only when its wait ends and still
// finds the same game and position: then it is recorded, the board shows it with its last
// move marker and ripple, and the session answers it through `Hooks::executed`.
//
// The session's state it reads comes as references (`Shared`); what else it needs of the
// session, through `Hooks`. Time comes from the Scheduler.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scheduler.h"
#include "rules/game.h"
#include "session/game_mode.h"
#include "session/lan_board_hooks.h"
#include "session/screen_publisher.h"

namespace xq {

class MoveFlow {
  public:
    static constexpr int MOVE_ANIM_MS = 500;  // the slide
    static constexpr int MOVE_FADE_MS = 300;  // a captured piece fades out
    static constexpr int MOVE_WAIT_MS = 600;  // slide plus a short settle
    static constexpr double RIPPLE_SCALE = 1.28;

    struct Shared {
        Game& game;
        const std::int64_t& generation;  // every change of game raises it
        const GameMode& mode;
        const bool& game_over;
        const bool& thinking;  // the computer is thinking
    };
    struct Hooks {
        std::function<bool()> computer_to_move;
        std::function<void()> selection_changed;  // the texts and buttons follow it
        std::function<void()> captured;           // a move took a piece: the trays
        // The move of `mover` is on the board and in the game: the session's answer.
        std::function<void(int mover)> executed;
        std::function<void()> slide_done;  // a slide ended with its move executed
    };

    // `lan` is the network game's controller (absent outside network games).
    MoveFlow(Shared shared, ScreenPublisher& view, Scheduler& scheduler, LanBoardHooks* lan,
             Hooks hooks);
    MoveFlow(const MoveFlow&) = delete;
    MoveFlow& operator=(const MoveFlow&) = delete;

    // A board press while nothing outside the game blocks it (the game over, the computer
    // thinking or to move, a slide, a network game that does not take a move now: ignored).
    void press(Point point);
    // The press as the selection takes it.
    void click(Point point) { _handle_click(point); }
    void select(Point point) { _select(point); }
    void clear_selection() { _clear_selection(); }
    // A fresh position: no selection, told to nobody (the caller redraws the board).
    void forget_selection();

    // Plays one move; `done` runs after the move was executed or dropped.
    void animate(Point from, Point to, std::function<void()> done = {}) {
        _animate_move(from, to, std::move(done));
    }
    void execute(Point from, Point to) { _execute_move(from, to); }
    // The slide in flight is void (its wait still ends, and runs its `done`).
    void cancel();

    Point selected() const { return _selected_pos; }
    const std::vector<Point>& move_targets() const { return _legal_moves; }
    const std::vector<Point>& capture_targets() const { return _legal_captures; }
    // A move is sliding (a reference, for the parts that must read it as it changes).
    const bool& animating() const { return _animating; }

  private:
    struct Animation {
        std::int64_t generation = 0;
        std::string fen;
        Point from, to;
        std::function<void()> done;
    };

    void _handle_click(Point point);
    void _select(Point point);
    void _clear_selection();
    void _animate_move(Point from, Point to, std::function<void()> done);
    void _finish_animation(const std::shared_ptr<Animation>& anim);
    void _execute_move(Point from, Point to);
    bool _lan_blocks_input() const;
    bool _lan_blocks_play() const;

    Shared _g;
    ScreenPublisher& _view;
    Scheduler& _scheduler;
    LanBoardHooks* _lan;
    Hooks _hooks;
    Point _selected_pos;
    std::vector<Point> _legal_moves;
    std::vector<Point> _legal_captures;
    bool _animating = false;
    std::shared_ptr<Animation> _animation;
};

}  // namespace xq
