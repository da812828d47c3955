/*
 * Draws the end-of-game card and turns its five buttons into signals. The constructor places
 * everything once in design coordinates; set_result() fills the texts, colours the title and sets
 * the card's height, while set_history() separately updates the take-back and review buttons. The
 * two setters touch different widgets, so they can be called in either order and repeated.
 * ink_colour(), which maps a text role to a palette colour, is also offered to other code.
 */
#include "ui/panels/result_overlay.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/palette.h"
#include "ui/kit/paper_card.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {

// The roles that end in break share the plain ink colour with a value outside the enum. Leaving
// out a default case lets the compiler warn when a new role is added without a colour.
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
// Design rows of the card below the title and subtitle.
constexpr int RULE_Y = 284;
// The subtitle's box ends at y 172 + 96 = 268, the stroke is drawn at 284 and the first button row
// starts here. Moving one of them means checking the other two.
constexpr int BUTTONS_Y = 312;

// Changes one colour in a copy of the label's palette and sets it back, so the label's other
// colours stay as they were.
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
    _title->setFont(TextRoles::panel_font(TextRole::TITLE));
    TextRoles::tag(_title, TextRole::TITLE);
    _subtitle = new QLabel(this);
    _subtitle->setObjectName("result_subtitle");
    _subtitle->setAlignment(Qt::AlignCenter);
    _subtitle->setWordWrap(true);
    _subtitle->setFont(TextRoles::panel_font(TextRole::BODY));
    TextRoles::tag(_subtitle, TextRole::BODY);
    set_text_colour(_subtitle, Palette::INK_SOFT);
    _analysis = new QLabel(this);
    _analysis->setObjectName("result_analysis");
    _analysis->setAlignment(Qt::AlignCenter);
    _analysis->setFont(Fonts::chinese(TextRoles::panel_px(TextRole::NOTE)));
    TextRoles::tag(_analysis, TextRole::NOTE);
    set_text_colour(_analysis, Palette::INK_SOFT);
    // Hidden until set_result() brings an analysis, because its box starts at y 496 and would be
    // cut off by the 520 high card.
    _analysis->hide();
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
    const int button_px = TextRoles::panel_px(TextRole::BUTTON);
    InkUI::button(_again, true, button_px);
    for (QPushButton* b : {_review, _undo, _menu}) InkUI::button(b, false, button_px);
    for (QPushButton* b : {_again, _review, _undo, _menu}) TextRoles::tag(b, TextRole::BUTTON);
    InkUI::button(_close, false, button_px);

    // Design coordinates: the card is laid out once; the host scales it.
    _close->setGeometry(int(DESIGN_WIDTH) - 20 - 76, 18, 76, 76);
    // The title's box reaches under the close cross (x 504 to 568, y 64 to 94). The cross is
    // created last, so it stays on top and keeps its whole press area.
    _title->setGeometry(32, 64, int(DESIGN_WIDTH) - 64, 104);
    _subtitle->setGeometry(40, 172, int(DESIGN_WIDTH) - 80, 96);
    // Two columns with 40 at each side and 20 between them: (600 - 80 - 20) / 2 = 250 per button.
    // The rows start at 312 and 312 + 76 + 18 = 406, so the buttons end at 482.
    const int bw = (int(DESIGN_WIDTH) - 2 * 40 - 20) / 2, bh = 76;
    _again->setGeometry(40, BUTTONS_Y, bw, bh);
    _review->setGeometry(40 + bw + 20, BUTTONS_Y, bw, bh);
    _undo->setGeometry(40, BUTTONS_Y + bh + 18, bw, bh);
    _menu->setGeometry(40 + bw + 20, BUTTONS_Y + bh + 18, bw, bh);
    _analysis->setGeometry(40, BUTTONS_Y + 2 * (bh + 18) - 4, int(DESIGN_WIDTH) - 80,
                           int(ANALYSIS_HEIGHT));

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
    _analysis->setText(QString::fromStdString(view.analysis));
    _analysis->setVisible(!view.analysis.empty());
    // The height is computed afresh from the constants, so repeated calls do not add up: 520
    // without an analysis, 600 with one. The analysis box ends at 496 + 80 = 576, inside the
    // taller card, and the rows above it do not move.
    setFixedSize(int(DESIGN_WIDTH),
                 int(DESIGN_HEIGHT + (view.analysis.empty() ? 0.0 : ANALYSIS_HEIGHT)));
}

// An empty caption keeps the text the take-back button already has, which may come from an earlier
// call and not from the constructor. To get the first wording back, the caller must send it.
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
    // The stroke is 160 long and centred on the rectangle that paint_paper_card() returned. Its
    // height is a fixed design row, so it stays put when the card grows for the analysis.
    p.drawLine(QPointF(card.center().x() - 80, RULE_Y), QPointF(card.center().x() + 80, RULE_Y));
}

}  // namespace xq::ui
