/*
 * Paints rice paper: a flat colour, a repeated grain tile and, if wanted, three layers of hills.
 * paint_paper() does the drawing for any painter, and PanelFrame uses it too; PaperPage itself
 * paints into a pixmap once per size and then copies from that. The grain is made on first use and
 * shared by all callers.
 */
#include "ui/kit/paper_page.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>

#include "ui/kit/palette.h"

namespace xq::ui {
namespace {

constexpr int TILE = 256;
// A fixed seed gives the same paper on every run. All draws come from one sequence, so adding or
// reordering one changes the marks after it.
constexpr quint32 GRAIN_SEED = 20260107;

QImage make_grain() {
    QImage img(TILE, TILE, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QRandomGenerator rng(GRAIN_SEED);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Speckles: single darker and lighter points.
    for (int i = 0; i < 2600; ++i) {
        const int x = rng.bounded(TILE);
        const int y = rng.bounded(TILE);
        const bool dark = rng.bounded(3) != 0;
        const int a = 4 + rng.bounded(10);
        img.setPixelColor(x, y, dark ? QColor(0x4A, 0x42, 0x3B, a) : QColor(255, 250, 238, a));
    }
    // Fibres: short, slightly curved strokes in random directions, drawn on a wrapped
    // tile so the pattern has no seams.
    for (int i = 0; i < 140; ++i) {
        const double x = rng.bounded(double(TILE));
        const double y = rng.bounded(double(TILE));
        const double len = 6 + rng.bounded(22.0);
        const double ang = rng.bounded(2 * M_PI);
        const double bend = rng.bounded(6.0) - 3.0;
        QPainterPath path(QPointF(0, 0));
        path.quadTo(QPointF(len / 2, bend), QPointF(len, 0));
        const QColor c = rng.bounded(2) ? QColor(0x4A, 0x42, 0x3B, 10 + rng.bounded(6))
                                        : QColor(255, 252, 244, 18 + rng.bounded(10));
        p.setPen(QPen(c, 0.6 + rng.bounded(0.6)));
        // A stroke that leaves one edge must enter at the opposite one: pointing right from x =
        // 250 with length 20 it ends at 270, and the copy at -6 paints the rest on the left.
        for (int dx : {-TILE, 0, TILE}) {
            for (int dy : {-TILE, 0, TILE}) {
                p.save();
                p.translate(x + dx, y + dy);
                p.rotate(ang * 180 / M_PI);
                p.drawPath(path);
                p.restore();
            }
        }
    }
    return img;
}

// One ridge line of soft hills across `w`, peaking at `peak` above `base`.
QPainterPath ridge(double w, double base, double peak, double phase, double waves) {
    QPainterPath path(QPointF(0, base));
    const int steps = 64;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        // Both sine factors peak at 1 and stay above 0, so the line keeps between `base` and `base
        // - peak`.
        const double y = base - peak * (0.55 + 0.45 * std::sin(t * waves * M_PI + phase)) *
                                    (0.6 + 0.4 * std::sin(t * 2.3 * M_PI + phase * 1.7));
        path.lineTo(t * w, y);
    }
    path.lineTo(w, base + 4000);
    path.lineTo(0, base + 4000);
    path.closeSubpath();
    return path;
}

}  // namespace

PaperPage::PaperPage(QWidget* parent, bool hills) : QWidget(parent), _hills(hills) {
    // Qt does not clear the widget first; the copy in paintEvent() covers every exposed pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const QImage& PaperPage::grain_tile() {
    static const QImage tile = make_grain();
    return tile;
}

void PaperPage::paint_paper(QPainter& p, const QRect& rect, bool hills) {
    p.fillRect(rect, Palette::PAPER);
    p.fillRect(rect, QBrush(grain_tile()));
    if (!hills) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double w = rect.width();
    const double h = rect.height();
    // Peaks follow the shorter side, so a wide window does not stretch them: at 1000x600 the first
    // is at most 96 high.
    const double scale = std::min(w, h);
    // Far hills are paler; the nearest ridge carries the most ink.
    struct Layer {
        double base, peak, phase, waves;
        int alpha;
    };
    const Layer layers[] = {
        {0.90, 0.16, 0.7, 2.6, 9},
        {0.95, 0.11, 2.1, 3.4, 13},
        {1.00, 0.07, 4.0, 4.4, 17},
    };
    for (const Layer& l : layers) {
        QColor c = Palette::INK_SOFT;
        c.setAlpha(l.alpha);
        p.setBrush(c);
        p.drawPath(ridge(w, rect.top() + h * l.base, scale * l.peak, l.phase, l.waves)
                       .translated(rect.left(), 0));
    }
    p.restore();
}

void PaperPage::paintEvent(QPaintEvent* ev) {
    const qreal dpr = devicePixelRatioF();
    // The cache is measured in device pixels, so a change of screen scale rebuilds it as a resize
    // does.
    if (_cache.size() != size() * dpr) {
        _cache = QPixmap(size() * dpr);
        _cache.setDevicePixelRatio(dpr);
        QPainter cp(&_cache);
        paint_paper(cp, rect(), _hills);
    }
    QPainter p(this);
    // The source is in pixmap pixels: at a ratio of 2, (10, 20) on the widget reads from (20, 40).
    p.drawPixmap(ev->rect(), _cache,
                 QRectF(QPointF(ev->rect().topLeft()) * dpr, QSizeF(ev->rect().size()) * dpr));
}

}  // namespace xq::ui
