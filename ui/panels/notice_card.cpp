#include "ui/panels/notice_card.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/kit/paper_card.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {
namespace {

// Qt breaks a line only where the text allows it, and a folder path allows it after a
// slash at most: "save.json.damaged-20261230-221012" stayed one piece wider than the card
// and was cut at both edges. A zero-width space after each separator of a path lets the
// line break there; Chinese text gains nothing.
QString with_path_breaks(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        const bool separator = QStringView(u"/.-_").contains(text[i]);
        if (separator && i + 1 < text.size() && !text[i + 1].isSpace()) out += QChar(0x200B);
    }
    return out;
}

}  // namespace

NoticeCard::NoticeCard(QWidget* parent) : QWidget(parent) {
    setObjectName("notice_card");
    setFixedSize(int(DESIGN_WIDTH), int(DESIGN_HEIGHT));
    setAttribute(Qt::WA_TranslucentBackground);  // the card draws its own rounded paper
    _title = new QLabel(QStringLiteral("提示"), this);
    _title->setObjectName("notice_title");
    _title->setAlignment(Qt::AlignCenter);
    _title->setFont(TextRoles::panel_font(TextRole::SECTION));
    TextRoles::tag(_title, TextRole::SECTION);
    _text = new QLabel(this);
    _text->setObjectName("notice_text");
    _text->setAlignment(Qt::AlignCenter);
    _text->setWordWrap(true);
    _text->setTextFormat(Qt::PlainText);
    _text->setFont(TextRoles::panel_font(TextRole::BODY));
    TextRoles::tag(_text, TextRole::BODY);
    for (QLabel* l : {_title, _text}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, l == _title ? Palette::INK : Palette::INK_SOFT);
        l->setPalette(p);
    }
    _ok = new QPushButton(QStringLiteral("知道了"), this);
    _ok->setObjectName("notice_ok");
    InkUI::button(_ok, true, TextRoles::panel_px(TextRole::BUTTON));
    TextRoles::tag(_ok, TextRole::BUTTON);

    const int w = int(DESIGN_WIDTH);
    _title->setGeometry(24, 24, w - 48, 64);
    _text->setGeometry(36, 100, w - 72, 200);  // five lines of body text
    _ok->setGeometry((w - 260) / 2, 320, 260, 72);
    connect(_ok, &QPushButton::clicked, this, &NoticeCard::ok_pressed);
}

void NoticeCard::set_text(const QString& text) {
    _text->setText(with_path_breaks(text));
}

void NoticeCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_paper_card(p, rect());
}

}  // namespace xq::ui
