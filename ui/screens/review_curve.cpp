/*
 * Draws a line of winning chances over a game's moves and turns presses and drags on it into seek
 * requests. apply() stores the data and set_metrics() the scale and font; both schedule a repaint,
 * and the rectangles are worked out afresh from widget size, unit and font whenever they are
 * needed. Painting uses x_of() and the mouse uses index_at(), both built on plot_rect(), so a
 * press finds the position drawn nearest to it. A seek changes nothing here: the rule moves once
 * apply() brings the new index.
 */
#include "ui/screens/review_curve.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "session/game_analysis.h"
#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

constexpr int MISTAKE = static_cast<int>(GameAnalysis::Mark::MISTAKE);
constexpr int BLUNDER = static_cast<int>(GameAnalysis::Mark::BLUNDER);

}  // namespace

// Values other than the two marks draw nothing, so callers may pass an unmarked move. The pen
// straddles the circle, so the mark reaches half a pen width beyond `r`.
void paint_review_mark(QPainter& painter, QPointF at, double r, int mark) {
    if (mark != MISTAKE && mark != BLUNDER) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (mark == BLUNDER) {
        painter.setPen(QPen(Palette::PAPER, std::max(1.0, r * 0.3)));
        painter.setBrush(Palette::CINNABAR);
    } else {
        painter.setPen(QPen(Palette::CINNABAR, std::max(1.2, r * 0.45)));
        painter.setBrush(Palette::PAPER);
    }
    painter.drawEllipse(at, r, r);
    painter.restore();
}

ReviewCurve::ReviewCurve(QWidget* parent) : QWidget(parent) {
    TextRoles::tag(this, TextRole::NOTE);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setCursor(Qt::PointingHandCursor);
}

// An unchanged view costs no repaint, so the session may hand over the same one repeatedly.
void ReviewCurve::apply(const ReviewCurveView& view) {
    if (view == _view) return;
    _view = view;
    update();
}

void ReviewCurve::set_metrics(double unit, int note_px) {
    _unit = unit;
    _note_px = note_px;
    setFont(Fonts::chinese(_note_px));
    update();
}

QString ReviewCurve::_caption() const {
    return _view.progress_text.empty() ? QString::fromUtf8("红方胜率") : q(_view.progress_text);
}

// With unit 1 and a font 20 high, text_h is 23, so the texts get their own row from a widget
// height of 71 (23 + 48). caption_rect() and plot_rect() both branch on this answer and must
// agree.
bool ReviewCurve::_text_row() const {
    const double text_h = QFontMetricsF(font()).height() + 3 * _unit;
    return height() - text_h >= TEXT_ROW_PLOT_H * _unit;
}

QRectF ReviewCurve::caption_rect() const {
    const double u = _unit;
    const QFontMetricsF fm(font());
    const QRectF box = QRectF(rect()).adjusted(8 * u, 3 * u, -8 * u, -3 * u);
    // Beside a short plot the caption takes at most a third of the width.
    const double max_w = _text_row() ? box.width() : box.width() / 3.0;
    // The 8 units are the label's padding, 4 a side, taken off before eliding and added back to
    // the width below. Eliding at the left keeps the end of the text.
    const QString shown = fm.elidedText(_caption(), Qt::ElideLeft, std::max(0.0, max_w - 8 * u));
    const double tw = std::min(max_w, fm.horizontalAdvance(shown) + 8 * u), th = fm.height();
    const double top = _text_row() ? box.top() : box.center().y() - th / 2.0;
    return QRectF(box.left(), top, tw, th);
}

QRectF ReviewCurve::plot_rect() const {
    // A curve with the height for it plots under its texts, so no mark at the top (where
    // a blunder sends the curve) hides under the note; a short one keeps its height and
    // the caption stands at its left, beside the first moves instead of over them (the
    // shown move's note still stands over the upper right corner).
    const double u = _unit;
    const double text_h = QFontMetricsF(font()).height() + 3 * u;
    if (_text_row())
        return QRectF(12 * u, text_h + 4 * u, width() - 24 * u, height() - text_h - 10 * u);
    const double left = caption_rect().right() + 6 * u;
    return QRectF(left, 6 * u, width() - 12 * u - left, height() - 12 * u);
}

// `last` is at least 1, so a game of no or one position does not divide by zero. With 5 positions,
// index 2 falls at 2/4, the middle of the plot.
double ReviewCurve::x_of(int index) const {
    const QRectF r = plot_rect();
    const int last = std::max(1, _view.total - 1);
    return r.left() + r.width() * std::clamp(index, 0, last) / last;
}

int ReviewCurve::index_at(double x) const {
    const QRectF r = plot_rect();
    const int last = std::max(1, _view.total - 1);
    if (r.width() <= 0) return 0;
    const double t = std::clamp((x - r.left()) / r.width(), 0.0, 1.0);
    // The second clamp matters for a single position: `last` is then 1, and a press at the right
    // edge would round to index 1, which does not exist.
    return std::clamp(static_cast<int>(std::lround(t * last)), 0, std::max(0, _view.total - 1));
}

