/*
 * Runs one game between two players and records how it ended. play_game replays the opening,
 * readies both players, then loops: it asks the rules for a result, tests the ply cap, and plays
 * the code chosen by the side to move. Each ending goes through `finish`, which fills in winner,
 * reason and moves together.
 */
#include "tools/match/referee.h"

#include "tools/play/game_track.h"

namespace xq::match {

GameRecord play_game(Player& red, Player& black, const Opening& opening, std::uint64_t seed,
                     int max_plies) {
    GameRecord rec;
    rec.red = red.name();
    rec.black = black.name();
    play::GameTrack game;
    if (!opening.start.empty()) {
        if (auto from = play::GameTrack::from_fen(opening.start)) game = std::move(*from);
    }
    rec.initial_fen = game.initial_fen();
    // The results are not checked here; the line is expected to have passed parse_openings.
    for (const std::string& code : opening.moves) game.play(code);
    rec.opening_plies = static_cast<int>(game.codes().size());

    auto finish = [&](int winner, std::string reason, std::string detail = {}) {
        rec.winner = winner;
        rec.reason = std::move(reason);
        rec.detail = std::move(detail);
        rec.moves = game.codes();
        return rec;
    };

    // Red is readied first, so Red loses if neither can start.
    if (!red.new_game(seed)) return finish(BoardState::BLACK, REASON_NO_ANSWER, red.last_error());
    if (!black.new_game(seed + 1))
        return finish(BoardState::RED, REASON_NO_ANSWER, black.last_error());

    for (int ply = 0;; ++ply) {
        // Tested before the cap, so a mate on the last allowed ply still wins.
        if (const auto result = game.outcome())
            return finish(result->winner, end_reason_text(result->reason));
        if (ply >= max_plies) return finish(0, REASON_PLY_CAP);
        const int side = game.side_to_move();
        Player& mover = side == BoardState::RED ? red : black;
        const std::string code = mover.choose(game);
        if (code.empty()) return finish(-side, REASON_NO_ANSWER, mover.last_error());
        if (!game.play(code)) return finish(-side, REASON_ILLEGAL, code.substr(0, 16));
    }
}

std::string result_text(int winner) {
    return winner == BoardState::RED ? "1-0" : winner == BoardState::BLACK ? "0-1" : "1/2-1/2";
}

}  // namespace xq::match
