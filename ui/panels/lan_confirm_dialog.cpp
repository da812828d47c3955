/*
 * Draws a fixed-size card with a title, a text and two buttons, and turns a press into
 * answered(true) or answered(false). The constructor builds and places the widgets without any
 * wording; apply() supplies all four texts and has to run before the card is shown with content.
 * The card neither hides itself nor acts on the answer, which is left to whoever receives the
 * signal.
 */
#include "ui/panels/lan_confirm_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/kit/paper_card.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {

LanConfirmDialog::LanConfirmDialog(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lan_dialog"));
    setFixedSize(int(DESIGN_WIDTH), int(DESIGN_HEIGHT));
    setAttribute(Qt::WA_TranslucentBackground);
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("lan_dialog_title"));
    _title->setAlignment(Qt::AlignCenter);
    _title->setFont(TextRoles::panel_font(TextRole::SECTION));
    TextRoles::tag(_title, TextRole::SECTION);
    _text = new QLabel(this);
    _text->setObjectName(QStringLiteral("lan_dialog_text"));
    _text->setAlignment(Qt::AlignCenter);
    _text->setWordWrap(true);
    // Text sizes by role, so they read at the role's size however far the host scales.
    _text->setFont(Fonts::body(TextRoles::panel_px(TextRole::BODY)));
    TextRoles::tag(_text, TextRole::BODY);
    for (QLabel* l : {_title, _text}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, l == _title ? Palette::INK : Palette::INK_SOFT);
        l->setPalette(p);
    }
    _accept = new QPushButton(this);
    _accept->setObjectName(QStringLiteral("lan_dialog_accept"));
    InkUI::button(_accept, true, TextRoles::panel_px(TextRole::BUTTON));
    TextRoles::tag(_accept, TextRole::BUTTON);
    _reject = new QPushButton(this);
    _reject->setObjectName(QStringLiteral("lan_dialog_reject"));
    InkUI::button(_reject, false, TextRoles::panel_px(TextRole::BUTTON));
    TextRoles::tag(_reject, TextRole::BUTTON);
    const int w = int(DESIGN_WIDTH);
    // Two equal buttons between side margins of 44 with a gap of 24: (640 - 88 - 24) / 2 = 264, so
    // they span 44 to 308 and 332 to 596.
    const int bw = (w - 88 - 24) / 2;
    _title->setGeometry(24, 24, w - 48, 72);
    _text->setGeometry(36, 104, w - 72, 168);  // three lines of body text
    _accept->setGeometry(44, 296, bw, 76);
    _reject->setGeometry(44 + bw + 24, 296, bw, 76);
    connect(_accept, &QPushButton::clicked, this, [this] { emit answered(true); });
    connect(_reject, &QPushButton::clicked, this, [this] { emit answered(false); });
}

// Replaces all four texts together, so nothing of an earlier question remains. The view's strings
// are read as UTF-8.
void LanConfirmDialog::apply(const LanDialogView& view) {
    _title->setText(QString::fromStdString(view.title));
    _text->setText(QString::fromStdString(view.text));
    _accept->setText(QString::fromStdString(view.accept_caption));
    _reject->setText(QString::fromStdString(view.reject_caption));
}

void LanConfirmDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The card covers the whole widget; the labels and buttons are children and are painted on top
    // of it.
    paint_paper_card(p, rect());
}

}  // namespace xq::ui
