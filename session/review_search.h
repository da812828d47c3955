#pragma once
// The engine search a review's analysis runs on its background thread (ReviewAnalyzer);
// the built-in one is builtin_review_search (review_analyzer.h).
#include "ai/uci_engine.h"
#include "session/review_analyzer.h"

namespace xq {

// The external engine (a fresh process per position, as the engine client runs it) at
// `time_ms` a position. A position it gives no score for goes to `fallback`; a stop kills
// the engine's process at once. It scores only its best line, so a move other than its
// choice is judged by the next position's score.
PositionSearchFn make_review_engine_search(EngineEnvironment environment, int time_ms,
                                           PositionSearchFn fallback);

}  // namespace xq
