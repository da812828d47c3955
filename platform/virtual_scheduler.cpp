/*
 * Keeps a virtual clock that moves only inside advance(), which run_frames() and run_until() call
 * one frame at a time. advance() goes from stop to stop, lets _fire_due() run the timers due by
 * then, and calls the frame callbacks when the stop is a frame boundary. Timers and frame
 * callbacks share one id counter, so cancel() can try both maps.
 */
#include "platform/virtual_scheduler.h"

#include <algorithm>

namespace xq {

TimerId VirtualScheduler::call_later(std::int64_t delay_ms, std::function<void()> fn) {
    TimerId id = _next_id++;
    _timers.emplace(id, Timer{_now + std::max<std::int64_t>(0, delay_ms), 0, std::move(fn)});
    return id;
}

TimerId VirtualScheduler::call_every(std::int64_t period_ms, std::function<void()> fn) {
    TimerId id = _next_id++;
    // At least 1 ms: with a zero period the timer would stay due and _fire_due() would never
    // return.
    std::int64_t period = std::max<std::int64_t>(1, period_ms);
    _timers.emplace(id, Timer{_now + period, period, std::move(fn)});
    return id;
}

TimerId VirtualScheduler::on_frame(std::function<void(double)> fn) {
    TimerId id = _next_id++;
    _frames.emplace(id, std::move(fn));
    return id;
}

void VirtualScheduler::cancel(TimerId id) {
    _timers.erase(id);
    _frames.erase(id);
}

std::size_t VirtualScheduler::pending() const {
    return _timers.size() + _frames.size();
}

// Fires, one at a time, every timer due at or before `until`, earliest first; a callback
// may add or cancel timers, so the map is searched afresh after each one.
void VirtualScheduler::_fire_due(std::int64_t until) {
    for (;;) {
        auto best = _timers.end();
        for (auto it = _timers.begin(); it != _timers.end(); ++it) {
            if (it->second.due <= until &&
                (best == _timers.end() || it->second.due < best->second.due)) {
                best = it;
            }
        }
        if (best == _timers.end()) return;
        // The clock stands at the timer's due time during its callback, so a timer added there
        // counts from that moment and may still fire in this same pass.
        _now = std::max(_now, best->second.due);
        TimerId id = best->first;
        if (best->second.period > 0) {
            best->second.due += best->second.period;
            auto fn = best->second.fn;  // copy: the callback may cancel itself
            fn();
        } else {
            auto fn = std::move(best->second.fn);
            // Erased before the call, so the iterator is no longer needed when the callback
            // changes the map.
            _timers.erase(best);
            fn();
        }
        (void)id;
    }
}

void VirtualScheduler::advance(std::int64_t ms) {
    const std::int64_t end = _now + std::max<std::int64_t>(0, ms);
    if (_next_frame < _now) _next_frame = _now;
    while (true) {
        // With 16 ms frames, advance(40) from time 0 stops at 16, 32 and 40 and ticks frames at
        // the first two. Timers due at a stop run before its frame callbacks.
        std::int64_t next_stop = std::min(end, _next_frame + _frame_ms);
        _fire_due(next_stop);
        _now = next_stop;
        if (next_stop == _next_frame + _frame_ms) {
            _next_frame = next_stop;
            std::vector<TimerId> ids;
            for (auto& [id, fn] : _frames) ids.push_back(id);
            for (TimerId id : ids) {
                auto it = _frames.find(id);
                if (it == _frames.end()) continue;
                auto fn = it->second;
                fn(static_cast<double>(_frame_ms) / 1000.0);
            }
        }
        if (_now >= end) break;
    }
}

void VirtualScheduler::run_frames(int n) {
    for (int i = 0; i < n; ++i) advance(_frame_ms);
}

bool VirtualScheduler::run_until(const std::function<bool()>& pred, std::int64_t limit_ms) {
    const std::int64_t end = _now + limit_ms;
    while (!pred()) {
        // Tested only between whole frames, so time can pass the limit: with 16 ms frames and a
        // limit of 20, it gives up at 32.
        if (_now >= end) return false;
        advance(_frame_ms);
    }
    return true;
}

}  // namespace xq
