#include "ui/board/ink_brush.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>
#include <random>

#include "ui/kit/palette.h"

namespace xq::ui {

double hash01(double seed, int index) {
    const double v = std::sin(seed * 12.9898 + index * 78.233 + 0.5) * 43758.5453;
    return v - std::floor(v);
}

namespace {

QColor with_alpha(QColor c, double a) {
    c.setAlphaF(std::clamp(a, 0.0, 1.0));
    return c;
}

void soft_disc(QPainter& p, QPointF c, double r, const QColor& colour, double inner_alpha,
               double mid_alpha) {
    QRadialGradient g(c, r);
    g.setColorAt(0.0, with_alpha(colour, inner_alpha));
    g.setColorAt(0.62, with_alpha(colour, mid_alpha));
    g.setColorAt(1.0, with_alpha(colour, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

}  // namespace

QImage render_blot(int size, const QColor& colour, double seed, bool is_origin) {
    size = std::max(size, 4);
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size / 2.0, size / 2.0);
    const double R = size * 0.5;
    const double tau = 2.0 * std::numbers::pi;
    const double turn = hash01(seed, 0) * tau;

    // 1. The wash: overlapping lobes pulled off centre, so the rim is ragged, never round.
    const int lobes = is_origin ? 7 : 6;
    for (int i = 0; i < lobes; ++i) {
        const double a = turn + tau * i / lobes + hash01(seed, 10 + i) * 0.6;
        const double d = R * (0.10 + 0.16 * hash01(seed, 20 + i));
        const double r = R * (is_origin ? 0.50 : 0.56) * (0.8 + 0.35 * hash01(seed, 30 + i));
        soft_disc(p, c + QPointF(std::cos(a) * d, std::sin(a) * d), r, colour,
                  is_origin ? 0.16 : 0.22, is_origin ? 0.09 : 0.12);
    }
    // 2. The darker core where the brush first touched.
    const QPointF core =
        c + QPointF((hash01(seed, 40) - 0.5) * R * 0.12, (hash01(seed, 41) - 0.5) * R * 0.12);
    soft_disc(p, core, R * (is_origin ? 0.30 : 0.40), colour, is_origin ? 0.30 : 0.42, 0.18);
    // 3. Feathered rim: specks of ink that crept along the paper fibres.
    for (int i = 0; i < 14; ++i) {
        const double a = tau * hash01(seed, 50 + i);
        const double d = R * (0.55 + 0.32 * hash01(seed, 70 + i));
        const double r = R * (0.025 + 0.045 * hash01(seed, 90 + i));
        soft_disc(p, c + QPointF(std::cos(a) * d, std::sin(a) * d), r, colour, 0.30, 0.15);
    }
    return img;
}

void draw_brush_ring(QPainter& painter, QPointF centre, double radius, double width,
                     const QColor& colour, double seed) {
    // The ring is drawn as short overlapping strokes whose width swells and thins, starting
    // at a seeded angle and leaving a small dry gap where the brush ran out.
    const double tau = 2.0 * std::numbers::pi;
    const double start = hash01(seed, 1) * tau;
    const double gap = 0.25 + 0.35 * hash01(seed, 2);
    const int strokes = 18;
    const double sweep = (tau - gap) / strokes;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < strokes; ++i) {
        const double t = double(i) / strokes;
        const double w = width * (0.55 + 0.7 * std::sin(std::numbers::pi * t) *
                                             (0.75 + 0.5 * hash01(seed, 3 + i)));
        const double alpha =
            colour.alphaF() * (0.75 + 0.25 * hash01(seed, 40 + i)) * (i == strokes - 1 ? 0.6 : 1.0);
        const double r = radius * (1.0 + 0.02 * (hash01(seed, 60 + i) - 0.5));
        QPen pen(with_alpha(colour, alpha), std::max(0.5, w), Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        const double a0 = start + i * sweep;
        QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        // Qt angles: sixteenths of a degree, counter-clockwise.
        painter.drawArc(box, int(-a0 * 180.0 / std::numbers::pi * 16),
                        int(-sweep * 1.15 * 180.0 / std::numbers::pi * 16));
    }
    painter.restore();
}

void draw_dab(QPainter& painter, QPointF centre, double radius, const QColor& colour, double seed) {
    // A dry dab: a few bristle marks side by side, slanted like a brush lifted quickly.
    painter.save();
    painter.setPen(Qt::NoPen);
    const double slant = (hash01(seed, 1) - 0.5) * 1.2;
    for (int i = 0; i < 5; ++i) {
        const double off = (i - 2) * radius * 0.32;
        const double len = radius * (0.7 + 0.5 * hash01(seed, 10 + i));
        const double w = radius * (0.18 + 0.16 * hash01(seed, 20 + i));
        QPointF c = centre + QPointF(off * std::cos(slant), off * std::sin(slant));
        painter.save();
        painter.translate(c);
        painter.rotate(slant * 180.0 / std::numbers::pi + 90.0);
        painter.setBrush(with_alpha(colour, colour.alphaF() * (0.45 + 0.4 * hash01(seed, 30 + i))));
        painter.drawEllipse(QPointF(0, 0), len, w);
        painter.restore();
    }
    painter.restore();
}

QImage paper_grain_tile(int size, unsigned seed, double opacity) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const QColor ink = Palette::INK;
    // Long thin fibres, mostly along one direction as in hand-made paper, each drawn at
    // every wrapped offset so the tile repeats without a seam.
    const int fibres = size * size / 180;
    for (int i = 0; i < fibres; ++i) {
        const double x = u(rng) * size, y = u(rng) * size;
        const double a = (u(rng) - 0.5) * 1.6;
        const double len = 4.0 + u(rng) * 18.0;
        QColor c = ink;
        c.setAlphaF(opacity * (0.3 + 0.7 * u(rng)));
        p.setPen(QPen(c, 0.5 + u(rng) * 0.7));
        const QPointF d(std::cos(a) * len, std::sin(a) * len);
        for (int ox = -1; ox <= 1; ++ox) {
            for (int oy = -1; oy <= 1; ++oy) {
                const QPointF o(x + ox * size, y + oy * size);
                p.drawLine(o, o + d);
            }
        }
    }
    return img;
}

}  // namespace xq::ui
