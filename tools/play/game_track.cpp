/*
 * Keeps one game as a board, the side to move and the histories the rules judge by. Both ways of
 * starting store the initial position as the first entry, and each played move adds one code, one
 * record and one position, so there is always one position more than there are codes. outcome
 * hands all of this to GameRules.
 */
#include "tools/play/game_track.h"

#include <algorithm>

namespace xq::play {

const std::string& start_fen() {
    static const std::string fen = BoardState().to_fen(BoardState::RED);
    return fen;
}

GameTrack::GameTrack() : _initial_fen(start_fen()), _positions{start_fen()} {}

std::optional<GameTrack> GameTrack::from_fen(std::string_view fen) {
    GameTrack game;
    if (game._board.from_fen(fen) < 0) return std::nullopt;
    const std::size_t space = fen.find(' ');
    int side = BoardState::RED;
    if (space != std::string_view::npos) {
        std::string_view rest = fen.substr(space);
        const std::size_t start = rest.find_first_not_of(' ');
        if (start != std::string_view::npos) {
            // Without a further space, npos - start still exceeds what is left, so substr takes
            // the rest.
            rest = rest.substr(start, rest.find(' ', start) - start);
            if (rest == "b")
                side = BoardState::BLACK;
            else if (rest != "w" && rest != "r")
                return std::nullopt;
        }
    }
    game._side = side;
    game._initial_fen = game._board.to_fen(side);
    game._positions = {game._initial_fen};
    return game;
}

bool GameTrack::play(std::string_view code) {
    if (code.size() != 4) return false;
    const Move m = BoardState::ucci_to_move(code);
    return !m.is_none() && play(m);
}

bool GameTrack::play(const Move& move) {
    const std::vector<Move> legal = legal_moves();
    if (std::find(legal.begin(), legal.end(), move) == legal.end()) return false;
    _board.make_move(move.from(), move.to());
    // Asks whether the opponent is now in check, so it must run before _side is flipped. A move
    // without check resets the mover's streak to 0.
    const bool check = _board.is_in_check(-_side);
    int& streak = _side == BoardState::RED ? _streak[0] : _streak[1];
    streak = check ? streak + 1 : 0;
    _records.push_back({_side, check});
    _codes.push_back(BoardState::move_to_ucci(move));
    _side = -_side;
    _positions.push_back(_board.to_fen(_side));
    return true;
}

std::vector<Move> GameTrack::legal_moves() const {
    // Generation runs on a copy, leaving the game's board untouched.
    BoardState scratch = _board;
    return scratch.generate_moves(_side);
}

std::optional<GameResult> GameTrack::outcome() const {
    return GameRules::outcome(_board, _side, _positions, _records, legal_moves());
}

}  // namespace xq::play
