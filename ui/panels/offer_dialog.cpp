#include "ui/panels/offer_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/kit/paper_card.h"

namespace xq::ui {

OfferDialog::OfferDialog(QWidget* parent) : QWidget(parent) {
    setObjectName("offer_dialog");
    setFixedSize(int(DESIGN_WIDTH), int(DESIGN_HEIGHT));
    setAttribute(Qt::WA_TranslucentBackground);  // the card draws its own rounded paper
    _title = new QLabel(this);
    _title->setObjectName("offer_title");
    _title->setAlignment(Qt::AlignCenter);
    _title->setFont(Fonts::title(34));
    _description = new QLabel(this);
    _description->setObjectName("offer_description");
    _description->setAlignment(Qt::AlignCenter);
    _description->setWordWrap(true);
    _description->setFont(Fonts::chinese(20));
    for (QLabel* l : {_title, _description}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, l == _title ? Palette::INK : Palette::INK_SOFT);
        l->setPalette(p);
    }
    _watch = new QPushButton(this);
    _watch->setObjectName("offer_watch");
    InkUI::button(_watch, true, 22);
    _close = new QPushButton(QString::fromUtf8("×"), this);
    _close->setObjectName("offer_close");
    InkUI::button(_close, false, 24);

    const int w = int(DESIGN_WIDTH);
    _close->setGeometry(w - 18 - 44, 16, 44, 44);
    _title->setGeometry(24, 56, w - 48, 56);
    _description->setGeometry(32, 120, w - 64, 60);
    _watch->setGeometry(48, 206, w - 96, 56);

    connect(_watch, &QPushButton::clicked, this, &OfferDialog::watch_pressed);
    connect(_close, &QPushButton::clicked, this, &OfferDialog::close_pressed);
}

void OfferDialog::apply(const OfferDialogView& view) {
    _title->setText(QString::fromStdString(view.title));
    _description->setText(QString::fromStdString(view.description));
    _watch->setText(QString::fromStdString(view.watch_caption));
    _watch->setEnabled(view.watch_enabled);
    _watch->setVisible(view.watch_visible);
}

void OfferDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_paper_card(p, rect());
}

}  // namespace xq::ui
