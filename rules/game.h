#pragma once
// Game: one game of Xiangqi as a value. It holds the start position and its side to move,
// then one record per move played (piece, capture, check, the move code as entered), the
// position text after every move (the repetition rule's keys) and each side's captures.
// Only legal moves enter it; `take_back` removes the last one. Everything that keeps or
// replays a game (the session, its snapshots, review, notation, the match referee) reads
// this one record, so no owner keeps a parallel history.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board_state.h"
#include "rules/game_rules.h"
#include "rules/move.h"

namespace xq {

// One move of a game.
struct MoveRecord {
    Point from;
    Point to;
    int piece = 0;             // the piece that moved
    int captured = 0;          // the piece that stood on `to`, 0 for none
    int side = 0;              // the mover
    bool gives_check = false;  // the mover's opponent is in check after the move
    std::string code;          // the four-character move code
    Move move() const { return Move{from.x, from.y, to.x, to.y}; }
    friend bool operator==(const MoveRecord&, const MoveRecord&) = default;
};

// The side field of a position text: "w" for Red and "b" for Black as to_fen writes them;
// "r" (another spelling of Red) and a text without the field read as Red. Nothing for
// any other field.
std::optional<int> fen_side(std::string_view text);

class Game {
  public:
    Game();  // the standard start, Red to move
    Game(const BoardState& start, int side_to_move);
    // A game from a position text: a well-formed placement and a side field fen_side
    // reads. Nothing otherwise.
    static std::optional<Game> from_fen(std::string_view fen);
    // The standard starting position with Red to move, as to_fen writes it.
    static const std::string& standard_start_fen();

    // Plays one move of the side to move. False, with nothing changed, when it is not
    // legal (a code must be exactly four characters).
    bool play(const Move& move);
    bool play(std::string_view code);
    // Takes back the last move; false when there is none.
    bool take_back();

    const BoardState& board() const { return _board; }
    int side_to_move() const { return _side; }
    const std::string& fen() const { return _positions.back(); }
    const BoardState& start() const { return _start; }
    int start_side() const { return _start_side; }
    const std::string& initial_fen() const { return _positions.front(); }
    bool from_standard_start() const { return initial_fen() == standard_start_fen(); }

    std::size_t size() const { return _moves.size(); }
    bool empty() const { return _moves.empty(); }
    const std::vector<MoveRecord>& moves() const { return _moves; }
    const std::vector<std::string>& codes() const { return _codes; }
    // The start text, then the text after every move.
    const std::vector<std::string>& positions() const { return _positions; }
    std::vector<MoveSideCheck> side_checks() const;
    // How many of `side`'s latest moves in a row gave check.
    int check_streak(int side) const;
    // `side`'s captures in the order made, over the first `plies` moves (all by default).
    std::vector<int> captured_by(int side, std::size_t plies = SIZE_MAX) const;
    // The position before move `ply` (after all of them at size()), and its side to move.
    BoardState position_at(std::size_t ply) const;
    int side_at(std::size_t ply) const;

    // The side to move's legal moves (computed once per position).
    const std::vector<Move>& legal_moves() const;
    bool is_legal(const Move& move) const;
    // The rules' verdict on the current position, or nothing while the game goes on.
    std::optional<GameResult> outcome() const;

    // Equal games: same start and same moves.
    friend bool operator==(const Game& a, const Game& b) {
        return a._positions.front() == b._positions.front() && a._codes == b._codes;
    }

  private:
    BoardState _start;
    int _start_side = BoardState::RED;
    BoardState _board;
    int _side = BoardState::RED;
    std::vector<MoveRecord> _moves;
    std::vector<std::string> _codes;
    std::vector<std::string> _positions;
    mutable std::vector<Move> _legal;
    mutable bool _legal_known = false;
};

}  // namespace xq
