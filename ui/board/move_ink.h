#pragma once
// MoveInk: one ink blot of a last move, at the origin point (where the piece left) or the
// end point (where it landed). It fades in over 0.42 s; an origin blot then breathes in a
// slow cycle, an end blot soaks outwards over 3.2 s and rests. The blot's picture is drawn
// once per setup and scale; each frame only moves its progress.
#include <QColor>
#include <QPixmap>
#include <QPointF>

#include "rules/move.h"

class QPainter;

namespace xq::ui {

class MoveInk {
  public:
    static constexpr double SURFACE_SIZE = 132.0;     // origin blot, board units
    static constexpr double END_SURFACE_SIZE = 92.0;  // end blot
    static constexpr double APPEAR_SECONDS = 0.42;
    static constexpr double ORIGIN_CYCLE_RATE = 0.14;  // cycles per second
    static constexpr double END_SECONDS = 3.2;
    static constexpr double MOBILE_UPDATE_STEP = 1.0 / 20.0;

    // `throttled`: update at most every MOBILE_UPDATE_STEP (phones), else every frame.
    explicit MoveInk(bool throttled = false) : _throttled(throttled) {}

    void setup(QPointF position, const QColor& colour, double seed, bool is_origin);

    // Moves the blot on by `dt` seconds (accumulated in steps when throttled). Returns
    // true when its picture changed.
    bool advance(double dt);

    QPointF position() const { return _position; }
    void set_position(QPointF p) { _position = p; }
    // The board point the blot marks (kept so a flipped board can re-place it).
    Point grid() const { return _grid; }
    void set_grid(Point p) { _grid = p; }
    bool is_origin() const { return _is_origin; }
    double seed() const { return _seed; }
    QColor colour() const { return _colour; }
    double surface_size() const { return _is_origin ? SURFACE_SIZE : END_SURFACE_SIZE; }
    double appearance() const;  // 0..1
    double progress() const;    // origin: cycles 0..1; end: 0..1 and stays at 1
    double elapsed() const { return _elapsed; }
    bool is_settled() const;  // an end blot that no longer changes

    // Draws at `centre` (pixels), `scale` pixels per board unit, times `opacity`.
    void paint(QPainter& painter, QPointF centre, double scale, double opacity) const;

  private:
    QPointF _position;
    Point _grid;
    QColor _colour;
    double _seed = 0.0;
    bool _is_origin = false;
    bool _throttled = false;
    double _elapsed = 0.0;
    double _pending = 0.0;
    mutable QPixmap _picture;
    mutable double _picture_scale = -1.0;
};

}  // namespace xq::ui
