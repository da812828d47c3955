#include "tools/play/level_player.h"

#include <algorithm>

namespace xq::play {

LevelPlayer::LevelPlayer(int level, MonotonicClock clock, std::string asset_dir, std::uint64_t seed)
    : _level(std::clamp(level, 0, 5)),
      _ai(std::move(clock), std::move(asset_dir), seed),
      _rng(seed ^ 0x9e3779b97f4a7c15ULL) {
    _ai.load_evaluation_profile();
}

void LevelPlayer::new_game(std::uint64_t seed) {
    _ai.set_seed(seed);
    _rng.seed(seed ^ 0x9e3779b97f4a7c15ULL);
    _style = 0.0;
    _searches = 0;
}

Move LevelPlayer::choose(const GameTrack& game, const SearchLimits& limits) {
    const DifficultyLevel& r = row();
    int depth = limits.depth > 0 ? limits.depth : r.depth;
    int time = limits.time_ms > 0 ? limits.time_ms : r.time;
    if (limits.time_cap_ms > 0) time = std::min(time, limits.time_cap_ms);

    // The style rule of the computer's turn: a fresh draw on the first search of the game
    // or at the level's rate; the top level plays without style.
    if (r.style_rand > 0.0 && (_searches == 0 || _rng.uniform() < r.style_rand))
        _style = AI_STYLES[_rng.below(4)];
    else if (_level >= 5)
        _style = 0.0;
    ++_searches;

    const int side = game.side_to_move();
    const int streak = game.check_streak(side);
    const bool no_check = _level <= 3 && streak >= MAX_AI_CHECK_STREAK;
    // The opening book follows codes from the standard start; from any other start the
    // codes would be read against the wrong position, so the book stays closed there.
    const double book = game.from_standard_start() ? r.book : 0.0;

    _ai.set_node_limit(limits.nodes);
    BoardState board = game.board();
    return _ai.best_move(board, side, depth, time, r.mistake, _style, book, r.noise, no_check,
                         game.codes(), false, game.positions(), streak);
}

}  // namespace xq::play
