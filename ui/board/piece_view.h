#pragma once
// PieceView: one piece on the board. It knows its type, side and point, whether it is
// selected and how far it is lifted; BoardView owns it, places it and paints it. The
// selection lift eases out over 0.18 s (through the animation scale); frames come from the
// board, which calls advance() while is_animating() holds.
#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QString>

#include "rules/move.h"

class QPainter;

namespace xq::ui {

class PieceView : public QObject {
    Q_OBJECT
  public:
    static constexpr double RADIUS = 30.0;         // disc radius, board units
    static constexpr double GLYPH_SIZE = 34.0;     // the character, board units
    static constexpr double LIFT_UNITS = 4.0;      // drawing raised by this × lift
    static constexpr double LIFT_SECONDS = 0.18;   // selection lift animation
    static constexpr double WASH_VISIBLE = 0.015;  // the wash shows only above this lift

    explicit PieceView(QObject* parent = nullptr);

    void setup(int type, int side, Point point);
    void set_selected(bool flag, bool animate = false);
    void set_lift(double value);
    void set_grid_pos(Point point) { _grid_pos = point; }
    // Whole-piece opacity 0..1 (a captured piece fading out).
    void set_opacity(double value);
    double opacity() const { return _opacity; }

    int type() const { return _type; }
    int side() const { return _side; }
    Point grid_pos() const { return _grid_pos; }
    bool selected() const { return _selected; }
    double lift() const { return _lift; }
    int piece_code() const { return _type * _side; }
    QString char_text() const;
    static QString char_text(int type, int side);
    QColor side_colour() const;

    // Seeds of the piece's two ink effects; they follow the point it stands on.
    double wash_seed() const;
    double ring_seed() const;
    bool wash_visible() const { return _lift > WASH_VISIBLE; }

    bool is_animating() const { return _anim_active; }
    // Moves the lift animation on by `dt` seconds.
    void advance(double dt);

    // Paints the piece centred on `centre` (pixels) at `scale` pixels per board unit.
    void paint(QPainter& painter, QPointF centre, double scale) const;
    // The pixel area the piece may touch around its centre, for partial repaints.
    static double reach_units() { return RADIUS + 14.0; }

  signals:
    void changed();

  private:
    int _type = 0;
    int _side = 1;
    Point _grid_pos;
    bool _selected = false;
    double _lift = 0.0;
    double _opacity = 1.0;
    // Lift animation: from _anim_from to _anim_to over _anim_duration.
    bool _anim_active = false;
    double _anim_from = 0.0;
    double _anim_to = 0.0;
    double _anim_elapsed = 0.0;
    double _anim_duration = 0.0;
    // The wash and ring are drawn once per seed and scale and reused.
    mutable QPixmap _wash;
    mutable double _wash_key_seed = -1.0;
    mutable double _wash_key_scale = -1.0;
};

}  // namespace xq::ui
