#pragma once
// GameBackground: the full-window ink-wash page behind the board: paper, a few broad
// washes like distant hills in mist, fibre grain, and a faint 2-unit line along the top
// and bottom edges. The picture is rendered once per size and quality and blitted.
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

namespace xq::ui {

// The ridge line of the mist range `range` (0 nearest the top) on a w x h page: an open
// path from the left edge to the right, smooth at every size.
QPainterPath mountain_ridge(double w, double h, int range);

class GameBackground : public QWidget {
    Q_OBJECT
  public:
    explicit GameBackground(QWidget* parent = nullptr);

    // 0..1: how much of the wash to draw (fewer layers and no grain at low quality).
    void set_quality(double value);
    double quality() const { return _quality; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void _render();
    double _quality = 1.0;
    QPixmap _picture;
    bool _dirty = true;
};

}  // namespace xq::ui
