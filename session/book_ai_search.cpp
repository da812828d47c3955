#include "session/book_ai_search.h"

#include <atomic>
#include <memory>
#include <stop_token>

#include "ai/book_ai.h"

namespace xq {

BuiltinSearchFn make_book_ai_search(MonotonicClock clock, std::string asset_dir,
                                    std::uint64_t seed) {
    auto count = std::make_shared<std::atomic<std::uint64_t>>(0);
    return [clock = std::move(clock), asset_dir = std::move(asset_dir), seed, count](
               const BuiltinSearchRequest& r, std::stop_token stop) {
        const std::uint64_t n = count->fetch_add(1, std::memory_order_relaxed);
        if (stop.stop_requested()) return NO_MOVE;
        BookAI ai(clock, asset_dir, seed + n * 0x9e3779b97f4a7c15ULL);
        // A stop from the main thread acts as a passed deadline at the search's next node
        // check; registered after `ai` exists and removed before it goes.
        std::stop_callback on_stop(stop, [&ai] { ai.request_stop(); });
        // Without the model file the opponent keeps its built-in profile and still plays.
        ai.load_evaluation_profile();
        BoardState position = r.position.clone();
        return ai.best_move(position, r.side, r.depth, r.time, r.mistake, r.style, r.book, r.noise,
                            r.no_check, r.history, r.endgame, r.position_history, r.check_streak);
    };
}

}  // namespace xq
