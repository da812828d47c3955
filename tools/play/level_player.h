#pragma once
// LevelPlayer: the built-in opponent at one of the six levels of play, driven the way the
// game's computer turn drives it: the level's depth, time, mistake, book and noise; a new
// playing style drawn at the level's rate (always on the first search of a game); style 0
// at the top level; the no-check rule after three checks in a row at levels 0..3; the
// game's move codes and position texts for the books and the repetition policy.
//
// Front ends (the match runner, the engine wrapper) may override the depth and time, cap
// the time, or limit the nodes. The clock is the front end's: tools read the real one.
#include <cstdint>
#include <functional>
#include <string>

#include "ai/ai_clock.h"
#include "ai/book_ai.h"
#include "ai/difficulty_levels.h"
#include "tools/play/game_track.h"

namespace xq::play {

inline constexpr int MAX_AI_CHECK_STREAK = 3;
inline constexpr double AI_STYLES[4] = {-1.0, -0.5, 0.5, 1.0};

struct SearchLimits {
    int depth = 0;           // 0: the level's depth
    int time_ms = 0;         // 0: the level's time
    int time_cap_ms = 0;     // 0: no cap; otherwise the time is at most this
    std::int64_t nodes = 0;  // 0: no node limit
};

class LevelPlayer {
  public:
    // `level` is clamped to 0..5. Model files are read from `asset_dir` once, here; a
    // missing folder leaves the opponent on its defaults.
    LevelPlayer(int level, MonotonicClock clock, std::string asset_dir, std::uint64_t seed);

    int level() const { return _level; }
    const DifficultyLevel& row() const { return DIFFICULTY[static_cast<std::size_t>(_level)]; }
    // A new game: the style goes back to 0 and the first search draws one (at levels that
    // draw styles); the random source is reseeded so a game can be replayed.
    void new_game(std::uint64_t seed);
    // The move for the side to move of `game`, or NO_MOVE when it has none.
    Move choose(const GameTrack& game, const SearchLimits& limits = {});
    double style() const { return _style; }

    // The opponent itself, for stop requests, node counts and iteration reports.
    BookAI& ai() { return _ai; }

  private:
    int _level;
    BookAI _ai;
    AiRandom _rng;
    double _style = 0.0;
    int _searches = 0;
};

}  // namespace xq::play
