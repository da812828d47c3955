#pragma once
// Procedural ink: the few brush marks every board effect is built from, so blots, trails,
// rings and paper grain share one hand. Everything is deterministic in its seed; the same
// seed always gives the same mark, different seeds never look alike.
//   1. hash01            a repeatable pseudo-random number from a seed and an index
//   2. render_blot       a soft blot with a darker core and a feathered rim, into an image
//   3. draw_brush_ring   a ring laid down by a loaded brush (thick and thin, a dry gap)
//   4. draw_dab          a small dry-brush dab (trail marks)
//   5. paper_grain_tile  a tile of rice-paper fibres to lay over plain paper
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>

namespace xq::ui {

double hash01(double seed, int index);

// `size` pixels square; the blot fills about `coverage` of the width.
QImage render_blot(int size, const QColor& colour, double seed, bool is_origin);

void draw_brush_ring(QPainter& painter, QPointF centre, double radius, double width,
                     const QColor& colour, double seed);

void draw_dab(QPainter& painter, QPointF centre, double radius, const QColor& colour, double seed);

// Fibres in INK at low alpha on a transparent tile that repeats without a visible seam.
QImage paper_grain_tile(int size, unsigned seed, double opacity);

}  // namespace xq::ui