void ReviewCurve::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = _unit;
    QColor ground = Palette::PAPER;
    ground.setAlphaF(0.92);
    p.setPen(QPen(Palette::LINE, std::max(1.0, u)));
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12 * u, 12 * u);

    const QRectF r = plot_rect();
    // A plot this small gets neither curve nor texts, just the ground.
    if (r.height() <= 2 || r.width() <= 2) return;

    // The even line, then the washes between it and the curve, then the curve.
    const double mid = r.center().y();
    QPen even(Palette::LINE, std::max(1.0, u));
    even.setStyle(Qt::DashLine);
    p.setPen(even);
    p.drawLine(QPointF(r.left(), mid), QPointF(r.right(), mid));
    // Chance 1 is the top edge, 0 the bottom and 0.5 the even line.
    const auto y_of = [&](double chance) {
        return r.bottom() - std::clamp(chance, 0.0, 1.0) * r.height();
    };
    // x_of() scales by `total`, not by `n`, so while fewer chances than positions are known the
    // curve stops partway across.
    const std::size_t n = _view.red_chances.size();
    if (n >= 1) {
        QPainterPath line;
        for (std::size_t i = 0; i < n; ++i) {
            const QPointF pt(x_of(static_cast<int>(i)), y_of(_view.red_chances[i]));
            if (i == 0)
                line.moveTo(pt);
            else
                line.lineTo(pt);
        }
        // Closed along the even line, the area lies on both sides of it. It is filled twice, and
        // the clips, which meet at `mid`, give each side its own wash.
        QPainterPath area = line;
        area.lineTo(x_of(static_cast<int>(n - 1)), mid);
        area.lineTo(x_of(0), mid);
        area.closeSubpath();
        QColor red_wash = Palette::CINNABAR_SOFT;
        red_wash.setAlpha(110);
        QColor ink_wash = Palette::INK_SOFT;
        ink_wash.setAlpha(70);
        p.setPen(Qt::NoPen);
        p.save();
        p.setClipRect(QRectF(r.left() - 1, r.top() - 1, r.width() + 2, mid - r.top() + 1));
        p.setBrush(red_wash);
        p.drawPath(area);
        p.restore();
        p.save();
        p.setClipRect(QRectF(r.left() - 1, mid, r.width() + 2, r.bottom() - mid + 1));
        p.setBrush(ink_wash);
        p.drawPath(area);
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(
            QPen(Palette::INK, std::max(1.5, 1.8 * u), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // One point makes a path without segments, which would draw nothing; the round cap turns
        // drawPoint into a dot.
        if (n == 1)
            p.drawPoint(line.currentPosition());
        else
            p.drawPath(line);
    }
    // The position shown.
    const double xi = x_of(_view.index);
    QColor rule = Palette::CINNABAR;
    rule.setAlpha(170);
    p.setPen(QPen(rule, std::max(1.0, 1.5 * u)));
    p.drawLine(QPointF(xi, r.top()), QPointF(xi, r.bottom()));
    // Marks sit on the position each marked move led to.
    for (std::size_t i = 0; i < _view.marks.size() && i + 1 < n; ++i) {
        // marks[i] belongs to the move from position i to i + 1, so marks[0] sits at position 1.
        // The loop stops where no chance is known to give the mark a height.
        paint_review_mark(p, QPointF(x_of(static_cast<int>(i + 1)), y_of(_view.red_chances[i + 1])),
                          4.5 * u, _view.marks[i]);
    }
    _paint_texts(p);
}

// The progress (or the caption) at the upper left, the shown move's note at the upper
// right, each on a paper wash so the curve under them does not blur them.
void ReviewCurve::_paint_texts(QPainter& p) const {
    const double u = _unit;
    const QFontMetricsF fm(font());
    p.setFont(font());
    const QRectF box = QRectF(rect()).adjusted(8 * u, 3 * u, -8 * u, -3 * u);
    QColor wash = Palette::PAPER;
    wash.setAlpha(215);
    const auto label = [&](const QString& text, bool right, const QColor& ink, double max_w) {
        const QString shown = fm.elidedText(text, Qt::ElideLeft, std::max(0.0, max_w));
        const double tw = fm.horizontalAdvance(shown) + 8 * u, th = fm.height();
        const QRectF at(right ? box.right() - tw : box.left(), box.top(), tw, th);
        p.setPen(Qt::NoPen);
        p.setBrush(wash);
        p.drawRoundedRect(at, 4 * u, 4 * u);
        p.setPen(ink);
        p.drawText(at, Qt::AlignCenter, shown);
        return tw;
    };
    const QRectF cap = caption_rect();
    p.setPen(Qt::NoPen);
    p.setBrush(wash);
    p.drawRoundedRect(cap, 4 * u, 4 * u);
    p.setPen(Palette::INK_SOFT);
    // Elided again to the width measured for it, with a pixel's slack for rounding.
    p.drawText(cap, Qt::AlignCenter,
               fm.elidedText(_caption(), Qt::ElideLeft, std::max(0.0, cap.width() - 8 * u + 1)));
    // Of the 12 units held back from the note, 8 are its padding and 4 the gap to the caption.
    const double used = _text_row() ? cap.width() : cap.right() - box.left();
    if (!_view.note.empty())
        label(q(_view.note), true, Palette::CINNABAR, box.width() - used - 12 * u);
}

void ReviewCurve::_seek_to(double x) {
    if (_view.total <= 0) return;
    const int index = index_at(x);
    // A drag within the shown position's span asks for nothing.
    if (index != _view.index) emit seek_requested(index);
}

void ReviewCurve::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) _seek_to(event->position().x());
}

void ReviewCurve::mouseMoveEvent(QMouseEvent* event) {
    // A move event's button() is always NoButton, so the held buttons are tested.
    if (event->buttons() & Qt::LeftButton) _seek_to(event->position().x());
}

}  // namespace xq::ui
