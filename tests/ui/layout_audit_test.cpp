// The layout audit on small widget trees, each with one fault of the kind it must report
// (and the sound version of each, which it must leave alone).
#include "ui/kit/layout_audit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>
#include <functional>

#include "ui/kit/panel_host.h"

using namespace xq;
using namespace xq::ui;

namespace {
QLabel* label(QWidget* parent, const QString& text, QRect at, Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(16);
    l->setFont(f);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setGeometry(at);
    return l;
}
QPushButton* button(QWidget* parent, const QString& text, QRect at) {
    auto* b = new QPushButton(text, parent);
    QFont f = b->font();
    f.setPixelSize(16);
    b->setFont(f);
    b->setGeometry(at);
    return b;
}
}  // namespace

class LayoutAuditTest : public QObject {
    Q_OBJECT
  private slots:
    void each_fault_is_found_data() {
        QTest::addColumn<std::function<void(QWidget*)>>("build");
        QTest::addColumn<QString>("fault");  // "" for a sound layout
        using B = std::function<void(QWidget*)>;
        QTest::newRow("sound") << B([](QWidget* r) {
            label(r, QStringLiteral("标题"), {10, 10, 200, 30});
            button(r, QStringLiteral("开始"), {10, 50, 120, 40});
        }) << QString();
        QTest::newRow("label cut") << B([](QWidget* r) {
            label(r, QStringLiteral("一行放不下的很长很长的文字"), {10, 10, 60, 30});
        }) << QStringLiteral("cut to");
        QTest::newRow("label too low") << B([](QWidget* r) {
            label(r, QStringLiteral("字"), {10, 10, 100, 6});
        }) << QStringLiteral("cut to");
        QTest::newRow("wrapped text too tall") << B([](QWidget* r) {
            QLabel* l = label(r, QStringLiteral("很长的段落").repeated(20), {10, 10, 100, 40});
            l->setWordWrap(true);
        }) << QStringLiteral("wrapped text needs");
        QTest::newRow("caption wider than its button") << B([](QWidget* r) {
            button(r, QStringLiteral("同意并继续游戏"), {10, 10, 40, 40});
        }) << QStringLiteral("caption");
        QTest::newRow("buttons on top of each other") << B([](QWidget* r) {
            button(r, QStringLiteral("甲"), {10, 10, 80, 40});
            button(r, QStringLiteral("乙"), {60, 30, 80, 40});
        }) << QStringLiteral("overlap");
        // Two label boxes may overlap where neither draws text.
        QTest::newRow("label boxes overlap, texts apart") << B([](QWidget* r) {
            label(r, QStringLiteral("左"), {10, 10, 200, 30}, Qt::AlignLeft);
            label(r, QStringLiteral("右"), {100, 10, 200, 30}, Qt::AlignRight);
        }) << QString();
        QTest::newRow("texts collide") << B([](QWidget* r) {
            label(r, QStringLiteral("左边的字"), {10, 10, 200, 30}, Qt::AlignRight);
            label(r, QStringLiteral("右边的字"), {150, 10, 200, 30}, Qt::AlignLeft);
        }) << QStringLiteral("overlap");
        QTest::newRow("control outside its box") << B([](QWidget* r) {
            auto* box = new QWidget(r);
            box->setGeometry(10, 10, 100, 100);
            button(box, QStringLiteral("出"), {60, 60, 80, 40});
        }) << QStringLiteral("leaves its");
        QTest::newRow("long text scrolling in its area") << B([](QWidget* r) {
            auto* area = new QScrollArea(r);
            area->setGeometry(0, 0, 200, 100);
            QLabel* l = new QLabel(QStringLiteral("滚动的正文").repeated(40));
            l->setWordWrap(true);
            area->setWidget(l);
            area->setWidgetResizable(true);
        }) << QString();
        QTest::newRow("fault inside a scaled panel") << B([](QWidget* r) {
            auto* panel = new QWidget;
            button(panel, QStringLiteral("关闭这个面板"), {10, 10, 30, 30});
            auto* host = new PanelHost(r, panel, QSizeF(200, 100));
            host->open();
        }) << QStringLiteral("caption");
    }

    void each_fault_is_found() {
        QFETCH(std::function<void(QWidget*)>, build);
        QFETCH(QString, fault);
        QWidget root;
        root.resize(400, 300);
        build(&root);
        root.show();
        QApplication::processEvents();
        const QStringList problems = layout_problems(&root);
        if (fault.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(problems.size(), 1);
            QVERIFY2(problems.first().contains(fault), qPrintable(problems.first()));
        }
    }

    void hidden_widgets_are_not_judged() {
        QWidget root;
        root.resize(400, 300);
        button(&root, QStringLiteral("甲"), {10, 10, 80, 40});
        button(&root, QStringLiteral("乙"), {10, 10, 80, 40})->hide();
        root.show();
        QVERIFY(layout_problems(&root).isEmpty());
    }
};

QTEST_MAIN(LayoutAuditTest)
#include "layout_audit_test.moc"
