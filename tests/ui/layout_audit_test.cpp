// The layout audit on small widget trees, each with one fault of the kind it must report
// (and the sound version of each, which it must leave alone).
#include "ui/kit/layout_audit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>
#include <functional>

#include "ui/kit/painted_text.h"
#include "ui/kit/panel_host.h"
#include "ui/kit/text_roles.h"

using namespace xq;
using namespace xq::ui;

namespace {
// The font is pinned to 16 px so that the box sizes in the rows below fit or fail by the same
// margin whatever the default font size is. Vertical centring is added to whatever alignment the
// caller gives.
QLabel* label(QWidget* parent, const QString& text, QRect at, Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(16);
    l->setFont(f);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setGeometry(at);
    return l;
}
// Builds through label() and then replaces its 16 px, for the rows where the text size itself is
// under test.
QLabel* sized_label(QWidget* parent, const QString& text, int px, QRect at) {
    QLabel* l = label(parent, text, at);
    QFont f = l->font();
    f.setPixelSize(px);
    l->setFont(f);
    return l;
}
QPushButton* button(QWidget* parent, const QString& text, QRect at, int px = 16) {
    auto* b = new QPushButton(text, parent);
    QFont f = b->font();
    f.setPixelSize(px);
    b->setFont(f);
    b->setGeometry(at);
    return b;
}
// A widget that paints its own text, of the given size and role.
class PaintedWidget : public QWidget, public PaintedTextSource {
  public:
    // The geometry is fixed here because the rows that use this widget create it and do nothing
    // more with it.
    PaintedWidget(QWidget* parent, double px, TextRole role)
        : QWidget(parent), _px(px), _role(role) {
        setGeometry(10, 10, 100, 30);
    }
    std::vector<PaintedText> painted_texts() const override {
        // One entry, with the outer braces making the vector and the inner ones the text. Nothing
        // is drawn, so the audit can learn of this text only by asking through PaintedTextSource.
        return {{QStringLiteral("painted"), _px, _role}};
    }

  private:
    double _px;
    TextRole _role;
};
}  // namespace

