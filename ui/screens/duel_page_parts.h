#pragma once
// Small ink pieces shared by the two-player pages: a label, a card and a check box sheet.
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QString>

namespace xq::ui {

QLabel* duel_label(const QString& name, const QString& text, int size, const QColor& colour,
                   QWidget* parent);
// A paper card with a thin border, radius 12.
QFrame* duel_card(const QString& name, QWidget* parent);
// A check box in ink: a paper square, filled with cinnabar when checked.
QString duel_check_sheet();

}  // namespace xq::ui
