#pragma once
// BackgroundSearch: one move search on its own std::thread. The thread gets copies and
// returns one move; the main thread polls `finished` each frame and joins only then, so
// the game never waits for a search. A search made stale is cancelled: its stop token
// is set, the search ends at its next node check, and the caller drops its answer. A
// cancelled search can also be retired: it ends on its own thread, out of the way, and a
// new search starts at once instead of after it.
#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "rules/board_state.h"
#include "rules/move.h"

namespace xq {

// Everything a built-in search receives (copies), in the order the opponent takes them.
struct BuiltinSearchRequest {
    BoardState position;
    int side = BoardState::RED;
    int depth = 1;
    int time = 300;  // ms
    double mistake = 0.0;
    double style = 0.0;
    double noise = 0.0;
    double book = 0.0;
    bool no_check = false;
    std::vector<std::string> history;
    bool endgame = false;
    std::vector<std::string> position_history;
    int check_streak = 0;
};

// Runs on the background thread; returns a legal move or NO_MOVE. Once `stop` is set the
// search ends as soon as it looks at it (any move or NO_MOVE; the answer is not used).
using BuiltinSearchFn = std::function<Move(const BuiltinSearchRequest&, std::stop_token stop)>;

class BackgroundSearch {
  public:
    BackgroundSearch() = default;
    ~BackgroundSearch() {
        cancel();
        wait();
    }
    BackgroundSearch(const BackgroundSearch&) = delete;
    BackgroundSearch& operator=(const BackgroundSearch&) = delete;

    // A thread exists (running or finished but not yet joined); retired ones do not count.
    bool exists() const { return _thread.joinable(); }
    bool finished() const { return _state && _state->done.load(std::memory_order_acquire); }
    // Cancelled since it started: its answer is stale.
    bool cancelled() const { return _state && _state->stop.stop_requested(); }
    // Starts `work` on a new thread; only when no thread exists.
    bool start(std::function<Move(std::stop_token)> work) {
        if (exists()) return false;
        auto state = std::make_shared<State>();
        _state = state;
        _thread = std::thread([state, work = std::move(work)] {
            Move m = NO_MOVE;
            if (work) m = work(state->stop.get_token());
            state->move = m;
            state->done.store(true, std::memory_order_release);
        });
        return true;
    }
    // Joins a finished thread and returns its move (NO_MOVE when none finished).
    Move take() {
        if (!exists() || !finished()) return NO_MOVE;
        _thread.join();
        Move m = _state->move;
        _state.reset();
        return m;
    }
    // Asks a running search to stop at its next node check. The thread still has to be
    // joined (take or wait), which then costs no more than that check.
    void cancel() {
        if (_state) _state->stop.request_stop();
    }
    // Waits for a running thread and every retired one, and forgets their answers.
    void wait() {
        if (_thread.joinable()) _thread.join();
        _state.reset();
        for (Retired& r : _retired) r.thread.join();
        _retired.clear();
    }
    // Cancels the search and sets it aside: the slot is free for a new search while the
    // old one ends; its answer is never read. `reap` joins those that have ended.
    void retire() {
        if (!exists()) return;
        cancel();
        _retired.push_back(Retired{std::move(_state), std::move(_thread)});
        _state.reset();
    }
    // Joins the retired searches that have ended; true while some are still ending.
    bool reap() {
        for (auto it = _retired.begin(); it != _retired.end();) {
            if (it->state->done.load(std::memory_order_acquire)) {
                it->thread.join();
                it = _retired.erase(it);
            } else {
                ++it;
            }
        }
        return !_retired.empty();
    }
    bool retiring() const { return !_retired.empty(); }

  private:
    struct State {
        std::atomic<bool> done{false};
        std::stop_source stop;
        Move move = NO_MOVE;
    };
    struct Retired {
        std::shared_ptr<State> state;
        std::thread thread;
    };
    std::shared_ptr<State> _state;
    std::thread _thread;
    std::vector<Retired> _retired;
};

}  // namespace xq
