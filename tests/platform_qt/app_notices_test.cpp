// Application state changes become focus / background / foreground notices; and the small
// desktop services (clipboard, web pages) behave offscreen.
#include "platform/qt/app_notices.h"

#include <QGuiApplication>
#include <QTest>
#include <vector>

#include "platform/qt/desktop_services.h"

namespace xq {

namespace {
using N = AppNotice;
using Notices = std::vector<AppNotice>;
}  // namespace

// Qt Test finds the private slots through the meta-object and runs each as a test, which is why
// the generated moc file is included at the end.
class AppNoticesTest : public QObject {
    Q_OBJECT
  private slots:
    void state_changes_map_to_notices() {
        struct Case {
            Qt::ApplicationState from, to;
            Notices want;
        };
        // Two facts are followed: whether the app is active, and whether it is hidden or
        // suspended. Leaving reports lost focus before background, and returning reports
        // foreground before gained focus. Hidden to suspended changes neither fact, so nothing is
        // sent.
        const Case cases[] = {
            {Qt::ApplicationActive, Qt::ApplicationInactive, {N::FocusLost}},
            {Qt::ApplicationInactive, Qt::ApplicationActive, {N::FocusGained}},
            {Qt::ApplicationActive, Qt::ApplicationHidden, {N::FocusLost, N::Background}},
            {Qt::ApplicationActive, Qt::ApplicationSuspended, {N::FocusLost, N::Background}},
            {Qt::ApplicationInactive, Qt::ApplicationHidden, {N::Background}},
            {Qt::ApplicationHidden, Qt::ApplicationActive, {N::Foreground, N::FocusGained}},
            {Qt::ApplicationSuspended, Qt::ApplicationInactive, {N::Foreground}},
            {Qt::ApplicationHidden, Qt::ApplicationSuspended, {}},
            {Qt::ApplicationActive, Qt::ApplicationActive, {}},
        };
        for (const auto& c : cases) {
            AppNotices notices;
            // The starting state is set before subscribing, so notices caused by reaching it do
            // not land in the list.
            notices.handle_state(c.from);
            Notices got;
            notices.subscribe([&](AppNotice n) { got.push_back(n); });
            notices.handle_state(c.to);
            QCOMPARE(got, c.want);
            QCOMPARE(notices.state(), c.to);
        }
    }

    void the_qt_signal_reaches_listeners() {
        AppNotices notices;
        Notices got;
        notices.subscribe([&](AppNotice n) { got.push_back(n); });
        // Suspending first makes the next signal a real return, whatever state the app was in.
        // That first step may add notices depending on the initial state, so just the last two are
        // checked.
        emit qApp->applicationStateChanged(Qt::ApplicationSuspended);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(got.size() >= 2);
        QCOMPARE(got[got.size() - 2], N::Foreground);
        QCOMPARE(got.back(), N::FocusGained);
    }

    void a_listener_may_unsubscribe_another_while_being_called() {
        AppNotices notices;
        // Starting from active makes the switch to inactive below a change that is announced.
        notices.handle_state(Qt::ApplicationActive);
        int first = 0, second = 0;
        AppNotices::ListenerId id2 = 0;
        notices.subscribe([&](AppNotice) {
            ++first;
            notices.unsubscribe(id2);
        });
        // The id becomes known here, after the first listener has captured id2 by reference but
        // before any notice is sent.
        id2 = notices.subscribe([&](AppNotice) { ++second; });
        notices.handle_state(Qt::ApplicationInactive);
        notices.handle_state(Qt::ApplicationActive);
        QCOMPARE(first, 2);
        QCOMPARE(second, 0);
    }

    void clipboard_round_trip_with_chinese_text() {
        QVERIFY(set_clipboard_text("残局码:ABC-青岚"));
        QCOMPARE(clipboard_text(), std::string("残局码:ABC-青岚"));
    }

    void only_web_addresses_are_opened() {
        // Anything but http(s) with a host is refused before it reaches the desktop.
        for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "",
                                "mailto:a@b.c", "http://", "ftp://example.org/"}) {
            QVERIFY2(!open_web_page(url), url);
        }
    }
};

}  // namespace xq

// This macro creates the application object that qApp and the clipboard depend on.
QTEST_MAIN(xq::AppNoticesTest)
#include "app_notices_test.moc"
