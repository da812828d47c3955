#pragma once
// WallClock: calendar time for the features that follow the player's day (energy refill,
// daily advertising limits, dates in records). Injected so tests can move the clock,
// including backwards.
#include <cstdint>
#include <string>

namespace xq {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    // "YYYY-MM-DD"
    std::string date_text() const;
    // "YYYY-MM-DD HH:MM:SS"
    std::string date_time_text() const;
};

class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual std::int64_t unix_seconds() const = 0;
    virtual LocalDateTime local_now() const = 0;
};

// The real clock (std::chrono and localtime_r); only app/ and tools create it.
class SystemWallClock : public WallClock {
  public:
    std::int64_t unix_seconds() const override;
    LocalDateTime local_now() const override;
};

// A settable clock for tests; local time is UTC plus a fixed offset.
class FakeWallClock : public WallClock {
  public:
    explicit FakeWallClock(std::int64_t unix_seconds = 1767000000, int utc_offset_seconds = 0)
        : _now(unix_seconds), _offset(utc_offset_seconds) {}
    std::int64_t unix_seconds() const override { return _now; }
    LocalDateTime local_now() const override;
    void set(std::int64_t unix_seconds) { _now = unix_seconds; }
    void advance(std::int64_t seconds) { _now += seconds; }

  private:
    std::int64_t _now;
    int _offset;
};

}  // namespace xq
