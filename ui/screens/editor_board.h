#pragma once
// EditorBoard: the board on which a player composes a custom endgame. It draws the
// position of its CustomBoardModel (the rules live there), the placement guides of the
// active piece, the selected and the dragged piece, and turns presses into the model's
// taps and moves:
//   - one pointer at a time (touch and the left mouse button alike);
//   - a press that travels more than 8 pixels becomes a drag: it carries the piece under
//     it with the move tool, or pans the enlarged board anywhere else;
//   - releasing a carried piece moves it to the nearest point (off the board: refused,
//     and the piece goes back); a press without a drag is a tap on the nearest point;
//   - losing the window's focus drops the pointer, so a carried piece goes back.
// Layout: the board art (656 x 720 units) fits the widget, times 1.9 when zoomed, and an
// enlarged board pans only as far as it still covers the whole widget.
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include "endgames/custom_board_model.h"
#include "ui/board/board_geometry.h"
#include "ui/kit/painted_text.h"

namespace xq::ui {

class EditorBoard : public QWidget, public PaintedTextSource {
    Q_OBJECT
  public:
    explicit EditorBoard(QWidget* parent = nullptr);

    CustomBoardModel& model() { return _model; }
    const CustomBoardModel& model() const { return _model; }

    // Zoom in or out; the pan goes back to the centre either way.
    void toggle_zoom();
    QPointF pan() const { return _pan; }
    // Pixels per board unit now, and the board art's rectangle in the widget.
    double scale() const;
    QRectF art_rect() const;
    // Widget pixel of a board point, and the point nearest a pixel (may be off the board).
    QPointF pixel_of(Point p) const;
    Point point_at(QPointF pixel) const;
    bool dragging() const { return _dragging; }
    // The board's file labels and river names, and the pieces' characters, as drawn now.
    std::vector<PaintedText> painted_texts() const override;

    QSize sizeHint() const override { return {328, 360}; }
    QSize minimumSizeHint() const override { return {120, 120}; }

  signals:
    void changed();
    void notice(const QString& message);
    void validation_failed(const QString& message);

  protected:
    void paintEvent(QPaintEvent* ev) override;
    void mousePressEvent(QMouseEvent* ev) override;
    void mouseMoveEvent(QMouseEvent* ev) override;
    void mouseReleaseEvent(QMouseEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;
    void changeEvent(QEvent* ev) override;
    void focusOutEvent(QFocusEvent* ev) override;

  private:
    void _forget_pointer();
    void _clamp_pan();
    void _render_art();

    CustomBoardModel _model;
    BoardGeometry _geometry;  // point <-> board units only (never flipped)
    CoordinateLabels _labels;
    QPixmap _art;
    QSizeF _art_key;
    QPointF _pan;
    bool _pointer = false;
    bool _dragging = false;
    QPointF _press;
    QPointF _last;
    Point _drag_source;
};

}  // namespace xq::ui
