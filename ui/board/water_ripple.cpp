#include "ui/board/water_ripple.h"

#include <QMetaMethod>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/kit/animation_scale.h"
#include "ui/kit/palette.h"

namespace xq::ui {

namespace {
const QColor RED_WATER{0xD9, 0x8C, 0x7E};
const QColor GREEN_WATER{0x7E, 0x93, 0x86};
}  // namespace

void WaterRipple::setup(QPointF position, double scale, int side) {
    _position = position;
    _scale = scale > 0.0 ? scale : 1.0;
    _side = side < 0 ? -1 : 1;
    _age = 0.0;
    _pending = 0.0;
    _phase = std::abs(std::sin(position.x() * 0.17 + position.y() * 0.09));
    _visible = true;
}

double WaterRipple::progress() const {
    const double d = scaled_seconds(DURATION);
    return d <= 0.0 ? 1.0 : std::min(1.0, _age / d);
}

void WaterRipple::advance(double dt) {
    if (!_visible) return;
    dt = std::max(0.0, dt);
    if (_throttled) {
        _pending += dt;
        // The last step is never held back, so the end comes on time.
        if (_pending < MOBILE_UPDATE_STEP && _age + _pending < scaled_seconds(DURATION)) return;
        dt = _pending;
        _pending = 0.0;
    }
    _age += dt;
    if (progress() >= 1.0) {
        _visible = false;
        // A ripple that nobody collects (no pool listening) removes itself.
        if (!isSignalConnected(QMetaMethod::fromSignal(&WaterRipple::finished))) {
            deleteLater();
            return;
        }
        emit finished(this);
    }
}

void WaterRipple::paint(QPainter& painter, QPointF centre, double px_per_unit) const {
    if (!_visible) return;
    const double t = progress();
    const double max_r = surface_size() / 2.0 * px_per_unit;
    const QColor ink = _side > 0 ? Palette::CINNABAR : Palette::INK;
    const QColor water = _side > 0 ? RED_WATER : GREEN_WATER;
    const double fade = 1.0 - t;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // Tinted water under the rings, widening with the first ring: a few nested flat
    // discs read as a soft disc and fill far faster than a gradient of this size.
    {
        const double r = max_r * (0.25 + 0.65 * t);
        QColor w = water;
        w.setAlphaF(0.05 * fade);
        painter.setPen(Qt::NoPen);
        painter.setBrush(w);
        // Without antialiasing: at this alpha the edge steps cannot be seen.
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (double k : {1.0, 0.72, 0.45}) painter.drawEllipse(centre, r * k, r * k);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(Qt::NoBrush);
    }
    // Three rings one after another; each thins and fades as it widens.
    for (int i = 0; i < 3; ++i) {
        const double lag = i * 0.16 + _phase * 0.06;
        const double s = (t - lag) / (1.0 - lag);
        if (s <= 0.0) continue;
        const double eased = 1.0 - (1.0 - s) * (1.0 - s);
        const double r = max_r * (0.12 + 0.88 * eased);
        QColor c = ink;
        c.setAlphaF(std::max(0.0, 0.55 * (1.0 - s) * (1.0 - 0.25 * i)));
        painter.setPen(
            QPen(c, std::max(0.6, (2.4 - 1.6 * s) * px_per_unit), Qt::SolidLine, Qt::FlatCap));
        // A ring of short straight strokes: the raster engine draws antialiased lines far
        // faster than an antialiased ellipse outline of this size.
        const int n = std::clamp(int(r / 4.0), 24, 160);
        QLineF lines[160];
        QPointF prev = centre + QPointF(r, 0.0);
        for (int k = 1; k <= n; ++k) {
            const double a = 2.0 * std::numbers::pi * k / n;
            const QPointF next = centre + QPointF(r * std::cos(a), r * 0.94 * std::sin(a));
            lines[k - 1] = QLineF(prev, next);
            prev = next;
        }
        painter.drawLines(lines, n);
    }
    painter.restore();
}

}  // namespace xq::ui
