/*
 * Paints the static board picture in layers, each over the last: paper and washes, optional grain,
 * frame and grid, river, then file labels. Everything is placed in board units through the
 * constants of BoardGeometry, and the caller's transform does the scaling; only the grain is laid
 * in device pixels. Orientation enters solely through the label texts, since the drawing itself
 * never consults a flip. The painter's state is saved at the start and restored at the end.
 */
#include "ui/board/board_art.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "ui/board/ink_brush.h"
#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"

namespace xq::ui {

namespace {

using G = BoardGeometry;

// Unflipped grid point to board units: (0, 0) is (72, 72) and (8, 9) is (584, 648).
QPointF pt(int x, int y) {
    return {G::MARGIN + x * G::CELL, G::MARGIN + y * G::CELL};
}

QColor alpha(QColor c, double a) {
    c.setAlphaF(a);
    return c;
}

// The small corner ticks that mark the cannons' and soldiers' starting points.
void position_ticks(QPainter& p, int x, int y) {
    // The ticks start 5 units off both lines and run 11 units outwards. Around (1, 2), centred on
    // (136, 200), the lower right pair starts at (141, 205).
    const double gap = 5.0, len = 11.0;
    const QPointF c = pt(x, y);
    for (int sx : {-1, 1}) {
        // On an edge file the side facing the margin is left out, so only two of the four corners
        // are drawn.
        if ((sx < 0 && x == 0) || (sx > 0 && x == G::COLS - 1)) continue;
        for (int sy : {-1, 1}) {
            const QPointF o = c + QPointF(sx * gap, sy * gap);
            p.drawLine(o, o + QPointF(sx * len, 0));
            p.drawLine(o, o + QPointF(0, sy * len));
        }
    }
}

}  // namespace

void draw_centered_text(QPainter& painter, const QString& text, QPointF centre, double size,
                        const QColor& colour) {
    // Fonts are requested in whole sizes, so a fractional size is rounded before measuring; the
    // width and baseline below then match the font really used.
    const QFont font = Fonts::chinese(int(std::lround(size)));
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(text);
    // drawText places the baseline, not the middle. With ascent 30 and descent 8 the baseline
    // falls 22 / 2 - 8 / 4 = 9 units below the centre; the last term lifts the text slightly.
    const double baseline = centre.y() + (fm.ascent() - fm.descent()) / 2.0 - fm.descent() / 4.0;
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(centre.x() - w / 2.0, baseline), text);
}

