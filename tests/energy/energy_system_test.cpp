// The energy allowance on virtual time: first runs, spending, the single refill at the end
// of the countdown, clock changes, restarts, announcements and damaged saves.
#include <cmath>
#include <filesystem>
#include <limits>

#include "tests/energy/energy_fixture.h"

namespace xq::test {
namespace {

using Json = nlohmann::json;
// Drives the energy system through the fixture's wall clock and scheduler and checks its points,
// its countdown start, the two stored keys and the recorded events. A countdown start of 0 means
// that nothing is counting. The first spend from full sets the start, later spends leave it alone,
// and one whole period after it all points return together. The pass helper lets the refresh timer
// run, while clock.advance alone moves the time without a tick, as when the game is closed or the
// clock is changed.
constexpr std::int64_t HOUR = 3600;

TEST_F(EnergyFixture, FirstRunWithDefaultsIsFullAndStoresBothKeys) {
    EnergySystem& e = start();
    EXPECT_EQ(e.get_current(), 10);
    EXPECT_EQ(e.max_energy(), 10);
    EXPECT_EQ(e.countdown_start(), 0);
    EXPECT_EQ(stored("endgame_energy"), Json(10));
    EXPECT_EQ(stored("endgame_energy_last_spent_unix"), Json(0));
    EXPECT_EQ(e.get_countdown_text(), "精力已满");
}

TEST_F(EnergyFixture, FirstRunBelowMaximumStartsTheCountdownAtOnce) {
    // The braces give the maximum, the initial points and the recovery hours, in that order.
    EnergySystem& e = start({10, 4, 12.0});
    EXPECT_EQ(e.get_current(), 4);
    EXPECT_EQ(e.countdown_start(), NINE_AM);
    EXPECT_EQ(stored("endgame_energy"), Json(4));
    EXPECT_EQ(stored("endgame_energy_last_spent_unix"), Json(NINE_AM));
    EXPECT_EQ(e.seconds_until_full(), 12 * HOUR);
}

TEST_F(EnergyFixture, SettingsAreBroughtIntoTheirLimits) {
    struct Case {
        EnergySettings in;
        int max, initial;
        double hours;
        std::int64_t period;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Hours are limited to 0.5 to 168 and rounded to half hours. 12.26 is 24.52 half hours, which
    // rounds to 25, so 12.5 hours or 45000 seconds; 0.74 is 1.48 half hours, which rounds to 1, so
    // 1800 seconds. NaN compares false with everything and needs its own path to the default of
    // 12.
    const Case cases[] = {
        {{10, 10, 12.0}, 10, 10, 12.0, 43200},
        {{0, 5, 12.0}, 1, 1, 12.0, 43200},  // raised to 1; initial clamped into it
        {{-7, -3, 12.0}, 1, 0, 12.0, 43200},
        {{500, 500, 12.0}, 100, 100, 12.0, 43200},
        {{10, 50, 12.0}, 10, 10, 12.0, 43200},
        {{10, 10, 0.1}, 10, 10, 0.5, 1800},
        {{10, 10, 200.0}, 10, 10, 168.0, 168 * 3600},
        {{10, 10, 12.26}, 10, 10, 12.5, 45000},  // steps of half an hour
        {{10, 10, 0.74}, 10, 10, 0.5, 1800},
        {{10, 10, nan}, 10, 10, 12.0, 43200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.max_energy << " " << c.in.initial_energy << " "
                                        << c.in.recovery_hours);
        EnergySettings s = c.in.limited();
        EXPECT_EQ(s.max_energy, c.max);
        EXPECT_EQ(s.initial_energy, c.initial);
        EXPECT_DOUBLE_EQ(s.recovery_hours, c.hours);
        // Called on the raw input rather than on the limited copy, so the period must apply the
        // limits by itself.
        EXPECT_EQ(c.in.refill_period_seconds(), c.period);
    }
}

TEST_F(EnergyFixture, SpendAmountsBelowOneSpendOnePoint) {
    for (int amount : {0, -3, 1}) {
        SCOPED_TRACE(amount);
        // Without the erase the second round would load the 9 points left by the first and end at
        // 8.
        Storage::erase_key("endgame_energy");
        EnergySystem& e = start();
        ASSERT_TRUE(e.try_spend(amount));
        EXPECT_EQ(e.get_current(), 9);
        EXPECT_EQ(stored("endgame_energy"), Json(9));
    }
}

TEST_F(EnergyFixture, RefusedSpendChangesNothingAndAnnouncesNothing) {
    // One point with a countdown already running, so a refused spend of 2 has a start time it
    // could wrongly move.
    Storage::set_values({{"endgame_energy", 1}, {"endgame_energy_last_spent_unix", NINE_AM}});
    EnergySystem& e = start();
    events.clear();
    const int writes = Storage::write_count();
    EXPECT_FALSE(e.try_spend(2));
    EXPECT_EQ(e.get_current(), 1);
    EXPECT_EQ(e.countdown_start(), NINE_AM);
    EXPECT_EQ(Storage::write_count(), writes);
    EXPECT_TRUE(events.empty());

    ASSERT_TRUE(e.try_spend());
    EXPECT_EQ(events.size(), 1u);
    events.clear();
    EXPECT_FALSE(e.try_spend());
    EXPECT_EQ(e.get_current(), 0);
    EXPECT_TRUE(events.empty());
    // Of the three spends only the one that succeeded wrote to the store.
    EXPECT_EQ(Storage::write_count(), writes + 1);
}

// The day of the player in the description of the allowance: first point at 09:00, the
// rest during the day, all ten back at 21:00 and not a second earlier.
TEST_F(EnergyFixture, SpendingFromNineInTheMorningRefillsAtNineInTheEvening) {
    EnergySystem& e = start();
    ASSERT_TRUE(e.try_spend());
    EXPECT_EQ(e.countdown_start(), NINE_AM);
    EXPECT_EQ(stored("endgame_energy_last_spent_unix"), Json(NINE_AM));
    for (int i = 0; i < 9; ++i) {
        pass(HOUR);  // 10:00 .. 18:00
        ASSERT_TRUE(e.try_spend());
        EXPECT_EQ(e.countdown_start(), NINE_AM) << "later spends never move the start";
    }
    EXPECT_EQ(e.get_current(), 0);
    EXPECT_FALSE(e.try_spend());
    // NINE_AM % 86400 is 32400, which is 09:00, and the nine hours passed make it 18:00. From
    // there to 21:00 is 10800 seconds, less one gives 10799.
    pass(21 * HOUR - (NINE_AM % 86400 + 9 * HOUR) - 1);  // to 20:59:59
    EXPECT_EQ(clock.unix_seconds(), NINE_AM + 12 * HOUR - 1);
    EXPECT_EQ(e.get_current(), 0);
    EXPECT_EQ(e.seconds_until_full(), 1);
    EXPECT_EQ(e.get_countdown_text(), "恢复倒计时  00:00:01");
    events.clear();
    pass(1);  // 21:00:00
    EXPECT_EQ(e.get_current(), 10);
    EXPECT_EQ(e.countdown_start(), 0);
    EXPECT_EQ(e.get_countdown_text(), "精力已满");
    // The refill is announced once with the full value; there is no event for each point.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{10, 10}}));
    EXPECT_EQ(stored("endgame_energy"), Json(10));
    EXPECT_EQ(stored("endgame_energy_last_spent_unix"), Json(0));
}

TEST_F(EnergyFixture, SecondSpendThreeHoursLaterDoesNotExtendTheCountdown) {
    EnergySystem& e = start();
    ASSERT_TRUE(e.try_spend());
    pass(3 * HOUR);
    ASSERT_TRUE(e.try_spend());
    EXPECT_EQ(e.seconds_until_full(), 9 * HOUR);
    // Stops one second short of twelve hours after the first spend. A countdown restarted by the
    // second spend would still have three hours to go after the next step.
    pass(9 * HOUR - 1);
    EXPECT_EQ(e.get_current(), 8);
    pass(1);
    EXPECT_EQ(e.get_current(), 10);
}

TEST_F(EnergyFixture, ReopenedAfterTheRefillTimeIsFullAtOnce) {
    start();
    ASSERT_TRUE(energy->try_spend());
    pass(HOUR);
    close_game();
    // Only the wall clock moves and no tick runs, so the refill has to be worked out during
    // construction from the stored start.
    clock.advance(12 * HOUR);  // reopened at T + 13 hours
    EnergySystem& e = start();
    EXPECT_EQ(e.get_current(), 10);
    EXPECT_EQ(e.countdown_start(), 0);
    EXPECT_EQ(stored("endgame_energy"), Json(10));
    EXPECT_EQ(stored("endgame_energy_last_spent_unix"), Json(0));
    restart();  // and it is on disk, not only in the cache
    EXPECT_EQ(stored("endgame_energy_last_spent_unix"), Json(0));
}

TEST_F(EnergyFixture, ReopenedDuringTheCountdownKeepsItsStart) {
    start();
    ASSERT_TRUE(energy->try_spend());
    close_game();
    clock.advance(5 * HOUR);
    EnergySystem& e = start();
    EXPECT_EQ(e.get_current(), 9);
    EXPECT_EQ(e.countdown_start(), NINE_AM);
    // Twelve hours less the five spent closed: the time away counts.
    EXPECT_EQ(e.seconds_until_full(), 7 * HOUR);
}

TEST_F(EnergyFixture, CountdownTextFigures) {
    struct Case {
        std::int64_t remaining;
        const char* text;
    };
    // The hours are not wrapped at a day and may take three digits: 360000 seconds is 100 hours.
    // Zero gives the full text instead of 00:00:00.
    const Case cases[] = {
        {43199, "恢复倒计时  11:59:59"},   {0, "精力已满"},
        {1, "恢复倒计时  00:00:01"},       {3600, "恢复倒计时  01:00:00"},
        {360000, "恢复倒计时  100:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnergySystem::countdown_text_for(c.remaining), c.text) << c.remaining;
    }
    EnergySystem& e = start();
    ASSERT_TRUE(e.try_spend());
    pass(1);
    EXPECT_EQ(e.get_countdown_text(), "恢复倒计时  11:59:59");
}

TEST_F(EnergyFixture, RestoreFullEndsTheCountdown) {
    EnergySystem& e = start();
    ASSERT_TRUE(e.try_spend(3));
    // Moves the time away from NINE_AM, so the check of the new start at the end can tell a fresh
    // countdown from the old one.
    pass(HOUR);
    events.clear();
    e.restore_full();
    EXPECT_EQ(e.get_current(), 10);
    EXPECT_EQ(e.get_countdown_text(), "精力已满");
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{10, 10}}));
    EXPECT_EQ(stored("endgame_energy"), Json(10));
    EXPECT_EQ(stored("endgame_energy_last_spent_unix"), Json(0));
    // A new spend starts a new countdown from now.
    ASSERT_TRUE(e.try_spend());
    EXPECT_EQ(e.countdown_start(), clock.unix_seconds());
}

TEST_F(EnergyFixture, ClockSetBackADayShowsTheWholePeriodUntilItPassesTheStart) {
    EnergySystem& e = start();
    ASSERT_TRUE(e.try_spend());
    pass(2 * HOUR);
    EXPECT_EQ(e.seconds_until_full(), 10 * HOUR);
    // The clock now reads 11:00 on the day before, 22 hours ahead of the stored start. Plain
    // subtraction would show 34 hours left, so the remaining time is capped at the period.
    clock.advance(-24 * HOUR);
    pass(1);
    EXPECT_EQ(e.seconds_until_full(), 12 * HOUR);
    pass(22 * HOUR - 2);  // one second before the start
    EXPECT_EQ(clock.unix_seconds(), NINE_AM - 1);
    EXPECT_EQ(e.seconds_until_full(), 12 * HOUR);
    EXPECT_EQ(e.get_current(), 9);
    pass(3);
    // Three seconds on from 08:59:59 is 09:00:02, so two seconds of the countdown have run.
    EXPECT_EQ(e.seconds_until_full(), 12 * HOUR - 2);
    // Setting it forward brings the refill earlier.
    clock.advance(12 * HOUR);
    pass(1);
    EXPECT_EQ(e.get_current(), 10);
}

TEST_F(EnergyFixture, TicksAnnounceOncePerSecondOnlyWhileCountingDown) {
    EnergySystem& e = start();
    events.clear();
    pass(5);
    EXPECT_TRUE(events.empty()) << "full energy: ticks are silent";
    ASSERT_TRUE(e.try_spend());
    events.clear();
    pass(5);
    // The wall clock and the scheduler move together here, so five seconds bring five
    // announcements.
    EXPECT_EQ(events.size(), 5u);
    // Ticks within one second of wall-clock time do not repeat the announcement.
    events.clear();
    sched.advance(3000);  // the scheduler runs, the wall clock does not move
    EXPECT_TRUE(events.empty());
    // The foreground refresh always announces.
    e.on_foreground();
    // The wall clock is still in the second already announced, which shows that this path skips
    // the once-per-second check.
    EXPECT_EQ(events.size(), 1u);
    e.restore_full();
    events.clear();
    e.on_foreground();
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{10, 10}}));
}

