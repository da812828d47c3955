#pragma once
// EnergySystem: the endgame energy allowance. Entering an endgame costs a point; the
// points come back all at once when a fixed period has passed since the spend that took
// energy below its maximum (later spends neither restart nor extend that countdown), or
// at once after a rewarded video. The countdown runs on the wall clock, so it keeps going
// while the game is closed; a clock set back before the countdown start simply shows the
// whole period again until the clock passes the start.
//
// One instance lives for the whole run (see energy_services.h). Main thread only.
#include <cstdint>
#include <string>

#include "energy/callback_list.h"
#include "platform/scheduler.h"
#include "platform/wall_clock.h"

namespace xq {

// Deployment values, fixed for a run. Out-of-range values are brought into range by
// EnergySystem (see `limited`).
struct EnergySettings {
    int max_energy = 10;           // 1..100
    int initial_energy = 10;       // 0..max_energy, given on the very first run
    double recovery_hours = 12.0;  // 0.5..168 in steps of 0.5

    // The same settings with every limit applied.
    EnergySettings limited() const;
    // recovery_hours in whole seconds, at least 1.
    std::int64_t refill_period_seconds() const;
};

class EnergySystem {
  public:
    static constexpr const char* KEY_ENERGY = "endgame_energy";
    static constexpr const char* KEY_COUNTDOWN_START = "endgame_energy_last_spent_unix";
    static constexpr std::int64_t REFRESH_PERIOD_MS = 1000;
    // A stored countdown start further ahead of the clock than this cannot come from a
    // clock set back by the player; it is treated as damage and the countdown restarts.
    static constexpr std::int64_t MAX_FUTURE_START_SECONDS = 366LL * 24 * 3600;

    // Loads the stored state (repairing what is out of range), refills a countdown that
    // ran out while the game was closed and starts the once-a-second refresh.
    EnergySystem(WallClock& clock, Scheduler& scheduler, EnergySettings settings = {});
    ~EnergySystem();
    EnergySystem(const EnergySystem&) = delete;
    EnergySystem& operator=(const EnergySystem&) = delete;

    // Spends `amount` points (at least 1, whatever is passed). False, with nothing changed
    // and nothing announced by the spend itself, when fewer points are left.
    bool try_spend(int amount = 1);
    // Full energy, countdown ended, stored, announced.
    void restore_full();

    int get_current() const { return _current; }
    int max_energy() const { return _settings.max_energy; }
    bool is_full() const { return _current >= _settings.max_energy; }
    // Whole seconds until the refill, measured at the last refresh; 0 when full.
    std::int64_t seconds_until_full() const;
    // "精力已满", or "恢复倒计时  HH:MM:SS" (hours may exceed two digits).
    std::string get_countdown_text() const;
    static std::string countdown_text_for(std::int64_t remaining_seconds);

    // Re-reads the clock; a forced refresh always announces.
    void refresh(bool forced);
    // The game came back to the foreground: a forced refresh.
    void on_foreground() { refresh(true); }

    const EnergySettings& settings() const { return _settings; }
    std::int64_t countdown_start() const { return _start; }
    std::int64_t last_refresh_time() const { return _last_refresh; }
    std::int64_t last_announced_remaining() const { return _last_announced; }

    // energy_changed(current, maximum)
    CallbackList<int, int> energy_changed;

  private:
    void _load();
    void _store() const;
    void _announce();

    WallClock& _clock;
    Scheduler& _scheduler;
    EnergySettings _settings;
    std::int64_t _period;
    int _current = 0;
    std::int64_t _start = 0;
    std::int64_t _last_refresh = 0;
    std::int64_t _last_announced = -1;
    TimerId _timer = 0;
};

}  // namespace xq
