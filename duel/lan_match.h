#pragma once
// LanMatch: one game of a LAN room as each device keeps it: the board, the side to move,
// the move history (move, captured piece, mover, whether it gave check), the move codes
// and the position texts since the round's start. It accepts only legal moves, so
// whatever a peer claims, this copy only ever holds positions the rules reach.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board_state.h"
#include "rules/game_rules.h"

namespace xq::lan {

struct LanMoveRecord {
    Move move;
    int captured = 0;
    int side = 0;
    bool gives_check = false;
};

class LanMatch {
  public:
    // The position text with `first_side` to move; nothing when the text is not a position
    // or the side is not 1 or -1.
    static std::optional<LanMatch> from_start(const std::string& initial_fen, int first_side);

    // Plays one move of the side to move if it is inside and legal; false, with nothing
    // changed, otherwise.
    bool play(const Move& move);
    bool play(std::string_view code);
    // Takes back the last `n` moves (no more than were played).
    void take_back(int n);

    // The rules' verdict after the last move, including the room's own 1024-move draw.
    std::optional<GameResult> outcome() const;
    bool is_legal(const Move& move) const;

    const BoardState& board() const { return _board; }
    int turn() const { return _turn; }
    std::string fen() const { return _board.to_fen(_turn); }
    const std::string& initial_fen() const { return _initial_fen; }
    const std::vector<std::string>& codes() const { return _codes; }
    const std::vector<std::string>& positions() const { return _positions; }
    const std::vector<LanMoveRecord>& history() const { return _history; }
    // How many moves `side` takes back with an "undo": 1 when the last move was its own,
    // 2 when the one before was, else 0.
    int undo_count(int side) const;

  private:
    BoardState _board;
    int _turn = BoardState::RED;
    std::string _initial_fen;
    std::vector<std::string> _codes;
    std::vector<std::string> _positions;
    std::vector<LanMoveRecord> _history;
};

}  // namespace xq::lan