TEST_F(EnergyFixture, StoredValueAboveMaximumIsClampedOnStartUp) {
    Storage::set_values({{"endgame_energy", 15}, {"endgame_energy_last_spent_unix", 0}});
    EXPECT_EQ(start().get_current(), 10);
}

// Whatever a damaged or hand-edited save holds, start-up gives a usable state: points in
// 0..max, a countdown exactly when below the maximum, and it never throws.
TEST_F(EnergyFixture, DamagedStoredValuesAreRepaired) {
    struct Case {
        Json energy;
        Json start;  // null: key absent
        int current;
        std::int64_t countdown_start;
    };
    // Built with the named factories because nlohmann reads a bare brace list as an array or an
    // object depending on its contents.
    const Json arr = Json::array({1, 2});
    const Json obj = Json::object({{"a", 1}});
    // Whole doubles such as 3.0 are accepted. Numbers beyond the range are clamped, even the
    // largest unsigned 64-bit value, which a signed 64-bit read could not hold. A start that is
    // unusable or absent is replaced by the current time if points are missing, and by 0 if they
    // are not.
    const Case cases[] = {
        {-5, NINE_AM - HOUR, 0, NINE_AM - HOUR},
        {1e12, 0, 10, 0},
        {Json(1000000000000LL), 0, 10, 0},
        {Json(18446744073709551615ULL), 0, 10, 0},
        {-1e300, Json(), 0, NINE_AM},
        {3.0, NINE_AM, 3, NINE_AM},
        {3.7, NINE_AM, 10, 0},  // no whole number: the first-run allowance
        {"abc", 0, 10, 0},      // not a number: the first-run allowance
        {arr, 0, 10, 0},
        {obj, 0, 10, 0},
        {Json(), 0, 10, 0},  // a stored null
        {4, "abc", 4, NINE_AM},
        {4, arr, 4, NINE_AM},
        {4, -100, 4, NINE_AM},
        {4, 1e12, 4, NINE_AM},  // far in the future: damage, not a clock set back
        {4, NINE_AM + 2 * 86400, 4, NINE_AM + 2 * 86400},  // a clock set back two days
        {4, true, 4, NINE_AM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy.dump() + " / " + c.start.dump());
        Storage::set_value("endgame_energy", c.energy);
        if (c.start.is_null()) {
            // An absent key and a stored null are different inputs: the start is erased here,
            // while a null energy is written as null.
            Storage::erase_key("endgame_energy_last_spent_unix");
        } else {
            Storage::set_value("endgame_energy_last_spent_unix", c.start);
        }
        // Forgets the store cache, so start-up reads the damaged values back from disk.
        restart();
        EnergySystem& e = start();
        EXPECT_EQ(e.get_current(), c.current);
        EXPECT_EQ(e.countdown_start(), c.countdown_start);
        EXPECT_GE(e.seconds_until_full(), 0);
        // Also holds for the start two days ahead, where the remaining time is capped at one
        // period.
        EXPECT_LE(e.seconds_until_full(), 12 * HOUR);
        // The central rule of the state: a countdown runs exactly while points are missing.
        EXPECT_EQ(e.get_current() < 10, e.countdown_start() > 0);
        // The repaired state keeps working.
        if (e.get_current() > 0) {
            EXPECT_TRUE(e.try_spend());
        }
        EXPECT_GE(e.get_current(), 0);
        // With 0 points the spend above is skipped, so for the stored double -1e300 the integer
        // must come from start-up itself writing the repaired value.
        EXPECT_TRUE(stored("endgame_energy").is_number_integer());
    }
}

