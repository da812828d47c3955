#pragma once
// Pure geometry of the drawn board, kept apart from painting so it can be tested:
//   1. BoardGeometry  board point <-> board units, both orientations, and the fit of the
//                     board art into a widget (units <-> pixels)
//   2. path_points    the points a move passes over (trail marks of the last move)
//   3. ink seeds      per-point seeds that make every blot and ring look different
//   4. CoordinateLabels  file labels along both edges and their mirroring on a flip
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <vector>

#include "rules/board_state.h"
#include "rules/move.h"

namespace xq::ui {

// The piece grid of a position, read as grid[y][x] (piece codes, 0 empty). Views take the
// grid rather than the position: they only look at what stands where.
using BoardGrid = decltype(BoardState::board);

// ---- 1. mapping -------------------------------------------------------------------
class BoardGeometry {
  public:
    static constexpr double CELL = 64.0;    // distance between neighbouring points
    static constexpr double MARGIN = 72.0;  // offset of point (0, 0) from the art's corner
    static constexpr int COLS = 9;
    static constexpr int ROWS = 10;
    static constexpr double BOARD_W = (COLS - 1) * CELL;   // 512, first to last line
    static constexpr double BOARD_H = (ROWS - 1) * CELL;   // 576
    static constexpr double ART_W = BOARD_W + 2 * MARGIN;  // 656, the whole board art
    static constexpr double ART_H = BOARD_H + 2 * MARGIN;  // 720

    bool is_flipped() const { return _flipped; }
    void set_flipped(bool flag) { _flipped = flag; }

    // Board units (origin at the art's top-left corner).
    QPointF grid_to_world(Point p) const;
    // Nearest point; may lie off the board (half a cell outside the outer lines
    // already gives column -1 or 9, row -1 or 10).
    Point world_to_grid(QPointF world) const;

    // Fitting the art into a widget rectangle: uniform scale, centred.
    void fit(const QRectF& widget_rect);
    double scale() const { return _scale; }  // pixels per board unit
    QPointF world_to_pixel(QPointF world) const { return _to_pixel.map(world); }
    QPointF pixel_to_world(QPointF pixel) const { return _to_world.map(pixel); }
    QRectF world_to_pixel(const QRectF& world) const { return _to_pixel.mapRect(world); }
    const QTransform& to_pixel() const { return _to_pixel; }
    QRectF art_rect_pixels() const { return world_to_pixel(QRectF(0, 0, ART_W, ART_H)); }

    Point pixel_to_grid(QPointF pixel) const { return world_to_grid(pixel_to_world(pixel)); }
    QPointF grid_to_pixel(Point p) const { return world_to_pixel(grid_to_world(p)); }

  private:
    bool _flipped = false;
    double _scale = 1.0;
    QTransform _to_pixel;
    QTransform _to_world;
};

// ---- 2. move paths ----------------------------------------------------------------
// Points a move passes over: the elephant's eye, the horse's leg, or every point
// strictly between the ends of a straight move longer than one step. One-step moves
// and advisor diagonals pass over nothing.
std::vector<Point> path_points(Point from, Point to);

// ---- 3. seeds ---------------------------------------------------------------------
inline double piece_wash_seed(Point p) {
    return p.x * 0.73 + p.y * 1.17;
}
inline double piece_ring_seed(Point p) {
    return p.x * 0.91 + p.y * 1.37;
}
inline double origin_blot_seed(Point from) {
    return from.x * 0.47 + from.y * 0.83;
}
inline double end_blot_seed(Point to) {
    return to.x * 0.61 + to.y * 0.97 + 4.0;
}
inline double trail_seed(Point from, Point p) {
    return from.x * 0.73 + from.y * 1.17 + p.x * 0.31 + p.y * 0.19;
}

// ---- 4. coordinate labels ---------------------------------------------------------
// File labels of the board art: Chinese numerals along Red's edge (bottom), Arabic
// digits along Black's (top), as on printed boards. On a flip every label takes the
// text its mirror partner (through the centre of the labels' bounding box) had when
// the labels were laid out; unflipping restores the loaded texts.
class CoordinateLabels {
  public:
    struct Label {
        QPointF centre;  // board units
        QString loaded;
        QString text;
    };

    CoordinateLabels();  // the standard file labels
    explicit CoordinateLabels(std::vector<Label> labels);

    void set_flipped(bool flag);
    const std::vector<Label>& labels() const { return _labels; }

  private:
    std::vector<Label> _labels;
};

}  // namespace xq::ui
