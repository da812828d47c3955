// The engine report window: what it shows, the copy button and its 1.5 s caption (in
// virtual time), a second report during the caption, the stacked buttons of a narrow
// screen, and closing, which only hides it.
#include "ui/panels/engine_report_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/virtual_scheduler.h"

using namespace xq;
using namespace xq::ui;

class EngineReportWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void shows_copies_and_times_its_caption() {
        VirtualScheduler time;
        EngineReportWindow w(time);
        QVERIFY(w.isHidden());
        w.show_report(QStringLiteral("【青岚弈苑 Pikafish 诊断】\n错误码：E1\n"),
                      QRect(0, 0, 1280, 1024));
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowTitle(), QStringLiteral("Pikafish 引擎诊断"));
        QCOMPARE(w.title_label()->text(), QStringLiteral("引擎没有正常返回着法"));
        QCOMPARE(w.size(), QSize(720, 840));
        QVERIFY(!w.buttons_stacked());

        w.copy_button()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), w.report());
        QCOMPARE(w.copy_button()->text(), QStringLiteral("已复制全部信息"));
        time.advance(1499);
        QCOMPARE(w.copy_button()->text(), QStringLiteral("已复制全部信息"));
        time.advance(1);
        QCOMPARE(w.copy_button()->text(), QStringLiteral("复制全部信息"));

        // A new report during the caption shows the plain caption at once, and the old
        // timer does not come back to it.
        w.copy_button()->click();
        time.advance(1000);
        w.show_report(QStringLiteral("第二份"), QRect(0, 0, 1280, 1024));
        QCOMPARE(w.report(), QStringLiteral("第二份"));
        QCOMPARE(w.copy_button()->text(), QStringLiteral("复制全部信息"));
        w.copy_button()->click();
        time.advance(1000);  // 2000 after the first copy, 1000 after the second
        QCOMPARE(w.copy_button()->text(), QStringLiteral("已复制全部信息"));

        w.close_button()->click();
        QVERIFY(w.isHidden());
    }

    void fits_a_small_screen_and_stacks_its_buttons() {
        VirtualScheduler time;
        EngineReportWindow w(time);
        w.show_report(QStringLiteral("报告"), QRect(0, 0, 360, 640));
        QVERIFY(w.buttons_stacked());
        QCOMPARE(w.size(), QSize(324, 576));
        QVERIFY(QRect(0, 0, 360, 640).contains(w.geometry()));
        // Never below the window's own minimum, however small the screen.
        w.show_report(QStringLiteral("报告"), QRect(0, 0, 200, 200));
        QCOMPARE(w.size(), QSize(280, 320));
    }
};

QTEST_MAIN(EngineReportWindowTest)
#include "engine_report_window_test.moc"
