/*
 * Scores a game's positions one by one on a worker thread and folds the results into a running
 * analysis on the caller's thread. start builds the job list and launches a Run; poll and cancel
 * move that Run's scores into _analysis through _take_found, and _store writes them to the cache
 * under _key. The threads share nothing but the Run: found under its mutex, ended as an atomic,
 * the stop through its token.
 */
#include "session/review_analyzer.h"

#include <algorithm>

namespace xq {

PositionSearchFn builtin_review_search(int depth) {
    return [depth](const BoardState& position, int side, Move played, std::stop_token stop) {
        return analyse_position(position, side, played, depth, stop).value_or(PositionScore{});
    };
}

ReviewAnalyzer::~ReviewAnalyzer() {
    cancel();
    for (auto& run : _retired) {
        if (run->thread.joinable()) run->thread.join();
    }
}

void ReviewAnalyzer::start(const Game& game) {
    std::string key = AnalysisCache::key(game);
    // The same game after a cancel passes neither test, so it goes on below from the scores the
    // cache kept.
    if (key == _key && (running() || complete())) return;
    // Has to run before _key and _game change: it judges and stores the old run's scores under
    // them.
    cancel();
    _key = std::move(key);
    _game = game;
    // A game of 40 moves has 41 positions. With 10 of them cached, the loop below queues positions
    // 10 to 40, and the last job carries NO_MOVE.
    _total = static_cast<int>(game.size()) + 1;
    const GameAnalysis* cached = _cache.find(_key);
    _analysis = cached ? *cached : GameAnalysis{};
    judge_moves(game, _analysis);
    if (done() >= _total) return;

    // The thread's own copies: the positions still to analyse and the search.
    struct Job {
        BoardState position;
        int side;
        Move played;
    };
    std::vector<Job> jobs;
    for (std::size_t i = _analysis.analysed(); i < game.size() + 1; ++i) {
        jobs.push_back({game.position_at(i), game.side_at(i),
                        i < game.size() ? game.moves()[i].move() : NO_MOVE});
    }
    auto run = std::make_shared<Run>();
    _run = run;
    run->thread = std::thread([run, jobs = std::move(jobs), search = _search]() mutable {
        const std::stop_token stop = run->stop.get_token();
        for (Job& job : jobs) {
            if (stop.stop_requested()) break;
            PositionScore score;
            MoveList legal;
            job.position.generate_moves(job.side, legal);
            if (legal.empty()) {
                // Mated or stalemated: lost for the side to move, nothing to search.
                score.red_score = job.side == BoardState::RED ? -GameAnalysis::MATE_SCORE
                                                              : GameAnalysis::MATE_SCORE;
            } else {
                if (search) score = search(job.position, job.side, job.played, stop);
                if (stop.stop_requested()) break;
                auto clamp = [](int s) {
                    return std::clamp(s, -GameAnalysis::MATE_SCORE, GameAnalysis::MATE_SCORE);
                };
                score.red_score = clamp(score.red_score);
                if (score.played_red_score) score.played_red_score = clamp(*score.played_red_score);
            }
            // Held for the push alone and not during a search, so _take_found waits for one append
            // at most.
            std::lock_guard lock(run->mutex);
            run->found.push_back(score);
        }
        // Pairs with the acquire in poll: once that reads true, the pushes above are visible to
        // it.
        run->ended.store(true, std::memory_order_release);
    });
}

bool ReviewAnalyzer::_take_found() {
    std::lock_guard lock(_run->mutex);
    const bool any = !_run->found.empty();
    for (const PositionScore& s : _run->found) _analysis.add(s);
    _run->found.clear();
    if (any && _game) judge_moves(*_game, _analysis);
    return any;
}

// A score pushed after _take_found has run stays behind in the retired Run; its position still
// counts as missing and is searched again by a later start.
void ReviewAnalyzer::cancel() {
    if (!_run) return;
    _run->stop.request_stop();
    // What it found before the stop is kept.
    _take_found();
    _store();
    _retire_run();
}

bool ReviewAnalyzer::poll() {
    std::erase_if(_retired, [](const std::shared_ptr<Run>& run) {
        if (!run->ended.load(std::memory_order_acquire)) return false;
        run->thread.join();
        return true;
    });
    if (!_run) return false;
    // Read before taking: whatever it appended before ending is then taken below.
    const bool ended = _run->ended.load(std::memory_order_acquire);
    bool changed = _take_found();
    if (ended) {
        // Joined before the reset, because destroying a std::thread that is still joinable ends
        // the program.
        _run->thread.join();
        _run.reset();
        changed = true;
    }
    if (changed) _store();
    return changed;
}

void ReviewAnalyzer::_retire_run() {
    _retired.push_back(std::move(_run));
    _run.reset();
}

void ReviewAnalyzer::_store() {
    if (!_key.empty()) _cache.put(_key, _analysis);
}

}  // namespace xq
