#pragma once
// A match between two players, A and B: game i uses opening i / 2 (wrapping around the
// list), with A on Red in even games and on Black in odd ones, so every opening is played
// once with each colour. Workers run games in parallel, each with its own pair of
// players; finished games go to the record sink in the order they finish.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/match/openings.h"
#include "tools/match/players.h"
#include "tools/match/referee.h"

namespace xq::match {

using PlayerFactory = std::function<std::unique_ptr<Player>()>;

struct MatchConfig {
    PlayerFactory a;
    PlayerFactory b;
    std::vector<Opening> openings;
    int games = 0;        // 0: two per opening
    int concurrency = 1;  // workers, at least 1
    int max_plies = DEFAULT_MAX_PLIES;
    std::uint64_t seed = 1;
    // Called under a lock for every finished game with the running score.
    std::function<void(const GameRecord&, bool a_is_red)> on_game;
};

struct MatchResult {
    int wins = 0;  // for A
    int draws = 0;
    int losses = 0;
    std::vector<GameRecord> games;  // by game index
};

MatchResult run_match(const MatchConfig& config);

// The Elo difference of A over B from its score, with the half-width of its 95 %
// interval (normal approximation of the per-game score). A perfect or null score has no
// finite estimate: the score is then taken as half a game short of it and `bound` set.
struct EloEstimate {
    double diff = 0.0;
    double error = 0.0;
    bool bound = false;
};
EloEstimate elo_estimate(int wins, int draws, int losses);

// "<A> vs <B>: W wins, D draws, L losses (N games); Elo +d +/- e (95%)".
std::string result_line(const std::string& a, const std::string& b, const MatchResult& result);

// One game as a JSON line: index, opening, players, the initial position, the move codes
// (opening included, with its length), the result and its reason.
std::string record_json(const GameRecord& record);

}  // namespace xq::match
