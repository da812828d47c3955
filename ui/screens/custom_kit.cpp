/*
 * Builds labels, buttons and text boxes that carry their declared sizes as Qt properties, and
 * turns those sizes into pixels for a page. The makers set a control up at its declared size;
 * fit() later walks the widget tree and computes fonts and minimum sizes from the properties, so
 * repeated calls never add up rounding. Buttons get their look from style_button(), which reads
 * the primary flag and caption colour from properties, so the setters store first and restyle
 * after. background() stands apart and paints the page ground.
 */
#include "ui/screens/custom_kit.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "ui/kit/classic_ui.h"
#include "ui/kit/fonts.h"
#include "ui/kit/ink_ui.h"
#include "ui/kit/line_breaks.h"
#include "ui/kit/palette.h"
#include "ui/kit/paper_page.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {

namespace {

// The declared sizes live on the controls as properties, so one walk rescales them.
constexpr const char* FONT = "xq_custom_font";
// fit() leaves a minimum alone when the control lacks its property.
constexpr const char* MIN_H = "xq_custom_min_h";
constexpr const char* MIN_W = "xq_custom_min_w";
constexpr const char* PRIMARY = "xq_custom_primary";

// Holds a QColor for plain buttons; a primary button keeps the value but does not use it.
constexpr const char* TEXT_COLOUR = "xq_custom_text";

// A font size in pixels never rounds below its role's size; a minimum size never
// shrinks below the declared one (touch targets).
int scaled(int value, double unit) {
    // The 1e-9 absorbs floating-point noise that would lift a whole result by a pixel. Size 22
    // gives 20 at unit 0.9 (19.8 rounded up) and 33 at 1.5.
    return std::max(1, static_cast<int>(std::ceil(value * unit - 1e-9)));
}
int scaled_min(int value, double unit) {
    // 48 stays 48 at unit 0.9 and becomes 72 at 1.5.
    return static_cast<int>(std::lround(value * std::max(1.0, unit)));
}

// The text role a declared size stands for (the audit holds the text to its floor).
TextRole role_for(int size) {
    // Tested from the largest down, so a size between two roles takes the lower one: 20 is BODY,
    // and the back button's 18 is NOTE.
    if (size >= CustomEndgameUI::TITLE_SIZE) return TextRole::SECTION;
    if (size >= CustomEndgameUI::BUTTON_SIZE) return TextRole::BUTTON;
    if (size >= CustomEndgameUI::BODY_SIZE) return TextRole::BODY;
    return TextRole::NOTE;
}

// Stores the declared size, not pixels; setting the font itself is left to the caller.
void declare_font(QWidget* w, int size) {
    w->setProperty(FONT, size);
    TextRoles::tag(w, role_for(size));
}

// The kit's button frames: the ink look of InkUI with 6 units of inner margin left and
// right, so short captions fit the narrow buttons of a phone's tool row. `colour` is the
// caption's ink on plain buttons (the palette's red pieces); primary buttons are cinnabar
// with paper text.
StyleBox frame(const QColor& fill, const QColor& border) {
    StyleBox b = InkUI::box(fill, border);
    b.margin_left = b.margin_right = 6;
    b.margin_top = b.margin_bottom = 4;
    return b;
}

// `font_size` is in pixels, already scaled. The whole style is rebuilt from the button's
// properties, so PRIMARY and TEXT_COLOUR must be stored before the call.
void style_button(QPushButton* b, int font_size) {
    // Tab only: clicking a button does not pull the focus out of a text box.
    b->setFocusPolicy(Qt::TabFocus);
    ControlStyle cs;
    const QColor red = Palette::CINNABAR;
    if (b->property(PRIMARY).toBool()) {
        const QColor dark = red.darker(112);
        cs.frames[style_state::NORMAL] = frame(red, red);
        cs.frames[style_state::HOVER] = frame(red.lighter(108), dark);
        cs.frames[style_state::PRESSED] = frame(dark, dark);
        cs.frames[style_state::DISABLED] = frame(Palette::CINNABAR_SOFT, Palette::CINNABAR_SOFT);
        cs.frames[style_state::FOCUS] = frame(red, Palette::INK);
        for (const char* st : {style_state::NORMAL, style_state::HOVER, style_state::PRESSED,
                               style_state::FOCUS, style_state::DISABLED})
            cs.colours[st] = Palette::PAPER;
    } else {
        const QVariant v = b->property(TEXT_COLOUR);
        const QColor ink = v.isValid() ? v.value<QColor>() : Palette::INK;
        cs.frames[style_state::NORMAL] = frame(Palette::PAPER, Palette::LINE);
        cs.frames[style_state::HOVER] = frame(Palette::PAPER, red);
        cs.frames[style_state::PRESSED] = frame(Palette::PAPER_DEEP, red);
        cs.frames[style_state::DISABLED] = frame(Palette::PAPER, Palette::LINE);
        cs.frames[style_state::FOCUS] = frame(QColor(Qt::transparent), red);
        // The stored colour shows only at rest and with focus; the other states have fixed caption
        // colours.
        cs.colours[style_state::NORMAL] = ink;
        cs.colours[style_state::FOCUS] = ink;
        cs.colours[style_state::HOVER] = red;
        cs.colours[style_state::PRESSED] = red;
        cs.colours[style_state::DISABLED] = Palette::MUTED;
    }
    cs.font_size = font_size;
    ClassicUI::set_applied_style(b, cs);
}

}  // namespace

