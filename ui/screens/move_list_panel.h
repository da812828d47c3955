#pragma once
// MoveListPanel: the game's moves in Chinese notation, numbered in pairs ("1. 砲二平五
// 馬八进七"), drawn from the session's MoveListView. The move that led to the position
// shown is marked; during a review a press on a move asks to seek to the position after
// it. In the side column it shows as many rows as fit and follows the marked move; in
// portrait it is a one-row strip (the marked pair) that a press unfolds into a list over
// the board and folds again.
#include <QWidget>

#include "session/game_screen_model.h"
#include "ui/kit/painted_text.h"

namespace xq::ui {

class MoveListPanel : public QWidget, public PaintedTextSource {
    Q_OBJECT
  public:
    // Rows of the unfolded portrait list.
    static constexpr int UNFOLDED_ROWS = 8;

    explicit MoveListPanel(QWidget* parent = nullptr);

    void apply(const MoveListView& view);
    // The page's unit; the body text size scales with it.
    void set_unit(double unit);
    // The pixel size of the text (the body role's for the window).
    void set_text_px(int px);
    // Portrait: the strip that unfolds. Otherwise a plain list filling the widget.
    void set_foldable(bool foldable);
    bool foldable() const { return _foldable; }
    bool unfolded() const { return _unfolded; }
    void set_unfolded(bool unfolded);

    double row_height() const;
    // The height the strip needs folded, and unfolded with the rows it holds.
    double strip_height() const { return row_height(); }
    double unfolded_height() const;

    // Where the move `ply` (0-based) is drawn, empty when it is not in view.
    QRect move_rect(int ply) const;
    const MoveListView& view() const { return _view; }
    int first_row() const { return _first_row; }

  signals:
    void seek_requested(int index);
    void unfolded_changed(bool unfolded);

  public:
    // Its title, toggle and moves, all at the body size it was given.
    std::vector<PaintedText> painted_texts() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    int _rows_in_view() const;
    double _list_top() const;
    int _row_of_ply(int ply) const;
    void _follow_marked();
    QRectF _cell(int row, int column) const;  // column 0 number, 1 Red, 2 Black

    MoveListView _view;
    double _unit = 1.0;
    int _text_px = 19;
    bool _foldable = false;
    bool _unfolded = false;
    int _first_row = 0;
};

}  // namespace xq::ui
