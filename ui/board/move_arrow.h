#pragma once
// The review's better-move arrow: a soft jade brush stroke from the centre of one point
// to the other, ending in a broad head just short of the target's centre, so both the
// piece it starts on and the point it names stay readable.
#include <QPointF>

class QPainter;

namespace xq::ui {

// `from` and `to` in pixels; `scale` is the board's pixels per board unit.
void paint_move_arrow(QPainter& painter, QPointF from, QPointF to, double scale);

}  // namespace xq::ui