double CustomEndgameUI::unit(const QWidget* root) {
    // A null root passes an invalid size on to view_scale().
    return TextRoles::view_scale(root ? QSizeF(root->size()) : QSizeF());
}

QLabel* CustomEndgameUI::label(const QString& text, int font_size, bool wrap, QWidget* parent) {
    auto* l = new QLabel(wrap ? keep_last_pair(text) : text, parent);
    declare_font(l, font_size);
    l->setFont(Fonts::chinese(font_size));
    l->setWordWrap(wrap);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }")
                         .arg(Palette::css(Palette::INK)));
    return l;
}

QPushButton* CustomEndgameUI::button(const QString& text, std::function<void()> callback,
                                     bool primary, int font_size, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    declare_font(b, font_size);
    b->setProperty(MIN_H, MIN_TOUCH);
    b->setProperty(MIN_W, MIN_TOUCH);
    b->setProperty(PRIMARY, primary);
    b->setCursor(Qt::PointingHandCursor);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    style_button(b, font_size);
    b->setMinimumSize(MIN_TOUCH, MIN_TOUCH);
    // An empty callback is not connected, since calling it would throw. The button is also the
    // connection's context, so the callback goes when the button does.
    if (callback)
        QObject::connect(b, &QPushButton::clicked, b, [cb = std::move(callback)] { cb(); });
    return b;
}

void CustomEndgameUI::set_primary(QPushButton* button, bool primary) {
    if (!button || button->property(PRIMARY).toBool() == primary) return;
    button->setProperty(PRIMARY, primary);
    // Scaled by the window's size, as the page is not known here; the next fit() applies the
    // page's unit.
    style_button(button, scaled(button->property(FONT).toInt(), unit(button->window())));
}

void CustomEndgameUI::set_text_colour(QPushButton* button, const QColor& colour) {
    if (!button) return;
    // An unset property reads as an invalid QColor, so the first valid colour always gets past
    // this test.
    if (button->property(TEXT_COLOUR).value<QColor>() == colour) return;
    button->setProperty(TEXT_COLOUR, colour);
    style_button(button, scaled(button->property(FONT).toInt(), unit(button->window())));
}

void CustomEndgameUI::set_font_size(QWidget* control, int font_size) {
    // A control without a declared size reads as 0 here; it is given one below, and fit() scales
    // it from then on.
    if (!control || control->property(FONT).toInt() == font_size) return;
    declare_font(control, font_size);
    const int size = scaled(font_size, unit(control->window()));
    if (auto* b = qobject_cast<QPushButton*>(control)) {
        style_button(b, size);
    } else {
        control->setFont(Fonts::chinese(size));
    }
}

