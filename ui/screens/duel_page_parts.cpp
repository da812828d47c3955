/*
 * Makes the shared pieces of a page: a text, a card frame, a check box style sheet and a scrolling
 * column. The label and card rules select by object name, which keeps them off children with other
 * names.
 */
#include "ui/screens/duel_page_parts.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QWidget>

#include "ui/kit/fonts.h"
#include "ui/kit/ink_scroll_area.h"
#include "ui/kit/palette.h"

namespace xq::ui {

// `name` also serves as the style selector, so it must be a plain identifier without spaces.
QLabel* duel_label(const QString& name, const QString& text, int size, const QColor& colour,
                   QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(Fonts::chinese(size));
    l->setStyleSheet(QStringLiteral("QLabel#%1 { color: %2; background: transparent; }")
                         .arg(name, Palette::css(colour)));
    return l;
}

QFrame* duel_card(const QString& name, QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    // Alpha 0xE6 is 230 of 255, so about 10 % of the ground shows through.
    f->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3;"
                       " border-radius: 12px; }")
            .arg(name, Palette::css(QColor(0xF3, 0xEA, 0xD7, 0xE6)), Palette::css(Palette::LINE)));
    return f;
}

QString duel_check_sheet() {
    // Placeholders go by number, not position: %5 is the muted colour although it stands before
    // %3.
    return QStringLiteral(
               "QCheckBox { color: %1; background: transparent; spacing: 10px; padding: 6px 4px; }"
               "QCheckBox:hover { color: %2; }"
               "QCheckBox:disabled { color: %5; }"
               "QCheckBox::indicator { width: 22px; height: 22px; border: 1px solid %3;"
               " border-radius: 5px; background: %4; }"
               "QCheckBox::indicator:hover { border-color: %2; }"
               "QCheckBox::indicator:checked { background: %2; border-color: %2; }")
        .arg(Palette::css(Palette::INK), Palette::css(Palette::CINNABAR),
             Palette::css(Palette::LINE), Palette::css(Palette::PAPER),
             Palette::css(Palette::MUTED));
}

// The column comes back without a layout; the caller adds one.
DuelColumn duel_column(const QString& scroll_name, const QString& column_name, QWidget* parent) {
    DuelColumn out;
    out.scroll = ink_scroll_area(scroll_name, parent);
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    out.column = new QWidget(holder);
    out.column->setObjectName(column_name);
    // Stretches of 1, 100 and 1 split a 1020-wide row into 10, 1000 and 10. If the column's width
    // is capped, the outer two share the rest and keep it centred.
    row->addStretch(1);
    row->addWidget(out.column, 100);
    row->addStretch(1);
    // The scroll area takes ownership of `holder`, which was made without a parent.
    out.scroll->setWidget(holder);
    return out;
}

}  // namespace xq::ui
