#pragma once
// A scroll area in the ink look: no frame, no horizontal bar, a transparent page and a
// slim vertical bar in the line colour, so a long column reads as part of the paper.
#include <QString>

class QScrollArea;
class QWidget;

namespace xq::ui {

QScrollArea* ink_scroll_area(const QString& name, QWidget* parent);

}  // namespace xq::ui
