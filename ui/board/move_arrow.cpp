/*
 * Draws an arrow as a thick line with a filled triangle over its end, all measured along the unit
 * vector between two pixel points and scaled from board units.
 */
#include "ui/board/move_arrow.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui/kit/palette.h"

namespace xq::ui {

namespace {
constexpr double SHAFT_WIDTH = 9.0;   // board units
constexpr double HEAD_LENGTH = 26.0;  // board units
constexpr double HEAD_WIDTH = 30.0;
constexpr double START_GAP = 8.0;  // off the origin's centre
constexpr double END_GAP = 12.0;   // short of the target's centre
constexpr int ALPHA = 190;
}  // namespace

void paint_move_arrow(QPainter& painter, QPointF from, QPointF to, double scale) {
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // Coinciding points give no direction, and the division by this length below needs it above
    // zero.
    if (len < 1e-6) return;
    const QPointF u = d / len, n(-u.y(), u.x());
    const QPointF start = from + u * (START_GAP * scale);
    const QPointF tip = to - u * (END_GAP * scale);
    // At a scale of 1 and points 100 apart, the shaft starts at 8, the tip lies at 88 and the base
    // at 62; the shaft then runs on to 64 so no seam shows at the head.
    const QPointF base = tip - u * (HEAD_LENGTH * scale);
    QColor ink = Palette::HINT;
    ink.setAlpha(ALPHA);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, SHAFT_WIDTH * scale, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(start, base + u * (2.0 * scale));
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(base + n * (HEAD_WIDTH * scale / 2));
    head.lineTo(base - n * (HEAD_WIDTH * scale / 2));
    head.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPath(head);
    painter.restore();
}

}  // namespace xq::ui
