#pragma once
// The saved game both stall benches resume: a middle game after five opening moves with
// Black, the computer, to move. Kept in one place so the core and the window benches
// measure the same search (as a puzzle it is played as an endgame: depth 9, 12 s, no book).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rules/board_state.h"
#include "rules/move.h"
#include "session/main_screen.h"

namespace xq::bench {

inline nlohmann::json midgame_resume() {
    const std::vector<std::string> moves = {"h2e2", "h9g7", "b0c2", "b9c7", "c3c4"};
    BoardState b;
    b.reset();
    const std::string start = b.to_fen(BoardState::RED);
    for (const std::string& code : moves) {
        const Move m = BoardState::ucci_to_move(code);
        b.make_move(m.from(), m.to());
    }
    return {{"schema", 1},
            {"initial_fen", start},
            {"fen", b.to_fen(BoardState::BLACK)},
            {"moves", moves},
            {"mode", MainScreen::MODE_AI},
            {"difficulty", 5},
            {"player_side", BoardState::RED},
            {"puzzle", {{"title", "中局"}}}};
}

}  // namespace xq::bench
