#include "ui/panels/result_overlay.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/kit/paper_card.h"

namespace xq::ui {

QColor ink_colour(TextInk ink) {
    switch (ink) {
        case TextInk::RED:
        case TextInk::CINNABAR:
            return Palette::CINNABAR;
        case TextInk::CAPTURE:
            return Palette::CAPTURE;
        case TextInk::DIM:
            return Palette::MUTED;
        case TextInk::BLACK:
        case TextInk::INK:
        case TextInk::NORMAL:
            break;
    }
    return Palette::INK;
}

namespace {
void set_text_colour(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}
}  // namespace

ResultOverlay::ResultOverlay(QWidget* parent) : QWidget(parent) {
    setObjectName("result_overlay");
    setFixedSize(int(DESIGN_WIDTH), int(DESIGN_HEIGHT));
    setAttribute(Qt::WA_TranslucentBackground);  // the card draws its own rounded paper
    _title = new QLabel(this);
    _title->setObjectName("result_title");
    _title->setAlignment(Qt::AlignCenter);
    _title->setFont(Fonts::title(50));
    _subtitle = new QLabel(this);
    _subtitle->setObjectName("result_subtitle");
    _subtitle->setAlignment(Qt::AlignCenter);
    _subtitle->setWordWrap(true);
    _subtitle->setFont(Fonts::chinese(22));
    set_text_colour(_subtitle, Palette::INK_SOFT);
    _review = new QPushButton(QString::fromUtf8("复盘本局"), this);
    _undo = new QPushButton(QString::fromUtf8("悔棋继续"), this);
    _again = new QPushButton(QString::fromUtf8("再来一局"), this);
    _menu = new QPushButton(QString::fromUtf8("返回菜单"), this);
    _close = new QPushButton(QString::fromUtf8("×"), this);
    _review->setObjectName("result_review");
    _undo->setObjectName("result_undo");
    _again->setObjectName("result_again");
    _menu->setObjectName("result_menu");
    _close->setObjectName("result_close");
    InkUI::button(_again, true, 22);
    for (QPushButton* b : {_review, _undo, _menu}) InkUI::button(b, false, 22);
    InkUI::button(_close, false, 24);

    // Design coordinates: the card is laid out once; the host scales it.
    _close->setGeometry(int(DESIGN_WIDTH) - 18 - 44, 16, 44, 44);
    _title->setGeometry(24, 52, int(DESIGN_WIDTH) - 48, 72);
    _subtitle->setGeometry(32, 128, int(DESIGN_WIDTH) - 64, 52);
    const int bw = (int(DESIGN_WIDTH) - 2 * 32 - 14) / 2, bh = 52;
    _again->setGeometry(32, 204, bw, bh);
    _review->setGeometry(32 + bw + 14, 204, bw, bh);
    _undo->setGeometry(32, 204 + bh + 14, bw, bh);
    _menu->setGeometry(32 + bw + 14, 204 + bh + 14, bw, bh);

    connect(_review, &QPushButton::clicked, this, &ResultOverlay::review_requested);
    connect(_undo, &QPushButton::clicked, this, &ResultOverlay::undo_requested);
    connect(_again, &QPushButton::clicked, this, &ResultOverlay::again_requested);
    connect(_menu, &QPushButton::clicked, this, &ResultOverlay::menu_requested);
    connect(_close, &QPushButton::clicked, this, &ResultOverlay::close_requested);
}

void ResultOverlay::set_result(const ResultOverlayView& view) {
    _title->setText(QString::fromStdString(view.title));
    set_text_colour(_title, ink_colour(view.title_ink));
    _subtitle->setText(QString::fromStdString(view.subtitle));
}

void ResultOverlay::set_history(const HistoryButtonsView& buttons) {
    _undo->setEnabled(buttons.undo_enabled);
    if (!buttons.overlay_undo_caption.empty()) {
        _undo->setText(QString::fromStdString(buttons.overlay_undo_caption));
    }
    _review->setEnabled(buttons.overlay_review_enabled);
}

void ResultOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF card = paint_paper_card(p, rect());
    // A small seal under the title, the one cinnabar accent of the card.
    p.setPen(QPen(Palette::CINNABAR, 1.4));
    p.drawLine(QPointF(card.center().x() - 60, 186), QPointF(card.center().x() + 60, 186));
}

}  // namespace xq::ui
