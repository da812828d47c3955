#pragma once
// The paper card that floating dialogs (the offer dialog, the result overlay) are drawn
// on: a rounded sheet with a soft shadow below and a thin ink border.
#include <QRect>
#include <QRectF>

class QPainter;

namespace xq::ui {

// Paints the card inside `widget_rect` (inset 4 px for the shadow) and returns the
// card's rectangle, for whatever the caller draws on it.
QRectF paint_paper_card(QPainter& p, const QRect& widget_rect);

}  // namespace xq::ui
