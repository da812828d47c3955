// The ink UI kit: the fitting formulas, panel scaling, phone font scaling and fitting,
// and the packaged style sheets.
#include "ui/kit/ink_ui.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "ui/kit/classic_ui.h"
#include "ui/kit/fonts.h"
#include "ui/kit/mobile_font_scale.h"
#include "ui/kit/palette.h"
#include "ui/kit/panel_host.h"
#include "ui/kit/panel_style_sheet.h"
#include "ui/kit/style_box.h"

using namespace xq;
using namespace xq::ui;

class InkUiTest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { InkUI::set_mobile_platform_for_tests(-1); }

    // Pressing a button gives it no focus, so when it then turns disabled no other
    // button inherits the focus frame; Tab still reaches both.
    void pressed_buttons_hand_no_focus_frame_on() {
        QWidget w;
        InkUI::apply_theme(&w, QSizeF(400, 300));
        auto* a = new QPushButton(QStringLiteral("a"), &w);
        auto* b = new QPushButton(QStringLiteral("b"), &w);
        b->move(0, 60);
        InkUI::button(a);
        InkUI::button(b, true);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.setFocus();  // as the game view gives its page the focus
        QTest::mouseClick(a, Qt::LeftButton);
        a->setEnabled(false);
        QVERIFY(!a->hasFocus() && !b->hasFocus());
        a->setEnabled(true);
        w.setFocus();
        QTest::keyClick(&w, Qt::Key_Tab);
        QVERIFY(a->hasFocus() || b->hasFocus());
        // A panel that closes gives the focus back to the page, not to its next button.
        w.setFocus();
        auto* host = new PanelHost(&w, new QWidget, QSizeF(200, 100));
        host->open();
        QVERIFY(host->hasFocus());
        host->hide();
        QVERIFY(w.hasFocus());
        QVERIFY(!a->hasFocus() && !b->hasFocus());
    }

    // A button with the keyboard focus wears its focus frame alone: inside the frame it
    // is one colour, with no rectangle in the system's highlight colour over its middle
    // (it showed on the menu's and the game's buttons as a grey-blue block).
    void a_focused_button_wears_only_its_focus_frame() {
        QWidget w;
        w.resize(400, 300);
        InkUI::apply_theme(&w, QSizeF(400, 300));
        auto* ink = new QPushButton(&w);
        ink->setGeometry(20, 20, 200, 60);
        InkUI::button(ink);
        auto* classic = new QPushButton(&w);
        classic->setGeometry(20, 120, 200, 60);
        ControlStyle cs;
        cs.frames[style_state::NORMAL] = StyleBox{Palette::PAPER, Palette::LINE};
        cs.frames[style_state::FOCUS] = StyleBox{Palette::PAPER, Palette::CINNABAR};
        ClassicUI::set_style(classic, cs);
        ClassicUI::button(classic, 20);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.setFocus();
        for (QPushButton* b : {ink, classic}) {
            QTest::keyClick(&w, Qt::Key_Tab);  // as a player moves the focus
            QVERIFY(b->hasFocus());
            const QImage img = b->grab().toImage();
            const QColor edge = img.pixelColor(4, img.height() / 2);  // just inside the frame
            const QColor middle = img.pixelColor(img.width() / 2, img.height() / 2);
            QVERIFY2(edge == middle, qPrintable(QStringLiteral("%1: %2 inside the frame, %3 "
                                                               "in the middle")
                                                    .arg(b == ink ? "ink" : "classic", edge.name(),
                                                         middle.name())));
        }
    }

    // The focus frame shows on every kind of button: the band along a focused button's
    // edge differs clearly from the same pixels unfocused, over more than a hairline (a
    // 1 px ink line on the cinnabar primary button was all but invisible), and stands out
    // from the page behind.
    void the_focus_frame_is_clearly_visible_on_every_button() {
        QWidget w;
        w.resize(400, 500);
        w.setAutoFillBackground(true);
        QPalette pal = w.palette();
        pal.setColor(QPalette::Window, Palette::PAPER);
        w.setPalette(pal);
        InkUI::apply_theme(&w, QSizeF(400, 500));
        auto make = [&w](int y) {
            auto* b = new QPushButton(QStringLiteral("按钮"), &w);
            b->setGeometry(20, y, 200, 60);
            return b;
        };
        QPushButton* themed = make(20);
        QPushButton* secondary = make(100);
        InkUI::button(secondary);
        QPushButton* primary = make(180);
        InkUI::button(primary, true);
        // A packaged style as the menu's cinnabar button wears it.
        QPushButton* packaged = make(260);
        ControlStyle cs;
        cs.frames[style_state::NORMAL] = StyleBox{Palette::CINNABAR, Palette::CINNABAR};
        cs.frames[style_state::FOCUS] = StyleBox{Palette::CINNABAR, Palette::INK};
        ClassicUI::set_style(packaged, cs);
        ClassicUI::button(packaged, 20);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto luminance = [](const QColor& c) {
            auto lin = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
        };
        auto contrast = [&](const QColor& a, const QColor& b) {
            const double la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        const struct {
            const char* name;
            QPushButton* button;
        } cases[] = {{"themed", themed},
                     {"secondary", secondary},
                     {"primary", primary},
                     {"packaged", packaged}};
        for (const auto& c : cases) {
            w.setFocus();
            QCoreApplication::processEvents();
            const QImage plain = c.button->grab().toImage();
            c.button->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            QVERIFY(c.button->hasFocus());
            const QImage focused = c.button->grab().toImage();
            const int y = focused.height() / 2;
            int changed = 0;  // pixels from the left edge that clearly changed
            while (changed < focused.width() / 4 &&
                   contrast(focused.pixelColor(changed, y), plain.pixelColor(changed, y)) >= 2.5)
                ++changed;
            QVERIFY2(changed >= 2, qPrintable(QStringLiteral("%1: %2 px of frame, edge %3 "
                                                             "focused, %4 plain")
                                                  .arg(c.name)
                                                  .arg(changed)
                                                  .arg(focused.pixelColor(0, y).name(),
                                                       plain.pixelColor(0, y).name())));
            QVERIFY2(contrast(focused.pixelColor(0, y), Palette::PAPER) >= 3.0, c.name);
        }
    }

    // Enter presses a kit button that has the keyboard focus, as Space does (Qt leaves
    // Enter to a dialog's default button, so the menu's buttons ignored it); with a
    // modifier it is not a press.
    void enter_presses_the_focused_button() {
        QWidget w;
        w.resize(400, 300);
        auto* ink = new QPushButton(QStringLiteral("a"), &w);
        InkUI::button(ink);
        auto* classic = new QPushButton(QStringLiteral("b"), &w);
        classic->move(0, 80);
        ClassicUI::button(classic, 20);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (QPushButton* b : {ink, classic}) {
            QSignalSpy clicks(b, &QPushButton::clicked);
            b->setFocus(Qt::TabFocusReason);
            QTest::keyClick(b, Qt::Key_Return, Qt::ControlModifier);
            QVERIFY(!b->isDown());  // a press shows at once, its click follows
            QTest::keyClick(b, Qt::Key_Return);
            QVERIFY(b->isDown());
            QTRY_COMPARE(clicks.count(), 1);
            QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
            QTRY_COMPARE(clicks.count(), 2);
        }
    }

    void unit_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("unit");
        QTest::newRow("phone 400") << 400.0 << 1.0;
        QTest::newRow("narrow 320 clamps up") << 320.0 << 1.0;
        QTest::newRow("600") << 600.0 << 1.5;
        QTest::newRow("1000 clamps to 1.7") << 1000.0 << 1.7;
        QTest::newRow("4k") << 3840.0 << 1.7;
    }
    void unit() {
        QFETCH(double, width);
        QFETCH(double, unit);
        QCOMPARE(InkUI::unit(QSizeF(width, 800)), unit);
    }

    void safe_insets_are_zero_on_desktop() {
        QWidget w;
        w.resize(400, 800);
        QCOMPARE(InkUI::safe_insets(QSizeF(400, 800), &w), Insets());
    }

    void safe_insets_convert_device_pixels_to_view_units() {
        // A 1080 x 2340 px window shown as 400 x 866.67 units, notch of 81 px at the top
        // and a 54 px gesture bar at the bottom.
        const QRectF window(0, 0, 1080, 2340);
        const QRectF safe(0, 81, 1080, 2340 - 81 - 54);
        const Insets in = InkUI::safe_insets_for(QSizeF(400, 2340 / 2.7), window, safe);
        QCOMPARE(in.left(), 0.0);
        QCOMPARE(in.top(), 30.0);
        QCOMPARE(in.bottom(), 20.0);
        // A window that does not meet the safe area, or an empty one, has no insets.
        QCOMPARE(InkUI::safe_insets_for(QSizeF(400, 800), window, QRectF(2000, 0, 10, 10)),
                 Insets());
        QCOMPARE(InkUI::safe_insets_for(QSizeF(), window, safe), Insets());
    }

    void content_rect_centres_and_caps() {
        const QRectF r = InkUI::content_rect(QSizeF(400, 800));
        QCOMPARE(r, QRectF(18, 18, 364, 764));
        // Wide window: unit 1.7, margin 30.6, width capped and centred.
        const QRectF wide = InkUI::content_rect(QSizeF(2000, 1000), 840);
        QCOMPARE(wide.width(), 840.0);
        QCOMPARE(wide.center().x(), 1000.0);
        QCOMPARE(wide.top(), 18 * 1.7);
        // Insets shift the rectangle and are centred within.
        const QRectF inset = InkUI::content_rect(QSizeF(400, 800), 840, Insets(10, 40, 30, 20));
        QCOMPARE(inset.left(), 10 + 18.0);
        QCOMPARE(inset.width(), 400 - 40 - 36.0);
        QCOMPARE(inset.top(), 58.0);
        QCOMPARE(inset.height(), 800 - 60 - 36.0);
        // Never below 1 x 1.
        const QRectF tiny = InkUI::content_rect(QSizeF(20, 20));
        QCOMPARE(tiny.width(), 1.0);
        QCOMPARE(tiny.height(), 1.0);
    }

    void panel_factor_data() {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QSizeF>("design");
        QTest::addColumn<double>("factor");
        // With the page: its pixels per unit (TextRoles::view_scale) over 1.7 panel
        // pixels per unit; smaller only where the panel would not fit.
        QTest::newRow("picker on a small phone")
            << QSizeF(480, 800) << QSizeF(600, 624) << 800 / 720.0 / 1.7;
        QTest::newRow("grows on a desktop") << QSizeF(1920, 1080) << QSizeF(600, 624) << 1.5 / 1.7;
        QTest::newRow("short window") << QSizeF(1920, 400) << QSizeF(480, 460) << 400 / 720.0 / 1.7;
        QTest::newRow("too wide to follow the page")
            << QSizeF(360, 780) << QSizeF(640, 780) << (360 - 24) / 640.0;
        QTest::newRow("degenerate view") << QSizeF(0, 0) << QSizeF(600, 624) << 1 / 624.0;
    }
    void panel_factor() {
        QFETCH(QSizeF, view);
        QFETCH(QSizeF, design);
        QFETCH(double, factor);
        QVERIFY(qFuzzyCompare(ClassicUI::panel_factor(view, Insets(), design), factor));
    }

    void center_panel_scales_about_the_centre_and_keeps_design_size() {
        QWidget window;
        window.resize(480, 800);
        auto* panel = new QWidget;
        PanelHost host(&window, panel, QSizeF(600, 624));
        window.show();
        host.open();
        const double f = 800 / 720.0 / 1.7;
        QVERIFY(qFuzzyCompare(host.factor(), f));
        QCOMPARE(panel->size(), QSize(600, 624));
        const QRectF r = host.panel_rect();
        QVERIFY(qAbs(r.center().x() - 240) < 0.01);
        QVERIFY(qAbs(r.center().y() - 400) < 0.01);
        QVERIFY(qAbs(r.width() - 600 * f) < 0.01);
        // Follows the parent's size.
        window.resize(1000, 1000);
        QCoreApplication::processEvents();
        QVERIFY(qFuzzyCompare(host.factor(), 1000 / 720.0 / 1.7));
        QVERIFY(qAbs(host.panel_rect().center().x() - 500) < 0.01);
    }

    void mobile_scale_twice_stays_at_one_and_a_quarter() {
        InkUI::set_mobile_platform_for_tests(1);
        QWidget root;
        root.setFont(Fonts::chinese(20));
        auto* label = new QLabel(QStringLiteral("棋"), &root);
        label->setFont(Fonts::chinese(16));
        label->resize(300, 100);
        auto* inherits = new QLabel(QStringLiteral("河"), &root);
        inherits->resize(300, 100);
        InkUI::apply_mobile_font_scale(&root);
        InkUI::apply_mobile_font_scale(&root);
        QCOMPARE(root.font().pixelSize(), 25);
        QCOMPARE(label->font().pixelSize(), 20);
        // Inherited from the scaled root: 25, not scaled again.
        QCOMPARE(inherits->font().pixelSize(), 25);
        // A size the program sets later is the new base.
        label->setFont(Fonts::chinese(30));
        InkUI::apply_mobile_font_scale(&root);
        QCOMPARE(label->font().pixelSize(), 38);
    }

    void mobile_scale_does_nothing_on_desktop_and_skips_excluded() {
        QWidget root;
        auto* a = new QPushButton(QStringLiteral("开"), &root);
        a->setFont(Fonts::chinese(20));
        a->resize(300, 100);
        InkUI::apply_mobile_font_scale(&root);
        QCOMPARE(a->font().pixelSize(), 20);
        InkUI::set_mobile_platform_for_tests(1);
        auto* box = new QWidget(&root);
        box->setObjectName(QStringLiteral("board_box"));
        auto* b = new QPushButton(QStringLiteral("关"), box);
        b->setFont(Fonts::chinese(20));
        b->resize(300, 100);
        InkUI::apply_mobile_font_scale(&root, {QStringLiteral("board_box")});
        QCOMPARE(a->font().pixelSize(), 25);
        QCOMPARE(b->font().pixelSize(), 20);
    }

    void mobile_scale_of_a_local_sheet_happens_once() {
        InkUI::set_mobile_platform_for_tests(1);
        QWidget root;
        auto* panel = new QWidget(&root);
        panel->setStyleSheet(QStringLiteral("QLabel { font-size: 20px; }"));
        InkUI::apply_mobile_font_scale(&root);
        InkUI::apply_mobile_font_scale(&root);
        QCOMPARE(panel->styleSheet(), QStringLiteral("QLabel { font-size: 25px; }"));
    }

    void two_lines_that_fit_only_at_nine_end_at_nine() {
        InkUI::set_mobile_platform_for_tests(1);
        const QString text = QStringLiteral("楚河汉界分\n落子无悔时");
        QFont f9 = Fonts::chinese(9);
        const QFontMetricsF fm(f9);
        const double w = std::max(fm.horizontalAdvance(QStringLiteral("楚河汉界分")),
                                  fm.horizontalAdvance(QStringLiteral("落子无悔时")));
        QWidget root;
        auto* label = new QLabel(text, &root);
        label->setFont(Fonts::chinese(16));
        // Exactly the room the text needs at 9 (plus the label's 4 x 2 allowance).
        label->resize(int(std::ceil(w)) + 4, int(std::ceil(fm.height() * 2)) + 2);
        QVERIFY(!mobile_fonts::text_fits(Fonts::chinese(10), text, false,
                                         mobile_fonts::available_for(label)));
        InkUI::apply_mobile_font_scale(&root);
        QCOMPARE(label->font().pixelSize(), 9);
        // Growing the shown label refits it upwards again, up to 1.25 x base.
        root.show();
        label->resize(2000, 400);
        QCOMPARE(label->font().pixelSize(), 20);
    }

    void text_that_never_fits_ends_at_eight() {
        InkUI::set_mobile_platform_for_tests(1);
        QWidget root;
        auto* button =
            new QPushButton(QStringLiteral("这是一段永远放不下的很长很长的按钮文字"), &root);
        button->setFont(Fonts::chinese(22));
        button->resize(40, 20);
        InkUI::apply_mobile_font_scale(&root);
        QCOMPARE(button->font().pixelSize(), mobile_fonts::MIN_FIT_SIZE);
        QCOMPARE(mobile_fonts::available_for(button), QSizeF(16, 12));
    }

    void wrapped_text_fits_by_height() {
        const QString text = QStringLiteral("勾选表示移除该棋子，红黑双方可分别多选。");
        const QFont f = Fonts::chinese(20);
        const QFontMetricsF fm(f);
        const double line = fm.height();
        // Ten characters wide: two lines are needed.
        const QSizeF room(fm.horizontalAdvance(text.left(10)) + 2, line * 2 + 4);
        QVERIFY(mobile_fonts::text_fits(f, text, true, room));
        QVERIFY(!mobile_fonts::text_fits(f, text, true, QSizeF(room.width(), line)));
        QVERIFY(!mobile_fonts::text_fits(f, text, false, room));
    }

    void style_sheet_entries_apply_by_path_and_are_remembered() {
        PanelStyleSheet sheet;
        QString err;
        QVERIFY2(PanelStyleSheet::parse(R"({
            "texts": {"title": "青岚弈苑"},
            "controls": {
              "card/go": {"normal": {"fill": "#B53A2A", "border": "#B53A2A", "radius": 30,
                                     "margins": [20, 4, 20, 4]},
                          "hover": {"fill": "#C04030", "border": "#231E1A"},
                          "font_color": "#F3EAD7", "font_size": 26,
                          "visual_modulate": "#ffffff80"},
              "nowhere/else": {"font_size": 30},
              "card/go2": {"font_size": 100000, "normal": {"radius": -3}}
            }})",
                                        sheet, &err),
                 qPrintable(err));
        QCOMPARE(sheet.text(QStringLiteral("title")), QStringLiteral("青岚弈苑"));
        QWidget root;
        auto* card = new QWidget(&root);
        card->setObjectName(QStringLiteral("card"));
        auto* go = new QPushButton(QStringLiteral("开始"), card);
        go->setObjectName(QStringLiteral("go"));
        auto* go2 = new QPushButton(QStringLiteral("再来"), card);
        go2->setObjectName(QStringLiteral("go2"));
        ClassicUI::apply(&root, sheet);
        QCOMPARE(root.font().pixelSize(), 20);
        QCOMPARE(go->font().pixelSize(), 26);
        QVERIFY(go->styleSheet().contains(QStringLiteral("QPushButton#go {")));
        QVERIFY(go->styleSheet().contains(QStringLiteral("border-radius: 30px")));
        QVERIFY(go->styleSheet().contains(QStringLiteral("QPushButton#go:hover")));
        QVERIFY(go->graphicsEffect() != nullptr);
        // Out-of-range values are ignored rather than trusted.
        QCOMPARE(ClassicUI::remembered(go2).font_size, 0);
        QCOMPARE(ClassicUI::style(go2, QStringLiteral("normal"), InkUI::box()).radius, 12);
        // Re-applied at a new size, the frames stay.
        ClassicUI::button(go, 18);
        QCOMPARE(go->font().pixelSize(), 18);
        QCOMPARE(ClassicUI::style(go, QStringLiteral("normal"), InkUI::box()).radius, 30);
        QCOMPARE(ClassicUI::style(go, QStringLiteral("pressed"), InkUI::box(Qt::green)).fill,
                 QColor(Qt::green));
        // InkUI::button keeps a per-panel style.
        InkUI::button(go, true, 24);
        QCOMPARE(ClassicUI::style(go, QStringLiteral("normal"), InkUI::box()).radius, 30);
    }

    void capture_button_remembers_the_current_look() {
        QPushButton b(QStringLiteral("关闭"));
        InkUI::button(&b, true, 24);
        QVERIFY(!ClassicUI::has_style(&b));
        ClassicUI::capture_button(&b);
        QVERIFY(ClassicUI::has_style(&b));
        QCOMPARE(ClassicUI::style(&b, QStringLiteral("normal"), InkUI::box()).fill, InkUI::RED);
        ClassicUI::button(&b, 16);
        QCOMPARE(b.font().pixelSize(), 16);
    }

    void damaged_or_missing_sheets_fall_back_to_the_built_in_copy() {
        PanelStyleSheet s;
        QVERIFY(!PanelStyleSheet::parse("{ not json", s));
        QVERIFY(!PanelStyleSheet::parse("[1, 2]", s));
        QVERIFY(!PanelStyleSheet::parse(QByteArray(PanelStyleSheet::MAX_FILE_BYTES + 1, ' '), s));
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("styles"));
        QFile f(dir.path() + QStringLiteral("/styles/menu.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"texts\": ");
        f.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("style sheet menu")));
        const PanelStyleSheet loaded = PanelStyleSheet::load(dir.path(), QStringLiteral("menu"));
        QCOMPARE(loaded.text(QStringLiteral("title")), QStringLiteral("青岚弈苑"));
        // The packaged file itself is complete and well-formed.
        const PanelStyleSheet packaged =
            PanelStyleSheet::load(QStringLiteral(XQ_SOURCE_DIR "/assets"), QStringLiteral("menu"));
        QCOMPARE(packaged.text(QStringLiteral("title")), QStringLiteral("青岚弈苑"));
    }

    void fonts_name_the_brush_font_first_and_centre_text() {
        const QStringList fams = Fonts::families();
        QVERIFY(!fams.isEmpty());
        QVERIFY2(fams.first().contains(QStringLiteral("UKai")) ||
                     fams.first().contains(QStringLiteral("Kai")),
                 qPrintable(fams.first()));
        QVERIFY(fams.contains(QStringLiteral("Noto Sans CJK SC")));
        const QFont f = Fonts::chinese(40);
        QCOMPARE(f.pixelSize(), 40);
        const QFontMetricsF fm(f);
        const QPointF base =
            Fonts::centered_baseline(f, 40, QStringLiteral("帅"), QPointF(100, 100));
        QVERIFY(qFuzzyCompare(base.x(), 100 - fm.horizontalAdvance(QStringLiteral("帅")) / 2));
        QVERIFY(qFuzzyCompare(base.y(), 100 + (fm.ascent() - fm.descent()) / 2 - fm.descent() / 4));
        // The glyph is really in the font: no tofu.
        QVERIFY(fm.inFont(QChar(0x5E05)));
    }
};

QTEST_MAIN(InkUiTest)
#include "ink_ui_test.moc"
