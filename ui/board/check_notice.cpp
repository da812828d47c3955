/*
 * Plays the check banner from one number, the seconds elapsed since it was shown. Showing it
 * zeroes that number and takes a frame callback from the scheduler; each frame adds its time and
 * asks for a repaint, for which opacity and size are worked out afresh. Once the total is reached,
 * hiding cancels the callback.
 */
#include "ui/board/check_notice.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/board/board_art.h"
#include "ui/board/ink_brush.h"
#include "ui/kit/animation_scale.h"
#include "ui/kit/palette.h"

namespace xq::ui {

CheckNotice::CheckNotice(Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), _scheduler(scheduler) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QWidget::hide();
}

CheckNotice::~CheckNotice() {
    if (_frame != 0) _scheduler.cancel(_frame);
}

double CheckNotice::_total() const {
    return scaled_seconds(GROW + STAY + FADE_OUT);
}

void CheckNotice::show_notice(const QString& text) {
    _text = text;
    _elapsed = 0.0;
    _showing = true;
    if (_total() <= 0.0) {  // no animation time: nothing to show
        hide_notice();
        return;
    }
    // A notice restarted mid-run keeps its callback; a second one would add each frame's time
    // twice.
    if (_frame == 0) _frame = _scheduler.on_frame([this](double dt) { _on_frame(dt); });
    show();
    raise();
    update();
}

// Also reached from inside the frame callback, which it then cancels; zeroing _frame lets the next
// notice subscribe again.
void CheckNotice::hide_notice() {
    if (_frame != 0) _scheduler.cancel(_frame);
    _frame = 0;
    _showing = false;
    hide();
}

void CheckNotice::_on_frame(double dt) {
    _elapsed += std::max(0.0, dt);
    if (_elapsed >= _total()) {
        hide_notice();
        return;
    }
    update();
}

double CheckNotice::opacity() const {
    if (!_showing) return 0.0;
    const double fade_in = scaled_seconds(FADE_IN);
    const double out_start = scaled_seconds(GROW + STAY);
    const double fade_out = scaled_seconds(FADE_OUT);
    // With no fade-in time this test fails, so nothing is divided by zero. Unscaled, 1.51 s lies
    // 0.16 s into the fade-out and gives 1 - 0.16 / 0.32 = 0.5.
    if (_elapsed < fade_in) return _elapsed / fade_in;
    if (_elapsed < out_start) return 1.0;
    return std::max(0.0, 1.0 - (_elapsed - out_start) / fade_out);
}

double CheckNotice::grow() const {
    const double d = scaled_seconds(GROW);
    const double t = d <= 0.0 ? 1.0 : std::min(1.0, _elapsed / d);
    // Ease-out: halfway through, 0.5 becomes 0.75 and the size 0.92 + 0.08 * 0.75 = 0.98.
    const double eased = 1.0 - (1.0 - t) * (1.0 - t);
    return GROW_FROM + (1.0 - GROW_FROM) * eased;
}

void CheckNotice::paintEvent(QPaintEvent*) {
    if (!_showing) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity());
    const QPointF c = rect().center();
    p.translate(c);
    p.scale(grow(), grow());
    p.translate(-c);
    // A paper slip with a cinnabar border, like a seal pressed over the board.
    const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    p.fillPath(path.translated(0, 2), QColor(0x23, 0x1E, 0x1A, 40));
    p.fillPath(path, Palette::PAPER);
    p.setPen(QPen(Palette::CINNABAR, 2.0));
    p.drawPath(path);
    draw_centered_text(p, _text, c, text_size(), Palette::CINNABAR);
}

double CheckNotice::text_size() const {
    return std::max(12.0, height() * 0.46);
}

std::vector<PaintedText> CheckNotice::painted_texts() const {
    if (_text.isEmpty()) return {};
    return {{_text, double(std::lround(text_size())), TextRole::NOTE}};
}

}  // namespace xq::ui
