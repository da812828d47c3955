// The session's side of hints (HintFlow finds and shows them): a puzzle's stored solution
// as the hint source, and a watched video's reward for hints or take-backs (TopUps).
#include "session/main_screen.h"

namespace xq {

Move MainScreen::_endgame_solution_hint() {
    if (!_in_endgame()) return NO_MOVE;
    return _endgame_play.solution_hint(_current_endgame, _game);
}

void MainScreen::_grant_watch_reward(const std::string& kind) {
    if (kind == "undo") {
        _moves.set_undo_uses(_moves.undo_uses() + TOP_UP_AMOUNT);
        _update_use_badges();
    }
    if (kind == "hint") _hints.grant(TOP_UP_AMOUNT);
}

}  // namespace xq
