#include "platform/qt/qt_scheduler.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace xq {

namespace {

int display_frame_interval_ms() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    QScreen* screen = app ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return QtScheduler::DEFAULT_FRAME_INTERVAL_MS;
    double hz = screen->refreshRate();
    // Offscreen and some virtual screens report 0 or nonsense; keep to 20..240 Hz.
    if (!(hz >= 20.0 && hz <= 240.0)) return QtScheduler::DEFAULT_FRAME_INTERVAL_MS;
    return std::max(4, static_cast<int>(std::floor(1000.0 / hz)));
}

}  // namespace

QtScheduler::QtScheduler(int frame_interval_ms, QObject* parent)
    : QObject(parent),
      _frame_interval_ms(frame_interval_ms > 0 ? frame_interval_ms : display_frame_interval_ms()) {
    _clock.start();
    _wake_timer.setSingleShot(true);
    _wake_timer.setTimerType(Qt::PreciseTimer);
    connect(&_wake_timer, &QTimer::timeout, this, [this] { _fire_due(); });
    _frame_timer.setTimerType(Qt::PreciseTimer);
    _frame_timer.setInterval(_frame_interval_ms);
    connect(&_frame_timer, &QTimer::timeout, this, [this] { _tick(); });
}

QtScheduler::~QtScheduler() {
    _wake_timer.stop();
    _frame_timer.stop();
}

std::int64_t QtScheduler::now_ms() const {
    return _clock.elapsed();
}

TimerId QtScheduler::call_later(std::int64_t delay_ms, std::function<void()> fn) {
    return _add_timer(std::max<std::int64_t>(0, delay_ms), 0, std::move(fn));
}

TimerId QtScheduler::call_every(std::int64_t period_ms, std::function<void()> fn) {
    // A zero period would spin the event loop; one millisecond is the finest step.
    std::int64_t period = std::max<std::int64_t>(1, period_ms);
    return _add_timer(period, period, std::move(fn));
}

TimerId QtScheduler::_add_timer(std::int64_t delay_ms, std::int64_t period,
                                std::function<void()> fn) {
    TimerId id = _next_id++;
    _timers.emplace(id, Timer{now_ms() + delay_ms, period, std::move(fn)});
    _rearm();
    return id;
}

TimerId QtScheduler::on_frame(std::function<void(double)> fn) {
    TimerId id = _next_id++;
    _frames.emplace(id, std::move(fn));
    if (!_frame_timer.isActive()) {
        _last_frame_ms = now_ms();
        _frame_timer.start();
    }
    return id;
}

void QtScheduler::cancel(TimerId id) {
    if (_timers.erase(id) > 0) {
        _rearm();
        return;
    }
    if (_frames.erase(id) > 0 && _frames.empty()) _frame_timer.stop();
}

void QtScheduler::_rearm() {
    if (_dispatching) return;  // _fire_due re-arms once it is done
    if (_timers.empty()) {
        _wake_timer.stop();
        return;
    }
    std::int64_t due = _timers.begin()->second.due;
    for (const auto& [id, t] : _timers) due = std::min(due, t.due);
    std::int64_t wait = std::max<std::int64_t>(0, due - now_ms());
    _wake_timer.start(static_cast<int>(std::min<std::int64_t>(wait, 24LL * 3600 * 1000)));
}

void QtScheduler::_fire_due() {
    std::int64_t now = now_ms();
    // Collect first: timers created by a callback (even with delay 0) wait for the next
    // turn of the event loop, so nothing runs re-entrantly.
    std::vector<std::pair<std::int64_t, TimerId>> due;
    for (const auto& [id, t] : _timers) {
        if (t.due <= now) due.emplace_back(t.due, id);
    }
    std::sort(due.begin(), due.end());
    _dispatching = true;
    for (const auto& [when, id] : due) {
        auto it = _timers.find(id);
        if (it == _timers.end()) continue;  // cancelled by an earlier callback
        std::function<void()> fn;
        if (it->second.period > 0) {
            // Skip missed periods instead of firing a burst after a stall.
            Timer& t = it->second;
            t.due += t.period;
            if (t.due <= now) t.due = now + t.period;
            fn = t.fn;  // copy: the callback may cancel its own timer
        } else {
            fn = std::move(it->second.fn);
            _timers.erase(it);
        }
        if (fn) fn();
        // A callback that ran long must not leave its own timer already overdue.
        if (auto again = _timers.find(id); again != _timers.end() && again->second.period > 0) {
            const std::int64_t after = now_ms();
            if (again->second.due <= after) again->second.due = after + again->second.period;
        }
    }
    _dispatching = false;
    _rearm();
}

void QtScheduler::_tick() {
    std::int64_t now = now_ms();
    double dt = std::min(MAX_FRAME_DT, static_cast<double>(now - _last_frame_ms) / 1000.0);
    _last_frame_ms = now;
    std::vector<TimerId> ids;
    ids.reserve(_frames.size());
    for (const auto& [id, fn] : _frames) ids.push_back(id);
    for (TimerId id : ids) {
        auto it = _frames.find(id);
        if (it == _frames.end()) continue;
        auto fn = it->second;  // copy: the callback may cancel itself
        if (fn) fn(dt);
    }
    if (_frames.empty()) _frame_timer.stop();
}

}  // namespace xq