TEST_F(EnergyFixture, FailedStoreWriteKeepsTheGameGoing) {
    EnergySystem& e = start();
    namespace fs = std::filesystem;
    fs::create_directory(at("save.json.tmp"));  // every write now fails
    // A file inside makes the folder non-empty, so a plain remove cannot clear it out of the way.
    std::ofstream(at("save.json.tmp") / "x") << "x";
    ASSERT_TRUE(e.try_spend());
    EXPECT_EQ(e.get_current(), 9);
    // The store keeps the last value written successfully while the system plays on from its own
    // count of 9.
    EXPECT_EQ(stored("endgame_energy"), Json(10));
    fs::remove_all(at("save.json.tmp"));
    ASSERT_TRUE(e.try_spend());
    // The next spend writes the full current state, so the point whose write failed is included:
    // 10 less two is 8.
    EXPECT_EQ(stored("endgame_energy"), Json(8));
    EXPECT_EQ(stored("endgame_energy_last_spent_unix"), Json(NINE_AM));
}

TEST_F(EnergyFixture, BothKeysAreWrittenInOneStoreWrite) {
    EnergySystem& e = start();
    const int writes = Storage::write_count();
    ASSERT_TRUE(e.try_spend());
    // If the keys were written separately, an interruption between the two could leave new points
    // beside an old countdown start.
    EXPECT_EQ(Storage::write_count(), writes + 1);
    e.restore_full();
    EXPECT_EQ(Storage::write_count(), writes + 2);
}

TEST_F(EnergyFixture, DestroyingTheSystemStopsItsTimer) {
    start();
    const std::size_t with = sched.pending();
    energy.reset();
    // Compared with the earlier count, so only the timer owned by the system matters. If it stayed
    // scheduled, it would later run for a destroyed object.
    EXPECT_EQ(sched.pending(), with - 1);
}

}  // namespace
}  // namespace xq::test
