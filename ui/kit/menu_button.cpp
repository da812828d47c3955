/*
 * Draws a push button whose face lightens through one animated value. Pointer events choose a
 * target, _animate_to moves `brighten` towards it, set_brighten requests a repaint on each change,
 * and paintEvent adds the light over what QPushButton has drawn.
 */
#include "ui/kit/menu_button.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/kit/animation_scale.h"
#include "ui/kit/classic_ui.h"

namespace xq::ui {

MenuButton::MenuButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent), _anim(this, "brighten") {
    setCursor(Qt::PointingHandCursor);
    _anim.setEasingCurve(QEasingCurve::OutCubic);
}

void MenuButton::set_brighten(double v) {
    if (v == _brighten) return;
    _brighten = v;
    update();
}

void MenuButton::_animate_to(double target) {
    // The new run starts from the present value, so a pointer that leaves midway fades back
    // without a jump.
    _anim.stop();
    const int ms = static_cast<int>(ui::scaled_seconds(HOVER_SECONDS) * 1000.0);
    // With no time to run, the target is set at once.
    if (ms <= 0) {
        set_brighten(target);
        return;
    }
    _anim.setDuration(ms);
    _anim.setStartValue(_brighten);
    _anim.setEndValue(target);
    _anim.start();
}

void MenuButton::enterEvent(QEnterEvent* ev) {
    QPushButton::enterEvent(ev);
    if (isEnabled()) _animate_to(HOVER_BRIGHTEN);
}

void MenuButton::leaveEvent(QEvent* ev) {
    QPushButton::leaveEvent(ev);
    _animate_to(0.0);
}

void MenuButton::mousePressEvent(QMouseEvent* ev) {
    _animate_to(0.0);
    QPushButton::mousePressEvent(ev);
}

void MenuButton::paintEvent(QPaintEvent* ev) {
    QPushButton::paintEvent(ev);
    if (_brighten <= 0.0) return;
    // Brightening multiplies the button's colours by (1 + b); adding b x fill on top of
    // the frame's fill is the same for the face of the button.
    const StyleBox frame =
        ClassicUI::style(this, QStringLiteral("hover"),
                         ClassicUI::style(this, QStringLiteral("normal"), InkUI::box()));
    // A frame without a visible fill is brightened as if it were paper.
    QColor fill = frame.fill.isValid() && frame.fill.alpha() > 0 ? frame.fill : InkUI::PAPER;
    // Plus mode adds channel by channel: at 0.03 a channel of 240 gains 7.
    QColor add(int(fill.red() * _brighten), int(fill.green() * _brighten),
               int(fill.blue() * _brighten));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), frame.radius, frame.radius);
    p.fillPath(path, add);
}

}  // namespace xq::ui
