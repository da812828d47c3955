// The real window on a laptop-sized X screen (the screen size comes from XQ_SCREEN, as the
// test runs once per screen): a first start opens a portrait window wholly inside the
// screen, centred; the player moves it and quits; the next start reopens it there.
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "e2e_support.h"
#include "ui/screens/menu_fx.h"

using namespace xq;
using namespace xq::ui;

namespace {

QSize screen_size() {
    const QStringList parts = qEnvironmentVariable("XQ_SCREEN").split(QLatin1Char('x'));
    if (parts.size() != 2) return {};
    return {parts[0].toInt(), parts[1].toInt()};
}

// Where a menu control lands in a window of `size` (no safe insets on desktop).
QPoint menu_point(QSize size, const QString& name) {
    return MenuFx::control_rect(name, QSizeF(size)).center().toPoint();
}

// On a loaded machine the menu may still be fading in when the first click arrives:
// click again until the game has ended.
bool quit_from_menu(e2e::XdoDriver& xdo, QSize size) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!xdo.click(menu_point(size, QStringLiteral("exit_btn")))) return false;
        if (xdo.game().waitForFinished(4000)) return true;
    }
    return xdo.wait_for_exit(5);
}

// The window's geometry once `ok` holds of it, polled for up to five seconds (the window
// manager-less server applies moves and first placements asynchronously).
template <class Ok>
QRect geometry_when(e2e::XdoDriver& xdo, Ok ok) {
    QRect r;
    e2e::wait_until([&] { return ok(r = xdo.window_geometry()); }, 5000);
    return r;
}

}  // namespace

class E2eWindowFitTest : public QObject {
    Q_OBJECT
  private slots:
    void first_window_fits_and_its_place_is_remembered() {
        const QSize screen = screen_size();
        QVERIFY2(screen.isValid(), "XQ_SCREEN (WxH) is not set");
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QVERIFY(e2e::write_save(data.path()));
        QRect first;
        {
            e2e::XdoDriver xdo;
            const QString launched = e2e::launch(xdo, {data.path()});
            QVERIFY2(launched.isEmpty(), qPrintable(launched));
            first = geometry_when(xdo, [&](const QRect& r) {
                return r.height() > r.width() && QRect(QPoint(0, 0), screen).contains(r);
            });
            QVERIFY2(QRect(QPoint(0, 0), screen).contains(first),
                     qPrintable(QStringLiteral("window %1,%2 %3x%4 leaves the screen")
                                    .arg(first.x())
                                    .arg(first.y())
                                    .arg(first.width())
                                    .arg(first.height())));
            QVERIFY(first.height() > first.width());
            QVERIFY(first.height() >= screen.height() * 85 / 100);
            QVERIFY(qAbs(first.center().x() - screen.width() / 2) <= 2);
            // The player moves the window towards the left edge before quitting.
            QVERIFY(!QProcess::execute(
                QStringLiteral("timeout"),
                {QStringLiteral("5"), QStringLiteral("xdotool"), QStringLiteral("windowmove"),
                 xdo.window_id(), QStringLiteral("40"), QString::number(first.y())}));
            QCOMPARE(geometry_when(xdo, [](const QRect& r) { return r.x() == 40; }).x(), 40);
            QVERIFY2(quit_from_menu(xdo, first.size()), "the exit button did not end the game");
        }
        {
            e2e::XdoDriver xdo;
            const QString launched = e2e::launch(xdo, {data.path()});
            QVERIFY2(launched.isEmpty(), qPrintable("again: " + launched));
            const QRect again = geometry_when(
                xdo, [&](const QRect& r) { return r.size() == first.size() && r.x() == 40; });
            QCOMPARE(again.size(), first.size());
            QCOMPARE(again.topLeft(), QPoint(40, first.y()));
            QVERIFY2(quit_from_menu(xdo, again.size()), "the exit button did not end the game");
        }
    }
};

QTEST_GUILESS_MAIN(E2eWindowFitTest)
#include "e2e_window_fit_test.moc"
