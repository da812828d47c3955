#include "ui/panels/notice_card.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/kit/paper_card.h"

namespace xq::ui {

NoticeCard::NoticeCard(QWidget* parent) : QWidget(parent) {
    setObjectName("notice_card");
    setFixedSize(int(DESIGN_WIDTH), int(DESIGN_HEIGHT));
    setAttribute(Qt::WA_TranslucentBackground);  // the card draws its own rounded paper
    _title = new QLabel(QStringLiteral("提示"), this);
    _title->setObjectName("notice_title");
    _title->setAlignment(Qt::AlignCenter);
    _title->setFont(Fonts::title(30));
    _text = new QLabel(this);
    _text->setObjectName("notice_text");
    _text->setAlignment(Qt::AlignCenter);
    _text->setWordWrap(true);
    _text->setTextFormat(Qt::PlainText);
    _text->setFont(Fonts::body(19));
    for (QLabel* l : {_title, _text}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, l == _title ? Palette::INK : Palette::INK_SOFT);
        l->setPalette(p);
    }
    _ok = new QPushButton(QStringLiteral("知道了"), this);
    _ok->setObjectName("notice_ok");
    InkUI::button(_ok, true, 22);

    const int w = int(DESIGN_WIDTH);
    _title->setGeometry(24, 22, w - 48, 48);
    _text->setGeometry(32, 80, w - 64, 120);
    _ok->setGeometry((w - 200) / 2, 218, 200, 52);
    connect(_ok, &QPushButton::clicked, this, &NoticeCard::ok_pressed);
}

void NoticeCard::set_text(const QString& text) {
    _text->setText(text);
}

void NoticeCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_paper_card(p, rect());
}

}  // namespace xq::ui
