#pragma once
// VirtualScheduler: a Scheduler whose time moves only when a test says so. Timers fire in
// due order (ties in creation order); frames tick every `frame_ms` of virtual time.
#include <map>
#include <memory>
#include <vector>

#include "platform/scheduler.h"

namespace xq {

class VirtualScheduler : public Scheduler {
  public:
    explicit VirtualScheduler(std::int64_t frame_ms = 16) : _frame_ms(frame_ms) {}

    std::int64_t now_ms() const override { return _now; }
    TimerId call_later(std::int64_t delay_ms, std::function<void()> fn) override;
    TimerId call_every(std::int64_t period_ms, std::function<void()> fn) override;
    TimerId on_frame(std::function<void(double)> fn) override;
    void cancel(TimerId id) override;

    // Moves virtual time forward by `ms`, firing timers and frames on the way.
    void advance(std::int64_t ms);
    // Runs `n` frames (advancing time by n * frame_ms).
    void run_frames(int n);
    // Advances until `pred()` holds or `limit_ms` of virtual time has passed; true if it held.
    bool run_until(const std::function<bool()>& pred, std::int64_t limit_ms = 600000);
    // Number of pending timers and frame callbacks.
    std::size_t pending() const;

  private:
    struct Timer {
        std::int64_t due;
        std::int64_t period;  // 0 for one-shot
        std::function<void()> fn;
    };
    void _fire_due(std::int64_t until);
    std::int64_t _now = 0;
    std::int64_t _frame_ms;
    std::int64_t _next_frame = 0;
    TimerId _next_id = 1;
    std::map<TimerId, Timer> _timers;
    std::map<TimerId, std::function<void(double)>> _frames;
};

}  // namespace xq
