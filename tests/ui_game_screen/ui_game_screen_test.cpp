// The game screen: layout rules (compact width, menu caption, board cap, trays), the
// status ellipsis, the check notice's timeline, the result overlay's controls, the review
// panel, the bottom bar by state, the trays, and presses reaching a session's handlers.
// Time is virtual.
#include <QAccessible>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "platform/virtual_scheduler.h"
#include "session/main_screen.h"
#include "ui/board/board_access.h"
#include "ui/board/board_view.h"
#include "ui/board/captured_tray.h"
#include "ui/board/check_notice.h"
#include "ui/board/piece_view.h"
#include "ui/kit/animation_scale.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/layout_audit.h"
#include "ui/kit/panel_host.h"
#include "ui/kit/text_roles.h"
#include "ui/panels/result_overlay.h"
#include "ui/screens/energy_notice_banner.h"
#include "ui/screens/game_energy_band.h"
#include "ui/screens/game_layout.h"
#include "ui/screens/game_review_panel.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/move_list_panel.h"
#include "ui/screens/review_curve.h"

using namespace xq;
using namespace xq::ui;

namespace {

bool near(double a, double b, double eps = 1e-6) {
    return std::abs(a - b) < eps;
}

// What Qt's accessibility passes on to a screen reader (through its AT-SPI bridge) while
// `record_accessibility` is the update handler: each event's kind and object, and for an
// event raised on a board point, that point's accessible name.
struct Told {
    QAccessible::Event type;
    QObject* object;
    QString name;
};
QList<Told>* g_told = nullptr;
void record_accessibility(QAccessibleEvent* e) {
    if (!g_told) return;
    QAccessibleInterface* iface = e->accessibleInterface();
    g_told->push_back({e->type(), e->object(), iface ? iface->text(QAccessible::Name) : QString()});
}

// The screen fed as the session feeds it: one model, edited and rendered step by step.
struct Feed {
    GameScreen& screen;
    GameScreenModel m;
    template <class Edit>
    void operator()(Edit edit) {
        edit(m);
        screen.render(m);
    }
};

// A stand-in with the session's command names, recording what was called.
struct FakeSession {
    using ScreenButton = MainScreen::ScreenButton;
    QStringList calls;
    void press(Point p) { calls << QStringLiteral("press %1,%2").arg(p.x).arg(p.y); }
    void press(ScreenButton b) {
        switch (b) {
            case ScreenButton::SETTINGS:
                calls << "settings";
                break;
            case ScreenButton::RESTART:
                calls << "restart";
                break;
            case ScreenButton::MENU:
                calls << "menu";
                break;
            case ScreenButton::UNDO:
                calls << "undo";
                break;
            case ScreenButton::REVIEW:
                calls << "review";
                break;
            case ScreenButton::RESULT_AGAIN:
                calls << "again";
                break;
            case ScreenButton::RESULT_MENU:
                calls << "result menu";
                break;
            case ScreenButton::RESULT_CLOSE:
                calls << "close";
                break;
            case ScreenButton::REVIEW_EXIT:
                calls << "review exit";
                break;
            default:
                calls << "other";
                break;
        }
    }
    void seek_review(int i) { calls << QStringLiteral("seek %1").arg(i); }
};

}  // namespace

class UiGameScreenTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { set_animation_scale(1.0); }

    // ---- layout ----

    void layout_rules_hold_at_every_size() {
        const QSizeF sizes[] = {{320, 480},   {360, 780},   {540, 960},   {599, 900},  {600, 900},
                                {1080, 2340}, {1920, 1080}, {3840, 2160}, {1024, 600}, {1280, 720},
                                {800, 600},   {1366, 768},  {720, 1280}};
        for (QSizeF s : sizes) {
            for (bool review : {false, true}) {
                GameLayoutInput in;
                in.review_visible = review;
                in.bar_visible = !review;
                const GameLayout L = compute_game_layout(s, in);
                const QString at =
                    QStringLiteral("%1x%2 review=%3").arg(s.width()).arg(s.height()).arg(review);
                QVERIFY2(L.compact == (s.width() < 600), qPrintable(at));
                QVERIFY2(L.board_scale <= GameLayout::MAX_BOARD_SCALE + 1e-9, qPrintable(at));
                // The header's and the bar's captions at the button role's size;
                // "返回菜单" where it fits at that size, else "菜单"; no text of the screen
                // below the window's note size.
                const int note = TextRoles::px(TextRole::NOTE, s);
                const int button = TextRoles::px(TextRole::BUTTON, s);
                QVERIFY2(L.button_font == button,
                         qPrintable(at + QStringLiteral(" button font %1").arg(L.button_font)));
                QVERIFY2(L.long_menu_caption == (L.buttons[2].width() >= 120 &&
                                                 (L.buttons[2].width() - 30) / 4.3 >= button),
                         qPrintable(at));
                // The pieces' characters read at the note size; a window too small for
                // that with the trays gives their room to the board.
                QVERIFY2(
                    GameLayout::PIECE_GLYPH_UNITS * L.board_scale + 0.5 >= note || L.trays_shown,
                    qPrintable(at));
                if (!L.trays_shown) {
                    QVERIFY2(L.tray_top.isEmpty() && L.tray_bottom.isEmpty(), qPrintable(at));
                }
                for (int font : {L.title_font, L.text_font, L.status_font, L.mode_font}) {
                    QVERIFY2(font >= note, qPrintable(at));
                }
                const QRectF window(QPointF(0, 0), s);
                QVERIFY2(window.contains(L.board), qPrintable(at));
                if (L.trays_shown) {
                    for (const QRectF& r : {L.tray_top, L.tray_bottom})
                        QVERIFY2(window.contains(r), qPrintable(at));
                    QVERIFY2(L.tray_top.bottom() <= L.board.top() + 1e-6, qPrintable(at));
                    QVERIFY2(L.tray_bottom.top() >= L.board.bottom() - 1e-6, qPrintable(at));
                }
                const QRectF below = review ? L.review : L.bar;
                QVERIFY2(!below.isEmpty(), qPrintable(at));
                QVERIFY2(review ? L.bar.isEmpty() : L.review.isEmpty(), qPrintable(at));
                // No text, button, bar or review panel lies on the board or its trays.
                const QRectF group = L.trays_shown ? L.tray_top.united(L.tray_bottom) : L.board;
                for (const QRectF& r : {L.title, L.mode, L.turn, L.status, below, L.buttons[0],
                                        L.buttons[1], L.buttons[2]}) {
                    QVERIFY2(!r.intersects(group), qPrintable(at));
                }
                if (L.side_column) {
                    // Column and board centred as a pair; the bar below the buttons.
                    QVERIFY2(near(L.title.left(), s.width() - L.board.right()), qPrintable(at));
                    QVERIFY2(below.top() >= L.buttons[0].bottom(), qPrintable(at));
                    QVERIFY2(window.contains(below), qPrintable(at));
                } else {
                    QVERIFY2(group.top() >= L.header.bottom() - 1e-6, qPrintable(at));
                    QVERIFY2(group.bottom() <= below.top() + 1e-6, qPrintable(at));
                    QVERIFY2(near(L.board.center().x(), s.width() / 2), qPrintable(at));
                }
                // The move list: a strip under the header in the stacked layouts, in the
                // side column, where either has room; never on the board, a button or the
                // bar, and the phones in portrait all have it while playing.
                QVERIFY2(L.move_list.isEmpty() || L.move_list_foldable != L.side_column,
                         qPrintable(at));
                if (!review && s.height() >= 1.7 * s.width())
                    QVERIFY2(!L.move_list.isEmpty(), qPrintable(at));
                if (!L.move_list.isEmpty()) {
                    QVERIFY2(window.contains(L.move_list), qPrintable(at));
                    for (const QRectF& r : {group, below, L.buttons[0], L.buttons[1], L.buttons[2],
                                            L.move_list_on_status ? L.turn : L.status})
                        QVERIFY2(!L.move_list.intersects(r), qPrintable(at));
                }
                // The check notice covers no piece: it stands on the turn and status row,
                // off the board and its trays, inside the window, large enough to read.
                QVERIFY2(!L.notice.intersects(group), qPrintable(at));
                QVERIFY2(window.contains(L.notice), qPrintable(at));
                QVERIFY2(L.notice.intersects(L.turn.united(L.status)), qPrintable(at));
                QVERIFY2(L.notice.height() >= 36 * L.unit - 1e-6, qPrintable(at));
                // The board's shape kept, trays scaled with it.
                QVERIFY2(near(L.board.width() / L.board.height(), 656.0 / 720.0), qPrintable(at));
                QVERIFY2(L.tray_top.width() <= 648 * L.board_scale + 1e-6, qPrintable(at));
                for (const QRectF& b : L.buttons) {
                    QVERIFY2(b.height() >= 44 * L.unit - 1e-6, qPrintable(at));  // touch size
                    QVERIFY2(window.contains(b), qPrintable(at));
                }
            }
        }
        // A landscape window moves the chrome beside the board, which then takes the
        // window's height; portrait windows keep the header above it.
        for (QSizeF s : {QSizeF(1920, 1080), QSizeF(1600, 900), QSizeF(1280, 800),
                         QSizeF(1366, 768), QSizeF(1024, 600), QSizeF(800, 600)}) {
            for (bool review : {false, true}) {
                GameLayoutInput in;
                in.review_visible = review;
                const GameLayout L = compute_game_layout(s, in);
                const QString at = QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
                QVERIFY2(L.side_column, qPrintable(at));
                // The status line has the column's width, on its own row.
                QVERIFY2(near(L.status.width(), L.header.width()), qPrintable(at));
                QVERIFY2(L.status.top() >= L.turn.bottom() - 1e-6, qPrintable(at));
                QVERIFY2(L.tray_bottom.bottom() - L.tray_top.top() >= 0.9 * s.height(),
                         qPrintable(at));
                // A review on a desktop window shows the moves, the curve and the panel
                // all at once, one under the other in the column.
                if (review && s.height() >= 720) {
                    QVERIFY2(!L.move_list.isEmpty() && !L.curve.isEmpty(), qPrintable(at));
                    QVERIFY2(L.move_list.bottom() <= L.curve.top() + 1e-6, qPrintable(at));
                    QVERIFY2(L.curve.bottom() <= L.review.top() + 1e-6, qPrintable(at));
                    QVERIFY2(L.curve.height() >= GameLayout::SIDE_MIN_CURVE_H * L.unit - 1e-6,
                             qPrintable(at));
                }
            }
        }
        for (QSizeF s : {QSizeF(360, 780), QSizeF(720, 1280), QSizeF(1080, 1920), QSizeF(900, 900)})
            QVERIFY(!compute_game_layout(s, {}).side_column);
        // A huge window caps the board at 1.75 times its design size.
        const GameLayout big = compute_game_layout({3840, 2160}, {});
        QCOMPARE(big.board_scale, 1.75);
        QVERIFY(near(big.board.width(), 656 * 1.75));
        // On a phone the review panel takes about the bar's room: the board keeps its size,
        // but for the analysis curve above the panel, which it never overlaps.
        GameLayoutInput rv;
        rv.review_visible = true;
        rv.bar_visible = false;
        for (QSizeF s : {QSizeF(360, 780), QSizeF(540, 960), QSizeF(1080, 2340)}) {
            const GameLayout review = compute_game_layout(s, rv);
            const double in_review = review.board_scale;
            const double playing = compute_game_layout(s, {}).board_scale;
            const QString at = QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
            QVERIFY2(!review.curve.isEmpty(), qPrintable(at));
            QVERIFY2(!review.curve.intersects(review.board) &&
                         !review.curve.intersects(review.tray_bottom) &&
                         !review.curve.intersects(review.review),
                     qPrintable(at));
            QVERIFY2(in_review >= GameLayout::REVIEW_BOARD_SHARE * playing &&
                         in_review <= playing + 1e-9,
                     qPrintable(at));
            // The board gives up only what the least curve needs (a 360-wide phone about
            // 9 %, a 540-wide one 2 %, a tall one nothing).
            if (in_review < playing - 1e-9)
                QVERIFY2(near(review.curve.height(), GameLayout::MIN_CURVE_H * review.unit),
                         qPrintable(at));
        }
        // The energy display makes the header taller.
        GameLayoutInput en;
        en.energy_visible = true;
        for (QSizeF s : {QSizeF(360, 780), QSizeF(1280, 800)}) {
            QVERIFY(compute_game_layout(s, en).header.height() >
                    compute_game_layout(s, {}).header.height());
        }
    }

    void menu_caption_and_title_follow_the_width() {
        VirtualScheduler sched;
        GameScreen screen(sched);
        screen.show();
        screen.resize(360, 780);
        QCOMPARE(screen.menu_button()->text(), QString::fromUtf8("菜单"));
        QVERIFY(screen.layout_now().compact);
        QVERIFY(std::abs(screen.title_label()->geometry().center().x() - 180) <= 1);
        QVERIFY(screen.title_label()->alignment() & Qt::AlignHCenter);
        screen.resize(1280, 800);
        QCOMPARE(screen.menu_button()->text(), QString::fromUtf8("返回菜单"));
        QVERIFY(!screen.layout_now().compact);
        QVERIFY(screen.title_label()->alignment() & Qt::AlignLeft);
        // The caption fits its button.
        const QFontMetrics fm(screen.menu_button()->font());
        QVERIFY(fm.horizontalAdvance(screen.menu_button()->text()) + 28 <=
                screen.menu_button()->width());
        // Between the compact layout and a wide window the title shares its row with
        // the three buttons and must still show whole.
        for (QSize s : {QSize(600, 900), QSize(720, 1280), QSize(800, 1280), QSize(1080, 1920)}) {
            screen.resize(s);
            const QLabel* title = screen.title_label();
            QVERIFY2(QFontMetrics(title->font()).horizontalAdvance(title->text()) <= title->width(),
                     qPrintable(QStringLiteral("%1x%2").arg(s.width()).arg(s.height())));
        }
    }

    // The turn text is drawn in the side's colour, also under the window's theme sheet,
    // which colours every widget's text with ink.
    void turn_text_wears_the_side_colour_under_the_theme() {
        VirtualScheduler sched;
        QWidget window;
        InkUI::apply_theme(&window, QSizeF(720, 1280));
        GameScreen screen(sched, &window);
        window.resize(720, 1280);
        screen.resize(720, 1280);
        window.show();
        Feed feed{screen, {}};
        auto reddish = [&] {
            const QImage img = screen.turn_label()->grab().toImage();
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    n += c.red() > 140 && c.red() - c.green() > 70 && c.red() - c.blue() > 70;
                }
            return n;
        };
        feed([](GameScreenModel& m) { m.turn = {"红方行棋", TextInk::RED}; });
        QVERIFY(reddish() > 20);
        feed([](GameScreenModel& m) { m.turn = {"黑方行棋", TextInk::BLACK}; });
        QCOMPARE(reddish(), 0);
        QCOMPARE(screen.turn_label()->text(), QString::fromUtf8("黑方行棋"));
    }

    // The check notice paints its word by hand; it reads at the note size on a phone
    // and on a desktop.
    void check_notice_text_reads_at_the_note_size() {
        for (QSize size : {QSize(320, 480), QSize(360, 780), QSize(1280, 800)}) {
            VirtualScheduler sched;
            GameScreen screen(sched);
            screen.resize(size);
            screen.show();
            ScreenEffect check;
            check.kind = ScreenEffect::Kind::CHECK_NOTICE;
            check.text = "你被将军了！";
            screen.play(check);
            sched.advance(1000);
            const TextSizeReport report = text_size_report(&screen);
            bool found = false;
            for (const PaintedText& t : screen.check_notice()->painted_texts())
                found = found || t.what == QString::fromUtf8("你被将军了！");
            QVERIFY(found);
            QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join('\n')));
        }
    }

    // The endgame's entry notice paints its text by hand too: at the note size, and
    // within its slip clear of the rounded corners, from a small phone to a 4K desktop,
    // on the screen as a puzzle lays it out (the energy display makes the board smaller).
    void energy_notice_text_reads_at_the_note_size() {
        const QString text = QString::fromUtf8("残局入场  精力 -1");
        for (QSize size :
             {QSize(320, 480), QSize(360, 780), QSize(540, 960), QSize(1080, 2340),
              QSize(1280, 800), QSize(1366, 768), QSize(1920, 1080), QSize(3840, 2160)}) {
            VirtualScheduler sched;
            GameScreen screen(sched);
            screen.resize(size);
            screen.show();
            Feed feed{screen, {}};
            feed([](GameScreenModel& m) {
                m.energy_display_visible = true;
                m.energy_display = {"精力", 9, 10, "9 / 10", "恢复  11:59:59"};
                m.energy_notice = EnergyNoticeView{"残局入场  精力 -1", 1};
            });
            sched.advance(EnergyNoticeView::RISE_MS);
            const EnergyNoticeBanner* notice = screen.energy_notice();
            const std::vector<PaintedText> texts = notice->painted_texts();
            QCOMPARE(texts.size(), std::size_t(1));
            QCOMPARE(texts.front().what, text);
            const TextSizeReport report = text_size_report(&screen);
            QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join('\n')));
            const double wide = QFontMetricsF(Fonts::chinese(int(std::lround(notice->text_size()))))
                                    .horizontalAdvance(text);
            const QRectF slip = notice->slip();
            QVERIFY2(wide <= slip.width() - 2 * EnergyNoticeBanner::CORNER,
                     qPrintable(QStringLiteral("%1 px of text in a %2 px slip at %3x%4")
                                    .arg(wide)
                                    .arg(slip.width())
                                    .arg(size.width())
                                    .arg(size.height())));
        }
    }

    void status_line_is_cut_with_an_ellipsis() {
        VirtualScheduler sched;
        GameScreen screen(sched);
        screen.show();
        screen.resize(360, 780);
        const std::string long_text =
            "将军！黑方受威胁，而且这一行写得非常非常长，长到一行根本放不下为止还要更长";
        Feed feed{screen, {}};
        feed([&](GameScreenModel& m) { m.status = {long_text, TextInk::CAPTURE}; });
        ElidedLabel* status = screen.status_label();
        QCOMPARE(status->text(), QString::fromStdString(long_text));
        QVERIFY(status->shown_text().endsWith(QChar(0x2026)));
        QVERIFY(status->fontMetrics().horizontalAdvance(status->shown_text()) <= status->width());
        QCOMPARE(status->colour(), ink_colour(TextInk::CAPTURE));
        feed([](GameScreenModel& m) { m.status = {"开局", TextInk::NORMAL}; });
        QCOMPARE(status->shown_text(), QString::fromUtf8("开局"));
    }

    // ---- check notice ----

    void check_notice_timeline() {
        VirtualScheduler sched(10);
        CheckNotice notice(sched);
        notice.show_notice(QString::fromUtf8("你被将军了！"));
        QVERIFY(notice.is_showing() && !notice.isHidden());
        QCOMPARE(notice.grow(), CheckNotice::GROW_FROM);
        sched.advance(80);  // half the fade-in
        QVERIFY(near(notice.opacity(), 0.5, 1e-9));
        sched.advance(20);  // half the growth: ease-out gives 0.75 of the way
        QVERIFY(near(notice.grow(), 0.92 + 0.08 * 0.75, 1e-9));
        sched.advance(1000);
        QCOMPARE(notice.opacity(), 1.0);
        QCOMPARE(notice.grow(), 1.0);
        sched.advance(250 + 160);  // 1.51 s: half-way through the fade-out
        QVERIFY(near(notice.opacity(), 0.5, 1e-9));
        sched.advance(150);
        QVERIFY(notice.is_showing());
        sched.advance(20);  // 1.68 s
        QVERIFY(!notice.is_showing() && notice.isHidden());
        QCOMPARE(sched.pending(), std::size_t(0));

        // A new notice restarts the timeline with its own text.
        notice.show_notice("A");
        sched.advance(1200);
        notice.show_notice("B");
        QCOMPARE(notice.text(), QString("B"));
        QCOMPARE(notice.elapsed(), 0.0);
        sched.advance(1200);
        QVERIFY(notice.is_showing());
        QCOMPARE(sched.pending(), std::size_t(1));  // one frame callback, not two
        notice.hide_notice();
        QVERIFY(!notice.is_showing() && notice.isHidden());
        QCOMPARE(sched.pending(), std::size_t(0));
    }

    // The endgame's entry notice: fade-in with growth and rise together, the hold, the
    // fade-out; the model starts it, a new serial restarts it, no notice stops it. The
    // energy display shows what the model says.
    void energy_notice_timeline_and_energy_display() {
        using N = EnergyNoticeView;
        VirtualScheduler sched(10);
        GameScreen screen(sched);
        screen.resize(540, 960);
        screen.show();
        Feed feed{screen, {}};
        feed([](GameScreenModel& m) {
            m.energy_display_visible = true;
            m.energy_display = {"精力", 7, 10, "7 / 10", "恢复  01:00:00"};
            m.energy_notice = N{"残局入场  精力 -1", 1};
        });
        QVERIFY(screen.energy_area()->isVisible());
        QCOMPARE(screen.energy_area()->fill_ratio(), 0.7);
        EnergyNoticeBanner* notice = screen.energy_notice();
        QVERIFY(notice->is_showing() && !notice->isHidden());
        QCOMPARE(notice->grow(), N::GROW_FROM);
        QCOMPARE(notice->rise(), N::RISE_FROM);
        sched.advance(N::FADE_IN_MS / 2);
        QVERIFY(near(notice->opacity(), 0.5, 1e-9));
        sched.advance(N::RISE_MS - N::FADE_IN_MS / 2);
        QCOMPARE(notice->opacity(), 1.0);
        QCOMPARE(notice->grow(), 1.0);
        QCOMPARE(notice->rise(), N::RISE_TO);
        sched.advance(N::HOLD_MS + N::FADE_OUT_MS / 2);
        QVERIFY(near(notice->opacity(), 0.5, 1e-9));
        // The same text again with a new serial starts over.
        feed([](GameScreenModel& m) { m.energy_notice = N{"残局入场  精力 -1", 2}; });
        QCOMPARE(notice->elapsed(), 0.0);
        QCOMPARE(notice->opacity(), 0.0);
        sched.advance(N::TOTAL_MS);
        QVERIFY(!notice->is_showing() && notice->isHidden());
        feed([](GameScreenModel& m) { m.energy_notice = N{"残局入场  精力 -1", 3}; });
        feed([](GameScreenModel& m) {
            m.energy_notice.reset();
            m.energy_display_visible = false;
        });
        QVERIFY(!notice->is_showing());
        QVERIFY(!screen.energy_area()->isVisible());
        QCOMPARE(sched.pending(), std::size_t(0));
    }

    // ---- result overlay ----

    void result_overlay_shows_the_result_and_reports_its_five_controls() {
        VirtualScheduler sched;
        GameScreen screen(sched);
        screen.show();
        screen.resize(540, 960);
        Feed feed{screen, {}};
        feed([](GameScreenModel& m) {
            m.overlay = ResultOverlayView{"红方获胜", TextInk::CINNABAR, "将死", ""};
        });
        QVERIFY(screen.result_overlay_shown());
        ResultOverlay* o = screen.result_overlay();
        QCOMPARE(o->title_label()->text(), QString::fromUtf8("红方获胜"));
        QCOMPARE(o->title_label()->palette().color(QPalette::WindowText),
                 ink_colour(TextInk::CINNABAR));
        QCOMPARE(o->subtitle_label()->text(), QString::fromUtf8("将死"));
        QCOMPARE(o->close_button()->text(), QString::fromUtf8("×"));

        feed([](GameScreenModel& m) { m.history = {false, false, "申请悔棋", "申请悔棋"}; });
        QVERIFY(!o->undo_button()->isEnabled());
        QVERIFY(!o->review_button()->isEnabled());
        QCOMPARE(o->undo_button()->text(), QString::fromUtf8("申请悔棋"));
        QVERIFY(o->again_button()->isEnabled() && o->menu_button()->isEnabled());
        feed([](GameScreenModel& m) { m.history = {true, true, "悔棋", "悔棋继续"}; });
        QVERIFY(o->undo_button()->isEnabled() && o->review_button()->isEnabled());

        FakeSession session;
        connect_game_screen(screen, session);
        for (QPushButton* b : {o->review_button(), o->undo_button(), o->again_button(),
                               o->menu_button(), o->close_button()}) {
            b->click();
        }
        QCOMPARE(session.calls, (QStringList{"review", "undo", "again", "result menu", "close"}));
        feed([](GameScreenModel& m) { m.overlay.reset(); });
        QVERIFY(!screen.result_overlay_shown());
    }

    // After a review the card sums up the player's moves in a row under its buttons: the
    // card grows for it and is shown whole, inside the window, at every window shape; a
    // later card without the row shrinks again.
    void result_card_shows_its_review_summary_whole() {
        for (QSize size : {QSize(1920, 1080), QSize(1280, 800), QSize(360, 780)}) {
            VirtualScheduler sched;
            GameScreen screen(sched);
            screen.resize(size);
            screen.show();
            Feed feed{screen, {}};
            feed([](GameScreenModel& m) {
                m.overlay = ResultOverlayView{"红方获胜", TextInk::CINNABAR, "将死",
                                              "红方：失误 0 · 败着 0 · 准确率 100%"};
            });
            ResultOverlay* o = screen.result_overlay();
            auto* host = qobject_cast<PanelHost*>(o->graphicsProxyWidget()->scene()->views().at(0));
            QVERIFY(host);
            const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            const QRectF card = host->panel_rect();
            const QRectF summary =
                o->graphicsProxyWidget()->mapRectToScene(QRectF(o->analysis_label()->geometry()));
            QVERIFY2(o->analysis_label()->isVisibleTo(o), qPrintable(at));
            QVERIFY2(card.contains(summary), qPrintable(at));
            QVERIFY2(QRectF(host->rect()).contains(card), qPrintable(at));

            const double tall = card.height();
            feed([](GameScreenModel& m) { m.overlay.reset(); });
            feed([](GameScreenModel& m) {
                m.overlay = ResultOverlayView{"和棋", TextInk::DIM, "握手言和", ""};
            });
            QVERIFY2(host->panel_rect().height() < tall, qPrintable(at));
        }
    }

    // ---- review panel ----

    void review_panel_states_and_requests() {
        GameReviewPanel panel;
        QSignalSpy seek(&panel, &GameReviewPanel::seek_requested);
        QSignalSpy exit(&panel, &GameReviewPanel::exit_requested);
        // A game that ended on its first move.
        panel.show_position(0, 1);
        QCOMPARE(panel.progress_label()->text(), QString::fromUtf8("复盘  0 / 1 手"));
        QVERIFY(!panel.first_button()->isEnabled() && !panel.prev_button()->isEnabled());
        QVERIFY(panel.next_button()->isEnabled() && panel.last_button()->isEnabled());
        QCOMPARE(panel.slider()->maximum(), 1);
        panel.show_position(1, 1);
        QCOMPARE(panel.slider()->value(), 1);
        QVERIFY(panel.first_button()->isEnabled() && !panel.last_button()->isEnabled());
        QCOMPARE(seek.size(), 0);  // placing the slider asks for nothing

        panel.show_position(4, 9);
        panel.first_button()->click();
        panel.prev_button()->click();
        panel.next_button()->click();
        panel.last_button()->click();
        panel.slider()->setValue(7);
        QList<int> asked;
        for (const auto& a : seek) asked << a.at(0).toInt();
        QCOMPARE(asked, (QList<int>{0, 3, 5, 9, 7}));
        panel.exit_button()->click();
        QCOMPARE(exit.size(), 1);

        // No moves: the slider cannot move, its range still 0..1.
        seek.clear();
        panel.show_position(0, 0);
        QVERIFY(!panel.slider()->isEnabled());
        QCOMPARE(panel.slider()->maximum(), 1);
        QVERIFY(!panel.next_button()->isEnabled() && !panel.last_button()->isEnabled());
    }

    // During a replay the arrows step through the game (Home and End to its ends) as the
    // panel's buttons do, a step the panel does not offer asks for nothing, and the board
    // shows no cursor: it takes no moves.
    void review_keys_step_the_replay() {
        VirtualScheduler sched;
        GameScreen screen(sched);
        FakeSession session;
        connect_game_screen(screen, session);
        screen.resize(1280, 800);
        screen.show();
        Feed feed{screen, {}};
        feed([](GameScreenModel& m) { m.pieces = BoardState(); });
        screen.handle_key(Qt::Key_Up, {});
        QVERIFY(screen.board()->cursor().valid());
        auto at = [](int index, int total) {
            return ReviewPanelView{index,         total,         "",   index > 0, index > 0,
                                   index < total, index < total, true, total};
        };
        feed([&](GameScreenModel& m) { m.review_panel = at(4, 9); });
        QVERIFY(!screen.board()->cursor().valid());
        for (int k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Up,
                      Qt::Key_Down, Qt::Key_Return})
            QVERIFY(screen.handle_key(k, {}));
        QCOMPARE(session.calls, (QStringList{"seek 3", "seek 5", "seek 0", "seek 9"}));
        QVERIFY(!screen.board()->cursor().valid());

        session.calls.clear();
        feed([&](GameScreenModel& m) { m.review_panel = at(0, 9); });
        screen.handle_key(Qt::Key_Left, {});
        screen.handle_key(Qt::Key_Home, {});
        QVERIFY(session.calls.isEmpty());
    }

    // The move list: the marked move in view, presses on a move seek only during review,
    // and the phone's strip unfolds over the board and folds again.
    void move_list_marks_seeks_and_unfolds() {
        VirtualScheduler sched;
        GameScreen screen(sched);
        FakeSession session;
        connect_game_screen(screen, session);
        screen.show();
        MoveListView list;
        for (int n = 1; n <= 30; ++n)
            list.pairs.push_back({n, 2 * (n - 1), "砲二平五", "馬八进七"});
        list.played = 60;
        Feed feed{screen, {}};
        feed([&](GameScreenModel& m) {
            m.move_list = list;
            m.bar = {true, {BarButton::UNDO}};
        });

        screen.resize(1280, 800);  // the side column's list
        MoveListPanel* panel = screen.move_list();
        QVERIFY(!panel->foldable() && !panel->isHidden());
        QVERIFY(!screen.board()->geometry().intersects(panel->geometry()));
        QVERIFY2(!panel->move_rect(59).isEmpty(), "the marked (latest) move is in view");
        QVERIFY(panel->move_rect(0).isEmpty());
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->move_rect(59).center());
        QVERIFY2(session.calls.isEmpty(), "no seeking outside a review");

        list.seekable = true;
        list.played = 3;
        feed([&](GameScreenModel& m) { m.move_list = list; });
        QVERIFY2(!panel->move_rect(2).isEmpty(), "the list follows the review back");
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->move_rect(3).center());
        QCOMPARE(session.calls, QStringList{QStringLiteral("seek 4")});

        screen.resize(360, 780);  // the strip
        QVERIFY(panel->foldable() && !panel->unfolded());
        const int strip_h = panel->height();
        QVERIFY(panel->move_rect(2).isEmpty());
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() / 2, strip_h / 2));
        QVERIFY(panel->unfolded());
        QVERIFY(panel->height() > 4 * strip_h);
        QVERIFY(panel->geometry().intersects(screen.board()->geometry()));
        session.calls.clear();
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->move_rect(2).center());
        QCOMPARE(session.calls, QStringList{QStringLiteral("seek 3")});
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() / 2, strip_h / 2));
        QVERIFY(!panel->unfolded());
        QCOMPARE(panel->height(), strip_h);
    }

    // Keyboard play: the cursor starts at the bottom centre as the board is shown, moves
    // in screen directions (also from Black's side), Enter presses its point, the letter
    // shortcuts press only buttons that are there.
    void keyboard_moves_the_cursor_and_presses() {
        VirtualScheduler sched;
        GameScreen screen(sched);
        FakeSession session;
        connect_game_screen(screen, session);
        screen.resize(540, 960);
        screen.show();
        Feed feed{screen, {}};
        feed([](GameScreenModel& m) {
            m.pieces = BoardState();
            m.bar = {true, {BarButton::UNDO}};
        });
        QSignalSpy hint(&screen, &GameScreen::hint_requested);
        QSignalSpy undo(&screen, &GameScreen::undo_requested);
        QVERIFY(screen.handle_key(Qt::Key_Up, {}));
        QCOMPARE(screen.board()->cursor(), (Point{4, 9}));
        for (int k : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left})
            QVERIFY(screen.handle_key(k, {}));
        QCOMPARE(screen.board()->cursor(), (Point{1, 7}));
        QVERIFY(screen.handle_key(Qt::Key_Return, {}));
        QVERIFY(screen.handle_key(Qt::Key_Space, {}));
        QCOMPARE(session.calls,
                 (QStringList{QStringLiteral("press 1,7"), QStringLiteral("press 1,7")}));
        for (int i = 0; i < 5; ++i) screen.handle_key(Qt::Key_Left, {});
        QCOMPARE(screen.board()->cursor(), (Point{0, 7}));  // the cursor stays on the board
        QVERIFY(screen.handle_key(Qt::Key_H, {}));
        QVERIFY(screen.handle_key(Qt::Key_U, {}));
        QCOMPARE(hint.count(), 0);  // no hint button in this game
        QCOMPARE(undo.count(), 1);
        QVERIFY(!screen.handle_key(Qt::Key_C, Qt::ControlModifier));

        feed([](GameScreenModel& m) { m.flipped = true; });
        screen.handle_key(Qt::Key_Up, {});
        screen.handle_key(Qt::Key_Left, {});
        QCOMPARE(screen.board()->cursor(), (Point{1, 8}));  // up is towards Red from Black's side
    }

    // Screen readers (through Qt's accessibility interfaces): the board's 90 points named
    // by side, piece, file and rank as the board is shown, the cursor's point focused, the
    // latest move's notation and the status line as live text (accessible names, whose
    // changes Qt announces).
    void screen_readers_hear_points_moves_and_status() {
        VirtualScheduler sched;
        GameScreen screen(sched);
        screen.resize(540, 960);
        screen.show();
        Feed feed{screen, {}};
        feed([](GameScreenModel& m) { m.pieces = BoardState(); });
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(screen.board());
        QVERIFY(board);
        QCOMPARE(board->childCount(), 90);
        auto child = [&](Point p, bool flipped) {
            return board->child(board_child_index(p, flipped));
        };
        QCOMPARE(child({7, 9}, false)->text(QAccessible::Name),
                 QString::fromUtf8("红方 馬 二路 一线"));
        QCOMPARE(child({4, 0}, false)->text(QAccessible::Name),
                 QString::fromUtf8("黑方 將 五路 十线"));
        QCOMPARE(child({4, 5}, false)->text(QAccessible::Name),
                 QString::fromUtf8("空位 五路 五线"));
        QCOMPARE(board->child(0)->text(QAccessible::Name), QString::fromUtf8("黑方 車 九路 十线"));
        QCOMPARE(board->indexOfChild(child({2, 3}, false)), board_child_index({2, 3}, false));

        QVERIFY(!child({4, 9}, false)->state().focused);
        screen.handle_key(Qt::Key_Up, {});
        QVERIFY(child({4, 9}, false)->state().focused);
        QVERIFY(!child({4, 8}, false)->state().focused);

        feed([](GameScreenModel& m) {
            m.move_list.pairs = {{1, 0, "砲二平五", ""}};
            m.move_list.played = 1;
            m.status = {"将军！黑方受威胁", TextInk::CAPTURE};
        });
        auto* announcer = screen.findChild<QWidget*>(QStringLiteral("move_announcer"));
        QVERIFY(announcer);
        QCOMPARE(QAccessible::queryAccessibleInterface(announcer)->text(QAccessible::Name),
                 QString::fromUtf8("砲二平五"));
        QCOMPARE(
            QAccessible::queryAccessibleInterface(screen.status_label())->text(QAccessible::Name),
            QString::fromUtf8("将军！黑方受威胁"));
        // A take-back to the start says so.
        feed([](GameScreenModel& m) { m.move_list = {}; });
        QCOMPARE(screen.announcement(), QString::fromUtf8("开局"));

        feed([](GameScreenModel& m) { m.flipped = true; });
        QCOMPARE(child({7, 9}, true)->text(QAccessible::Name),
                 QString::fromUtf8("红方 馬 八路 十线"));
        QCOMPARE(board->child(0)->text(QAccessible::Name), QString::fromUtf8("红方 車 九路 十线"));
    }

    // What a screen reader hears, through Qt's AT-SPI bridge on an accessibility bus (the
    // ui_screen_reader_events test runs this case on one): every move played as a change
    // of the announcer's name, also when it reads as the move before it (Red's and then
    // Black's 車九进一 from the opening) and when a take-back leaves such a move the latest;
    // each new status text, and nothing for a model that changes neither; the point under
    // the keyboard's cursor as the focus, by its name.
    void screen_readers_are_told_of_every_move_and_status() {
        const bool bus = !qEnvironmentVariableIsEmpty("XQ_ACCESSIBILITY_BUS");
        if (bus && !QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000))
            QFAIL("Qt's AT-SPI bridge did not come up on the accessibility bus");
        if (!QAccessible::isActive())
            QSKIP("no accessibility bus: the ui_screen_reader_events test runs this case");
        VirtualScheduler sched;
        GameScreen screen(sched);
        screen.resize(540, 960);
        screen.show();
        Feed feed{screen, {}};
        feed([](GameScreenModel& m) { m.pieces = BoardState(); });
        QList<Told> told;
        g_told = &told;
        QAccessible::installUpdateHandler(record_accessibility);
        auto* announcer = screen.findChild<QWidget*>(QStringLiteral("move_announcer"));
        QVERIFY(announcer);
        QObject* status = screen.status_label();
        auto name_changes = [&](QObject* o) {
            return std::count_if(told.begin(), told.end(), [&](const Told& t) {
                return t.type == QAccessible::NameChanged && t.object == o;
            });
        };
        const struct {
            const char* step;
            std::vector<MovePair> pairs;
            int played;
            const char* status;
            int announced, status_told;
        } steps[] = {
            {"Red", {{1, 0, "車九进一", ""}}, 1, "", 1, 0},
            {"Black, the same words", {{1, 0, "車九进一", "車九进一"}}, 2, "", 2, 0},
            {"take-back", {{1, 0, "車九进一", ""}}, 1, "", 3, 0},
            {"status", {{1, 0, "車九进一", ""}}, 1, "将军！黑方受威胁", 3, 1},
            {"nothing new", {{1, 0, "車九进一", ""}}, 1, "将军！黑方受威胁", 3, 1},
        };
        for (const auto& step : steps) {
            feed([&](GameScreenModel& m) {
                m.move_list.pairs = step.pairs;
                m.move_list.played = step.played;
                m.status = {step.status, TextInk::NORMAL};
            });
            QVERIFY2(name_changes(announcer) == step.announced, step.step);
            QVERIFY2(name_changes(status) == step.status_told, step.step);
            QCOMPARE(screen.announcement(), QString::fromUtf8("車九进一"));
        }
        told.clear();
        screen.handle_key(Qt::Key_Up, {});
        const bool focused = std::any_of(told.begin(), told.end(), [](const Told& t) {
            return t.type == QAccessible::Focus && t.name == QString::fromUtf8("红方 帥 五路 一线");
        });
        QAccessible::installUpdateHandler(nullptr);
        g_told = nullptr;
        QVERIFY2(focused, "the cursor's point is not told as the focus");
    }

    // Small portrait windows keep the review's curve (it was dropped at 405x721, a
    // rounding short of its least height), and its caption stands beside the plot where the curve
    // is too short for a text row of its own, not over the first moves and the marker.
    void review_curve_shows_uncovered_in_small_portrait_windows() {
        VirtualScheduler sched;
        GameScreen screen(sched);
        screen.show();
        Feed feed{screen, {}};
        feed([](GameScreenModel& m) {
            m.review_panel =
                ReviewPanelView{0, 40, "复盘  0 / 40 手", true, true, true, true, true, 40};
            ReviewCurveView curve;
            curve.total = 41;
            curve.analysed = 41;
            curve.red_chances.assign(41, 0.5);
            m.review_curve = curve;
        });
        for (QSize s : {QSize(423, 752), QSize(405, 721), QSize(360, 780), QSize(540, 960)}) {
            const QString at = QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
            screen.resize(s);
            QCoreApplication::processEvents();
            const GameLayout& L = screen.layout_now();
            QVERIFY2(!L.curve.isEmpty(), qPrintable(at));
            QVERIFY2(!L.curve.intersects(L.board) && !L.curve.intersects(L.tray_bottom) &&
                         !L.curve.intersects(L.review),
                     qPrintable(at));
            ReviewCurve* curve = screen.review_curve();
            QVERIFY2(curve->isVisible(), qPrintable(at));
            const QRectF plot = curve->plot_rect(), caption = curve->caption_rect();
            QVERIFY2(plot.height() >= 12 && plot.width() >= curve->width() / 2, qPrintable(at));
            QVERIFY2(!caption.intersects(plot), qPrintable(at));
            QVERIFY2(QRectF(curve->rect()).contains(caption), qPrintable(at));
            // The caption is painted where it is said to stand.
            const QImage img = curve->grab().toImage();
            int ink = 0;
            for (int y = int(caption.top()); y < int(caption.bottom()); ++y)
                for (int x = int(caption.left()); x < int(caption.right()); ++x)
                    ink += qGray(img.pixel(x, y)) < 140;
            QVERIFY2(ink > 10, qPrintable(at));
        }
    }

    void review_panel_replaces_the_bottom_bar() {
        VirtualScheduler sched;
        GameScreen screen(sched);
        screen.show();
        Feed feed{screen, {}};
        feed([](GameScreenModel& m) { m.bar = {true, {BarButton::REVIEW, BarButton::UNDO}}; });
        // Phone sizes and a landscape desktop (the roomy panel in the side column).
        for (QSize s : {QSize(360, 780), QSize(540, 960), QSize(1080, 2340), QSize(1280, 800)}) {
            const QString at = QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
            feed([](GameScreenModel& m) { m.review_panel.reset(); });
            screen.resize(s);
            QVERIFY2(!screen.bar_button(BarButton::REVIEW)->isHidden(), qPrintable(at));
            const double bar_scale = screen.layout_now().board_scale;
            feed([](GameScreenModel& m) {
                m.review_panel = ReviewPanelView{
                    88, 120, "复盘  88 / 120 手", true, true, true, true, true, 120};
            });
            GameReviewPanel* panel = screen.review_panel();
            QVERIFY2(!panel->isHidden(), qPrintable(at));
            QVERIFY2(screen.bar_button(BarButton::REVIEW)->isHidden(), qPrintable(at));
            QVERIFY2(screen.bar_button(BarButton::UNDO)->isHidden(), qPrintable(at));
            QVERIFY2(
                screen.layout_now().board_scale >=
                    (screen.layout_now().curve.isEmpty() ? 0.97 : GameLayout::REVIEW_BOARD_SHARE) *
                        bar_scale,
                qPrintable(at));
            QVERIFY2(!screen.board()->geometry().intersects(panel->geometry()), qPrintable(at));
            // Every control inside the panel, none on another, texts uncut, buttons of
            // full touch size.
            const double u = screen.layout_now().unit;
            const QList<QWidget*> controls = {panel->progress_label(), panel->slider(),
                                              panel->first_button(),   panel->prev_button(),
                                              panel->next_button(),    panel->last_button(),
                                              panel->exit_button()};
            for (int i = 0; i < controls.size(); ++i) {
                QVERIFY2(panel->rect().contains(controls[i]->geometry()), qPrintable(at));
                for (int j = i + 1; j < controls.size(); ++j)
                    QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                             qPrintable(at));
            }
            QVERIFY2(
                panel->progress_label()->fontMetrics().horizontalAdvance(
                    panel->progress_label()->text()) <= panel->progress_label()->width(),
                qPrintable(at + QStringLiteral(" progress %1 in %2")
                                    .arg(panel->progress_label()->fontMetrics().horizontalAdvance(
                                        panel->progress_label()->text()))
                                    .arg(panel->progress_label()->width())));
            for (QPushButton* b :
                 {panel->first_button(), panel->prev_button(), panel->next_button(),
                  panel->last_button(), panel->exit_button()}) {
                QVERIFY2(b->height() >= 44 * u - 1 && b->width() >= 44 * u - 1, qPrintable(at));
                QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) < b->width(),
                         qPrintable(at));
            }
        }
        feed([](GameScreenModel& m) { m.review_panel.reset(); });
        QVERIFY(screen.review_panel()->isHidden());
        QVERIFY(!screen.bar_button(BarButton::UNDO)->isHidden());
    }

    // ---- bottom bar, badges, trays ----

    void bottom_bar_holds_the_buttons_of_the_state() {
        VirtualScheduler sched;
        GameScreen screen(sched);
        screen.show();
        screen.resize(540, 960);
        Feed feed{screen, {}};
        auto shown = [&] {
            QStringList out;
            std::vector<QPushButton*> bs;
            for (BarButton r : {BarButton::HINT, BarButton::UNDO, BarButton::REVIEW,
                                BarButton::DRAW, BarButton::RESIGN}) {
                if (!screen.bar_button(r)->isHidden()) bs.push_back(screen.bar_button(r));
            }
            std::sort(bs.begin(), bs.end(),
                      [](auto a, auto b) { return a->geometry().left() < b->geometry().left(); });
            for (auto* b : bs) out << b->text();
            return out.join(' ');
        };
        feed([](GameScreenModel& m) { m.bar = {true, {BarButton::UNDO}}; });
        QCOMPARE(shown(), QString::fromUtf8("悔棋"));
        // Against the computer: hint and take-back; the hint shows with the badges.
        feed([](GameScreenModel& m) { m.bar = {true, {BarButton::HINT, BarButton::UNDO}}; });
        QCOMPARE(shown(), QString::fromUtf8("悔棋"));
        feed([](GameScreenModel& m) {
            m.badges = {true, 100, 0, TextInk::INK, TextInk::CINNABAR, "99+", "0"};
        });
        QCOMPARE(shown(), QString::fromUtf8("提示 悔棋"));
        QCOMPARE(screen.hint_badge_text(), QString::fromUtf8("99+"));  // the model's text
        feed([](GameScreenModel& m) {
            m.bar = {true, {BarButton::UNDO, BarButton::DRAW, BarButton::RESIGN}};
        });
        QCOMPARE(shown(), QString::fromUtf8("悔棋 求和 认输"));
        feed([](GameScreenModel& m) { m.history = {false, true, "申请悔棋", "申请悔棋"}; });
        QVERIFY(!screen.bar_button(BarButton::UNDO)->isEnabled());
        QCOMPARE(screen.bar_button(BarButton::UNDO)->text(), QString::fromUtf8("申请悔棋"));
        for (BarButton r : {BarButton::UNDO, BarButton::DRAW, BarButton::RESIGN}) {
            QVERIFY(screen.bar_button(r)->height() >= 44);  // touch size
        }
        feed([](GameScreenModel& m) { m.bar = {false, {}}; });
        QCOMPARE(shown(), QString());

        // A game started from the menu: its bar and the menu's going arrive in one batch.
        feed([](GameScreenModel& m) { m.menu_visible = true; });
        feed([](GameScreenModel& m) {
            m.bar = {true, {BarButton::HINT, BarButton::UNDO}};
            m.history = {true, true, "悔棋", "悔棋继续"};
            m.menu_visible = false;
        });
        QCOMPARE(shown(), QString::fromUtf8("提示 悔棋"));
    }

    void trays_show_captions_tokens_and_the_placeholder() {
        VirtualScheduler sched;
        GameScreen screen(sched);
        screen.show();
        screen.resize(540, 960);
        QCOMPARE(screen.top_tray()->caption(), QString::fromUtf8("黑方所吃"));
        QVERIFY(screen.top_tray()->tokens().empty());
        QCOMPARE(screen.bottom_tray()->placeholder(), QString::fromUtf8("尚未吃子"));
        Feed feed{screen, screen.rendered()};
        feed([](GameScreenModel& m) {
            m.top_tray = {1, "红方所吃", TextInk::CINNABAR, {-5, -7, -4, 9}, "尚未吃子"};
            m.bottom_tray = {-1, "黑方所吃", TextInk::INK, {}, "尚未吃子"};
        });
        QCOMPARE(screen.top_tray()->caption(), QString::fromUtf8("红方所吃"));
        QStringList texts;
        for (const auto& t : screen.top_tray()->tokens()) texts << t.text();
        QCOMPARE(texts, (QStringList{"车", "卒", "马", "子"}));
        QVERIFY(screen.bottom_tray()->tokens().empty());
        // Trays stay inside the window and never cover the board.
        QVERIFY(!screen.top_tray()->geometry().intersects(screen.board()->geometry()));
        QVERIFY(!screen.bottom_tray()->geometry().intersects(screen.board()->geometry()));
        feed([](GameScreenModel& m) { m.trays_visible = false; });
        QVERIFY(screen.top_tray()->isHidden() && screen.bottom_tray()->isHidden());
    }

    // Every captured piece on both sides: the tokens' characters read at the note size at
    // every window size that shows the trays, side by side without overlapping, inside
    // their slip.
    void full_trays_read_at_the_note_size_without_overlap() {
        std::vector<int> black_lost, red_lost;
        for (int code : {2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 7, 7}) {
            black_lost.push_back(-code);
            red_lost.push_back(code);
        }
        for (QSize size : {QSize(360, 780), QSize(540, 960), QSize(720, 1280), QSize(1080, 2340),
                           QSize(1280, 800), QSize(1366, 768), QSize(1920, 1080)}) {
            VirtualScheduler sched;
            GameScreen screen(sched);
            screen.resize(size);
            screen.show();
            Feed feed{screen, screen.rendered()};
            feed([&](GameScreenModel& m) {
                m.top_tray = {1, "红方所吃", TextInk::CINNABAR, black_lost, "尚未吃子"};
                m.bottom_tray = {-1, "黑方所吃", TextInk::INK, red_lost, "尚未吃子"};
            });
            const QString where = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QVERIFY2(screen.top_tray()->isVisible(), qPrintable(where));
            const TextSizeReport report = text_size_report(&screen);
            QVERIFY2(report.problems.isEmpty(),
                     qPrintable(where + ": " + report.problems.join('\n')));
            for (CapturedBambooTray* tray : {screen.top_tray(), screen.bottom_tray()}) {
                const std::vector<QRectF> boxes = tray->glyph_boxes();
                QCOMPARE(boxes.size(), std::size_t(15));
                for (std::size_t i = 0; i < boxes.size(); ++i) {
                    QVERIFY2(QRectF(tray->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(boxes[i]),
                             qPrintable(where));
                    if (i > 0)
                        QVERIFY2(boxes[i - 1].right() <= boxes[i].left() + 0.5,
                                 qPrintable(QStringLiteral("%1: characters %2 and %3 overlap")
                                                .arg(where)
                                                .arg(i - 1)
                                                .arg(i)));
                }
            }
            if (qEnvironmentVariableIsSet("XQ_TRAY_PICTURES"))
                screen.grab().save(QStringLiteral("/tmp/p3tray_%1.png").arg(where));
        }
    }

    // ---- presses and the board ----

    void presses_reach_the_session() {
        VirtualScheduler sched;
        GameScreen screen(sched);
        screen.show();
        screen.resize(540, 960);
        FakeSession session;
        connect_game_screen(screen, session);
        BoardView* board = screen.board();
        Feed feed{screen, {}};
        feed([](GameScreenModel& m) { m.flipped = true; });
        QTest::mouseClick(board, Qt::LeftButton, {}, board->grid_to_pixel({2, 7}).toPoint());
        screen.settings_button()->click();
        screen.restart_button()->click();
        screen.menu_button()->click();
        feed([](GameScreenModel& m) { m.bar = {true, {BarButton::REVIEW, BarButton::UNDO}}; });
        screen.bar_button(BarButton::REVIEW)->click();
        screen.bar_button(BarButton::UNDO)->click();
        feed([](GameScreenModel& m) {
            m.review_panel =
                ReviewPanelView{1, 2, "复盘  1 / 2 手", true, true, true, true, true, 2};
        });
        screen.review_panel()->next_button()->click();
        screen.review_panel()->exit_button()->click();
        QCOMPARE(session.calls, (QStringList{"press 2,7", "settings", "restart", "menu", "review",
                                             "undo", "seek 2", "review exit"}));
        QSignalSpy hint(&screen, &GameScreen::hint_requested);
        feed([](GameScreenModel& m) {
            m.badges = {true, 1, 1, TextInk::INK, TextInk::INK, "1", "1"};
        });
        feed([](GameScreenModel& m) { m.review_panel.reset(); });
        feed([](GameScreenModel& m) { m.bar = {true, {BarButton::HINT, BarButton::UNDO}}; });
        screen.bar_button(BarButton::HINT)->click();
        QCOMPARE(hint.size(), 1);
    }

    void models_and_effects_reach_the_board() {
        VirtualScheduler sched;
        GameScreen screen(sched);
        screen.show();
        screen.resize(540, 960);
        BoardState start = empty_board();
        start.board[9][4] = 1;
        start.board[0][4] = -1;
        start.board[7][1] = 6;
        start.board[0][1] = -4;
        Feed feed{screen, {}};
        feed([&](GameScreenModel& m) { m.pieces = start; });
        BoardView* board = screen.board();
        QCOMPARE(board->pieces().size(), std::size_t(4));
        feed([](GameScreenModel& m) { m.selected = {1, 7}; });
        QVERIFY(board->piece_at({1, 7})->selected());
        feed([](GameScreenModel& m) { m.selected = {4, 9}; });
        QVERIFY(!board->piece_at({1, 7})->selected());
        QVERIFY(board->piece_at({4, 9})->selected());
        feed([](GameScreenModel& m) { m.selected = {}; });
        QVERIFY(!board->piece_at({4, 9})->selected());

        // A capture being played: the victim fades, the mover slides; nothing is re-indexed.
        ScreenEffect fade;
        fade.kind = ScreenEffect::Kind::FADE_CAPTURE;
        fade.at = {1, 0};
        fade.duration_ms = 300;
        ScreenEffect slide;
        slide.kind = ScreenEffect::Kind::ANIMATE_MOVE;
        slide.from = {1, 7};
        slide.to = {1, 0};
        slide.side = 1;
        slide.duration_ms = 500;
        screen.play(fade);
        screen.play(slide);
        QVERIFY(board->markers().group(1) != nullptr);  // the origin's ink
        sched.advance(150);
        QVERIFY(board->piece_at({1, 0})->opacity() < 1.0);
        QVERIFY(board->piece_at({1, 0})->opacity() > 0.0);
        sched.advance(400);
        QCOMPARE(board->piece_at({1, 0})->opacity(), 0.0);
        QCOMPARE(board->piece_at({1, 7})->piece_code(), 6);
        ScreenEffect stop;
        stop.kind = ScreenEffect::Kind::STOP_ANIMATIONS;
        screen.play(stop);
        QCOMPARE(board->piece_at({1, 0})->opacity(), 1.0);
        QVERIFY(!board->is_sliding());

        // The executed move re-indexes the mover's own view and drops the victim's; the
        // take-back sends the same view home and puts the horse back.
        PieceView* mover = board->piece_at({1, 7});
        BoardState after = start;
        after.make_move({1, 7}, {1, 0});
        feed([&](GameScreenModel& m) { m.pieces = after; });
        QCOMPARE(board->piece_at({1, 0}), mover);
        QVERIFY(board->piece_at({1, 7}) == nullptr);
        QCOMPARE(board->pieces().size(), std::size_t(3));
        feed([&](GameScreenModel& m) { m.pieces = start; });
        QCOMPARE(board->piece_at({1, 7}), mover);
        QCOMPARE(board->piece_at({1, 0})->char_text(), QString::fromUtf8("馬"));
        // Any other change places the pieces anew.
        feed([](GameScreenModel& m) { m.pieces = BoardState(); });
        QCOMPARE(board->pieces().size(), std::size_t(32));
        QCOMPARE(board->piece_at({1, 7})->piece_code(), 6);

        feed([](GameScreenModel& m) {
            m.move_targets = {{2, 2}};
            m.capture_targets = {{4, 0}};
        });
        QCOMPARE(board->markers().capture_targets().size(), std::size_t(1));
        feed([](GameScreenModel& m) {
            m.move_targets.clear();
            m.capture_targets.clear();
        });
        QVERIFY(board->markers().move_targets().empty());
        feed([](GameScreenModel& m) { m.last_move = LastMoveView{{1, 7}, {1, 0}, -1}; });
        QVERIFY(board->markers().group(-1) != nullptr);
        feed([](GameScreenModel& m) { m.last_move.reset(); });
        QVERIFY(board->markers().group(-1) == nullptr);

        // In play each side keeps its latest mark; a review step (one model, straight
        // from another step) and leaving review show only the mark of the move named.
        feed([](GameScreenModel& m) { m.last_move = LastMoveView{{1, 9}, {2, 7}, 1}; });
        feed([](GameScreenModel& m) { m.last_move = LastMoveView{{1, 0}, {2, 2}, -1}; });
        QVERIFY(board->markers().group(1) != nullptr);
        QVERIFY(board->markers().group(-1) != nullptr);
        feed([](GameScreenModel& m) {
            m.review_panel = ReviewPanelView{};
            m.last_move = LastMoveView{{1, 9}, {2, 7}, 1};
        });
        QVERIFY(board->markers().group(1) != nullptr);
        QVERIFY(board->markers().group(-1) == nullptr);
        feed([](GameScreenModel& m) {
            m.review_panel.reset();
            m.last_move = LastMoveView{{1, 0}, {2, 2}, -1};
        });
        QVERIFY(board->markers().group(1) == nullptr);
        QVERIFY(board->markers().group(-1) != nullptr);
    }

    void menu_switches_the_game_view_off() {
        VirtualScheduler sched;
        GameScreen screen(sched);
        screen.show();
        screen.resize(540, 960);
        Feed feed{screen, {}};
        feed([](GameScreenModel& m) {
            m.overlay = ResultOverlayView{"和棋", TextInk::DIM, "握手言和", ""};
        });
        QVERIFY(screen.result_overlay_shown());
        screen.handle_key(Qt::Key_Up, {});
        QVERIFY(screen.board()->cursor().valid());
        feed([](GameScreenModel& m) { m.menu_visible = true; });
        QVERIFY(screen.board()->isHidden() || !screen.board()->isVisibleTo(&screen));
        QVERIFY(!screen.result_overlay_shown());
        QVERIFY2(!screen.board()->cursor().valid(), "the next game starts without a cursor");
        feed([](GameScreenModel& m) { m.menu_visible = false; });
        QVERIFY(screen.board()->isVisibleTo(&screen));
    }
};

QTEST_MAIN(UiGameScreenTest)
#include "ui_game_screen_test.moc"
