#include "ui/screens/energy_notice_banner.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "session/game_screen_model.h"
#include "ui/board/board_art.h"
#include "ui/kit/animation_scale.h"
#include "ui/kit/palette.h"

namespace xq::ui {

namespace {
using N = EnergyNoticeView;
double seconds(int ms) {
    return scaled_seconds(ms / 1000.0);
}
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
    if (_frame != 0) _scheduler.cancel(_frame);
}

void EnergyNoticeBanner::play(const QString& text, double unit) {
    _text = text;
    _unit = unit;
    _elapsed = 0.0;
    _showing = true;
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
    const double out_start = seconds(N::RISE_MS + N::HOLD_MS);
    const double fade_out = seconds(N::FADE_OUT_MS);
    if (fade_in > 0 && _elapsed < fade_in) return _elapsed / fade_in;
    if (_elapsed < out_start) return 1.0;
    return fade_out <= 0 ? 0.0 : std::max(0.0, 1.0 - (_elapsed - out_start) / fade_out);
}

double EnergyNoticeBanner::grow() const {
    const double d = seconds(N::GROW_MS);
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
    p.translate(-c);
    const QRectF box = _box().translated(0, rise() * _unit);
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    p.fillPath(path, Palette::PAPER);
    p.setPen(QPen(Palette::CINNABAR, 1.5));
    p.drawPath(path);
    draw_centered_text(p, _text, box.center(), text_size(), Palette::CINNABAR);
}

QRectF EnergyNoticeBanner::_box() const {
    const double travel = (N::RISE_FROM - N::RISE_TO) * _unit;
    return QRectF(rect()).adjusted(3, 3 + travel / 2, -3, -3 - travel / 2);
}

double EnergyNoticeBanner::text_size() const {
    return std::max(12.0, _box().height() * 0.46);
}

std::vector<PaintedText> EnergyNoticeBanner::painted_texts() const {
    if (!_showing || _text.isEmpty()) return {};
    return {{_text, double(std::lround(text_size())), TextRole::NOTE}};
}

}  // namespace xq::ui
