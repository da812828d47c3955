/*
 * Turns an index and a total into the state of a slider and five buttons, and turns presses on
 * them back into signals. show_position builds a view record and hands it to apply, the one place
 * that writes _index and _total; a press changes neither, so the stored position waits for the
 * owner to call back. relayout picks the fonts from the unit and places the controls through
 * resizeEvent, which chooses its form by the panel's height, so the panel needs its geometry
 * before relayout is called.
 */
#include "ui/screens/game_review_panel.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"

namespace xq::ui {

GameReviewPanel::GameReviewPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("review_panel");
    _progress = new QLabel(this);
    _progress->setObjectName("review_progress");
    _exit = new QPushButton(QString::fromUtf8("退出复盘"), this);
    _exit->setObjectName("review_exit");
    _slider = new QSlider(Qt::Horizontal, this);
    _slider->setObjectName("review_slider");
    _first = new QPushButton(QString::fromUtf8("开局"), this);
    _prev = new QPushButton(QString::fromUtf8("上步"), this);
    _next = new QPushButton(QString::fromUtf8("下步"), this);
    _last = new QPushButton(QString::fromUtf8("终局"), this);
    _first->setObjectName("review_first");
    _prev->setObjectName("review_prev");
    _next->setObjectName("review_next");
    _last->setObjectName("review_last");
    _slider->setSingleStep(1);
    _slider->setPageStep(1);
    _slider->setStyleSheet(
        "QSlider::groove:horizontal { height: 6px; border-radius: 3px; background: #E6D8BC; }"
        "QSlider::sub-page:horizontal { border-radius: 3px; background: #B53A2A; }"
        "QSlider::handle:horizontal { width: 18px; margin: -7px 0; border-radius: 9px;"
        " background: #F3EAD7; border: 2px solid #B53A2A; }"
        "QSlider::groove:horizontal:disabled { background: #E6D8BC; }"
        "QSlider::sub-page:horizontal:disabled { background: #B9A98F; }"
        "QSlider::handle:horizontal:disabled { border: 2px solid #B9A98F; }");

    connect(_exit, &QPushButton::clicked, this, &GameReviewPanel::exit_requested);
    // valueChanged is raised by setRange and setValue as well as by dragging, so _updating keeps
    // apply from answering itself with a request. With a total of 0 the slider still spans 0 to 1,
    // and the second test keeps that spare position from being asked for.
    connect(_slider, &QSlider::valueChanged, this, [this](int v) {
        if (_updating || _total <= 0) return;
        emit seek_requested(std::clamp(v, 0, _total));
    });
    connect(_first, &QPushButton::clicked, this, [this] { emit seek_requested(0); });
    // The steps are not clamped; they count on the enabled states to keep this button off at index
    // 0 and the next one off at the total.
    connect(_prev, &QPushButton::clicked, this, [this] { emit seek_requested(_index - 1); });
    connect(_next, &QPushButton::clicked, this, [this] { emit seek_requested(_index + 1); });
    connect(_last, &QPushButton::clicked, this, [this] { emit seek_requested(_total); });
    show_position(0, 0);
    relayout(1.0);
}

void GameReviewPanel::show_position(int index, int total) {
    ReviewPanelView v;
    v.index = index;
    v.total = total;
    v.progress_text = QString::fromUtf8("复盘  %1 / %2 手").arg(index).arg(total).toStdString();
    // At 0 of 40 just the two forward steps work, at 40 of 40 just the two backward ones, and at 0
    // of 0 none.
    v.first_enabled = v.prev_enabled = index > 0;
    v.next_enabled = v.last_enabled = index < total;
    v.slider_enabled = total > 0;
    v.slider_max = std::max(total, 1);
    apply(v);
}

void GameReviewPanel::apply(const ReviewPanelView& v) {
    _index = v.index;
    _total = v.total;
    _progress->setText(QString::fromStdString(v.progress_text));
    _updating = true;  // placing the slider is not a request
    _slider->setRange(0, std::max(1, v.slider_max));
    _slider->setValue(std::clamp(v.index, 0, std::max(1, v.slider_max)));
    _updating = false;
    _slider->setEnabled(v.slider_enabled);
    _first->setEnabled(v.first_enabled);
    _prev->setEnabled(v.prev_enabled);
    _next->setEnabled(v.next_enabled);
    _last->setEnabled(v.last_enabled);
}

