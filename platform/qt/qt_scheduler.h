#pragma once
// QtScheduler: the game's Scheduler, driven by the Qt event loop of the main thread.
//
// All timers share one precise single-shot QTimer armed for the earliest due time, so
// timers fire in due order (ties in creation order), like VirtualScheduler. Frame
// callbacks share a second timer at the display rate that runs only while at least one
// frame callback is registered: an idle screen wakes nothing.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <map>

#include "platform/scheduler.h"

namespace xq {

class QtScheduler : public QObject, public Scheduler {
    Q_OBJECT
  public:
    // Frame interval used when no screen tells its refresh rate.
    static constexpr int DEFAULT_FRAME_INTERVAL_MS = 16;
    // A frame's dt never exceeds this, so a stalled event loop does not make animations jump.
    static constexpr double MAX_FRAME_DT = 0.1;

    // `frame_interval_ms` <= 0 takes the primary screen's refresh rate (~60 Hz).
    explicit QtScheduler(int frame_interval_ms = 0, QObject* parent = nullptr);
    ~QtScheduler() override;

    std::int64_t now_ms() const override;
    TimerId call_later(std::int64_t delay_ms, std::function<void()> fn) override;
    TimerId call_every(std::int64_t period_ms, std::function<void()> fn) override;
    TimerId on_frame(std::function<void(double)> fn) override;
    void cancel(TimerId id) override;

    // Introspection for tests and the idle benchmark.
    bool frame_timer_active() const { return _frame_timer.isActive(); }
    bool wake_timer_active() const { return _wake_timer.isActive(); }
    int frame_interval_ms() const { return _frame_interval_ms; }
    std::size_t pending() const { return _timers.size() + _frames.size(); }

  private:
    struct Timer {
        std::int64_t due;
        std::int64_t period;  // 0 for one-shot
        std::function<void()> fn;
    };
    TimerId _add_timer(std::int64_t delay_ms, std::int64_t period, std::function<void()> fn);
    void _rearm();
    void _fire_due();
    void _tick();

    QElapsedTimer _clock;
    QTimer _wake_timer;
    QTimer _frame_timer;
    int _frame_interval_ms;
    bool _dispatching = false;
    std::int64_t _last_frame_ms = 0;
    TimerId _next_id = 1;
    std::map<TimerId, Timer> _timers;
    std::map<TimerId, std::function<void(double)>> _frames;
};

}  // namespace xq
