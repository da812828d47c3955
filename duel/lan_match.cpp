#include "duel/lan_match.h"

#include <algorithm>

#include "duel/lan_protocol.h"

namespace xq::lan {

std::optional<LanMatch> LanMatch::from_start(const std::string& initial_fen, int first_side) {
    if (first_side != BoardState::RED && first_side != BoardState::BLACK) return std::nullopt;
    LanMatch m;
    if (m._board.from_fen(initial_fen) < 0) return std::nullopt;
    m._turn = first_side;
    m._initial_fen = m._board.to_fen(first_side);
    m._positions.push_back(m._initial_fen);
    return m;
}

bool LanMatch::is_legal(const Move& move) const {
    if (!is_inside(move)) return false;
    BoardState scratch = _board;
    MoveList legal;
    scratch.generate_moves(_turn, legal);
    return std::find(legal.begin(), legal.end(), move) != legal.end();
}

bool LanMatch::play(const Move& move) {
    if (!is_legal(move)) return false;
    const int captured = _board.make_move(move.from(), move.to());
    const bool check = _board.is_in_check(-_turn);
    _history.push_back({move, captured, _turn, check});
    _codes.push_back(BoardState::move_to_ucci(move));
    _turn = -_turn;
    _positions.push_back(_board.to_fen(_turn));
    return true;
}

bool LanMatch::play(std::string_view code) {
    if (code.size() != 4) return false;
    const Move m = BoardState::ucci_to_move(code);
    return !m.is_none() && play(m);
}

void LanMatch::take_back(int n) {
    for (; n > 0 && !_history.empty(); --n) {
        const LanMoveRecord r = _history.back();
        _history.pop_back();
        _codes.pop_back();
        _positions.pop_back();
        _board.undo_move(r.move.from(), r.move.to(), r.captured);
        _turn = r.side;
    }
}

int LanMatch::undo_count(int side) const {
    const std::size_t n = _history.size();
    if (n >= 1 && _history[n - 1].side == side) return 1;
    if (n >= 2 && _history[n - 2].side == side) return 2;
    return 0;
}

std::optional<GameResult> LanMatch::outcome() const {
    std::vector<MoveSideCheck> records;
    records.reserve(_history.size());
    for (const auto& r : _history) records.push_back({r.side, r.gives_check});
    BoardState scratch = _board;
    const std::vector<Move> legal = scratch.generate_moves(_turn);
    auto result = GameRules::outcome(_board, _turn, _positions, records, legal);
    if (!result && static_cast<int>(_history.size()) >= MAX_MOVES)
        result = GameResult{0, "步数上限"};
    return result;
}

}  // namespace xq::lan
