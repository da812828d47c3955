#pragma once
// Time and chance for the computer opponents. Both are injected: the game passes a steady
// clock and a seed, tests pass a fake clock and a fixed seed, so a search is repeatable.
#include <cstdint>
#include <functional>
#include <random>

#include "platform/scheduler.h"

namespace xq {

// Monotonic milliseconds (any origin). An empty clock reads as a constant 0, which makes
// every deadline lie in the future: searches then stop only at their depth or node limit.
using MonotonicClock = std::function<std::int64_t()>;

// A clock reading a scheduler's monotonic time. The scheduler must outlive the clock.
inline MonotonicClock clock_of(const Scheduler& scheduler) {
    return [&scheduler] { return scheduler.now_ms(); };
}

// The opponents' random source. Draws are derived from the raw 64-bit output by fixed
// formulas, so a seed gives the same choices with every standard library.
class AiRandom {
  public:
    explicit AiRandom(std::uint64_t seed = 0) : _engine(seed) {}
    void seed(std::uint64_t s) { _engine.seed(s); }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(_engine() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [lo, hi].
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform integer in [0, n); 0 when n <= 0.
    int below(int n) {
        if (n <= 0) return 0;
        int i = static_cast<int>(uniform() * n);
        return i < n ? i : n - 1;
    }

  private:
    std::mt19937_64 _engine;
};

}  // namespace xq
