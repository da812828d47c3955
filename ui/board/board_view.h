#pragma once
// BoardView: the drawn board of the game screen. It maps board points to board units
// (CELL 64, MARGIN 72) and to pixels, can be shown from Black's side, holds one PieceView
// per occupied point and the MoveMarkers, and reports presses as board points. It knows
// no rules: the owner tells it what to show (pieces, targets, hints, last moves) and
// decides what a press means.
//
// Animations (selection lift, slides, ink, ripples) run on per-frame ticks of the
// Scheduler it is given, only while something moves; an idle board never redraws.
//
// Index: mapping · pieces · slides · frames · painting (board art cache) · input
#include <QPixmap>
#include <QWidget>
#include <vector>

#include "platform/scheduler.h"
#include "rules/move.h"
#include "ui/board/board_geometry.h"
#include "ui/board/move_markers.h"
#include "ui/board/piece_view.h"
#include "ui/kit/painted_text.h"

namespace xq::ui {

class BoardView : public QWidget, public PaintedTextSource {
    Q_OBJECT
  public:
    static constexpr double CELL = BoardGeometry::CELL;
    static constexpr double MARGIN = BoardGeometry::MARGIN;
    static constexpr int COLS = BoardGeometry::COLS;
    static constexpr int ROWS = BoardGeometry::ROWS;
    // The whole board picture in board units (lines plus margins and labels).
    static constexpr double DESIGN_WIDTH = BoardGeometry::ART_W;
    static constexpr double DESIGN_HEIGHT = BoardGeometry::ART_H;

    explicit BoardView(Scheduler& scheduler, QWidget* parent = nullptr);
    ~BoardView() override;

    // ---- mapping ----
    QSizeF board_size() const { return {BoardGeometry::BOARD_W, BoardGeometry::BOARD_H}; }
    bool is_flipped() const { return _geometry.is_flipped(); }
    void set_flipped(bool flag);
    QPointF grid_to_world(Point p) const { return _geometry.grid_to_world(p); }
    Point world_to_grid(QPointF world) const { return _geometry.world_to_grid(world); }
    QPointF grid_to_pixel(Point p) const { return board_geometry().grid_to_pixel(p); }
    Point pixel_to_grid(QPointF pixel) const { return board_geometry().pixel_to_grid(pixel); }
    // The fit follows the widget's size even before it is shown.
    const BoardGeometry& board_geometry() const;
    const CoordinateLabels& labels() const { return _labels; }
    // The file labels' size in board units: raised from their design size where the
    // board is drawn small, so they still read at the note floor.
    double file_label_size() const;
    // The river's names, the file labels and the pieces' characters as drawn now.
    std::vector<PaintedText> painted_texts() const override;

    // ---- pieces ----
    PieceView* add_piece(int type, int side, Point p);
    void remove_piece(Point p);
    PieceView* piece_at(Point p) const;
    const std::vector<PieceView*>& pieces() const { return _pieces; }
    void clear_pieces();
    // One piece per occupied point of `grid`; selections and slides are dropped.
    void set_pieces(const BoardGrid& grid);
    // Moves the piece on `from` to `to` at once, removing any piece on `to`.
    void move_piece(Point from, Point to);
    // Shows the piece on `from` gliding to `to` (ease-in-out) over `seconds` (through the
    // animation scale). The piece's point changes only with move_piece or set_pieces.
    void slide_piece(Point from, Point to, double seconds);
    bool is_sliding() const { return !_slides.empty(); }
    // Fades the piece on `p` out over `seconds` (a capture being played).
    void fade_piece(Point p, double seconds);
    // Ends every slide and fade: each piece back on its own point, fully opaque.
    void stop_animations();
    // The piece shown highlighted (selection ring and lift), or none.
    void set_selected(Point p, bool animate);
    Point selected() const { return _selected; }

    // The keyboard cursor: a cinnabar frame around one point (invalid: none shown).
    void set_cursor(Point p);
    Point cursor() const { return _cursor; }
    MoveMarkers& markers() { return *_markers; }
    const MoveMarkers& markers() const { return *_markers; }

    // Presses are reported only while input is enabled.
    void set_input_enabled(bool flag) { _input_enabled = flag; }
    bool input_enabled() const { return _input_enabled; }

    bool is_animating() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

  signals:
    // A press at `point` (which may lie off the board; see BoardState::is_inside).
    void point_pressed(xq::Point point);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    struct Slide {
        PieceView* piece = nullptr;
        QPointF from;  // board units
        QPointF to;
        double elapsed = 0.0;
        double duration = 0.0;
    };
    void _ensure_frames();
    void _on_frame(double dt);
    void _watch(PieceView* piece);
    void _update_world(const QRectF& world);
    QPointF _piece_world(const PieceView* piece) const;
    void _render_art();

    Scheduler& _scheduler;
    TimerId _frame_id = 0;
    mutable BoardGeometry _geometry;
    mutable QSize _fitted_size{-1, -1};
    CoordinateLabels _labels;
    MoveMarkers* _markers = nullptr;
    std::vector<PieceView*> _pieces;
    std::vector<Slide> _slides;
    struct Fade {
        PieceView* piece = nullptr;
        double elapsed = 0.0;
        double duration = 0.0;
    };
    std::vector<Fade> _fades;
    Point _selected;
    Point _cursor;
    QPixmap _art;
    bool _art_dirty = true;
    bool _input_enabled = true;
    bool _paused = false;  // hidden after having been shown: no frames
};

}  // namespace xq::ui
