// The real window under Xvfb: a two-player game from a pasted position is played to mate
// by presses on the board, the result card's "复盘本局" opens the review, the analysis
// runs until the curve of Red's winning chances reaches the last position, and a press
// on the curve seeks the board to the position under it.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "e2e_support.h"
#include "rules/board_state.h"
#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"
#include "ui/kit/text_roles.h"
#include "ui/screens/game_layout.h"
#include "ui/screens/review_curve.h"
#include "window_points.h"
#include "xdo_driver.h"

using namespace xq;

namespace {

constexpr int W = 540, H = 960;
// Red mates in two: the chariot closes the eighth rank, the king steps aside, the other
// chariot mates on the back rank.
const char* const START = "3k5/R8/9/9/9/8R/9/9/9/5K3 w - - 0 1";
const char* const MOVES[] = {"a8b8", "d9e9", "i4i9"};

// Pixels inside `r` within `tolerance` of the ink colour on every channel.
int ink_pixels(const QImage& img, const QRect& r, int tolerance = 40) {
    int hits = 0;
    const QColor ink = ui::Palette::INK;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!img.valid(x, y)) continue;
            const QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - ink.red()) <= tolerance &&
                std::abs(qGreen(p) - ink.green()) <= tolerance &&
                std::abs(qBlue(p) - ink.blue()) <= tolerance)
                ++hits;
        }
    return hits;
}

}  // namespace

class E2eReviewTest : public QObject {
    Q_OBJECT
  private slots:
    void review_curve_seeks_the_board() {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QVERIFY(e2e::write_save(data.path()));
        e2e::XdoDriver xdo;
        const QString launched = e2e::launch(xdo, {data.path(), QSize(W, H)});
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        const e2e::WindowPoints at(QSize(W, H), e2e::assets_dir());

        // The position as a two-player game, then the mate by presses on the board.
        QVERIFY(xdo.click(QPoint(5, 5)));
        e2e::ClipboardOwner owner;
        QVERIFY(owner.offer(QString::fromUtf8(START)));
        QImage shown = e2e::grab(xdo);
        QVERIFY(xdo.key(QStringLiteral("ctrl+v")));
        shown = e2e::settled(xdo, shown);
        for (const char* code : MOVES) {
            const Move m = BoardState::ucci_to_move(code);
            QVERIFY(xdo.click(at.board(m.from())));
            shown = e2e::settled(xdo, shown);  // the piece lifted
            QVERIFY(xdo.click(at.board(m.to())));
            shown = e2e::settled(xdo, shown);  // the move played
        }
        QVERIFY(xdo.click(at.overlay(QStringLiteral("review"))));
        e2e::settled(xdo, shown);

        // Where the curve's positions lie: the game screen's own widget at its place.
        const QRect curve_rect = at.review_curve();
        QVERIFY2(!curve_rect.isEmpty(), "no room for the curve at this size");
        ui::ReviewCurve probe;
        probe.setGeometry(QRect(QPoint(0, 0), curve_rect.size()));
        const double unit = ui::compute_game_layout(QSizeF(W, H), {false, true, false}).unit;
        probe.set_metrics(unit, ui::TextRoles::px(ui::TextRole::NOTE, QSizeF(W, H)));
        ReviewCurveView four;
        four.total = 4;
        probe.apply(four);
        const QRectF plot = probe.plot_rect().translated(curve_rect.topLeft());
        // The curve's last stretch, which is drawn once the last position is analysed.
        const double x2 = curve_rect.left() + probe.x_of(2), x3 = curve_rect.left() + probe.x_of(3);
        const QRect last_stretch = QRectF(QPointF(x2 + (x3 - x2) * 0.3, plot.top()),
                                          QPointF(x3 - (x3 - x2) * 0.3, plot.bottom()))
                                       .toAlignedRect();
        QImage shot;
        e2e::wait_until([&] { return ink_pixels(shot = e2e::grab(xdo), last_stretch) > 0; }, 60000,
                        250);
        shot.save(e2e::shot_path(QStringLiteral("e2e_review_curve.png")));
        QVERIFY2(ink_pixels(shot, last_stretch) > 0, "the curve never reached the last position");

        // At the start (index 0) the chariot stands on a8; a press on the curve over the
        // position after Red's first move shows it on b8.
        const QRect a8 = at.board_cell({0, 1}, true), b8 = at.board_cell({1, 1}, true);
        const QImage before = shot;
        const QPoint on_curve(int(curve_rect.left() + probe.x_of(1)), int(plot.center().y()));
        QVERIFY(xdo.click(on_curve));
        const QImage after = e2e::settled(xdo, before);
        after.save(e2e::shot_path(QStringLiteral("e2e_review_seek.png")));
        QVERIFY2(e2e::difference(before, after, a8) > 8.0, "the chariot did not leave a8");
        QVERIFY2(e2e::difference(before, after, b8) > 8.0, "the chariot did not reach b8");
    }
};

QTEST_MAIN(E2eReviewTest)
#include "e2e_review_test.moc"