void paint_board_art(QPainter& p, const CoordinateLabels& labels, const QPixmap* grain,
                     double label_size) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF art(0, 0, G::ART_W, G::ART_H);
    const QRectF field(G::MARGIN - 24, G::MARGIN - 24, G::BOARD_W + 48, G::BOARD_H + 48);

    // 1. Paper: the sheet, a deeper field, a few broad washes so it never looks printed.
    QPainterPath sheet;
    sheet.addRoundedRect(art.adjusted(2, 2, -2, -2), 14, 14);
    p.fillPath(sheet, Palette::PAPER);
    QLinearGradient deep(field.topLeft(), field.bottomRight());
    deep.setColorAt(0.0, alpha(Palette::PAPER_DEEP, 0.55));
    deep.setColorAt(0.5, alpha(Palette::PAPER_DEEP, 0.35));
    deep.setColorAt(1.0, alpha(Palette::PAPER_DEEP, 0.6));
    p.fillRect(field, deep);
    // The wash positions and sizes come from hash01 with constant seeds, so the cloudiness is not
    // tied to any position on the board. Each ellipse is flatter than its round gradient, so at
    // its top and bottom a fifth of the 0.035 opacity remains.
    for (int i = 0; i < 4; ++i) {
        const QPointF c(field.left() + field.width() * hash01(3.1, i),
                        field.top() + field.height() * hash01(5.7, i));
        const double r = 110 + 90 * hash01(9.3, i);
        QRadialGradient g(c, r);
        g.setColorAt(0.0, alpha(Palette::INK_SOFT, 0.035));
        g.setColorAt(1.0, alpha(Palette::INK_SOFT, 0.0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, r, r * 0.8);
    }
    if (grain && !grain->isNull()) {
        // The grain tile is in pixels; lay it untransformed so fibres stay crisp.
        const QTransform t = p.transform();
        // The nested save confines the reset transform and the clip to the grain. The clip and
        // target are mapped through the earlier transform because they are now read in pixels.
        p.save();
        p.resetTransform();
        p.setClipPath(t.map(sheet));
        p.drawTiledPixmap(t.mapRect(art), *grain);
        p.restore();
    }
    // The last wash left its gradient as the brush; without this, drawPath and drawRect would fill
    // the shapes they should only outline.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(alpha(Palette::LINE, 0.9), 1.0));
    p.drawPath(sheet);

    // 2. Frame and grid. The outer frame is a heavier stroke a little outside the lines.
    const QColor ink = alpha(Palette::INK, 0.86);
    p.setPen(QPen(ink, 3.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // Nine units outside the outer lines, from (63, 63) to (593, 657).
    p.drawRect(QRectF(pt(0, 0), pt(8, 9)).adjusted(-9, -9, 9, 9));
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::FlatCap));
    for (int y = 0; y < G::ROWS; ++y) p.drawLine(pt(0, y), pt(8, y));
    for (int x = 0; x < G::COLS; ++x) {
        // Only the two edge files cross the river; the others stop at row 4 and resume at row 5.
        if (x == 0 || x == G::COLS - 1) {
            p.drawLine(pt(x, 0), pt(x, 9));
        } else {
            p.drawLine(pt(x, 0), pt(x, 4));
            p.drawLine(pt(x, 5), pt(x, 9));
        }
    }
    // Palace diagonals, spanning files 3 to 5 in rows 0 to 2 and 7 to 9.
    p.setPen(QPen(ink, 1.5));
    p.drawLine(pt(3, 0), pt(5, 2));
    p.drawLine(pt(5, 0), pt(3, 2));
    p.drawLine(pt(3, 7), pt(5, 9));
    p.drawLine(pt(5, 7), pt(3, 9));
    p.setPen(QPen(alpha(Palette::INK, 0.7), 1.4));
    for (int x : {1, 7}) {
        position_ticks(p, x, 2);
        position_ticks(p, x, 7);
    }
    // Every second file, 0 to 8, carries a soldier's point; the edge ones get half their ticks.
    for (int x = 0; x < G::COLS; x += 2) {
        position_ticks(p, x, 3);
        position_ticks(p, x, 6);
    }

    // 3. The river: a pale wash across the band and its two names at about 70 % ink.
    const QRectF river(pt(0, 4) + QPointF(1, 1), pt(8, 5) - QPointF(1, 1));
    // The wash is strongest in mid-river and fades to nothing at both banks, so it leaves no
    // visible edge along the lines.
    QLinearGradient water(river.topLeft(), river.bottomLeft());
    water.setColorAt(0.0, alpha(Palette::INK_SOFT, 0.0));
    water.setColorAt(0.5, alpha(Palette::INK_SOFT, 0.06));
    water.setColorAt(1.0, alpha(Palette::INK_SOFT, 0.0));
    p.fillRect(river, water);
    const QColor river_ink = alpha(Palette::INK, 0.7);
    const double ry = river.center().y();
    const QString chu = QString::fromUtf8("楚"), he = QString::fromUtf8("河");
    const QString han = QString::fromUtf8("漢"), jie = QString::fromUtf8("界");
    // The four centres are x = 152, 240, 416 and 504, symmetric about the board's middle at 328.
    // Moving one alone breaks that balance.
    draw_centered_text(p, chu, QPointF(pt(1, 0).x() + 16, ry), RIVER_TEXT_SIZE, river_ink);
    draw_centered_text(p, he, QPointF(pt(2, 0).x() + 40, ry), RIVER_TEXT_SIZE, river_ink);
    draw_centered_text(p, han, QPointF(pt(5, 0).x() + 24, ry), RIVER_TEXT_SIZE, river_ink);
    draw_centered_text(p, jie, QPointF(pt(7, 0).x() - 16, ry), RIVER_TEXT_SIZE, river_ink);

    // 4. File labels along both edges.
    const QColor label_ink = alpha(Palette::INK_SOFT, 0.85);
    // Uses each label's current text, so set_flipped must have been applied before painting.
    for (const auto& l : labels.labels())
        draw_centered_text(p, l.text, l.centre, label_size, label_ink);
    p.restore();
}

}  // namespace xq::ui
