#pragma once
// MoveFlow: the player's hand on the board, the move on its way, the end of the game and
// the take-backs. A press selects one of the side to move's pieces and lists its legal
// targets (quiet moves and captures apart, as the board marks them), moves the selection,
// drops it, or plays the move to a target; over the network the move goes to the peer
// instead, and only a committed move the controller applies is played. A move is checked
// by Game::is_legal, slides (with its sound, a captured piece fading), and is executed
// only when its wait ends and still finds the same game and position: then it is
// recorded, the board shows it with its last move marker and ripple, the game is judged
// (Game::outcome; a network game's controller judges its own) and either ends or goes on
// with the computer's turn when it is the computer's. An ended game's result is corrected
// where the side to move has no move left (a loss, never a draw) and becomes the result
// card's texts. A take-back removes the last move (against the computer the moves back to
// the player's turn, spending one of the game's take-backs; none left: the offer of
// more); over the network it is asked of the peer.
//
// The session's state it reads comes as references (`Shared`); what else it needs of the
// session, through `Hooks`. Time comes from the Scheduler.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scheduler.h"
#include "rules/game.h"
#include "rules/game_rules.h"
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
        bool& thinking;  // the computer is thinking (an ended game clears it)
    };
    struct Hooks {
        std::function<bool()> computer_to_move;
        std::function<int()> human_side;        // the player's side against the computer
        std::function<void()> refresh;          // the texts and buttons follow the game
        std::function<void()> refresh_history;  // the take-back and review buttons
        std::function<void()> relayout;
        std::function<void()> captured;  // a piece was taken or given back: the trays
        // The move of `mover` is on the board and in the game (before it is judged).
        std::function<void(int mover)> executed;
        std::function<void()> save;  // the unfinished game
        std::function<void()> run_computer;
        // The game ended: what the session drops with it (searches, a hint on its way, the
        // saved unfinished game).
        std::function<void()> ended;
        // The puzzle's target judged with the result (0: a draw); true: success recorded.
        std::function<bool(int winner)> record;
        // The result card and the rest of the ended game's screen.
        std::function<void(const ResultOverlayView&)> show_result;
        std::function<void()> hide_result;
        std::function<void(const std::string&, TextInk)> status;
        // Take-backs: a review shown ends first; the offer of more; the allowance changed;
        // the game's asynchronous work is void; the moves are back (check notice, counts).
        std::function<void()> stop_review;
        std::function<void()> offer_undo;
        std::function<void()> uses_changed;
        std::function<void()> invalidate;
        std::function<void()> taken_back;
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

    // Judges the game as it stands: it ends, or the computer moves when it is its turn.
    void check_game_end() { _check_game_end(); }
    // Ends the game (`reason` in the result card's words; "" for none).
    void end_game(int winner, bool drawn, const std::string& reason) {
        _end_game(winner, drawn, reason);
    }
    bool game_over() const { return _game_over; }
    // A reference, for the parts that must read it as it changes.
    const bool& game_over_flag() const { return _game_over; }
    // A game set up or restored ended or not; ending it here shows no result.
    void set_game_over(bool over) { _game_over = over; }
    // The result of the game that ended (shown or not); its card's texts.
    const ResultOverlayView& result() const { return _result; }
    ResultOverlayView& result() { return _result; }

    // The take-back button.
    void undo() { _undo_move(); }
    // The take-backs left in this game against the computer.
    int undo_uses() const { return _undo_uses; }
    void set_undo_uses(int uses) { _undo_uses = uses; }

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
    void _check_game_end();
    void _check_game_end(const std::optional<GameResult>& result);
    void _end_game(int winner, bool drawn, const std::string& reason);
    void _undo_move();
    void _undo_last();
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
    bool _game_over = false;
    ResultOverlayView _result;
    int _undo_uses = 1;
};

}  // namespace xq
