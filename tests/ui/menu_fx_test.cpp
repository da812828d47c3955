// The main menu page and the level picker: the column's layout, the continue button's
// shift, the entrance, hover, and the picker's events and description threshold.
#include "ui/screens/menu_fx.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "ui/kit/animation_scale.h"
#include "ui/kit/fonts.h"
#include "ui/kit/layout_audit.h"
#include "ui/kit/menu_button.h"
#include "ui/kit/panel_host.h"
#include "ui/kit/panel_style_sheet.h"
#include "ui/panels/level_picker.h"
#include "ui/panels/level_strength.h"

using namespace xq;
using namespace xq::ui;

namespace {
PanelStyleSheet menu_sheet() {
    return PanelStyleSheet::load(QStringLiteral(XQ_SOURCE_DIR "/assets"), QStringLiteral("menu"));
}
}  // namespace

class MenuFxTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { ui::set_animation_scale(0.0); }

    // The column stays inside the safe area, centred, and on a phone it fills most of
    // the height (it used to keep a width-bound canvas with empty bands above and below).
    void layout_fills_the_height_inside_the_safe_area_data() {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<Insets>("insets");
        QTest::addColumn<bool>("continue_shown");
        QTest::addColumn<double>("min_fill");  // share of the usable height the column spans
        QTest::newRow("small phone") << QSize(360, 780) << Insets() << false << 0.85;
        QTest::newRow("small phone, continue") << QSize(360, 780) << Insets() << true << 0.85;
        QTest::newRow("phone with notch and bar")
            << QSize(1080, 2340) << Insets(0, 90, 0, 60) << false << 0.7;
        QTest::newRow("laptop") << QSize(1366, 768) << Insets() << true << 0.85;
        QTest::newRow("small window") << QSize(320, 480) << Insets() << true << 0.85;
    }
    void layout_fills_the_height_inside_the_safe_area() {
        QFETCH(QSize, view);
        QFETCH(Insets, insets);
        QFETCH(bool, continue_shown);
        QFETCH(double, min_fill);
        const MenuFx::Layout L = MenuFx::layout_for(QSizeF(view), insets, continue_shown);
        const QRectF usable = QRectF(QPointF(0, 0), QSizeF(view)) - insets;
        const QRectF column = L.eyebrow.united(L.foot);
        QVERIFY2(usable.contains(column), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                         .arg(column.x())
                                                         .arg(column.y())
                                                         .arg(column.width())
                                                         .arg(column.height())));
        QVERIFY(qAbs(column.center().x() - usable.center().x()) < 0.5);
        QVERIFY2(column.height() >= min_fill * usable.height(),
                 qPrintable(QString::number(column.height() / usable.height())));
        // Rows in reading order, none on another.
        const QRectF card = L.card;
        QVERIFY(L.title.bottom() <= L.subtitle.top() + 0.01);
        QVERIFY(L.subtitle.bottom() <= card.top());
        if (continue_shown) {
            QVERIFY(L.subtitle.bottom() <= L.continue_btn.top());
            QVERIFY(L.continue_btn.bottom() <= card.top());
        }
        QVERIFY(card.bottom() <= L.genuine.top());
        QVERIFY(L.exit.bottom() <= card.height());
        // Every menu button keeps a full touch target.
        for (const QRectF& b : {L.ai, L.hot, L.endgame, L.settings, L.exit})
            QVERIFY(b.height() >= 44 * L.unit);
    }

    void relayout_uses_the_safe_area_and_shifts_for_continue() {
        MenuFx menu(menu_sheet());
        menu.resize(1920, 1080);
        menu.relayout(QSizeF(1920, 1080), Insets(0, 60, 0, 40));
        QVERIFY(qAbs(menu.canvas_rect().center().x() - 960) < 0.5);
        QVERIFY(menu.title_widget()->y() >= 60);
        const int card_gap = menu.card_widget()->y() - menu.title_widget()->y();
        menu.set_continue_visible(true);  // re-lays at once
        QVERIFY(menu.continue_btn()->isVisibleTo(&menu));
        // The continue button lies between the subtitle and the card.
        QVERIFY(menu.continue_btn()->geometry().bottom() < menu.card_widget()->y());
        QVERIFY(menu.card_widget()->y() - menu.title_widget()->y() > card_gap);
        QVERIFY(menu.card_widget()->geometry().bottom() < 1080 - 40);
        // The drivers' rectangles are the widgets' own.
        menu.relayout(QSizeF(1920, 1080), Insets());
        QCOMPARE(
            MenuFx::control_rect(QStringLiteral("settings_btn"), QSizeF(1920, 1080), true).toRect(),
            QRect(menu.settings_btn()->mapTo(&menu, QPoint(0, 0)), menu.settings_btn()->size()));
        // An empty view is ignored.
        const double s = menu.scale();
        menu.relayout(QSizeF(0, 0), Insets());
        QCOMPARE(menu.scale(), s);
    }

    // With the continue button shown, no text of the menu is cut or below its role's
    // size at phone and desktop sizes: the short continue button kept too little room
    // inside its padding on a phone.
    void the_menu_with_continue_passes_the_layout_audit() {
        for (QSize size : {QSize(320, 480), QSize(360, 640), QSize(720, 1280), QSize(1280, 800)}) {
            MenuFx menu(menu_sheet());
            menu.resize(size);
            menu.set_continue_visible(true);
            menu.show();
            menu.relayout(QSizeF(size), Insets());
            QApplication::processEvents();
            const QStringList problems = layout_problems(&menu) + text_size_report(&menu).problems;
            QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1x%2: %3")
                                                        .arg(size.width())
                                                        .arg(size.height())
                                                        .arg(problems.join(QStringLiteral("; ")))));
        }
    }

    // The health notice's two sentences: each on a line of its own where the window has
    // the width for it (on a desktop window past the column, which cut them mid-word
    // into three lines), flowed as one paragraph on a phone.
    void the_health_notice_keeps_its_sentences_where_there_is_room() {
        const struct {
            QSize size;
            bool two_lines;
        } rows[] = {{QSize(1280, 800), true},
                    {QSize(1920, 1080), true},
                    {QSize(1366, 768), true},
                    {QSize(360, 780), false}};
        for (const auto& row : rows) {
            MenuFx menu(menu_sheet());
            menu.resize(row.size);
            menu.show();
            menu.relayout(QSizeF(row.size), Insets());
            const auto* health = menu.findChild<QLabel*>(QStringLiteral("health_label"));
            QVERIFY(health);
            const QString at = QStringLiteral("%1x%2").arg(row.size.width()).arg(row.size.height());
            const QStringList lines = health->text().split(QLatin1Char('\n'));
            QCOMPARE(lines.size(), row.two_lines ? 2 : 1);
            const QFontMetricsF fm(health->font());
            if (row.two_lines) {
                for (const QString& line : lines)
                    QVERIFY2(fm.horizontalAdvance(line) <= health->width(), qPrintable(at));
            }
            QVERIFY2(QRect(QPoint(), row.size).contains(health->geometry()), qPrintable(at));
        }
    }

    void texts_come_from_the_sheet() {
        MenuFx menu(menu_sheet());
        menu.resize(320, 480);
        menu.relayout(QSizeF(320, 480), Insets());
        QCOMPARE(qobject_cast<QLabel*>(menu.title_widget())->text(), QStringLiteral("青岚弈苑"));
        QCOMPARE(menu.btn_ai()->text(), QStringLiteral("人机对战"));
    }

    void entrance_plays_once_per_run() {
        ui::set_animation_scale(1.0);
        MenuFx::reset_entrance_for_tests();
        MenuFx menu(menu_sheet());
        menu.resize(540, 960);
        menu.relayout(QSizeF(540, 960), Insets());
        QVERIFY(!MenuFx::entrance_played());  // not visible yet
        QVERIFY(!menu.title_widget()->graphicsEffect());
        menu.show();
        QVERIFY(MenuFx::entrance_played());
        QVERIFY(menu.title_widget()->graphicsEffect());
        QVERIFY(menu.card_widget()->graphicsEffect());
        QTRY_VERIFY_WITH_TIMEOUT(!menu.card_widget()->graphicsEffect(), 3000);
        menu.relayout(QSizeF(540, 960), Insets());
        QVERIFY(!menu.card_widget()->graphicsEffect());
        // A second menu in the same run does not fade again.
        MenuFx again(menu_sheet());
        again.resize(540, 960);
        again.show();
        QVERIFY(!again.title_widget()->graphicsEffect());
    }

    void hovering_a_button_brightens_it_and_leaving_restores() {
        MenuFx menu(menu_sheet());
        menu.resize(540, 960);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        auto* hot = qobject_cast<MenuButton*>(menu.settings_btn());
        QVERIFY(hot);
        QCursor::setPos(hot->mapToGlobal(hot->rect().center()));
        QTRY_COMPARE(hot->brighten(), MenuButton::HOVER_BRIGHTEN);
        QCursor::setPos(menu.mapToGlobal(QPoint(2, 2)));
        QTRY_COMPARE(hot->brighten(), 0.0);
    }

    void picker_threshold_data() {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<bool>("descriptions");
        // The picker follows the page (view scale / 1.7); only where its second lines
        // would end up below about 10 px it shows the names alone.
        QTest::newRow("small phone") << QSize(360, 640) << true;
        QTest::newRow("small window") << QSize(320, 480) << true;
        QTest::newRow("just above 0.38") << QSize(1920, 466) << true;
        QTest::newRow("just below 0.38") << QSize(1920, 465) << false;
        QTest::newRow("short window") << QSize(1920, 400) << false;
    }
    void picker_threshold() {
        QFETCH(QSize, view);
        QFETCH(bool, descriptions);
        MenuFx menu(menu_sheet());
        menu.resize(view);
        menu.show();
        menu.open_difficulty_picker();
        QVERIFY(menu.is_difficulty_picker_open());
        QCOMPARE(menu.picker()->descriptions_shown(), descriptions);
        QCOMPARE(menu.picker()->level_button(3)->text().contains(QStringLiteral("熟悉象棋后")),
                 descriptions);
        QCOMPARE(menu.picker()->level_button(3)->text().startsWith(QStringLiteral("熟练")), true);
    }

    void strengths_come_from_the_calibration_file() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A missing file rates nothing: the buttons keep their plain descriptions.
        QStringList texts = level_strength_texts(dir.path());
        QCOMPARE(texts, QStringList(6, QString()));
        // Ratings rounded to 50; a wrong level, a text, an absurd or negative rating and a
        // duplicate's later value are handled without harm.
        QFile f(dir.filePath(QStringLiteral("level_strength.json")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"levels": [{"level": 0, "elo": 612}, {"level": 1, "elo": "900"},
                    {"level": 2, "elo": 1274.9}, {"level": 3, "elo": -5},
                    {"level": 5, "elo": 2310}, {"level": 9, "elo": 1500},
                    {"level": 4, "elo": 1e9}]})");
        f.close();
        texts = level_strength_texts(dir.path());
        QCOMPARE(texts,
                 (QStringList{QStringLiteral("约 600 分"), QString(), QStringLiteral("约 1250 分"),
                              QString(), QString(), QStringLiteral("约 2300 分")}));
        MenuFx menu(menu_sheet());
        menu.resize(1280, 800);
        menu.show();
        menu.picker()->set_strength_texts(texts);
        menu.open_difficulty_picker();
        QApplication::processEvents();
        QCOMPARE(menu.picker()->level_button(5)->headline(), QStringLiteral("职业 约 2300 分"));
        QCOMPARE(menu.picker()->level_button(1)->headline(), QStringLiteral("入门"));
        QCOMPARE(menu.picker()->level_button(0)->text(), QStringLiteral("萌新\n轻松体验"));
        QCOMPARE(menu.picker()->level_button(0)->accessibleName(),
                 QStringLiteral("萌新 约 600 分 轻松体验"));
        const QStringList problems = layout_problems(menu.picker());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        // The current level's seal stands beside its top line, never on it.
        for (int level = 0; level < 6; ++level) {
            const auto* b = menu.picker()->level_button(level);
            QVERIFY2(!b->seal_rect().intersects(b->headline_rect()), qPrintable(b->headline()));
            QVERIFY(QRectF(b->rect()).contains(b->seal_rect()));
        }
        // Damaged text rates nothing.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{\"levels\": [{\"level\": 0, \"elo\"");
        f.close();
        QCOMPARE(level_strength_texts(dir.path()), QStringList(6, QString()));
    }

    void side_choice_is_reported_and_kept_after_closing() {
        MenuFx menu(menu_sheet());
        menu.resize(540, 960);
        menu.show();
        QSignalSpy sides(&menu, &MenuFx::player_side_selected);
        QSignalSpy levels(&menu, &MenuFx::difficulty_selected);
        menu.open_difficulty_picker();
        menu.picker()->black_button()->click();
        QCOMPARE(sides.count(), 1);
        QCOMPARE(sides.takeFirst().at(0).toInt(), -1);
        QVERIFY(menu.is_difficulty_picker_open());
        QCOMPARE(menu.selected_side(), -1);
        menu.picker()->close_button()->click();
        QVERIFY(!menu.is_difficulty_picker_open());
        QCOMPARE(levels.count(), 0);
        menu.open_difficulty_picker();
        QCOMPARE(menu.selected_side(), -1);
        // The selected side is the filled one.
        QVERIFY(menu.picker()->black_button()->styleSheet().contains(QStringLiteral("#b53a2a")));
        QVERIFY(!menu.picker()->red_button()->styleSheet().contains(
            QStringLiteral("background-color: #b53a2a")));
        menu.picker()->level_button(4)->click();
        QCOMPARE(levels.count(), 1);
        QCOMPARE(levels.takeFirst().at(0).toInt(), 4);
        QVERIFY(!menu.is_difficulty_picker_open());
        QCOMPARE(menu.selected_level(), 4);
    }

    void setters_clamp_and_raise_nothing() {
        MenuFx menu(menu_sheet());
        QSignalSpy sides(&menu, &MenuFx::player_side_selected);
        QSignalSpy levels(&menu, &MenuFx::difficulty_selected);
        QCOMPARE(menu.selected_level(), 1);
        QCOMPARE(menu.selected_side(), 1);
        menu.set_player_side(-1);
        QCOMPARE(menu.selected_side(), -1);
        menu.set_player_side(7);
        QCOMPARE(menu.selected_side(), 1);
        menu.apply_difficulty(9);
        QCOMPARE(menu.selected_level(), 5);
        menu.apply_difficulty(-3);
        QCOMPARE(menu.selected_level(), 0);
        QCOMPARE(sides.count() + levels.count(), 0);
    }

    void the_shade_swallows_presses_on_the_menu() {
        MenuFx menu(menu_sheet());
        menu.resize(1920, 1080);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QSignalSpy ai(menu.btn_ai(), &QPushButton::clicked);
        menu.open_difficulty_picker();
        // The computer-game button lies under the shade but outside the panel's rows.
        const QPoint p = menu.btn_ai()->mapTo(&menu, QPoint(4, 4));
        QTest::mouseClick(menu.picker_host()->viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(ai.count(), 0);
        QVERIFY(menu.is_difficulty_picker_open());
    }
};

QTEST_MAIN(MenuFxTest)
#include "menu_fx_test.moc"
