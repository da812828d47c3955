// The review's analysis search. Chosen once per window: the engine's environment is the
// client's own, so the review finds the same engine as the computer's moves.
#include "ai/uci_engine.h"
#include "app/main_window.h"
#include "session/review_search.h"

namespace xq {

PositionSearchFn MainWindow::_make_review_search() {
    PositionSearchFn builtin = builtin_review_search();
    if (!_engine || !_engine->is_usable()) return builtin;
    return make_review_engine_search(_engine->environment(), GameAnalysis::REVIEW_ENGINE_NODES,
                                     std::move(builtin));
}

}  // namespace xq
