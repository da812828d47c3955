// The real window under Xvfb: open the settings from the menu, switch the music off,
// move the volume, close the panel, quit from the menu — and the save file must hold
// what the player chose.
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "e2e_support.h"
#include "ui/kit/classic_ui.h"
#include "ui/panels/settings_panel.h"
#include "ui/screens/menu_fx.h"

using namespace xq;
using namespace xq::ui;

namespace {

constexpr int W = 540, H = 960;

// Where a menu control lands in a W x H window (no safe insets on desktop).
QPoint menu_point(const QString& name) {
    return MenuFx::control_rect(name, QSizeF(W, H)).center().toPoint();
}

// Where a settings control lands: the panel keeps its design size, scaled about its
// centre, centred in the window.
QPointF settings_point(const QString& name, double x_fraction = 0.5) {
    const QSizeF design(SettingsPanel::DESIGN_WIDTH, SettingsPanel::DESIGN_HEIGHT);
    const double f = ClassicUI::panel_factor(QSizeF(W, H), Insets(), design);
    const QPointF centre(W / 2.0, H / 2.0);
    const QRectF r = SettingsPanel::design_rect(name);
    const QPointF p(r.left() + r.width() * x_fraction, r.center().y());
    return centre + (p - QPointF(design.width() / 2, design.height() / 2)) * f;
}

}  // namespace

class E2eSettingsTest : public QObject {
    Q_OBJECT
  private slots:
    void music_off_and_volume_are_saved() {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QVERIFY(e2e::write_save(data.path()));
        e2e::XdoDriver xdo;
        const QString launched = e2e::launch(xdo, {data.path(), QSize(W, H)});
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        QCOMPARE(xdo.window_geometry().size(), QSize(W, H));

        QVERIFY(xdo.click(menu_point(QStringLiteral("settings_btn"))));
        QThread::msleep(300);
        QVERIFY(xdo.click(settings_point(QStringLiteral("bgm_toggle")).toPoint()));
        QThread::msleep(300);
        // Focus the slider by pressing its handle (at 70 %), then set it by keys so the
        // result does not depend on pixel rounding: Home is 0, each Right one step.
        const double handle = (11.0 + (212.0 - 22.0) * 0.7) / 212.0;
        QVERIFY(xdo.click(settings_point(QStringLiteral("volume_slider"), handle).toPoint()));
        QVERIFY(xdo.key(QStringLiteral("Home")));
        QVERIFY(xdo.key(QStringLiteral("Right"), 35));
        QThread::msleep(300);
        QVERIFY(xdo.click(settings_point(QStringLiteral("close_btn")).toPoint()));
        QThread::msleep(300);
        QVERIFY(xdo.click(menu_point(QStringLiteral("exit_btn"))));
        QVERIFY2(xdo.wait_for_exit(15), "the exit button did not end the game");
        QCOMPARE(xdo.game().exitStatus(), QProcess::NormalExit);

        const QJsonObject save = e2e::read_save_object(data.path());
        QVERIFY2(save.value(QStringLiteral("bgm_enabled")).isBool(), "no bgm_enabled");
        QCOMPARE(save.value(QStringLiteral("bgm_enabled")).toBool(), false);
        QCOMPARE(save.value(QStringLiteral("bgm_volume")).toDouble(), 0.35);
        // Effects were not touched.
        QVERIFY(!save.contains(QStringLiteral("sfx_enabled")) ||
                save.value(QStringLiteral("sfx_enabled")).toBool());
    }
};

QTEST_GUILESS_MAIN(E2eSettingsTest)
#include "e2e_settings_test.moc"
