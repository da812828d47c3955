#pragma once
// Text a widget paints by hand (board labels, tray captions, the move list, painted
// cards) is invisible to the layout audit, which reads labels and buttons. Such a widget
// also derives from PaintedTextSource and lists what it draws at its present size, so
// its text is held to the same role floors as every label.
#include <QString>

class QWidget;
#include <vector>

#include "ui/kit/text_roles.h"

namespace xq::ui {

struct PaintedText {
    QString what;   // names the text in a report ("file labels", a caption)
    double px = 0;  // the drawn pixel size, after the widget's own scaling
    TextRole role = TextRole::NOTE;
};

class PaintedTextSource {
  public:
    virtual ~PaintedTextSource() = default;
    // Every text the widget draws now; nothing for what is not drawn (an empty caption,
    // a folded part).
    virtual std::vector<PaintedText> painted_texts() const = 0;
};

// The size in a widget's own design units at which a text of `design` units, drawn at
// `px_per_unit` pixels each, still reads at its role's floor in `w`'s window: the design
// size, raised where the widget is drawn small. At most `most` (what its room allows).
double readable_units(const QWidget* w, TextRole role, double design, double px_per_unit,
                      double most);

}  // namespace xq::ui
