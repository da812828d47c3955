/*
 * Paints the card from the back forwards: shadow, paper, border.
 */
#include "ui/kit/paper_card.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/palette.h"

namespace xq::ui {

QRectF paint_paper_card(QPainter& p, const QRect& widget_rect) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(widget_rect).adjusted(4, 4, -4, -4);
    QPainterPath path;
    path.addRoundedRect(card, 20, 20);  // 12 units in panel pixels
    // Moved down 3 px, the shadow shows below the card yet stays within the 4 px inset.
    p.fillPath(path.translated(0, 3), QColor(0x23, 0x1E, 0x1A, 46));
    p.fillPath(path, Palette::PAPER);
    p.setPen(QPen(Palette::LINE, 1.0));
    p.drawPath(path);
    return card;
}

}  // namespace xq::ui
