#pragma once
// ReviewCurve: the review's analysis under the board. Red's winning chance over the moves
// is an ink line on paper, washed cinnabar where Red is ahead and ink where Black is;
// mistakes are hollow cinnabar rings on it, blunders solid seals; a thin cinnabar rule
// stands at the position shown. Above the curve, in note size: the progress while the
// analysis runs, the shown move's note ("败着  更佳：…") once it is known. A press or a
// drag on the curve asks to seek to the nearest position.
#include <QWidget>

#include "session/game_screen_model.h"

class QPainter;

namespace xq::ui {

// A mark on the curve or in the move list (0 none, 1 mistake, 2 blunder, as the model's
// marks), centred on `at`, of radius `r` pixels.
void paint_review_mark(QPainter& painter, QPointF at, double r, int mark);

class ReviewCurve : public QWidget {
    Q_OBJECT
  public:
    // Units of plot a curve keeps under its text row before the texts go over the plot.
    static constexpr double TEXT_ROW_PLOT_H = 48.0;

    explicit ReviewCurve(QWidget* parent = nullptr);

    void apply(const ReviewCurveView& view);
    // The page's unit and the note text's pixel size.
    void set_metrics(double unit, int note_px);
    const ReviewCurveView& view() const { return _view; }

    // The plotting area, and the x of position `index` in it (for tests and clicks).
    QRectF plot_rect() const;
    // Where the progress (or the caption "红方胜率") stands: over the plot on a curve
    // with the height for a text row, else beside it, so it never covers the first moves.
    QRectF caption_rect() const;
    double x_of(int index) const;
    // The position nearest to a widget x.
    int index_at(double x) const;

  signals:
    void seek_requested(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void _seek_to(double x);
    void _paint_texts(QPainter& p) const;
    QString _caption() const;
    bool _text_row() const;  // the texts have a row of their own above the plot

    ReviewCurveView _view;
    double _unit = 1.0;
    int _note_px = 15;
};

}  // namespace xq::ui
