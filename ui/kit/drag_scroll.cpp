/*
 * Turns mouse events seen by an event filter into scrolling. A press just notes where it began and
 * still reaches the widget; a move past the threshold starts the drag, and from then on its moves
 * and release are consumed. The release hands the smoothed speed to a timer that lets the list
 * coast until it slows down or reaches an end.
 */
#include "ui/kit/drag_scroll.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

namespace xq::ui {

DragScroll::DragScroll(QScrollArea* area, int threshold)
    : QObject(area), _area(area), _threshold(threshold) {
    watch(area->viewport());
    _momentum.setInterval(FRAME_MS);
    connect(&_momentum, &QTimer::timeout, this, [this] {
        // A release at 10 pixels per frame moves 9 on the first tick and ends on the 36th, where
        // the speed falls below 0.5, after about 0.6 s.
        _velocity *= FRICTION;
        if (std::abs(_velocity) < 0.5) {
            _momentum.stop();
            return;
        }
        _scroll_by(static_cast<int>(std::lround(_velocity)));
    });
}

void DragScroll::watch(QWidget* w) {
    w->installEventFilter(this);
}

void DragScroll::stop() {
    _momentum.stop();
    _velocity = 0;
}

void DragScroll::_scroll_by(int dy) {
    QScrollBar* bar = _area->verticalScrollBar();
    const int before = bar->value();
    bar->setValue(before - dy);
    // setValue clamps to the bar's range, so an unchanged value during momentum means the end was
    // reached.
    if (bar->value() == before && _momentum.isActive()) _momentum.stop();
}

void DragScroll::_set_suppressed(bool on) {
    if (on_suppress) on_suppress(on);
}

bool DragScroll::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::LeftButton) break;
            stop();
            _pressed = true;
            _dragging = false;
            // Global coordinates, because a watched widget moves with the content it scrolls.
            _press_at = _last = me->globalPosition().toPoint();
            break;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (!_pressed || !(me->buttons() & Qt::LeftButton)) break;
            const QPoint at = me->globalPosition().toPoint();
            if (!_dragging) {
                // Both axes count: with a threshold of 10, a move of (6, 4) is still a tap and (6,
                // 5) a drag.
                if ((at - _press_at).manhattanLength() <= _threshold) break;
                _dragging = true;
                _last = _press_at;
                // The button under the finger lets go: the press is the drag's now.
                if (auto* b = qobject_cast<QAbstractButton*>(watched)) b->setDown(false);
                _set_suppressed(true);
            }
            const int dy = at.y() - _last.y();
            _velocity = 0.6 * _velocity + 0.4 * dy;
            _last = at;
            _scroll_by(dy);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::LeftButton) break;
            _pressed = false;
            if (!_dragging) break;
            _dragging = false;
            if (auto* b = qobject_cast<QAbstractButton*>(watched)) b->setDown(false);
            if (std::abs(_velocity) >= 1.0) _momentum.start();
            // Taps stay void for the rest of this input frame.
            _suppress_frame = true;
            QTimer::singleShot(0, this, [this] {
                _suppress_frame = false;
                // A new drag may have begun before the timer fired; suppression then stays on for
                // it.
                if (!_dragging) _set_suppressed(false);
            });
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace xq::ui
