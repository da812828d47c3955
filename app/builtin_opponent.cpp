#include "app/builtin_opponent.h"

#include <atomic>
#include <chrono>
#include <random>

#include "ai/book_ai.h"

namespace xq {

namespace {

std::int64_t steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

BuiltinSearchFn make_builtin_search(const std::string& assets_dir) {
    // Each search draws its own seed, so two games never repeat each other's choices.
    auto seeds = std::make_shared<std::atomic<std::uint64_t>>(std::random_device{}());
    return [assets_dir, seeds](const BuiltinSearchRequest& r) {
        const std::uint64_t seed = seeds->fetch_add(0x9E3779B97F4A7C15ull);
        BookAI ai(steady_ms, assets_dir.empty() ? std::string("assets") : assets_dir, seed);
        ai.load_evaluation_profile();
        BoardState position = r.position;
        return ai.best_move(position, r.side, r.depth, r.time, r.mistake, r.style, r.book,
                            r.noise, r.no_check, r.history, r.endgame, r.position_history,
                            r.check_streak);
    };
}

}  // namespace xq
