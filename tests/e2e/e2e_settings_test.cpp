// The real window under Xvfb: open the settings from the menu, switch the music off,
// move the volume, close the panel, quit from the menu — and the save file must hold
// what the player chose. Each step waits for what the player would wait for (the menu's
// picture to settle, the panel's shade, the setting in the save file), never for a fixed
// time: next to other tests on a busy machine the game may take seconds to answer.
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "e2e_support.h"
#include "ui/kit/classic_ui.h"
#include "ui/panels/settings_panel.h"
#include "ui/screens/menu_fx.h"

using namespace xq;
using namespace xq::ui;

namespace {

constexpr int W = 540, H = 960;
constexpr int STEP_MS = 20000;  // the longest a loaded machine may take over one step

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

// Mean grey level of a patch of a picture.
double brightness(const QImage& img, QRect patch) {
    double sum = 0;
    int n = 0;
    for (int y = patch.top(); y <= patch.bottom(); ++y)
        for (int x = patch.left(); x <= patch.right(); ++x, ++n) sum += qGray(img.pixel(x, y));
    return n ? sum / n : 0;
}

}  // namespace

class E2eSettingsTest : public QObject {
    Q_OBJECT
  private slots:
    void music_off_and_volume_are_saved() {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        const QString dir = data.path();
        QVERIFY(e2e::write_save(dir));
        e2e::XdoDriver xdo;
        const QString launched = e2e::launch(xdo, {dir, QSize(W, H)});
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        QCOMPARE(xdo.window_geometry().size(), QSize(W, H));

        // A corner of the page, outside every panel: an open panel's shade darkens it.
        const QRect corner(4, 4, 24, 24);
        const QImage menu = e2e::settled(xdo);
        QVERIFY2(!menu.isNull(), "the menu never settled");
        const double page = brightness(menu, corner);
        auto shaded = [&] { return brightness(e2e::grab(xdo), corner) < page - 30; };
        auto saved = [&](const char* key) {
            return e2e::read_save_object(dir).value(QLatin1String(key));
        };

        QVERIFY(xdo.click(menu_point(QStringLiteral("settings_btn"))));
        QVERIFY2(e2e::wait_until(shaded, STEP_MS), "the settings panel did not open");
        QVERIFY(xdo.click(settings_point(QStringLiteral("bgm_toggle")).toPoint()));
        QVERIFY2(e2e::wait_until(
                     [&] {
                         const QJsonValue on = saved("bgm_enabled");
                         return on.isBool() && !on.toBool();
                     },
                     STEP_MS),
                 "the music was not switched off");
        // Focus the slider by pressing its handle (at 70 %), then set it by keys so the
        // result does not depend on pixel rounding: Home is 0, each Right one step.
        const double handle = (11.0 + (212.0 - 22.0) * 0.7) / 212.0;
        QVERIFY(xdo.click(settings_point(QStringLiteral("volume_slider"), handle).toPoint()));
        QVERIFY(xdo.key(QStringLiteral("Home")));
        QVERIFY(xdo.key(QStringLiteral("Right"), 35));
        QVERIFY2(
            e2e::wait_until([&] { return saved("bgm_volume").toDouble() == 0.35; }, STEP_MS),
            qPrintable(QStringLiteral("volume saved as %1").arg(saved("bgm_volume").toDouble())));
        QVERIFY(xdo.click(settings_point(QStringLiteral("close_btn")).toPoint()));
        QVERIFY2(e2e::wait_until([&] { return !shaded(); }, STEP_MS),
                 "the settings panel did not close");
        QVERIFY(xdo.click(menu_point(QStringLiteral("exit_btn"))));
        QVERIFY2(xdo.wait_for_exit(15), "the exit button did not end the game");
        QCOMPARE(xdo.game().exitStatus(), QProcess::NormalExit);

        const QJsonObject save = e2e::read_save_object(dir);
        QCOMPARE(save.value(QStringLiteral("bgm_enabled")).toBool(true), false);
        QCOMPARE(save.value(QStringLiteral("bgm_volume")).toDouble(), 0.35);
        // Effects were not touched.
        QVERIFY(!save.contains(QStringLiteral("sfx_enabled")) ||
                save.value(QStringLiteral("sfx_enabled")).toBool());
    }
};

QTEST_MAIN(E2eSettingsTest)
#include "e2e_settings_test.moc"