QHBoxLayout* CustomEndgameUI::header(const QString& title, QPushButton** back,
                                     std::function<void()> on_back, int font_size,
                                     QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    QPushButton* b = button(QStringLiteral("返回"), std::move(on_back), false, 18, parent);
    b->setObjectName(QStringLiteral("custom_back"));
    // Replaces the expanding policy from button(), so the title gets the spare width.
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Property and minimum change together, because fit() sets the minimum from the property. At
    // unit 1.5 this button and the spacer both go to 108, which keeps the title centred.
    b->setProperty(MIN_W, 72);
    b->setMinimumWidth(72);
    QLabel* t = label(title, font_size, false, parent);
    t->setObjectName(QStringLiteral("custom_title"));
    t->setAlignment(Qt::AlignCenter);
    auto* spacer = new QWidget(parent);
    spacer->setObjectName(QStringLiteral("custom_header_spacer"));
    spacer->setProperty(MIN_W, 72);
    spacer->setMinimumWidth(72);
    spacer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(b);
    row->addWidget(t, 1);
    row->addWidget(spacer);
    if (back) *back = b;
    // The row has no parent yet; the caller has to put it into a layout.
    return row;
}

QLineEdit* CustomEndgameUI::input(const QString& placeholder, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setPlaceholderText(placeholder);
    declare_font(e, BODY_SIZE);
    e->setProperty(MIN_H, 50);
    e->setFont(Fonts::chinese(BODY_SIZE));
    e->setMinimumHeight(50);
    e->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; border: 1px solid %3;"
                                    " border-radius: 10px; padding: 0 10px;"
                                    " selection-background-color: %4; }"
                                    "QLineEdit:focus { border-color: %4; }")
                         .arg(Palette::css(Palette::INK), Palette::css(Palette::PAPER),
                              Palette::css(Palette::LINE), Palette::css(Palette::CINNABAR)));
    // The sheet has no rule for the placeholder, so its muted colour goes in through the palette.
    QPalette pal = e->palette();
    pal.setColor(QPalette::PlaceholderText, Palette::MUTED);
    pal.setColor(QPalette::Text, Palette::INK);
    e->setPalette(pal);
    return e;
}

void CustomEndgameUI::fit(QWidget* root, double page_unit) {
    if (!root) return;
    // Without a positive `page_unit`, `root` is taken to be the page itself.
    const double u = page_unit > 0.0 ? page_unit : unit(root);
    QList<QWidget*> all = root->findChildren<QWidget*>();
    // findChildren() goes through all depths but leaves out `root`, which may be a kit control
    // too.
    all.prepend(root);
    for (QWidget* w : all) {
        const QVariant font = w->property(FONT);
        if (font.isValid()) {
            const int size = scaled(font.toInt(), u);
            if (auto* b = qobject_cast<QPushButton*>(w)) {
                // A button's font size is part of its applied style, so setFont() is not used for
                // it.
                style_button(b, size);
            } else {
                w->setFont(Fonts::chinese(size));
            }
        }
        const QVariant h = w->property(MIN_H);
        if (h.isValid()) w->setMinimumHeight(scaled_min(h.toInt(), u));
        const QVariant mw = w->property(MIN_W);
        if (mw.isValid()) w->setMinimumWidth(scaled_min(mw.toInt(), u));
    }
}

void CustomEndgameUI::background(QPainter& painter, const QRect& rect, const QImage& landscape) {
    if (landscape.isNull()) {
        PaperPage::paint_paper(painter, rect, true);
        return;
    }
    // The picture keeps its proportions and overhangs on one axis: 1600 x 900 over a 400 x 720
    // page becomes 1280 x 720, and the clip cuts about 440 pixels on each side.
    const QSizeF cover =
        QSizeF(landscape.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(rect.center().x() - cover.width() / 2.0,
                        rect.center().y() - cover.height() / 2.0, cover.width(), cover.height());
    // Saved so that the clip and render hint do not reach the caller's later painting.
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, landscape);
    QColor wash = Palette::PAPER;
    wash.setAlphaF(0.55);
    painter.fillRect(rect, wash);
    painter.restore();
}

}  // namespace xq::ui
