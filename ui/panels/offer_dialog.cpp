/*
 * Builds a small paper card with a title, a wrapped description, one wide answer button and a
 * corner cross. The constructor creates and places the controls once in fixed design coordinates;
 * apply() then fills in the texts and picks which answer button shows, and can be called again
 * whenever the offer changes. Presses leave as signals: the watch button has its own, while the
 * cross and the plain answer share close_pressed, so a listener cannot tell those two apart.
 */
#include "ui/panels/offer_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/kit/paper_card.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {

OfferDialog::OfferDialog(QWidget* parent) : QWidget(parent) {
    setObjectName("offer_dialog");
    setFixedSize(int(DESIGN_WIDTH), int(DESIGN_HEIGHT));
    setAttribute(Qt::WA_TranslucentBackground);  // the card draws its own rounded paper
    _title = new QLabel(this);
    _title->setObjectName("offer_title");
    _title->setAlignment(Qt::AlignCenter);
    _title->setFont(TextRoles::panel_font(TextRole::SECTION));
    TextRoles::tag(_title, TextRole::SECTION);
    _description = new QLabel(this);
    _description->setObjectName("offer_description");
    _description->setAlignment(Qt::AlignCenter);
    _description->setWordWrap(true);
    _description->setFont(Fonts::body(TextRoles::panel_px(TextRole::BODY)));
    TextRoles::tag(_description, TextRole::BODY);
    // QLabel draws its text in the palette's WindowText colour. palette() gives a read-only
    // reference, so each palette is copied, changed and set back.
    for (QLabel* l : {_title, _description}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, l == _title ? Palette::INK : Palette::INK_SOFT);
        l->setPalette(p);
    }
    _watch = new QPushButton(this);
    _watch->setObjectName("offer_watch");
    InkUI::button(_watch, true, TextRoles::panel_px(TextRole::BUTTON));
    TextRoles::tag(_watch, TextRole::BUTTON);
    _close = new QPushButton(QString::fromUtf8("×"), this);
    _close->setObjectName("offer_close");
    InkUI::button(_close, false, TextRoles::panel_px(TextRole::BUTTON));
    // Where no video can be watched (desktop) the card still ends in one plain answer
    // instead of an empty lower half with only the corner cross.
    _ok = new QPushButton(QStringLiteral("知道了"), this);
    _ok->setObjectName("offer_ok");
    InkUI::button(_ok, true, TextRoles::panel_px(TextRole::BUTTON));
    TextRoles::tag(_ok, TextRole::BUTTON);
    _ok->hide();

    const int w = int(DESIGN_WIDTH);
    // The close cross keeps a full touch target (44 units) at every scale.
    _close->setGeometry(w - 20 - 76, 18, 76, 76);
    // The title's box (x 32 to 608, from y 80) overlaps the foot of the cross (x 544 to 620, down
    // to y 94). The cross is created later, so it lies on top and gets the press there.
    _title->setGeometry(32, 80, w - 64, 72);
    _description->setGeometry(40, 160, w - 80, 140);
    _watch->setGeometry(64, 316, w - 128, 76);
    _ok->setGeometry((w - 260) / 2, 316, 260, 76);

    connect(_watch, &QPushButton::clicked, this, &OfferDialog::watch_pressed);
    connect(_close, &QPushButton::clicked, this, &OfferDialog::close_pressed);
    connect(_ok, &QPushButton::clicked, this, &OfferDialog::close_pressed);
}

// The two answer buttons share the row at y 316, so their visibility is set as opposites. A false
// watch_enabled leaves the watch button in place but dead to presses.
void OfferDialog::apply(const OfferDialogView& view) {
    _title->setText(QString::fromStdString(view.title));
    _description->setText(QString::fromStdString(view.description));
    _watch->setText(QString::fromStdString(view.watch_caption));
    _watch->setEnabled(view.watch_enabled);
    _watch->setVisible(view.watch_visible);
    _ok->setVisible(!view.watch_visible);
}

void OfferDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_paper_card(p, rect());
}

}  // namespace xq::ui
