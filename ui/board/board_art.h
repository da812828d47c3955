#pragma once
// The board picture: warm paper field, ink grid with palace diagonals and position ticks,
// the river band with 楚河 and 漢界, the file labels along both edges. Drawn in board units
// (the painter's transform maps them to pixels); BoardView caches it per size and flip.
#include <QPainter>

#include "ui/board/board_geometry.h"

namespace xq::ui {

// `grain`: a rice-paper fibre tile laid over the field (may be null).
void paint_board_art(QPainter& painter, const CoordinateLabels& labels, const QPixmap* grain);

// Draws one line of text with its middle on `centre` (board units), brush font.
void draw_centered_text(QPainter& painter, const QString& text, QPointF centre, double size,
                        const QColor& colour);

}  // namespace xq::ui
