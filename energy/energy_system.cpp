// EnergySystem: settings limits, start-up repair, refresh, spending and restoring.
//   1. settings
//   2. start-up
//   3. refresh and announcements
//   4. spending and restoring
#include "energy/energy_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "persistence/json_values.h"
#include "persistence/storage.h"

namespace xq {

// ---- 1. settings ------------------------------------------------------------------------

EnergySettings EnergySettings::limited() const {
    EnergySettings s;
    s.max_energy = std::clamp(max_energy, 1, 100);
    s.initial_energy = std::clamp(std::clamp(initial_energy, 0, 100), 0, s.max_energy);
    double h = std::isfinite(recovery_hours) ? recovery_hours : 12.0;
    h = std::clamp(h, 0.5, 168.0);
    s.recovery_hours = std::round(h * 2.0) / 2.0;
    return s;
}

std::int64_t EnergySettings::refill_period_seconds() const {
    const double h = limited().recovery_hours;
    return std::max<std::int64_t>(1, std::llround(h * 3600.0));
}

// ---- 2. start-up ------------------------------------------------------------------------

EnergySystem::EnergySystem(WallClock& clock, Scheduler& scheduler, EnergySettings settings)
    : _clock(clock),
      _scheduler(scheduler),
      _settings(settings.limited()),
      _period(_settings.refill_period_seconds()) {
    _load();
    refresh(true);
    _timer = _scheduler.call_every(REFRESH_PERIOD_MS, [this] { refresh(false); });
}

EnergySystem::~EnergySystem() {
    _scheduler.cancel(_timer);
}

// Reads the two stored entries. Whatever the save holds, the result is a point count in
// 0..max and a countdown start that is 0 or a plausible clock reading; a repaired value is
// written back with the next store (at once when the countdown has to start now).
void EnergySystem::_load() {
    const std::int64_t now = _clock.unix_seconds();
    const int max = _settings.max_energy;
    bool store_now = false;

    if (Storage::has_key(KEY_ENERGY)) {
        const auto stored = json_value::integer_clamped(Storage::get_value(KEY_ENERGY), 0, max);
        if (stored) {
            _current = static_cast<int>(*stored);
        } else {
            // Not a whole number: the first-run allowance stands in for it.
            _current = _settings.initial_energy;
            store_now = true;
        }
        const auto start = json_value::integer(Storage::get_value(KEY_COUNTDOWN_START));
        _start = start ? std::max<std::int64_t>(0, *start) : 0;
        if (_start > 0 && now >= 0 && _start - now > MAX_FUTURE_START_SECONDS) {
            _start = now;
            store_now = true;
        }
    } else {
        _current = _settings.initial_energy;
        _start = _current < max ? now : 0;
        store_now = true;
    }

    if (_current < max && _start == 0) {
        _start = now;
        store_now = true;
    }
    _last_refresh = now;
    if (store_now) _store();
}

void EnergySystem::_store() const {
    // A failed write is not retried: the next successful write carries the current values.
    Storage::set_values({{KEY_ENERGY, _current}, {KEY_COUNTDOWN_START, _start}});
}

// ---- 3. refresh and announcements ---------------------------------------------------------

std::int64_t EnergySystem::seconds_until_full() const {
    if (_current >= _settings.max_energy || _start == 0) return 0;
    const std::int64_t elapsed = std::max<std::int64_t>(0, _last_refresh - _start);
    return std::max<std::int64_t>(0, _period - elapsed);
}

std::string EnergySystem::countdown_text_for(std::int64_t remaining) {
    if (remaining <= 0) return "精力已满";
    char buf[64];
    std::snprintf(buf, sizeof buf, "恢复倒计时  %02lld:%02lld:%02lld",
                  static_cast<long long>(remaining / 3600),
                  static_cast<long long>(remaining % 3600 / 60),
                  static_cast<long long>(remaining % 60));
    return buf;
}

std::string EnergySystem::get_countdown_text() const {
    return countdown_text_for(seconds_until_full());
}

void EnergySystem::_announce() {
    _last_announced = seconds_until_full();
    energy_changed.fire(_current, _settings.max_energy);
}

void EnergySystem::refresh(bool forced) {
    _last_refresh = _clock.unix_seconds();
    const int max = _settings.max_energy;
    if (_current >= max) {
        // Full energy carries no countdown; this is only a correction in memory.
        _current = max;
        _start = 0;
        if (forced) _announce();
        return;
    }
    if (_start == 0) return;
    const std::int64_t remaining = seconds_until_full();
    if (remaining == 0) {
        _current = max;
        _start = 0;
        _store();
        _announce();
        return;
    }
    if (forced || remaining != _last_announced) _announce();
}

// ---- 4. spending and restoring ------------------------------------------------------------

bool EnergySystem::try_spend(int amount) {
    refresh(false);
    const int cost = std::max(1, amount);
    if (_current < cost) return false;
    _current -= cost;
    if (_start == 0) _start = _last_refresh;
    _store();
    _announce();
    return true;
}

void EnergySystem::restore_full() {
    _current = _settings.max_energy;
    _start = 0;
    _store();
    _announce();
}

}  // namespace xq
