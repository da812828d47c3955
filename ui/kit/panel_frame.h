#pragma once
// PanelFrame: the plain paper card that every dialog is drawn on — a paper fill, a thin
// border, the standard corner radius and a short cinnabar stroke under the title.
#include <QWidget>

namespace xq::ui {

class PanelFrame : public QWidget {
    Q_OBJECT
  public:
    // `title_stroke_y` < 0 draws no stroke.
    explicit PanelFrame(QWidget* parent = nullptr, double title_stroke_y = -1.0);
    // Where the stroke is drawn, in the frame's own pixels (< 0: none).
    double title_stroke_y() const { return _stroke_y; }

  protected:
    void paintEvent(QPaintEvent* ev) override;

  private:
    double _stroke_y;
};

}  // namespace xq::ui
