#include "ui/board/piece_view.h"

#include <QHash>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "rules/board_state.h"
#include "ui/board/ink_brush.h"
#include "ui/kit/animation_scale.h"
#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"

namespace xq::ui {

namespace {

const QColor DISC_LIGHT{0xF8, 0xF0, 0xDF};
const QColor DISC_EDGE{0xE9, 0xDB, 0xBF};

// One sprite per piece code and pixel scale: the disc, rim, inner ring and glyph. Drawing
// the glyph is the dear part of a piece, so it is done once and blitted afterwards.
QPixmap piece_sprite(int type, int side, double scale, qreal dpr) {
    static QHash<quint64, QPixmap> cache;
    const int scale_key = int(std::lround(scale * 1000.0));
    const quint64 key = (quint64(scale_key) << 16) | (quint64(dpr * 4) << 8) |
                        quint64((type & 0xF) << 1) | (side > 0 ? 1u : 0u);
    auto it = cache.find(key);
    if (it != cache.end()) return *it;
    if (cache.size() > 128) cache.clear();  // a window resized many times

    const double r = PieceView::RADIUS * scale;
    const int px = int(std::ceil((r + 2.0) * 2.0 * dpr));
    QPixmap pm(px, px);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QPointF c(px / dpr / 2.0, px / dpr / 2.0);
    const QColor ink = side > 0 ? Palette::CINNABAR : Palette::INK;

    QRadialGradient g(c - QPointF(r * 0.25, r * 0.3), r * 1.25);
    g.setColorAt(0.0, DISC_LIGHT);
    g.setColorAt(0.75, DISC_LIGHT);
    g.setColorAt(1.0, DISC_EDGE);
    p.setBrush(g);
    p.setPen(QPen(Palette::INK_SOFT, std::max(1.0, 1.5 * scale)));
    p.drawEllipse(c, r - 0.75 * scale, r - 0.75 * scale);
    QColor ring = ink;
    ring.setAlphaF(0.85);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ring, std::max(1.0, 1.6 * scale)));
    p.drawEllipse(c, r - 5.0 * scale, r - 5.0 * scale);

    // The glyph's middle on the centre: baseline = centre + (ascent - descent) / 2 - descent / 4.
    const QFont font = Fonts::chinese(int(std::lround(PieceView::GLYPH_SIZE * scale)));
    p.setFont(font);
    const QFontMetricsF fm(font);
    const QString text = PieceView::char_text(type, side);
    const double w = fm.horizontalAdvance(text);
    const double baseline = c.y() + (fm.ascent() - fm.descent()) / 2.0 - fm.descent() / 4.0;
    p.setPen(ink);
    p.drawText(QPointF(c.x() - w / 2.0, baseline), text);
    p.end();
    cache.insert(key, pm);
    return pm;
}

// The soft shadow under a resting piece, per pixel scale; a lifted piece draws it larger.
QPixmap shadow_sprite(double scale, qreal dpr) {
    static QHash<quint64, QPixmap> cache;
    const quint64 key = (quint64(std::lround(scale * 1000.0)) << 8) | quint64(dpr * 4);
    auto it = cache.find(key);
    if (it != cache.end()) return *it;
    if (cache.size() > 32) cache.clear();
    const double r = (PieceView::RADIUS + 1.5) * scale;
    const int px = int(std::ceil((r + 1.0) * 2.0 * dpr));
    QPixmap pm(px, px);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(px / dpr / 2.0, px / dpr / 2.0);
    QRadialGradient g(c, r);
    QColor s = Palette::INK;
    s.setAlphaF(0.26);
    g.setColorAt(0.78, s);
    s.setAlphaF(0.0);
    g.setColorAt(1.0, s);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.end();
    cache.insert(key, pm);
    return pm;
}

}  // namespace

PieceView::PieceView(QObject* parent) : QObject(parent) {}

void PieceView::setup(int type, int side, Point point) {
    _type = type;
    _side = side >= 0 ? 1 : -1;
    _grid_pos = point;
    emit changed();
}

QString PieceView::char_text(int type, int side) {
    // Both sides use the traditional forms of horse, chariot and cannon.
    static const char* const RED[] = {"", "帥", "仕", "相", "馬", "車", "砲", "兵"};
    static const char* const BLACK[] = {"", "將", "士", "象", "馬", "車", "砲", "卒"};
    if (type < 1 || type > 7) return {};
    return QString::fromUtf8(side > 0 ? RED[type] : BLACK[type]);
}

QString PieceView::char_text() const {
    return char_text(_type, _side);
}

