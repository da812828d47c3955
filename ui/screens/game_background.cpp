#include "ui/screens/game_background.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/board/ink_brush.h"
#include "ui/kit/palette.h"

namespace xq::ui {

namespace {
QColor alpha(QColor c, double a) {
    c.setAlphaF(std::clamp(a, 0.0, 1.0));
    return c;
}
}  // namespace

QPainterPath mountain_ridge(double w, double h, int range) {
    // The crests: a slow swell with a little irregularity per crest, as fixed as the page.
    const int crests = 24;
    std::vector<QPointF> pts;
    pts.reserve(crests + 1);
    const double base = h * (0.70 + 0.1 * range);
    for (int i = 0; i <= crests; ++i) {
        const double y = base - h * 0.09 *
                                    (0.5 + 0.5 * std::sin(i * (0.55 + 0.2 * range) + range * 1.7)) *
                                    (0.6 + 0.4 * hash01(range + 0.37, i));
        pts.emplace_back(w * double(i) / crests, y);
    }
    // A Catmull-Rom curve through them, as cubic segments: the ridge turns smoothly at
    // every crest however large the page, where straight runs showed their corners.
    QPainterPath ridge(pts.front());
    const auto at = [&](int i) { return pts[std::clamp(i, 0, crests)]; };
    for (int i = 0; i < crests; ++i) {
        const QPointF c1 = at(i) + (at(i + 1) - at(i - 1)) / 6.0;
        const QPointF c2 = at(i + 1) - (at(i + 2) - at(i)) / 6.0;
        ridge.cubicTo(c1, c2, at(i + 1));
    }
    return ridge;
}

GameBackground::GameBackground(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GameBackground::set_quality(double value) {
    value = std::clamp(value, 0.0, 1.0);
    if (value == _quality) return;
    _quality = value;
    _dirty = true;
    update();
}

void GameBackground::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _dirty = true;
}

void GameBackground::_render() {
    const qreal dpr = devicePixelRatioF();
    const int w = std::max(1, width()), h = std::max(1, height());
    _picture = QPixmap(QSize(int(w * dpr), int(h * dpr)));
    _picture.setDevicePixelRatio(dpr);
    QPainter p(&_picture);
    p.setRenderHint(QPainter::Antialiasing);
    const double unit = std::clamp(w / 400.0, 1.0, 1.7);

    QLinearGradient page(0, 0, 0, h);
    page.setColorAt(0.0, Palette::PAPER);
    page.setColorAt(1.0, Palette::PAPER.darker(103));
    p.fillRect(QRectF(0, 0, w, h), page);

    // Hills in mist: two or three ranges of soft washes along the lower part of the page,
    // lighter the farther back; the count follows the quality. Each is laid in a few thin
    // coats, each a little lower than the last, so its ridge fades in like ink on damp
    // paper rather than ending on a hard line.
    const int ranges = _quality >= 0.66 ? 3 : (_quality >= 0.33 ? 2 : 1);
    const int coats = _quality >= 0.33 ? 4 : 1;
    const double feather = 2.0 * unit;
    for (int r = 0; r < ranges; ++r) {
        const double base = h * (0.70 + 0.1 * r);
        const double a = 0.05 + 0.025 * r;
        QPainterPath hill = mountain_ridge(w, h, r);
        hill.lineTo(w, h);
        hill.lineTo(0, h);
        hill.closeSubpath();
        QLinearGradient mist(0, base - h * 0.1, 0, h);
        mist.setColorAt(0.0, alpha(Palette::INK_SOFT, a / coats));
        mist.setColorAt(0.45, alpha(Palette::INK_SOFT, a * 0.5 / coats));
        mist.setColorAt(1.0, alpha(Palette::INK_SOFT, 0.0));
        for (int c = 0; c < coats; ++c) p.fillPath(hill.translated(0, c * feather), mist);
    }
    // A broad wash high on the page, like a cloud of diluted ink.
    {
        const QPointF c(w * 0.78, h * 0.16);
        const double r = std::max(w, h) * 0.35;
        QRadialGradient g(c, r);
        g.setColorAt(0.0, alpha(Palette::INK_SOFT, 0.045 * _quality));
        g.setColorAt(1.0, alpha(Palette::INK_SOFT, 0.0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, r, r * 0.6);
    }
    if (_quality > 0.2) {
        static const QPixmap grain = QPixmap::fromImage(paper_grain_tile(256, 777u, 0.05));
        p.drawTiledPixmap(QRectF(0, 0, w, h), grain);
    }
    // The faint rules along the top and bottom edges.
    const double line = 2.0 * unit;
    p.fillRect(QRectF(0, 0, w, line), alpha(Palette::INK, 0.12));
    p.fillRect(QRectF(0, h - line, w, line), alpha(Palette::INK, 0.12));
    _dirty = false;
}

void GameBackground::paintEvent(QPaintEvent*) {
    if (_dirty || _picture.isNull()) _render();
    QPainter p(this);
    p.drawPixmap(0, 0, _picture);
}

}  // namespace xq::ui
