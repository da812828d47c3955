#pragma once
// Training positions from self-play: games of the built-in opponent's own levels (with
// their noise, mistakes and styles) from the match runner's opening lines, from the
// standard start after a few random moves, and from random handicap starts, played on
// into middle games and endings. Searches stop at node limits, never at a clock, and
// every game has its own seed, so a run gives the same positions on any machine and with
// any number of threads.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/train/data_files.h"

namespace xq::train {

struct SelfPlayConfig {
    int games = 2400;
    int max_plies = 240;
    std::uint64_t seed = 16;
    int jobs = 4;
    std::vector<std::string> opening_lines;  // move codes per line, from the standard start
};

struct SelfPlayGame {
    std::vector<std::string> fens;  // the position before every move (side to move included)
    double red_result = 0.5;        // 1 Red won, 0 Black won, 0.5 draw; -1 cut at max_plies
    int level = 0;                  // the weaker side's level
};

// Game `index` of a run: its start, levels and seeds follow from (seed, index) alone.
SelfPlayGame play_training_game(const SelfPlayConfig& config, int index);
// All games, in index order.
std::vector<SelfPlayGame> play_training_games(const SelfPlayConfig& config);
// The positions of the games, each text once (its first occurrence), with the result for
// its side to move.
std::vector<PositionRecord> unique_positions(const std::vector<SelfPlayGame>& games,
                                             int min_ply = 2);

}  // namespace xq::train
