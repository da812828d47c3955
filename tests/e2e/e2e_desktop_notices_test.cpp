// What a desktop player meets where an Android build would offer something this build
// cannot do, in the real window: the consent panel's "查看完整隐私政策" (no online page
// is configured) opens the packaged policy above the consent panel, and the offer of more
// hints shows no watch button, only its note, and grants nothing.
//
// Places come from the game's own panels built here at the window's size; what shows is
// read from pictures of the window (the privacy panel's one wide cinnabar close button
// stands where the consent panel has its paper "不同意"), what changed from the save file.
#include <QImage>
#include <QJsonObject>
#include <QLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "e2e_support.h"
#include "platform/virtual_scheduler.h"
#include "ui/board/board_view.h"
#include "ui/kit/classic_ui.h"
#include "ui/kit/fonts.h"
#include "ui/panels/consent_panel.h"
#include "ui/panels/level_picker.h"
#include "ui/panels/offer_dialog.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/menu_fx.h"

using namespace xq;
using namespace xq::ui;

namespace {

constexpr int W = 540, H = 960;
// The longest a loaded machine may take over one step: each check waits for what it
// looks for, since a fixed pause next to other tests was sometimes shorter than the game.
constexpr int STEP_MS = 20000;
const QString ASSETS = e2e::assets_dir();

// A control of a panel of `design` size drawn by the kit's rule, centred in the window.
// A point of a panel's design, in the window of the running game.
QPoint design_point(QPointF p, QSizeF design) {
    const double f = ClassicUI::panel_factor(QSizeF(W, H), Insets(), design);
    return (QPointF(W / 2.0, H / 2.0) + (p - QPointF(design.width() / 2, design.height() / 2)) * f)
        .toPoint();
}

QPoint in_panel(const QWidget* control, QSizeF design) {
    QPointF p = QRectF(control->geometry()).center();
    for (const QWidget* w = control->parentWidget(); w && w->parentWidget(); w = w->parentWidget())
        p += w->pos();
    return design_point(p, design);
}

bool cinnabar(QRgb c) {
    return qRed(c) > 130 && qRed(c) - qGreen(c) > 60 && qRed(c) - qBlue(c) > 50;
}
bool paper(QRgb c) {
    return qRed(c) > 200 && qGreen(c) > 190 && qBlue(c) > 160 && !cinnabar(c);
}

}  // namespace

