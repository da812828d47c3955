#pragma once
// Scheduler: the only source of time for core code. Monotonic milliseconds, one-shot and
// repeating timers and per-frame ticks. The game uses a Qt-driven implementation; tests
// use VirtualScheduler, where a 0.6 s wait or a 12-hour refill costs no real time.
//
// All callbacks run on the thread that drives the scheduler (the main thread).
#include <cstdint>
#include <functional>

namespace xq {

using TimerId = std::uint64_t;  // 0 is never a valid id

class Scheduler {
  public:
    virtual ~Scheduler() = default;
    // Monotonic milliseconds since an arbitrary origin.
    virtual std::int64_t now_ms() const = 0;
    // Runs `fn` once after `delay_ms` (0: at the next opportunity, never re-entrantly).
    virtual TimerId call_later(std::int64_t delay_ms, std::function<void()> fn) = 0;
    // Runs `fn` every `period_ms` until cancelled.
    virtual TimerId call_every(std::int64_t period_ms, std::function<void()> fn) = 0;
    // Runs `fn(dt_seconds)` once per frame until cancelled.
    virtual TimerId on_frame(std::function<void(double)> fn) = 0;
    // Cancels a timer or frame callback; unknown or finished ids are ignored.
    virtual void cancel(TimerId id) = 0;
};

}  // namespace xq
