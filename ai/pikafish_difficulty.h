#pragma once
// PikafishDifficulty: the six levels applied to a full-strength engine answer. The engine
// is asked for a level-dependent number of ranked lines; afterwards the best move may be
// replaced by a random legal move or by a weaker line whose score loss against the best
// line lies inside the level's window.
//
// The random source belongs to the caller and is drawn in a fixed order, each draw only
// when reached: the random-move test, the random move's index, the mistake test, the
// chosen line's index. A fixed seed therefore replays the same choices.
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "ai/ai_clock.h"
#include "rules/move.h"

namespace xq {

struct EngineLevelProfile {
    int multipv;
    double random;   // chance of a random legal move other than the best
    double mistake;  // chance, without a random move, of looking for a weaker line
    int min_loss;    // centipawn loss window of a weaker line, both ends included
    int max_loss;
};

class PikafishDifficulty {
  public:
    static constexpr std::array<EngineLevelProfile, 6> PROFILES = {{
        {8, 0.8, 0.95, 180, 1500},
        {8, 0.45, 0.82, 140, 1100},
        {6, 0.12, 0.65, 80, 650},
        {4, 0.0, 0.35, 35, 300},
        {3, 0.0, 0.12, 20, 100},
        {1, 0.0, 0.0, 0, 0},
    }};

    // A uniform number in [0, 1) per call.
    using Uniform = std::function<double()>;

    static const EngineLevelProfile& profile(int level);
    static int multipv_for(int level);

    // `candidates`: the engine's candidate records ("move", "depth", "rank", "cp" or
    // "mate"); anything malformed in them is skipped. `legal`: the side to move's legal
    // moves. Returns the move to play.
    static Move choose_move(const Move& best, const nlohmann::json& candidates,
                            const std::vector<Move>& legal, int level, const Uniform& uniform);
    static Move choose_move(const Move& best, const nlohmann::json& candidates,
                            const std::vector<Move>& legal, int level, AiRandom& random);
};

}  // namespace xq