class E2eDesktopNoticesTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { Fonts::set_assets_dir(ASSETS); }

    void consent_link_opens_the_packaged_policy_above_it() {
        QWidget window;
        window.resize(W, H);
        ConsentPanel consent(&window, ASSETS, "");
        // Laid out as it opens: the decline hint hidden.
        consent.panel()->layout()->invalidate();
        consent.panel()->layout()->activate();
        const QSizeF design(ConsentPanel::DESIGN_WIDTH, ConsentPanel::DESIGN_HEIGHT);
        const QPoint view = in_panel(consent.panel()->findChild<QPushButton*>("btn_view"), design);
        const QPoint decline =
            in_panel(consent.panel()->findChild<QPushButton*>("btn_decline"), design);
        const QPoint agree =
            in_panel(consent.panel()->findChild<QPushButton*>("btn_agree"), design);

        QTemporaryDir data;  // a first run: no save file, the consent panel opens
        e2e::XdoDriver xdo;
        const QString launched = e2e::launch(xdo, {data.path(), QSize(W, H), {}, true});
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        auto at_decline = [&](bool (*is)(QRgb)) {
            return e2e::wait_until([&] { return is(e2e::grab(xdo).pixel(decline)); }, STEP_MS);
        };
        QVERIFY2(at_decline(paper), "the consent panel is not showing");
        QVERIFY(xdo.click(view));
        // The policy stands above the consent panel: its close button spans the row
        // (no web button without an online page).
        QVERIFY2(at_decline(cinnabar), "the policy did not open");
        QVERIFY(xdo.key(QStringLiteral("Escape")));
        QVERIFY2(at_decline(paper), "the consent panel did not stay");
        QVERIFY(xdo.click(agree));
        QVERIFY2(e2e::wait_until(
                     [&] {
                         return e2e::read_save_object(data.path())
                             .value(QStringLiteral("privacy_accepted"))
                             .toBool();
                     },
                     STEP_MS),
                 "agreeing was not saved");
        QVERIFY(xdo.key(QStringLiteral("Escape")));  // the menu: Esc ends nothing, exit does
        e2e::settled(xdo);                           // the panel's fade has gone
        QVERIFY(xdo.click(
            MenuFx::control_rect(QStringLiteral("exit_btn"), QSizeF(W, H)).center().toPoint()));
        QVERIFY(xdo.wait_for_exit(10));
    }

    void the_hint_offer_has_no_watch_button_and_grants_nothing() {
        VirtualScheduler scheduler;
        GameScreen screen(scheduler);
        screen.resize(W, H);
        GameScreenModel m;
        m.badges.visible = true;
        m.bar = {true, {BarButton::HINT, BarButton::UNDO}};
        screen.render(m);
        const QPoint hint = screen.bar_button(BarButton::HINT)->geometry().center();
        const QRect board = screen.board()->geometry();
        const LevelPicker picker;
        const QSizeF picker_design(LevelPicker::DESIGN_WIDTH, LevelPicker::DESIGN_HEIGHT);
        const OfferDialog offer;
        const QSizeF offer_design(OfferDialog::DESIGN_WIDTH, OfferDialog::DESIGN_HEIGHT);
        // The wide watch button's left end lies beside the narrower 知道了 in its place.
        const QRect watch_at = offer.findChild<QPushButton*>("offer_watch")->geometry();
        const QPoint watch =
            design_point(QPointF(watch_at.left() + 24, watch_at.center().y()), offer_design);
        // Off its caption's glyphs, on the button's fill.
        const QRect ok_at = offer.findChild<QPushButton*>("offer_ok")->geometry();
        const QPoint ok =
            design_point(QPointF(ok_at.left() + 16, ok_at.center().y()), offer_design);
        const QPoint close = in_panel(offer.findChild<QPushButton*>("offer_close"), offer_design);

        QTemporaryDir data;
        QVERIFY(e2e::write_save(data.path()));
        e2e::XdoDriver xdo;
        const QString launched =
            e2e::launch(xdo, {data.path(),
                              QSize(W, H),
                              {QStringLiteral("--engine"), QStringLiteral("builtin")},
                              true});
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        const QImage picking = e2e::press(
            xdo, MenuFx::control_rect(QStringLiteral("btn_ai"), QSizeF(W, H)).center().toPoint());
        QVERIFY2(!picking.isNull(), "the level picker did not open");
        QVERIFY(xdo.click(in_panel(picker.red_button(), picker_design)));
        QThread::msleep(200);
        QVERIFY(xdo.click(in_panel(picker.level_button(0), picker_design)));
        // The game's screen, standing still, before its hint button is pressed.
        QVERIFY2(
            e2e::difference(e2e::settled(xdo, picking, STEP_MS), picking, picking.rect()) >= 0.05,
            "the game did not start");
        // The one hint of the game, then a press with none left: the offer.
        auto hints_used = [&] {
            return e2e::read_save_object(data.path()).value(QStringLiteral("hints_used")).toInt();
        };
        const QImage unhinted = e2e::grab(xdo);
        QVERIFY(xdo.click(hint));
        QVERIFY2(e2e::wait_until([&] { return hints_used() == 1; }, STEP_MS),
                 "the hint was not used");
        // The hint's search has ended when its rings are on the board: a press while it
        // runs is ignored, not offered more hints.
        QVERIFY2(
            e2e::wait_until(
                [&] { return e2e::difference(e2e::grab(xdo), unhinted, board) >= 0.05; }, STEP_MS),
            "no hint on the board");
        for (int round = 0; round < 2; ++round) {
            QVERIFY(xdo.click(hint));
            // The offer is up (its shade darkens the page's corner) ...
            QVERIFY2(e2e::wait_until([&] { return !paper(e2e::grab(xdo).pixel(4, 4)); }, STEP_MS),
                     qPrintable(QStringLiteral("round %1: no offer").arg(round)));
            const QImage img = e2e::settled(xdo);
            // ... and where an Android build has its cinnabar watch button there is card,
            // with the one answer, 知道了, in its middle.
            QVERIFY2(paper(img.pixel(watch)),
                     qPrintable(QStringLiteral("round %1: no plain offer card where the watch "
                                               "button would be")
                                    .arg(round)));
            QVERIFY2(cinnabar(img.pixel(ok)),
                     qPrintable(QStringLiteral("round %1: no 知道了 on the offer").arg(round)));
            // Either of its answers closes it.
            QVERIFY(xdo.click(round == 0 ? ok : close));
            QVERIFY2(e2e::wait_until([&] { return paper(e2e::grab(xdo).pixel(4, 4)); }, STEP_MS),
                     "the offer did not close");
            // Closing it grants nothing: the count stands, and the next press offers again.
            QCOMPARE(hints_used(), 1);
        }
        QVERIFY2(!xdo.errors().contains(QStringLiteral("请安装正式 Android 包")),
                 qPrintable(xdo.errors()));
    }
};

QTEST_MAIN(E2eDesktopNoticesTest)
#include "e2e_desktop_notices_test.moc"
