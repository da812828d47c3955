// The kit's one scale rule: pixels per unit for a window, role sizes in pixels, and the
// factor a fixed-size panel is drawn at over a page of that window.
#include "ui/kit/text_roles.h"

#include <QLabel>
#include <QtTest>

using namespace xq::ui;

// Checks the static TextRoles functions against tables of window sizes and against labels with
// good, absent and damaged tags. QtTest calls a slot ending in _data first and then runs its
// partner once per row, fetching the columns by name, so names and types must agree in both. The
// view scale tested first is also an input to the pixel sizes and panel factors tested after it.
class TextRolesTest : public QObject {
    Q_OBJECT
  private slots:
    // The expected scales agree with the smaller of width / 400 and height / 720, held between 0.5
    // and 2: 360 x 780 gives min(0.9, 1.083) = 0.9, while 3840 x 2160 would give 3 and is capped.
    void view_scale_data() {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<double>("scale");
        QTest::newRow("small phone: width") << QSizeF(360, 780) << 0.9;
        QTest::newRow("phone") << QSizeF(540, 960) << 1.3333;
        QTest::newRow("laptop: height") << QSizeF(1366, 768) << 1.0667;
        QTest::newRow("desktop: height") << QSizeF(1920, 1080) << 1.5;
        QTest::newRow("4K caps") << QSizeF(3840, 2160) << 2.0;
        QTest::newRow("tiny floors") << QSizeF(100, 100) << 0.5;
        // An empty view gives 1, not the floor of 0.5.
        QTest::newRow("empty") << QSizeF(0, 0) << 1.0;
    }
    void view_scale() {
        QFETCH(QSizeF, view);
        QFETCH(double, scale);
        QVERIFY2(qAbs(TextRoles::view_scale(view) - scale) < 1e-3,
                 qPrintable(QString::number(TextRoles::view_scale(view))));
    }

    // Role sizes round up, so a text never lands below its floor by rounding.
    void pixel_sizes_never_fall_below_the_floor() {
        for (QSizeF view : {QSizeF(360, 780), QSizeF(333, 999), QSizeF(1366, 768)}) {
            for (TextRole r : {TextRole::TITLE, TextRole::SECTION, TextRole::BUTTON, TextRole::BODY,
                               TextRole::NOTE}) {
                // 333 x 999 is the telling size: a button's 22 units x 0.8325 = 18.3, which
                // rounding to nearest would turn into 18, below the floor.
                QVERIFY(TextRoles::px(r, view) >=
                        TextRoles::floor_units(r) * TextRoles::view_scale(view));
            }
        }
        QCOMPARE(TextRoles::px(TextRole::BUTTON, QSizeF(360, 780)), 20);  // 22 x 0.9 = 19.8
        QCOMPARE(TextRoles::panel_px(TextRole::NOTE), 26);                // 15 x 1.7 = 25.5
    }

    void panel_factor_data() {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QSizeF>("available");
        QTest::addColumn<QSizeF>("design");
        QTest::addColumn<double>("factor");
        // 1920 x 1080 is 1.5 px per unit, a panel pixel is 1/1.7 unit.
        QTest::newRow("grows with the page")
            << QSizeF(1920, 1080) << QSizeF(1896, 1056) << QSizeF(440, 300) << 1.5 / 1.7;
        QTest::newRow("same on a phone")
            << QSizeF(540, 960) << QSizeF(516, 936) << QSizeF(600, 624) << (960 / 720.0) / 1.7;
        // 640 x 0.9 / 1.7 is about 339, more than the 336 available, so the width decides.
        QTest::newRow("too wide: fits")
            << QSizeF(360, 780) << QSizeF(336, 756) << QSizeF(640, 780) << 336 / 640.0;
        QTest::newRow("too tall: fits")
            << QSizeF(1920, 1080) << QSizeF(1896, 400) << QSizeF(480, 800) << 0.5;
        // Negative room counts as one pixel, giving the smaller of 1/600 and 1/624, so the factor
        // stays above zero.
        QTest::newRow("no room at all")
            << QSizeF(0, 0) << QSizeF(-24, -24) << QSizeF(600, 624) << 1 / 624.0;
    }
    void panel_factor() {
        QFETCH(QSizeF, view);
        QFETCH(QSizeF, available);
        QFETCH(QSizeF, design);
        QFETCH(double, factor);
        QVERIFY2(qAbs(TextRoles::panel_factor(view, available, design) - factor) < 1e-6,
                 qPrintable(QString::number(TextRoles::panel_factor(view, available, design))));
    }

    void tags_round_trip_and_untagged_is_a_note() {
        QLabel a, b, c;
        TextRoles::tag(&a, TextRole::BUTTON);
        c.setProperty("xq_text_role", 99);  // a damaged tag counts as untagged
        QCOMPARE(TextRoles::role_of(&a), TextRole::BUTTON);
        QCOMPARE(TextRoles::role_of(&b), TextRole::NOTE);
        QCOMPARE(TextRoles::role_of(&c), TextRole::NOTE);
        QCOMPARE(TextRoles::role_of(nullptr), TextRole::NOTE);
    }
};

QTEST_MAIN(TextRolesTest)
#include "text_roles_test.moc"
