/*
 * Turns seconds since the Unix epoch into calendar fields and fixed-width text, using the
 * machine's time zone for the system clock and a plain offset for the settable one.
 */
#include "platform/wall_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace xq {

namespace {
LocalDateTime from_tm(const std::tm& t) {
    // tm counts years from 1900 and months from 0, so 126 and 0 become 2026 and 1.
    return LocalDateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}
}  // namespace

std::string LocalDateTime::date_text() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

std::string LocalDateTime::date_time_text() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buf;
}

std::int64_t SystemWallClock::unix_seconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime SystemWallClock::local_now() const {
    std::time_t t = static_cast<std::time_t>(unix_seconds());
    std::tm tm{};
    localtime_r(&t, &tm);
    return from_tm(tm);
}

LocalDateTime FakeWallClock::local_now() const {
    // Shifting the seconds and reading them as UTC keeps the machine's time zone out: time 0 with
    // offset 28800 gives 08:00:00.
    std::time_t t = static_cast<std::time_t>(_now + _offset);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return from_tm(tm);
}

}  // namespace xq
