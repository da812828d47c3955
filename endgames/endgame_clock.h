#pragma once
// The wall clock the endgame store stamps its records with (first and latest finishes,
// custom records' creation time and default names). Core code reads no clock itself: the
// app installs the system clock at start-up and tests a fake one. Until one is installed
// every time reads as the epoch.
#include <cstdint>

#include "platform/wall_clock.h"

namespace xq {

class EndgameClock {
  public:
    // The clock to use from now on; nullptr goes back to the epoch. Not owned.
    static void set(const WallClock* clock) { _clock() = clock; }
    static std::int64_t unix_seconds() { return _clock() ? _clock()->unix_seconds() : 0; }
    static LocalDateTime local_now() { return _clock() ? _clock()->local_now() : LocalDateTime{}; }

  private:
    static const WallClock*& _clock() {
        static const WallClock* clock = nullptr;
        return clock;
    }
};

}  // namespace xq
