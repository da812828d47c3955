#pragma once
// Small ink pieces shared by the two-player pages: a label, a card, a check box sheet and
// the scrolling column a page's content stands in.
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QString>

class QScrollArea;
class QWidget;

namespace xq::ui {

QLabel* duel_label(const QString& name, const QString& text, int size, const QColor& colour,
                   QWidget* parent);
// A paper card with a thin border, radius 12.
QFrame* duel_card(const QString& name, QWidget* parent);
// A check box in ink: a paper square, filled with cinnabar when checked.
QString duel_check_sheet();

// A frameless vertical scroll area over `parent`, transparent with a thin bar, holding
// one column (`column`, laid out by the caller) centred between two small stretches.
struct DuelColumn {
    QScrollArea* scroll = nullptr;
    QWidget* column = nullptr;
};
DuelColumn duel_column(const QString& scroll_name, const QString& column_name, QWidget* parent);

}  // namespace xq::ui