void GameReviewPanel::relayout(double unit, int note_px) {
    _unit = unit;
    // At unit 0.7 the text would be 13 pixels (12.6 rounded), so a note_px of 15 takes over.
    const int font = std::max(int(std::lround(18 * unit)), note_px);
    const bool roomy = height() >= ROOMY_HEIGHT * unit;
    _progress->setFont(
        Fonts::chinese(std::max(int(std::lround((roomy ? 20 : 16) * unit)), note_px)));
    QPalette pal = _progress->palette();
    pal.setColor(QPalette::WindowText, Palette::INK);
    _progress->setPalette(pal);
    InkUI::button(_exit, false, font);
    for (QPushButton* b : {_first, _prev, _next, _last}) InkUI::button(b, false, font);
    // Qt sends a resize event only when the size changes, so a new unit at the same size needs
    // this direct call. The handler does not read its argument, so null will do.
    resizeEvent(nullptr);
}

void GameReviewPanel::resizeEvent(QResizeEvent*) {
    const double u = _unit;
    const double w = width(), h = height();
    if (h < ROOMY_HEIGHT * u) {
        // The compact panel of the stacked layouts, barely taller than the bar it replaces
        // so the board keeps its size: progress and slider on a thin row, the five buttons
        // (the four steps and the exit) in one row of full touch height below.
        const double pad = 3 * u, gap = 6 * u, row1 = h - 2 * pad - 44 * u;
        // At unit 1 and a height of 76, row1 gets 76 - 6 - 44 = 26, and the buttons below get the
        // remaining 44.
        const double label_w = std::min(190 * u, (w - 2 * pad) * 0.5);
        _progress->setGeometry(QRectF(pad + 6 * u, pad, label_w - 6 * u, row1).toRect());
        _slider->setGeometry(
            QRectF(pad + label_w + gap, pad, w - 2 * pad - label_w - gap - 6 * u, row1).toRect());
        const double by = pad + row1, bh = h - by - pad;
        const double exit_w = std::min(120 * u, (w - 2 * pad) * 0.28);
        // Four gaps: three between the steps and one before the exit button.
        const double bw = (w - 2 * pad - exit_w - 4 * gap) / 4.0;
        int i = 0;
        for (QPushButton* b : {_first, _prev, _next, _last}) {
            b->setGeometry(QRectF(pad + i * (bw + gap), by, bw, bh).toRect());
            ++i;
        }
        _exit->setGeometry(QRectF(w - pad - exit_w, by, exit_w, bh).toRect());
        return;
    }
    // A narrow phone gets the three rows a little tighter.
    const bool tight = h < 150 * u;
    const double pad = (tight ? 4 : 12) * u, gap = (tight ? 4 : 8) * u;
    const double row1 = 44 * u, row2 = (tight ? 24 : 30) * u;
    const double exit_w = std::min(140 * u, w * 0.4);
    _progress->setGeometry(QRectF(pad, pad, w - 2 * pad - exit_w - gap, row1).toRect());
    _exit->setGeometry(QRectF(w - pad - exit_w, pad, exit_w, row1).toRect());
    _slider->setGeometry(QRectF(pad, pad + row1 + gap / 2, w - 2 * pad, row2).toRect());
    const double by = pad + row1 + row2 + gap;
    // At 150 high and unit 1 the wider spacing leaves 150 - 94 - 12 = 44. At 120 the tight one
    // leaves 40, so the minimum of 44 uses up the bottom padding.
    const double bh = std::max(44.0 * u, h - by - pad);
    const double bw = (w - 2 * pad - 3 * gap) / 4.0;
    int i = 0;
    for (QPushButton* b : {_first, _prev, _next, _last}) {
        b->setGeometry(QRectF(pad + i * (bw + gap), by, bw, bh).toRect());
        ++i;
    }
}

void GameReviewPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the one-pixel outline inside the widget; on the bare edge its
    // outer half would be cut off.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    QColor fill = Palette::PAPER;
    fill.setAlphaF(0.92);
    p.fillPath(path, fill);
    p.setPen(QPen(Palette::LINE, 1.0));
    p.drawPath(path);
}

}  // namespace xq::ui
