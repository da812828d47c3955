// QtScheduler on a real event loop: due order, no early or re-entrant firing, repeating
// timers and cancellation, and frame ticks that run only while someone listens.
#include "platform/qt/qt_scheduler.h"

#include <QGuiApplication>
#include <QTest>
#include <QThread>
#include <string>
#include <vector>

namespace xq {

class QtSchedulerTest : public QObject {
    Q_OBJECT
  private slots:
    void timers_fire_in_due_order_ties_in_creation_order() {
        QtScheduler s;
        std::vector<std::string> order;
        s.call_later(30, [&] { order.push_back("30"); });
        s.call_later(10, [&] { order.push_back("10a"); });
        s.call_later(20, [&] { order.push_back("20"); });
        s.call_later(10, [&] { order.push_back("10b"); });
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), std::size_t(4), 5000);
        QCOMPARE(order, (std::vector<std::string>{"10a", "10b", "20", "30"}));
        QCOMPARE(s.pending(), std::size_t(0));
        QVERIFY(!s.wake_timer_active());
    }

    void never_fires_before_its_due_time() {
        QtScheduler s;
        const std::int64_t start = s.now_ms();
        std::int64_t fired_at = -1;
        s.call_later(25, [&] { fired_at = s.now_ms(); });
        QTRY_VERIFY_WITH_TIMEOUT(fired_at >= 0, 5000);
        QVERIFY(fired_at - start >= 25);
    }

    void zero_delay_from_a_callback_runs_later_not_inside() {
        QtScheduler s;
        std::vector<std::string> order;
        s.call_later(0, [&] {
            s.call_later(0, [&] { order.push_back("inner"); });
            order.push_back("outer done");
        });
        QVERIFY(order.empty());  // not even the outer one runs inside call_later
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), std::size_t(2), 5000);
        QCOMPARE(order, (std::vector<std::string>{"outer done", "inner"}));
    }

    void negative_delay_means_next_opportunity() {
        QtScheduler s;
        bool ran = false;
        s.call_later(-50, [&] { ran = true; });
        QVERIFY(!ran);
        QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);
    }

    void cancelled_timer_never_fires_and_leaves_no_timer() {
        QtScheduler s;
        bool ran = false;
        TimerId id = s.call_later(5, [&] { ran = true; });
        QVERIFY(s.wake_timer_active());
        s.cancel(id);
        s.cancel(id);      // twice is harmless
        s.cancel(987654);  // unknown too
        QVERIFY(!s.wake_timer_active());
        bool later = false;
        s.call_later(20, [&] { later = true; });
        QTRY_VERIFY_WITH_TIMEOUT(later, 5000);
        QVERIFY(!ran);
    }

    void a_callback_can_cancel_a_timer_due_at_the_same_time() {
        QtScheduler s;
        bool second_ran = false;
        TimerId second = 0;
        s.call_later(10, [&] { s.cancel(second); });
        second = s.call_later(10, [&] { second_ran = true; });
        bool done = false;
        s.call_later(40, [&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        QVERIFY(!second_ran);
    }

    void repeating_timer_repeats_until_it_cancels_itself() {
        QtScheduler s;
        int runs = 0;
        TimerId id = 0;
        id = s.call_every(5, [&] {
            if (++runs == 3) s.cancel(id);
        });
        QTRY_COMPARE_WITH_TIMEOUT(runs, 3, 5000);
        QTest::qWait(40);
        QCOMPARE(runs, 3);
        QCOMPARE(s.pending(), std::size_t(0));
        QVERIFY(!s.wake_timer_active());
    }

    // A repeating timer that fell behind (a long frame, a busy main thread) fires once and
    // carries on from now, instead of firing every missed period in a burst.
    // Judged on the scheduler's own clock, not on how soon this thread runs again: on a
    // loaded machine the test itself may stall past a period after the first run.
    void a_stalled_repeating_timer_does_not_burst() {
        QtScheduler s;
        std::vector<std::int64_t> starts;
        std::int64_t stall_end = -1;
        s.call_every(40, [&] {
            starts.push_back(s.now_ms());
            if (starts.size() == 1) {
                QThread::msleep(130);  // three periods lost
                stall_end = s.now_ms();
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(starts.size() >= 3, 5000);
        // The next run is a full period after the stall, and the one after it a period later.
        QVERIFY2(
            starts[1] >= stall_end + 40,
            qPrintable(
                QStringLiteral("stall ended at %1, next run at %2").arg(stall_end).arg(starts[1])));
        QVERIFY(starts[2] >= stall_end + 80);
    }

    void frames_tick_only_while_someone_listens() {
        QtScheduler s(10);
        QCOMPARE(s.frame_interval_ms(), 10);
        QVERIFY(!s.frame_timer_active());
        std::vector<double> dts;
        TimerId id = s.on_frame([&](double dt) { dts.push_back(dt); });
        QVERIFY(s.frame_timer_active());
        QTRY_VERIFY_WITH_TIMEOUT(dts.size() >= 3, 5000);
        for (double dt : dts) {
            QVERIFY(dt > 0.0);
            QVERIFY(dt <= QtScheduler::MAX_FRAME_DT);
        }
        s.cancel(id);
        QVERIFY(!s.frame_timer_active());
        const std::size_t seen = dts.size();
        QTest::qWait(40);
        QCOMPARE(dts.size(), seen);
    }

    void frame_callback_that_cancels_itself_stops_the_frame_timer() {
        QtScheduler s(5);
        int a = 0, b = 0;
        TimerId ia = 0, ib = 0;
        ia = s.on_frame([&](double) {
            ++a;
            s.cancel(ia);
        });
        ib = s.on_frame([&](double) {
            if (++b == 2) s.cancel(ib);
        });
        QTRY_COMPARE_WITH_TIMEOUT(b, 2, 5000);
        QCOMPARE(a, 1);
        QVERIFY(!s.frame_timer_active());
    }

    void frame_added_during_a_tick_waits_for_the_next_tick() {
        QtScheduler s(5);
        int outer = 0, inner = 0;
        TimerId io = 0;
        io = s.on_frame([&](double) {
            ++outer;
            s.cancel(io);
            s.on_frame([&](double) { ++inner; });
            QCOMPARE(inner, 0);
        });
        QTRY_VERIFY_WITH_TIMEOUT(inner >= 1, 5000);
        QCOMPARE(outer, 1);
        QVERIFY(s.frame_timer_active());
    }

    void default_frame_interval_follows_the_display() {
        QtScheduler s;
        QVERIFY(s.frame_interval_ms() >= 4);
        QVERIFY(s.frame_interval_ms() <= 50);
    }
};

}  // namespace xq

QTEST_MAIN(xq::QtSchedulerTest)
#include "qt_scheduler_test.moc"
