#pragma once
// GameTrack: one game as the referee sees it. It starts from a position text, accepts only
// legal moves, and keeps what the rules and the opponents read: the move codes, the
// position texts (the start included), the side-and-check record of every move and each
// side's current run of checking moves. `outcome` asks GameRules whether the game is over.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board_state.h"
#include "rules/game_rules.h"
#include "rules/move.h"

namespace xq::play {

// The standard starting position with Red to move, as to_fen writes it.
const std::string& start_fen();

class GameTrack {
  public:
    GameTrack();  // the standard start, Red to move
    // A game from a position text: placement, then an optional side letter ("w" or "r" for
    // Red, "b" for Black; Red when absent). Nothing when the placement is malformed or the
    // side letter is something else.
    static std::optional<GameTrack> from_fen(std::string_view fen);

    // Plays one move of the side to move. False, with nothing changed, when the code is not
    // exactly a four-character code of a legal move.
    bool play(std::string_view code);
    bool play(const Move& move);

    const BoardState& board() const { return _board; }
    int side_to_move() const { return _side; }
    const std::string& initial_fen() const { return _initial_fen; }
    bool from_standard_start() const { return _initial_fen == start_fen(); }
    const std::vector<std::string>& codes() const { return _codes; }
    const std::vector<std::string>& positions() const { return _positions; }
    const std::vector<MoveSideCheck>& records() const { return _records; }
    // How many of `side`'s latest moves in a row gave check.
    int check_streak(int side) const { return side == BoardState::RED ? _streak[0] : _streak[1]; }
    std::vector<Move> legal_moves() const;
    // The rules' verdict on the current position, or nothing while the game goes on.
    std::optional<GameResult> outcome() const;

  private:
    BoardState _board;
    int _side = BoardState::RED;
    std::string _initial_fen;
    std::vector<std::string> _codes;
    std::vector<std::string> _positions;
    std::vector<MoveSideCheck> _records;
    int _streak[2] = {0, 0};
};

}  // namespace xq::play
