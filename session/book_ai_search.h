#pragma once
// The built-in opponent's search as the session runs it on a background thread: a fresh
// BookAI per search (nothing mutable is shared with the main thread or an earlier search),
// its evaluation profile loaded from the asset folder's model file, and `best_move` with
// the request's settings in the opponent's own argument order. The same function serves
// the computer's move and hints; only the request differs.
#include <cstdint>
#include <string>

#include "ai/ai_clock.h"
#include "session/background_search.h"

namespace xq {

// `clock` must be readable from any thread. Each search draws its own seed from `seed`
// and a running count, so two searches of one position need not choose alike.
BuiltinSearchFn make_book_ai_search(MonotonicClock clock, std::string asset_dir,
                                    std::uint64_t seed);

}  // namespace xq
