#pragma once
// The engine search a review's analysis runs on its background thread (ReviewAnalyzer);
// the built-in one is builtin_review_search (review_analyzer.h).
#include "ai/uci_engine.h"
#include "session/review_analyzer.h"

namespace xq {

// The external engine, one process for each run of the analysis, searching `nodes` nodes a
// position on one thread with its hash cleared before each (so a game's scores are the
// same on every run and every machine, however loaded). A position it gives no score for
// goes to `fallback`; a stop ends the engine's search and the process. It scores only its
// best line, so a move other than its choice is judged by the next position's score.
PositionSearchFn make_review_engine_search(EngineEnvironment environment, int nodes,
                                           PositionSearchFn fallback);

}  // namespace xq
