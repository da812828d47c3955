/*
 * Paints one line, cutting it to the present width at each paint, so the stored text stays whole
 * and a resize needs no bookkeeping.
 */
#include "ui/kit/elided_label.h"

#include <QFontInfo>
#include <QPainter>

#include "ui/kit/palette.h"

namespace xq::ui {

ElidedLabel::ElidedLabel(QWidget* parent) : QWidget(parent), _colour(Palette::INK) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ElidedLabel::set_text(const QString& text) {
    // An unchanged text returns here, so it is not announced or repainted again.
    if (text == _text) return;
    _text = text;
    setToolTip(text);
    // Live text: screen readers hear every new status (the name change is announced).
    setAccessibleName(text);
    update();
}

QString ElidedLabel::shown_text() const {
    return fontMetrics().elidedText(_text, Qt::ElideRight, std::max(0, width()));
}

void ElidedLabel::set_colour(const QColor& c) {
    _colour = c;
    update();
}

void ElidedLabel::set_alignment(Qt::Alignment a) {
    _align = a;
    update();
}

std::vector<PaintedText> ElidedLabel::painted_texts() const {
    if (_text.trimmed().isEmpty()) return {};
    // Reports the start of the full text, not of the elided one, with the pixel size of the font
    // Qt actually matched.
    return {{_text.left(12), double(QFontInfo(font()).pixelSize()), TextRoles::role_of(this)}};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(_colour);
    p.drawText(rect(), int(_align), shown_text());
}

}  // namespace xq::ui
