#pragma once
// MoveMarkers: everything on the board that is not a piece.
//   - targets:   quiet destinations (dot over a halo) and capture destinations (disc and
//                two rings) of the selected piece
//   - hint:      a green ring and disc at the hint's origin, a wider ring and dot at its end
//   - last move: per side, a group of ink marks (origin blot, end blot, trail dabs on the
//                points the move passed over); an old group fades out over 0.95 s
//   - ripples:   water rings where a piece lands
// Blots and ripples are pooled (8 and 4 idle ones kept) so a long game creates no effect
// objects per move. All of it is visual; nothing waits for it. It draws in board units
// through the BoardGeometry it is given, in two layers: under the pieces (ink, ripples)
// and over them (targets, hint).
#include <QObject>
#include <QRectF>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "rules/move.h"
#include "ui/board/board_geometry.h"
#include "ui/board/move_ink.h"
#include "ui/board/water_ripple.h"

class QPainter;

namespace xq::ui {

class MoveMarkers : public QObject {
    Q_OBJECT
  public:
    static constexpr std::size_t INK_POOL_CAP = 8;
    static constexpr std::size_t RIPPLE_POOL_CAP = 4;
    static constexpr double FADE_SECONDS = 0.95;
    static constexpr double TRAIL_RADIUS = 10.0;

    explicit MoveMarkers(const BoardGeometry& geometry, QObject* parent = nullptr);
    ~MoveMarkers() override;

    void set_targets(const std::vector<Point>& moves, const std::vector<Point>& captures);
    void clear();
    void set_hint(Point from, Point to);
    void clear_hint();
    // The review's better move, an arrow over the pieces (move_arrow.h).
    void set_arrow(Point from, Point to);
    void clear_arrow();
    void begin_move(Point from, int side);
    // `state`: the position in which empty path points get a trail mark (all of them when
    // null). `side` 0 takes the side of the piece on `to` in `state`, else Red.
    void set_last_move(Point from, Point to, const BoardGrid* state = nullptr, int side = 0);
    void prepare_for_move(int side);
    void clear_last_move();
    void show_water_ripple(Point point, double scale = 1.0, int side = 1);

    // Re-places every mark after the board was flipped.
    void relayout();

    // Frames: advance() moves every effect on; it returns the area (board units) that
    // changed, empty when nothing did.
    bool is_animating() const;
    QRectF advance(double dt);

    void paint_under_pieces(QPainter& painter) const;
    void paint_over_pieces(QPainter& painter) const;

    // What is shown, for the owner and for tests.
    const std::vector<Point>& move_targets() const { return _move_targets; }
    const std::vector<Point>& capture_targets() const { return _capture_targets; }
    Point last_from() const { return _last_from; }
    Point last_to() const { return _last_to; }
    std::optional<std::pair<Point, Point>> hint() const { return _hint; }
    std::optional<std::pair<Point, Point>> arrow() const { return _arrow; }

    struct Trail {
        Point point;
        double seed = 0.0;
    };
    struct Group {
        int side = 1;
        Point from;
        std::vector<std::unique_ptr<MoveInk>> blots;  // origin first, then the end blot
        std::vector<Trail> trails;
        bool has_end = false;
        bool fading = false;
        double fade_elapsed = 0.0;
        double opacity = 1.0;
    };
    // The current group of a side (null when none) and the groups still fading out.
    const Group* group(int side) const;
    std::size_t fading_groups() const { return _fading.size(); }

    std::size_t ink_pool_size() const { return _ink_pool.size(); }
    std::size_t ripple_pool_size() const { return _ripple_pool.size(); }
    std::size_t live_inks() const;
    std::size_t live_ripples() const { return _ripples.size(); }
    std::size_t created_inks() const { return _created_inks; }
    std::size_t created_ripples() const { return _created_ripples; }
    const std::vector<std::unique_ptr<WaterRipple>>& ripples() const { return _ripples; }

  signals:
    // Something new to draw (a mark set or cleared, an effect started).
    void changed();

  private:
    std::unique_ptr<MoveInk> _take_ink();
    void _return_ink(std::unique_ptr<MoveInk> ink);
    void _fade(std::unique_ptr<Group> group);
    Group& _new_group(int side, Point from);
    void _on_ripple_finished(WaterRipple* ripple);
    QRectF _mark_rect(Point p, double radius) const;
    QRectF _group_rect(const Group& g) const;
    void _paint_group(QPainter& painter, const Group& g) const;

    const BoardGeometry& _geometry;
    bool _throttled = false;
    std::vector<Point> _move_targets;
    std::vector<Point> _capture_targets;
    std::optional<std::pair<Point, Point>> _hint;
    std::optional<std::pair<Point, Point>> _arrow;
    Point _last_from;
    Point _last_to;
    std::map<int, std::unique_ptr<Group>> _groups;
    std::vector<std::unique_ptr<Group>> _fading;
    std::vector<std::unique_ptr<MoveInk>> _ink_pool;
    std::vector<std::unique_ptr<WaterRipple>> _ripples;
    std::vector<std::unique_ptr<WaterRipple>> _ripple_pool;
    std::vector<std::unique_ptr<WaterRipple>> _finished;  // deleted after the frame
    std::size_t _created_inks = 0;
    std::size_t _created_ripples = 0;
};

}  // namespace xq::ui