// Both table-driven tests work alike: a _data slot fills rows with a builder and the expected
// result, then QtTest runs the slot of the same name once per row on a fresh root widget. The
// builder runs before the root is shown, so its children become visible together with it.
class LayoutAuditTest : public QObject {
    Q_OBJECT
  private slots:
    // A row's fault is a fragment of the one message expected, not the whole text, so the rest of
    // the wording can change without breaking the rows.
    void each_fault_is_found_data() {
        QTest::addColumn<std::function<void(QWidget*)>>("build");
        QTest::addColumn<QString>("fault");  // "" for a sound layout
        using B = std::function<void(QWidget*)>;
        // The lambda is wrapped in B because QtTest checks the type of each streamed value against
        // its column, and a bare lambda has a type of its own.
        QTest::newRow("sound") << B([](QWidget* r) {
            label(r, QStringLiteral("标题"), {10, 10, 200, 30});
            button(r, QStringLiteral("开始"), {10, 50, 120, 40});
        }) << QString();
        QTest::newRow("label cut") << B([](QWidget* r) {
            // Thirteen characters of 16 px need about 208 px and the box has 60.
            label(r, QStringLiteral("一行放不下的很长很长的文字"), {10, 10, 60, 30});
        }) << QStringLiteral("cut to");
        QTest::newRow("label too low") << B([](QWidget* r) {
            // Wide enough for the single character, so only the 6 px height can raise the fault.
            label(r, QStringLiteral("字"), {10, 10, 100, 6});
        }) << QStringLiteral("cut to");
        QTest::newRow("wrapped text too tall") << B([](QWidget* r) {
            // A hundred characters at about six to a line make some 17 lines, or at least 270 px
            // of text in a 40 px box.
            QLabel* l = label(r, QStringLiteral("很长的段落").repeated(20), {10, 10, 100, 40});
            l->setWordWrap(true);
        }) << QStringLiteral("wrapped text needs");
        QTest::newRow("caption wider than its button") << B([](QWidget* r) {
            // Seven characters need about 112 px, far more than the 40 px button.
            button(r, QStringLiteral("同意并继续游戏"), {10, 10, 40, 40});
        }) << QStringLiteral("caption");
        QTest::newRow("buttons on top of each other") << B([](QWidget* r) {
            // The buttons share the area from x 60 to 90 and y 30 to 50. The test wants exactly
            // one problem, so the pair must be reported once and not once from each side.
            button(r, QStringLiteral("甲"), {10, 10, 80, 40});
            button(r, QStringLiteral("乙"), {60, 30, 80, 40});
        }) << QStringLiteral("overlap");
        // Two label boxes may overlap where neither draws text.
        QTest::newRow("label boxes overlap, texts apart") << B([](QWidget* r) {
            // The boxes share x 100 to 210, but the left text ends near 26 and the right one
            // starts near 284. Comparing widget rectangles instead of the drawn text would fail
            // this row.
            label(r, QStringLiteral("左"), {10, 10, 200, 30}, Qt::AlignLeft);
            label(r, QStringLiteral("右"), {100, 10, 200, 30}, Qt::AlignRight);
        }) << QString();
        QTest::newRow("texts collide") << B([](QWidget* r) {
            // Aligned towards each other, the texts meet: the first runs from about 146 to 210,
            // the second starts at 150.
            label(r, QStringLiteral("左边的字"), {10, 10, 200, 30}, Qt::AlignRight);
            label(r, QStringLiteral("右边的字"), {150, 10, 200, 30}, Qt::AlignLeft);
        }) << QStringLiteral("overlap");
        QTest::newRow("control outside its box") << B([](QWidget* r) {
            auto* box = new QWidget(r);
            box->setGeometry(10, 10, 100, 100);
            // The button's place is relative to the box: x 60 to 140 in a width of 100. It still
            // lies well inside the root, so only a check against its direct parent finds it.
            button(box, QStringLiteral("出"), {60, 60, 80, 40});
        }) << QStringLiteral("leaves its");
        QTest::newRow("long text scrolling in its area") << B([](QWidget* r) {
            auto* area = new QScrollArea(r);
            area->setGeometry(0, 0, 200, 100);
            QLabel* l = new QLabel(QStringLiteral("滚动的正文").repeated(40));
            l->setWordWrap(true);
            area->setWidget(l);
            // Lets the area set the label's width to its viewport, so the text wraps and overflows
            // downwards only, where it can be scrolled to.
            area->setWidgetResizable(true);
        }) << QString();
        // Wrapped at the width of eight characters: a ninth alone, a ninth and tenth
        // together, a middle dot opening the second line.
        const auto wrapped = [](QWidget* r, const QString& text) {
            // The width is measured from the label's own font, so the line breaks after the eighth
            // character whichever font is in use. The extra 2 px absorb rounding and are too few
            // to admit a ninth character. A height of 200 keeps the "too tall" fault out of these
            // rows.
            QLabel* l = label(r, text, {10, 10, 10, 200});
            l->setWordWrap(true);
            l->setMargin(0);
            l->setFixedWidth(
                l->fontMetrics().horizontalAdvance(QStringLiteral("一二三四五六七八")) + 2);
        };
        // The builder runs after this function has returned, so it must hold wrapped by copy; a
        // reference would dangle.
        QTest::newRow("lone character on the last line")
            << B([=](QWidget* r) { wrapped(r, QStringLiteral("一二三四五六七八九")); })
            << QStringLiteral("alone on the last line");
        // The last line is "九。": two characters, but the full stop does not count as company for
        // the ninth.
        QTest::newRow("lone character with its full stop")
            << B([=](QWidget* r) { wrapped(r, QStringLiteral("一二三四五六七八九。")); })
            << QStringLiteral("alone on the last line");
        QTest::newRow("two characters on the last line")
            << B([=](QWidget* r) { wrapped(r, QStringLiteral("一二三四五六七八九十")); })
            << QString();
        // The last character stands alone because of the explicit line break, not through
        // wrapping, so it is accepted.
        QTest::newRow("a one-character paragraph of its own")
            << B([=](QWidget* r) { wrapped(r, QStringLiteral("一二三四五六\n七")); }) << QString();
        // The last line also holds two characters after the dot, which keeps the lone-character
        // fault from being reported as well.
        QTest::newRow("a middle dot opens a line")
            << B([=](QWidget* r) { wrapped(r, QStringLiteral("一二三四五六七八 · 九十")); })
            << QStringLiteral("starts with");
        QTest::newRow("fault inside a scaled panel") << B([](QWidget* r) {
            auto* panel = new QWidget;
            // Caption and button shrink together, so six characters in 30 px are too wide at any
            // scale. The row passes only if the audit looks into the hosted panel.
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
        // Showing the root leaves layout work in the event queue; it has to run before positions
        // are measured.
        QApplication::processEvents();
        const QStringList problems = layout_problems(&root);
        if (fault.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        } else {
            // Exactly one problem: a second would mean a false alarm or a double report. This
            // check also keeps first() below from being called on an empty list.
            QCOMPARE(problems.size(), 1);
            QVERIFY2(problems.first().contains(fault), qPrintable(problems.first()));
        }
    }

    void hidden_widgets_are_not_judged() {
        QWidget root;
        root.resize(400, 300);
        button(&root, QStringLiteral("甲"), {10, 10, 80, 40});
        // The two buttons coincide exactly, so they would be reported if both counted. An explicit
        // hide() outlasts the parent's show().
        button(&root, QStringLiteral("乙"), {10, 10, 80, 40})->hide();
        root.show();
        QVERIFY(layout_problems(&root).isEmpty());
    }

    // Text smaller than its role's floor at the window's scale (15 units for untagged
    // text, 22 for a tagged button; a 400 x 720 window has 1 px per unit, 200 x 360 0.5).
    void small_text_is_found_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<std::function<void(QWidget*)>>("build");
        // The size in pixels as drawn, not in units. It is checked in the passing rows too, so a
        // report that measured nothing would fail them.
        QTest::addColumn<double>("smallest");
        QTest::addColumn<QString>("fault");  // "" when every text passes
        using B = std::function<void(QWidget*)>;
        QTest::newRow("notes at the floor") << QSize(400, 720) << B([](QWidget* r) {
            // Exactly at the floor of 15, which must pass.
            sized_label(r, QStringLiteral("注"), 15, {10, 10, 100, 30});
            sized_label(r, QStringLiteral("正文"), 19, {10, 50, 100, 30});
        }) << 15.0 << QString();
        QTest::newRow("a note below it") << QSize(400, 720) << B([](QWidget* r) {
            sized_label(r, QStringLiteral("小字"), 12, {10, 10, 100, 30});
        }) << 12.0 << QStringLiteral("note floor here is 15.0");
        QTest::newRow("the same text on a small window") << QSize(200, 360) << B([](QWidget* r) {
            // At 0.5 px per unit the floor of 15 units is 7.5 px, so the 12 px refused in the row
            // above pass here.
            sized_label(r, QStringLiteral("小字"), 12, {10, 10, 100, 30});
        }) << 12.0 << QString();
        QTest::newRow("a tagged button below the button floor")
            << QSize(400, 720) << B([](QWidget* r) {
                   // 18 px clears the untagged floor of 15 but not the 22 of a button, so the
                   // fault appears only if the tag is honoured.
                   TextRoles::tag(button(r, QStringLiteral("开始"), {10, 10, 120, 40}, 18),
                                  TextRole::BUTTON);
               })
            << 18.0 << QStringLiteral("button floor");
        QTest::newRow("hidden and empty texts do not count")
            << QSize(400, 720) << B([](QWidget* r) {
                   // If either 8 px text counted, the smallest size would be 8 instead of 16 and a
                   // problem would be listed.
                   sized_label(r, QStringLiteral("藏"), 8, {10, 10, 100, 30})->hide();
                   sized_label(r, QString(), 8, {10, 50, 100, 30});
                   sized_label(r, QStringLiteral("见"), 16, {10, 90, 100, 30});
               })
            << 16.0 << QString();
        // Text painted by hand is judged like a label's, by the role it names.
        QTest::newRow("painted note below the floor")
            << QSize(400, 720) << B([](QWidget* r) { new PaintedWidget(r, 11, TextRole::NOTE); })
            << 11.0 << QStringLiteral("(painted): text 11.0 px, the note floor");
        // The same 15 px pass as a note in the next row, so only the role makes the difference
        // here.
        QTest::newRow("painted body text at the note size")
            << QSize(400, 720) << B([](QWidget* r) { new PaintedWidget(r, 15, TextRole::BODY); })
            << 15.0 << QStringLiteral("body floor");
        QTest::newRow("painted note at the floor")
            << QSize(400, 720) << B([](QWidget* r) { new PaintedWidget(r, 15, TextRole::NOTE); })
            << 15.0 << QString();
        // A panel twice as wide as the room it gets is drawn at half size, its text too.
        QTest::newRow("text in a shrunk panel") << QSize(400, 720) << B([](QWidget* r) {
            auto* panel = new QWidget;
            sized_label(panel, QStringLiteral("面板"), 20, {10, 10, 100, 30});
            // The expected 10 px from a 20 px text mean a scale of 0.5, so the panel gets 376 px,
            // 24 less than the window's width.
            auto* host = new PanelHost(r, panel, QSizeF(752, 100));
            host->open();
        }) << 10.0 << QStringLiteral("text 10.0 px");
    }
    void small_text_is_found() {
        QFETCH(QSize, window);
        QFETCH(std::function<void(QWidget*)>, build);
        QFETCH(double, smallest);
        QFETCH(QString, fault);
        QWidget root;
        root.resize(window);
        build(&root);
        root.show();
        QApplication::processEvents();
        const TextSizeReport report = text_size_report(&root);
        // A tolerance instead of equality, because the size may have gone through a panel's scale
        // factor.
        QVERIFY2(
            qAbs(report.smallest_px - smallest) < 0.01,
            qPrintable(QStringLiteral("%1 (%2)").arg(report.smallest_px).arg(report.smallest)));
        if (fault.isEmpty()) {
            QVERIFY2(report.problems.isEmpty(),
                     qPrintable(report.problems.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(report.problems.size(), 1);
            QVERIFY2(report.problems.first().contains(fault), qPrintable(report.problems.first()));
        }
    }
};

// The class is declared in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(LayoutAuditTest)
#include "layout_audit_test.moc"
