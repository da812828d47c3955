/*
 * Writes a colour as style sheet text; Palette::SHADE gives rgba(35, 30, 26, 102).
 */
#include "ui/kit/palette.h"

namespace xq::ui {

QString Palette::css(const QColor& c) {
    if (c.alpha() == 255) return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

}  // namespace xq::ui
