/*
 * Paints one row of energy texts with a bar between them. set_view() stores the view and requests
 * a repaint, and paintEvent() works the positions out anew from the measured text widths. The
 * caption is fixed to the left edge and the other texts to the right, so the bar absorbs every
 * change in text length.
 */
#include "ui/screens/game_energy_band.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/kit/palette.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {

namespace {
QString q(const std::string& text) {
    return QString::fromStdString(text);
}
}  // namespace

GameEnergyBand::GameEnergyBand(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GameEnergyBand::set_view(const EnergyDisplayView& view) {
    // An unchanged view costs no repaint, so this can be called as often as the caller likes.
    if (view == _view) return;
    _view = view;
    update();
}

double GameEnergyBand::fill_ratio() const {
    if (_view.maximum <= 0) return 0.0;
    // 30 of 120 gives 0.25. Energy above the maximum shows as a full bar, and a negative value as
    // an empty one.
    return std::clamp(double(_view.current) / double(_view.maximum), 0.0, 1.0);
}

std::vector<PaintedText> GameEnergyBand::painted_texts() const {
    if (_view.caption.empty()) return {};
    return {{QString::fromStdString(_view.caption),
             double(TextRoles::px(TextRole::NOTE, QSizeF(window()->size()))), TextRole::NOTE}};
}

void GameEnergyBand::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = height();
    // The size follows the window, not the band's height. The metrics below use this same font, so
    // the measured widths match what is drawn.
    const double w = width();
    // The note role's size for this window (the band is one line of notes).
    const QFont font = TextRoles::font(TextRole::NOTE, QSizeF(window()->size()));
    p.setFont(font);
    const QFontMetricsF fm(font);

    const QString caption = q(_view.caption);
    const QString count = q(_view.count_text);
    const QString countdown = q(_view.countdown);
    const double gap = h * 0.3;
    const double caption_w = fm.horizontalAdvance(caption);
    const double count_w = fm.horizontalAdvance(count);
    const double countdown_w = fm.horizontalAdvance(countdown);

    p.setPen(Palette::INK);
    p.drawText(QRectF(0, 0, caption_w, h), Qt::AlignVCenter | Qt::AlignLeft, caption);

    // Countdown on the right, the count before it, the bar in the space left between.
    const double countdown_x = w - countdown_w;
    p.setPen(Palette::INK_SOFT);
    p.drawText(QRectF(countdown_x, 0, countdown_w, h), Qt::AlignVCenter | Qt::AlignRight,
               countdown);
    // An empty countdown has no width but its gap remains, so the count then ends one gap short of
    // the right edge.
    const double count_x = countdown_x - gap - count_w;
    p.setPen(Palette::INK);
    p.drawText(QRectF(count_x, 0, count_w, h), Qt::AlignVCenter | Qt::AlignRight, count);

    const double bar_x = caption_w + gap;
    // With a width of 300, a gap of 6 and texts of 60, 50 and 40, the count starts at 204 and the
    // bar at 66, leaving it 132.
    const double bar_w = count_x - gap - bar_x;
    // Too little room, or a negative width when the texts overlap: the texts stay and the bar is
    // left out.
    if (bar_w <= 4) return;
    const double bar_h = std::max(4.0, h * 0.28);
    const QRectF track(bar_x, (h - bar_h) / 2, bar_w, bar_h);
    QPainterPath track_path;
    track_path.addRoundedRect(track, bar_h / 2, bar_h / 2);
    p.fillPath(track_path, Palette::PAPER_DEEP);
    p.setPen(QPen(Palette::LINE, 1));
    p.drawPath(track_path);
    const double ratio = fill_ratio();
    if (ratio > 0) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(track.x(), track.y(), track.width() * ratio, bar_h), bar_h / 2,
                            bar_h / 2);
        p.fillPath(fill, Palette::CINNABAR);
    }
}

}  // namespace xq::ui
