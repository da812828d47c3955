/*
 * Runs a short notice as an animation driven by one clock. play() resets the elapsed time and
 * registers a frame callback, _on_frame() advances the time and asks for a repaint, and
 * paintEvent() derives opacity, scale and height from it. No animation step is stored, so each
 * value can be read at any moment of the run. stop() ends the run, whether called from outside or
 * by the last frame.
 */
#include "ui/screens/energy_notice_banner.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "session/game_screen_model.h"
#include "ui/board/board_art.h"
#include "ui/kit/animation_scale.h"
#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"

namespace xq::ui {

namespace {
using N = EnergyNoticeView;
// The scale is applied at each call. The result can be zero, so code dividing by a duration checks
// for that first.
double seconds(int ms) {
    return scaled_seconds(ms / 1000.0);
}
// Fast at first, then slowing: t = 0.5 gives 1 - 0.25 = 0.75. The clamp holds the end value once t
// passes 1.
double ease_out(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return 1.0 - (1.0 - t) * (1.0 - t);
}
}  // namespace

EnergyNoticeBanner::EnergyNoticeBanner(Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), _scheduler(scheduler) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QWidget::hide();
}

EnergyNoticeBanner::~EnergyNoticeBanner() {
    // The callback captures this, so it must not outlive the banner.
    if (_frame != 0) _scheduler.cancel(_frame);
}

void EnergyNoticeBanner::play(const QString& text, double unit) {
    _text = text;
    _unit = unit;
    _elapsed = 0.0;
    _showing = true;
    // A zero _frame means no callback is registered. Restarting a running notice keeps the
    // existing one, as a second would advance the clock twice per frame.
    if (_frame == 0) _frame = _scheduler.on_frame([this](double dt) { _on_frame(dt); });
    show();
    raise();
    update();
}

void EnergyNoticeBanner::stop() {
    if (_frame != 0) _scheduler.cancel(_frame);
    _frame = 0;
    _showing = false;
    hide();
}

void EnergyNoticeBanner::_on_frame(double dt) {
    // A negative step counts as zero, so the clock never runs backwards.
    _elapsed += std::max(0.0, dt);
    // The run ends here on its own; the session's end of the notice only confirms it.
    if (_elapsed >= seconds(N::TOTAL_MS)) {
        stop();
        return;
    }
    update();
}

double EnergyNoticeBanner::opacity() const {
    if (!_showing) return 0.0;
    const double fade_in = seconds(N::FADE_IN_MS);
    // Counted from the start of the run, because the fade-in overlaps the rise instead of
    // preceding it.
    const double out_start = seconds(N::RISE_MS + N::HOLD_MS);
    const double fade_out = seconds(N::FADE_OUT_MS);
    if (fade_in > 0 && _elapsed < fade_in) return _elapsed / fade_in;
    if (_elapsed < out_start) return 1.0;
    return fade_out <= 0 ? 0.0 : std::max(0.0, 1.0 - (_elapsed - out_start) / fade_out);
}

double EnergyNoticeBanner::grow() const {
    const double d = seconds(N::GROW_MS);
    // A duration of zero counts as finished, which also avoids the division.
    const double t = d <= 0.0 ? 1.0 : _elapsed / d;
    return N::GROW_FROM + (1.0 - N::GROW_FROM) * ease_out(t);
}

double EnergyNoticeBanner::rise() const {
    const double d = seconds(N::RISE_MS);
    const double t = d <= 0.0 ? 1.0 : _elapsed / d;
    return N::RISE_FROM + (N::RISE_TO - N::RISE_FROM) * ease_out(t);
}

void EnergyNoticeBanner::paintEvent(QPaintEvent*) {
    if (!_showing) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity());
    const QPointF c = QPointF(rect().center()) + QPointF(0, rise() * _unit);
    p.translate(c);
    p.scale(grow(), grow());
    // Together with the two calls before it, this scales about the slip's moving centre, so the
    // slip grows in place.
    p.translate(-c);
    const QRectF box = _box().translated(0, rise() * _unit);
    QPainterPath path;
    path.addRoundedRect(box, CORNER, CORNER);
    p.fillPath(path, Palette::PAPER);
    p.setPen(QPen(Palette::CINNABAR, 1.5));
    p.drawPath(path);
    draw_centered_text(p, _text, box.center(), text_size(), Palette::CINNABAR);
}

namespace {
double text_width(const QString& text, double size) {
    return QFontMetricsF(Fonts::chinese(int(std::lround(size)))).horizontalAdvance(text);
}
}  // namespace

// The banner spans the board; the slip takes the middle 64 % of it, or more when its text
// needs more (a narrow phone's board is far narrower than the slip is tall).
QRectF EnergyNoticeBanner::_box() const {
    const double travel = (N::RISE_FROM - N::RISE_TO) * _unit;
    // Keeps 3 pixels at each edge plus half the travel above and below, leaving the slip room to
    // move inside the widget.
    const QRectF room = QRectF(rect()).adjusted(3, 3 + travel / 2, -3, -3 - travel / 2);
    const double size = text_size();
    // For a text 150 wide at size 20 the need is 150 + 24 + 10 = 184. A 400 wide banner uses its
    // 64 % share, 256, while a 250 wide one, with a share of 160, uses 184.
    const double wanted =
        std::max(width() * 0.64, text_width(_text, size) + 2 * CORNER + size * 0.5);
    const double w = std::min(room.width(), wanted);
    return QRectF(room.center().x() - w / 2, room.y(), w, room.height());
}

// The size the slip's height gives, smaller only when even the whole board's width
// cannot hold the text clear of the slip's corners.
double EnergyNoticeBanner::text_size() const {
    const double travel = (N::RISE_FROM - N::RISE_TO) * _unit;
    // QWidget:: is needed because the local variable hides the method of the same name.
    const double height = std::max(0.0, QWidget::height() - 6 - travel);
    // A height of 50 with a travel of 10 leaves 34, so the size starts at 15.64. The loop below
    // then takes off 1 at a time and gives up at 8 or just under, even if the text is still too
    // wide.
    double size = std::max(12.0, height * 0.46);
    const double room = width() - 6 - 2 * CORNER;
    while (size > 8 && text_width(_text, size) > room) size -= 1;
    return size;
}

std::vector<PaintedText> EnergyNoticeBanner::painted_texts() const {
    if (!_showing || _text.isEmpty()) return {};
    return {{_text, double(std::lround(text_size())), TextRole::NOTE}};
}

}  // namespace xq::ui
