// The real window under Xvfb: open the settings from the menu, switch the music off,
// move the volume, close the panel, quit from the menu — and the save file must hold
// what the player chose.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "ui/kit/classic_ui.h"
#include "ui/panels/settings_panel.h"
#include "ui/screens/menu_fx.h"
#include "xdo_driver.h"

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
        {
            // A returning player: the consent panel of a first run stays closed.
            QFile seed(data.path() + QStringLiteral("/save.json"));
            QVERIFY(seed.open(QIODevice::WriteOnly));
            seed.write(R"({"privacy_accepted":true})");
        }
        e2e::XdoDriver xdo;
        QVERIFY(xdo.start(QStringLiteral(XQ_GAME_BINARY),
                          {QStringLiteral("--data-dir"), data.path(), QStringLiteral("--size"),
                           QStringLiteral("%1x%2").arg(W).arg(H)}));
        QVERIFY2(xdo.find_window(), "the game window did not appear");
        QCOMPARE(xdo.window_geometry().size(), QSize(W, H));
        QThread::msleep(700);  // the entrance fade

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

        QFile f(data.path() + QStringLiteral("/save.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject save = QJsonDocument::fromJson(f.readAll()).object();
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
