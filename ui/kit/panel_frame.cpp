/*
 * Paints a rounded card of paper without hills and, when asked, a stroke 48 pixels long centred
 * across it.
 */
#include "ui/kit/panel_frame.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/palette.h"
#include "ui/kit/paper_page.h"

namespace xq::ui {

PanelFrame::PanelFrame(QWidget* parent, double title_stroke_y)
    : QWidget(parent), _stroke_y(title_stroke_y) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void PanelFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // Radius 12 units (20 panel pixels), as every panel of the kit.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    // The clip trims the square paper fill to the corners; it is lifted before the border, which
    // would otherwise lose the half of its width lying outside the path.
    p.save();
    p.setClipPath(frame);
    PaperPage::paint_paper(p, rect(), false);
    p.restore();
    p.setPen(QPen(Palette::LINE, 1));
    p.drawPath(frame);
    if (_stroke_y >= 0) {
        p.setPen(QPen(Palette::CINNABAR, 2, Qt::SolidLine, Qt::RoundCap));
        const double cx = width() / 2.0;
        p.drawLine(QPointF(cx - 24, _stroke_y), QPointF(cx + 24, _stroke_y));
    }
}

}  // namespace xq::ui
