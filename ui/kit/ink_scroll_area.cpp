/*
 * Builds a styled QScrollArea, owned by the given parent, which the caller then fills with its
 * page.
 */
#include "ui/kit/ink_scroll_area.h"

#include <QFrame>
#include <QScrollArea>

#include "ui/kit/palette.h"

namespace xq::ui {

QScrollArea* ink_scroll_area(const QString& name, QWidget* parent) {
    auto* s = new QScrollArea(parent);
    s->setObjectName(name);
    s->setFrameShape(QFrame::NoFrame);
    // The page is resized with the viewport; as the horizontal bar is off, content with a larger
    // minimum width would be cut off at the side.
    s->setWidgetResizable(true);
    s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area's inner widget is not themed by default: give it its own rules.
    s->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                       "QScrollBar:vertical { background: transparent; width: 6px; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
                       " min-height: 24px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
            .arg(Palette::css(Palette::LINE)));
    return s;
}

}  // namespace xq::ui