QColor PieceView::side_colour() const {
    return _side > 0 ? Palette::CINNABAR : Palette::INK;
}

double PieceView::wash_seed() const {
    return _grid_pos.x * 0.73 + _grid_pos.y * 1.17;
}
double PieceView::ring_seed() const {
    return _grid_pos.x * 0.91 + _grid_pos.y * 1.37;
}

void PieceView::set_selected(bool flag, bool animate) {
    _selected = flag;
    const double target = flag ? 1.0 : 0.0;
    const double duration = scaled_seconds(LIFT_SECONDS);
    if (!animate || duration <= 0.0) {
        _anim_active = false;
        set_lift(target);
        emit changed();
        return;
    }
    // A new animation replaces a running one and starts from the present height.
    _anim_active = true;
    _anim_from = _lift;
    _anim_to = target;
    _anim_elapsed = 0.0;
    _anim_duration = duration;
    emit changed();
}

void PieceView::set_lift(double value) {
    value = std::clamp(value, 0.0, 1.0);
    if (value == _lift) return;
    _lift = value;
    emit changed();
}

void PieceView::set_opacity(double value) {
    value = std::clamp(value, 0.0, 1.0);
    if (value == _opacity) return;
    _opacity = value;
    emit changed();
}

void PieceView::advance(double dt) {
    if (!_anim_active) return;
    _anim_elapsed += std::max(0.0, dt);
    const double t = std::min(1.0, _anim_elapsed / _anim_duration);
    const double eased = 1.0 - (1.0 - t) * (1.0 - t);  // quadratic ease-out
    if (t >= 1.0) _anim_active = false;
    set_lift(_anim_from + (_anim_to - _anim_from) * eased);
}

void PieceView::paint(QPainter& painter, QPointF centre, double scale) const {
    if (_type < 1 || _type > 7 || _opacity <= 0.0) return;
    painter.save();
    painter.setOpacity(painter.opacity() * _opacity);
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double raise = LIFT_UNITS * _lift * scale;

    // Shadow: soft and close when resting, wider and fainter as the piece rises. Sprites
    // are cached; a resting piece is blitted on whole pixels, which is much cheaper than a
    // filtered draw (the board shows 32 of them every frame of an effect).
    const QPixmap shadow = shadow_sprite(scale, dpr);
    const double shadow_half = shadow.width() / dpr / 2.0;
    const QPointF shadow_centre = centre + QPointF(0.0, (1.5 + 2.5 * _lift) * scale);
    if (_lift <= 0.0) {
        painter.drawPixmap(QPointF(std::round(shadow_centre.x() - shadow_half),
                                   std::round(shadow_centre.y() - shadow_half)),
                           shadow);
    } else {
        const double grow = shadow_half * (1.0 + 0.1 * _lift);
        painter.save();
        painter.setOpacity(painter.opacity() * (1.0 - 0.25 * _lift));
        painter.drawPixmap(
            QRectF(shadow_centre.x() - grow, shadow_centre.y() - grow, 2 * grow, 2 * grow), shadow,
            QRectF(0, 0, shadow.width(), shadow.height()));
        painter.restore();
    }
    if (wash_visible()) {
        // Ink wash under a lifted piece, seeded by its point.
        const double seed = wash_seed();
        if (_wash.isNull() || _wash_key_seed != seed || _wash_key_scale != scale) {
            const int size = int(std::ceil(RADIUS * 2.9 * scale * dpr));
            QImage img = render_blot(size, side_colour(), seed, false);
            _wash = QPixmap::fromImage(img);
            _wash.setDevicePixelRatio(dpr);
            _wash_key_seed = seed;
            _wash_key_scale = scale;
        }
        const double half = _wash.width() / dpr / 2.0;
        painter.save();
        painter.setOpacity(painter.opacity() * _lift * 0.8);
        painter.drawPixmap(QPointF(std::round(centre.x() - half), std::round(centre.y() - half)),
                           _wash);
        painter.restore();
    }
    const QPixmap sprite = piece_sprite(_type, _side, scale, dpr);
    const double half = sprite.width() / dpr / 2.0;
    painter.drawPixmap(
        QPointF(std::round(centre.x() - half), std::round(centre.y() - raise - half)), sprite);
    if (_selected && _lift > 0.0) {
        // The selection ring, a brush stroke around the raised piece.
        QColor c = side_colour();
        c.setAlphaF(0.9 * _lift);
        draw_brush_ring(painter, centre - QPointF(0.0, raise), (RADIUS + 5.0) * scale, 3.2 * scale,
                        c, ring_seed());
    }
    painter.restore();
}

}  // namespace xq::ui
