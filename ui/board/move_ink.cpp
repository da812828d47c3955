/*
 * Keeps one blot's clock and turns it into a look. Calls to advance add time, appearance and
 * progress are derived from the elapsed seconds, and paint makes opacity and, for an end blot,
 * size of them. The cached picture itself stays the same throughout.
 */
#include "ui/board/move_ink.h"

#include <QPainter>
#include <cmath>
#include <numbers>

#include "ui/board/ink_brush.h"
#include "ui/kit/animation_scale.h"

namespace xq::ui {

void MoveInk::setup(QPointF position, const QColor& colour, double seed, bool is_origin) {
    _position = position;
    _colour = colour;
    _seed = seed;
    _is_origin = is_origin;
    _elapsed = 0.0;
    _pending = 0.0;
    // Blots are reused, so the old picture must go: colour, seed or kind may differ while the
    // scale, which paint compares, does not.
    _picture = QPixmap();
    _picture_scale = -1.0;
}

bool MoveInk::advance(double dt) {
    if (is_settled()) return false;
    dt = std::max(0.0, dt);
    // Time is saved up, not dropped: at 0.016 s a frame the first three calls return false and the
    // fourth applies all 0.064 s.
    if (_throttled) {
        _pending += dt;
        if (_pending < MOBILE_UPDATE_STEP) return false;
        dt = _pending;
        _pending = 0.0;
    }
    _elapsed += dt;
    return true;
}

double MoveInk::appearance() const {
    const double d = scaled_seconds(APPEAR_SECONDS);
    return d <= 0.0 ? 1.0 : std::min(1.0, _elapsed / d);
}

double MoveInk::progress() const {
    if (_is_origin) {
        // The cycle ignores the animation scale; one breath takes 1 / 0.14, about 7.1 s.
        const double v = _elapsed * ORIGIN_CYCLE_RATE;
        return v - std::floor(v);
    }
    const double d = scaled_seconds(END_SECONDS);
    return d <= 0.0 ? 1.0 : std::min(1.0, _elapsed / d);
}

bool MoveInk::is_settled() const {
    // An origin blot never settles, since its breathing has no end.
    return !_is_origin && appearance() >= 1.0 && progress() >= 1.0;
}

void MoveInk::paint(QPainter& painter, QPointF centre, double scale, double opacity) const {
    const double alpha = opacity * appearance();
    if (alpha <= 0.0) return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (_picture.isNull() || _picture_scale != scale) {
        const int px = std::max(4, int(std::ceil(surface_size() * scale * dpr)));
        _picture = QPixmap::fromImage(render_blot(px, _colour, _seed, _is_origin));
        _picture.setDevicePixelRatio(dpr);
        _picture_scale = scale;
    }
    // Origin: its ink breathes, a little deeper and lighter once per cycle. End: soaks
    // from 80 % to the full surface with an ease-out, like ink spreading into the fibres;
    // once it rests it is blitted on whole pixels.
    double breath = 1.0;
    double grow = 1.0;
    if (_is_origin) {
        breath = 0.88 + 0.12 * (0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * progress()));
    } else {
        const double t = progress();
        // Halfway through, t = 0.5 gives 0.8 + 0.2 * 0.75 = 0.95 of the full size.
        grow = 0.8 + 0.2 * (1.0 - (1.0 - t) * (1.0 - t));
    }
    painter.save();
    painter.setOpacity(painter.opacity() * std::min(1.0, alpha * breath));
    if (grow >= 1.0) {
        // The pixmap's width is in device pixels, so the ratio is divided out to get painter
        // units.
        const double half = _picture.width() / dpr / 2.0;
        painter.drawPixmap(QPointF(std::round(centre.x() - half), std::round(centre.y() - half)),
                           _picture);
    } else {
        const double side = surface_size() * scale * grow;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side),
                           _picture, QRectF(0, 0, _picture.width(), _picture.height()));
    }
    painter.restore();
}

}  // namespace xq::ui
