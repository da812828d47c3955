#pragma once
// SearchSlot: one background search and the scheduler's watch over it. The owner's poll
// runs once per frame only while a search thread exists, so an idle game screen wakes
// nothing; while a cancelled search is ending it runs every millisecond, so a search
// queued behind it starts at once rather than at the next frame.
#include <functional>

#include "platform/scheduler.h"
#include "session/background_search.h"

namespace xq {

class SearchSlot {
  public:
    // `poll` looks at `search()` and ends with `settle()`.
    SearchSlot(Scheduler& scheduler, std::function<void()> poll)
        : _scheduler(scheduler), _poll(std::move(poll)) {}
    ~SearchSlot() {
        _scheduler.cancel(_frame_timer);
        _scheduler.cancel(_wind_down_timer);
    }
    SearchSlot(const SearchSlot&) = delete;
    SearchSlot& operator=(const SearchSlot&) = delete;

    BackgroundSearch& search() { return _search; }
    const BackgroundSearch& search() const { return _search; }

    // After a search started or was cancelled: the poll runs until it has been taken.
    void watch() {
        if (_frame_timer == 0) _frame_timer = _scheduler.on_frame([this](double) { _poll(); });
        if (_wind_down_timer == 0 && _search.cancelled())
            _wind_down_timer = _scheduler.call_every(1, [this] { _poll(); });
    }
    // The end of a poll: the timers nobody needs any more stop.
    void settle() {
        if (_wind_down_timer != 0 && !_search.cancelled()) {
            _scheduler.cancel(_wind_down_timer);
            _wind_down_timer = 0;
        }
        if (_frame_timer != 0 && !_search.exists() && !_search.retiring()) {
            _scheduler.cancel(_frame_timer);
            _frame_timer = 0;
        }
    }
    // Cancels the search in flight (its answer is stale) and keeps watching it end.
    void cancel() {
        _search.cancel();
        if (_search.exists()) watch();
    }

  private:
    Scheduler& _scheduler;
    std::function<void()> _poll;
    BackgroundSearch _search;
    TimerId _frame_timer = 0;
    TimerId _wind_down_timer = 0;
};

}  // namespace xq
