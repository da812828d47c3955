// Game: playing, taking back and reading one game's record.
#include "rules/game.h"

#include <algorithm>
#include <cstdint>

namespace xq {

// Takes the second space-separated field and skips repeated spaces before it. The match is
// case-sensitive, so "W" gives nothing, and later fields are not looked at.
std::optional<int> fen_side(std::string_view text) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return BoardState::RED;
    const std::size_t start = text.find_first_not_of(' ', space);
    if (start == std::string_view::npos) return BoardState::RED;
    // If no space follows the field, find returns npos and the count becomes huge; substr cuts it
    // at the end of the text.
    const std::string_view field = text.substr(start, text.find(' ', start) - start);
    if (field == "w" || field == "r") return BoardState::RED;
    if (field == "b") return BoardState::BLACK;
    return std::nullopt;
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// usable.
const std::string& Game::standard_start_fen() {
    static const std::string fen = BoardState().to_fen(BoardState::RED);
    return fen;
}

Game::Game() : Game(BoardState(), BoardState::RED) {}

// Any side other than BLACK becomes RED. The later initialisers read _start_side, which relies on
// it being declared before them. _positions starts with one entry, so fen() and initial_fen() have
// text to return even before a move.
Game::Game(const BoardState& start, int side_to_move)
    : _start(start),
      _start_side(side_to_move == BoardState::BLACK ? BoardState::BLACK : BoardState::RED),
      _board(start),
      _side(_start_side),
      _positions{start.to_fen(_start_side)} {}

std::optional<Game> Game::from_fen(std::string_view fen) {
    BoardState board;
    if (board.from_fen(fen) < 0) return std::nullopt;
    const std::optional<int> side = fen_side(fen);
    if (!side) return std::nullopt;
    return Game(board, *side);
}

bool Game::play(std::string_view code) {
    if (code.size() != 4) return false;
    const Move m = BoardState::ucci_to_move(code);
    return !m.is_none() && play(m);
}

// The legality test comes before any change, so a refused move leaves the record alone. The board,
// side and three lists then advance together, keeping _positions one entry longer than _moves.
bool Game::play(const Move& move) {
    if (!is_legal(move)) return false;
    const int mover = _side;
    // Must be read before make_move, which empties the `from` point.
    const int piece = _board.get_piece(move.from());
    const int captured = _board.make_move(move.from(), move.to());
    const bool check = _board.is_in_check(-mover);
    std::string code = BoardState::move_to_ucci(move);
    // The record copies the code; only afterwards is the string moved into _codes.
    _moves.push_back({move.from(), move.to(), piece, captured, mover, check, code});
    _codes.push_back(std::move(code));
    _side = -mover;
    // The side is flipped first, so the text names the player who moves next.
    _positions.push_back(_board.to_fen(_side));
    _legal_known = false;
    return true;
}

// Mirrors play: each list loses one entry, and the start text always remains in _positions.
bool Game::take_back() {
    if (_moves.empty()) return false;
    const MoveRecord r = _moves.back();
    _board.undo_move(r.from, r.to, r.captured);
    _side = r.side;
    _moves.pop_back();
    _codes.pop_back();
    _positions.pop_back();
    _legal_known = false;
    return true;
}

std::vector<MoveSideCheck> Game::side_checks() const {
    std::vector<MoveSideCheck> out;
    out.reserve(_moves.size());
    for (const MoveRecord& r : _moves) out.push_back({r.side, r.gives_check});
    return out;
}

// Walks from the newest move back, skipping the other side's moves, and stops at the first move of
// `side` without check. If its moves gave no check, check, check, the streak is 2.
int Game::check_streak(int side) const {
    int streak = 0;
    for (auto it = _moves.rbegin(); it != _moves.rend(); ++it) {
        if (it->side != side) continue;
        if (!it->gives_check) break;
        ++streak;
    }
    return streak;
}

// A `plies` beyond the game's length is cut to it, which is how the SIZE_MAX default means the
// whole game. The codes keep their sign.
std::vector<int> Game::captured_by(int side, std::size_t plies) const {
    std::vector<int> out;
    const std::size_t n = std::min(plies, _moves.size());
    for (std::size_t i = 0; i < n; ++i)
        if (_moves[i].captured != 0 && _moves[i].side == side) out.push_back(_moves[i].captured);
    return out;
}

// Undoes moves from a copy of the current board, newest first, since each undo needs the position
// right after its move. With 10 moves, ply 7 undoes moves 9, 8 and 7; a ply past the end returns
// the current board.
BoardState Game::position_at(std::size_t ply) const {
    BoardState b = _board;
    for (std::size_t i = _moves.size(); i > ply; --i) {
        const MoveRecord& r = _moves[i - 1];
        b.undo_move(r.from, r.to, r.captured);
    }
    return b;
}

int Game::side_at(std::size_t ply) const {
    if (ply >= _moves.size()) return _side;
    return _moves[ply].side;
}

// Fills the cache on first use after a change; play and take_back mark it stale. The reference
// points to that cache, so its contents change when the moves are next recomputed.
const std::vector<Move>& Game::legal_moves() const {
    if (!_legal_known) {
        // generate_moves is not const, so it runs on a copy of the board.
        BoardState scratch = _board;
        _legal = scratch.generate_moves(_side);
        _legal_known = true;
    }
    return _legal;
}

bool Game::is_legal(const Move& move) const {
    const auto& legal = legal_moves();
    return std::find(legal.begin(), legal.end(), move) != legal.end();
}

std::optional<GameResult> Game::outcome() const {
    return GameRules::outcome(_board, _side, _positions, side_checks(), legal_moves());
}

}  // namespace xq
