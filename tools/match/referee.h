#pragma once
// The referee of one game: the opening line is played first, then the players move in
// turn under GameRules. An illegal move, or no answer, loses for the mover; checkmate,
// stalemate, perpetual check and repetition end the game as the rules say; a game that
// reaches the ply cap (counted after the opening) is a draw.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/match/openings.h"
#include "tools/match/players.h"

namespace xq::match {

inline constexpr int DEFAULT_MAX_PLIES = 300;

// Reasons the referee adds to the rules' own ("将死", "困毙", "长将判负", "重复局面").
inline constexpr const char* REASON_ILLEGAL = "illegal move";
inline constexpr const char* REASON_NO_ANSWER = "no answer";
inline constexpr const char* REASON_PLY_CAP = "ply cap";

struct GameRecord {
    int index = 0;
    int opening = 0;
    std::string red;
    std::string black;
    std::string initial_fen;  // where the opening line starts; the line is part of `moves`
    int opening_plies = 0;
    std::vector<std::string> moves;
    int winner = 0;  // RED, BLACK or 0
    std::string reason;
    std::string detail;  // the illegal code or the player's error, when there is one
};

GameRecord play_game(Player& red, Player& black, const Opening& opening, std::uint64_t seed,
                     int max_plies = DEFAULT_MAX_PLIES);

// "1-0", "0-1" or "1/2-1/2".
std::string result_text(int winner);

}  // namespace xq::match
