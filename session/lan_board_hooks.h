#pragma once
// What the game session asks of the network game's board-side controller. The controller
// drives the session through its public operations; the session only asks these
// questions and forwards the player's intentions. Absent outside network games.
#include <string>

#include "rules/move.h"

namespace xq {

class LanBoardHooks {
  public:
    virtual ~LanBoardHooks() = default;
    virtual bool can_move() const = 0;
    virtual void send_move(Point from, Point to) = 0;
    // A committed network move is being applied (only then may moves be played).
    virtual bool applying_move() const = 0;
    virtual int local_side() const = 0;
    virtual void check_game_end() = 0;
    virtual void request_operation(const std::string& op) = 0;  // "undo" or "restart"
    virtual bool connected() const = 0;
    virtual bool operation_pending() const = 0;
    virtual bool input_pending() const = 0;
    virtual std::string notice() const = 0;
    virtual void refresh_buttons() = 0;
    // Asks to leave (confirming while a game runs); calls back `_show_menu(true)` when done.
    virtual void request_exit() = 0;
    virtual bool handle_back() = 0;
    virtual void pause_rendering() = 0;
    // Re-applies the network session's current snapshot (after the background).
    virtual void resync() = 0;
};

}  // namespace xq
