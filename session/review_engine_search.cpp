// The review's engine search: one blocking engine dialogue per position on the analyzer's
// thread (the engine client's own desktop dialogue, so the engine is found, started and
// spoken to exactly as for the computer's moves). The score is the best line's: "cp N",
// or "mate N" as the mate score with N's sign, turned into Red's view.
#include <algorithm>
#include <memory>
#include <stop_token>

#include "platform/child_process.h"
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

PositionSearchFn make_review_engine_search(EngineEnvironment environment, int time_ms,
                                           PositionSearchFn fallback) {
    auto env = std::make_shared<const EngineEnvironment>(std::move(environment));
    return [env, time_ms, fallback = std::move(fallback)](const BoardState& position, int side,
                                                          Move played, std::stop_token stop) {
        UCIEngine::DesktopJob job;
        job.request = {{"id", 1},
                       {"position", "position fen " + position.to_fen(side)},
                       {"time", time_ms},
                       {"threads", 1},
                       {"multipv", 1}};
        job.candidates = UCIEngine::engine_candidates(*env);
        job.network_file = UCIEngine::network_file(*env);
        job.limits = env->limits;
        job.clock = env->wait_clock;
        job.max_output_bytes = env->max_output_bytes;
        UCIEngine::Shared shared;
        shared.active_id = 1;
        std::stop_callback on_stop(stop, [&shared] {
            // As the client's cancel: under the lock, so the pid is still the child's.
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.active_id = 0;
            if (shared.child_pid > 0) ChildProcess::kill_pid(shared.child_pid);
        });
        if (auto score = score_of(UCIEngine::run_desktop_dialogue(job, shared), side))
            return *score;
        if (stop.stop_requested() || !fallback) return PositionScore{};
        return fallback(position, side, played, stop);
    };
}

}  // namespace xq
