#pragma once
// The board picture: warm paper field, ink grid with palace diagonals and position ticks,
// the river band with 楚河 and 漢界, the file labels along both edges. Drawn in board units
// (the painter's transform maps them to pixels); BoardView caches it per size and flip.
#include <QPainter>

#include "ui/board/board_geometry.h"

namespace xq::ui {

// Text sizes in board units: the river's names, and the file labels, which a board drawn
// small may raise (BoardArtText) up to what the margin holds.
constexpr double RIVER_TEXT_SIZE = 40.0;
constexpr double FILE_LABEL_SIZE = 21.0;
constexpr double FILE_LABEL_MOST = 36.0;

// `grain`: a rice-paper fibre tile laid over the field (may be null); file labels
// `label_size` units tall.
void paint_board_art(QPainter& painter, const CoordinateLabels& labels, const QPixmap* grain,
                     double label_size = FILE_LABEL_SIZE);

// Draws one line of text with its middle on `centre` (board units), brush font.
void draw_centered_text(QPainter& painter, const QString& text, QPointF centre, double size,
                        const QColor& colour);

}  // namespace xq::ui
