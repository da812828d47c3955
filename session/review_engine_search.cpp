// The review's engine search: one engine process for a run of the analysis (UciEngineSession
// on the analyzer's thread), found and set up exactly as for the computer's moves. The
// score is the best line's: "cp N", or "mate N" as the mate score with N's sign, turned
// into Red's view.
#include <algorithm>
#include <memory>
#include <stop_token>

#include "ai/uci_engine_session.h"
#include "session/review_search.h"

namespace xq {

namespace {

std::optional<PositionScore> score_of(const nlohmann::json& result, int side) {
    if (!result.is_object()) return std::nullopt;
    const auto move = result.find("move");
    const auto lines = result.find("candidates");
    if (move == result.end() || !move->is_string() || lines == result.end() || !lines->is_array() ||
        lines->empty() || !lines->front().is_object())
        return std::nullopt;
    const Move best = BoardState::ucci_to_move(move->get<std::string>());
    if (best.is_none()) return std::nullopt;
    const nlohmann::json& top = lines->front();
    std::optional<int> score;
    if (auto cp = top.find("cp"); cp != top.end() && cp->is_number_integer())
        score = std::clamp(cp->get<int>(), -GameAnalysis::MATE_SCORE, GameAnalysis::MATE_SCORE);
    else if (auto mate = top.find("mate"); mate != top.end() && mate->is_number_integer())
        score = mate->get<int>() > 0 ? GameAnalysis::MATE_SCORE : -GameAnalysis::MATE_SCORE;
    if (!score) return std::nullopt;
    PositionScore p;
    p.red_score = side == BoardState::RED ? *score : -*score;
    p.best = best;
    return p;
}

}  // namespace

// Each copy of the search holds an engine of its own, started on its first position: the
// analyzer copies its search into every run's thread, so one run is one engine process,
// ended with the run (its last position, or a stop) when the thread lets go of its copy.
struct EngineReviewSearch {
    std::shared_ptr<const EngineEnvironment> env;
    int nodes = 0;
    PositionSearchFn fallback;
    std::unique_ptr<UciEngineSession> engine;

    EngineReviewSearch(std::shared_ptr<const EngineEnvironment> e, int n, PositionSearchFn f)
        : env(std::move(e)), nodes(n), fallback(std::move(f)) {}
    EngineReviewSearch(const EngineReviewSearch& other)
        : env(other.env), nodes(other.nodes), fallback(other.fallback) {}
    EngineReviewSearch(EngineReviewSearch&&) = default;

    PositionScore operator()(const BoardState& position, int side, Move played,
                             std::stop_token stop) {
        if (!engine) engine = std::make_unique<UciEngineSession>(UciEngineSession::setup_for(*env));
        const nlohmann::json result =
            engine->search("position fen " + position.to_fen(side),
                           "nodes " + std::to_string(nodes), env->limits.bestmove_extra_ms, stop);
        if (auto score = score_of(result, side)) return *score;
        if (stop.stop_requested() || !fallback) return PositionScore{};
        return fallback(position, side, played, stop);
    }
};

PositionSearchFn make_review_engine_search(EngineEnvironment environment, int nodes,
                                           PositionSearchFn fallback) {
    return EngineReviewSearch(std::make_shared<const EngineEnvironment>(std::move(environment)),
                              nodes, std::move(fallback));
}

}  // namespace xq
