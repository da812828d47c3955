#pragma once
// A temporary save folder, a settable wall clock and a virtual scheduler; `pass(seconds)`
// moves both clocks together, one second at a time, as real time would.
#include <memory>
#include <optional>
#include <vector>

#include "energy/energy_system.h"
#include "platform/virtual_scheduler.h"
#include "platform/wall_clock.h"
#include "tests/persistence/temp_dir.h"

namespace xq::test {

// 2026-12-30 09:00:00 UTC (local time is UTC in these tests).
constexpr std::int64_t NINE_AM = 1798621200;

class EnergyFixture : public StoreFixture {
  protected:
    FakeWallClock clock{NINE_AM};
    VirtualScheduler sched{250};
    std::unique_ptr<EnergySystem> energy;
    std::vector<std::pair<int, int>> events;

    // Starts the energy system as the game's start-up would, recording its events.
    EnergySystem& start(EnergySettings settings = {}) {
        energy.reset();
        events.clear();
        energy = std::make_unique<EnergySystem>(clock, sched, settings);
        energy->energy_changed.connect([this](int c, int m) { events.emplace_back(c, m); });
        return *energy;
    }
    // Closes the game: the system is gone and the store cache forgotten.
    void close_game() {
        energy.reset();
        restart();
    }
    void pass(std::int64_t seconds) {
        for (std::int64_t i = 0; i < seconds; ++i) {
            clock.advance(1);
            sched.advance(1000);
        }
    }
    nlohmann::json stored(const char* key) const { return Storage::get_value(key); }
};

}  // namespace xq::test
