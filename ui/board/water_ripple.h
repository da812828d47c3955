#pragma once
// WaterRipple: thin concentric rings spreading from the point where a piece lands, fading
// as they widen. It lasts 2.1 s, then hides and announces `finished`; MoveMarkers listens
// and puts it back in its pool; a ripple with no listener deletes itself (it must then
// have been created with new).
#include <QObject>
#include <QPointF>

class QPainter;

namespace xq::ui {

class WaterRipple : public QObject {
    Q_OBJECT
  public:
    static constexpr double DURATION = 2.1;        // seconds
    static constexpr double SURFACE_SIZE = 360.0;  // board units, times the scale
    static constexpr double MOBILE_UPDATE_STEP = 1.0 / 24.0;

    explicit WaterRipple(bool throttled = false, QObject* parent = nullptr)
        : QObject(parent), _throttled(throttled) {}

    // `side` 1 (Red: cinnabar ink on reddish water) or -1 (Black: ink on grey-green water).
    void setup(QPointF position, double scale = 1.0, int side = 1);

    // Moves the ripple on by `dt` seconds; at the end it hides and emits `finished`.
    void advance(double dt);

    QPointF position() const { return _position; }
    double scale() const { return _scale; }
    int side() const { return _side; }
    double age() const { return _age; }
    double progress() const;
    double phase_offset() const { return _phase; }
    bool is_visible() const { return _visible; }
    double surface_size() const { return SURFACE_SIZE * _scale; }

    // Draws at `centre` (pixels), `px_per_unit` pixels per board unit.
    void paint(QPainter& painter, QPointF centre, double px_per_unit) const;

  signals:
    void finished(xq::ui::WaterRipple* ripple);

  private:
    QPointF _position;
    double _scale = 1.0;
    int _side = 1;
    double _age = 0.0;
    double _pending = 0.0;
    double _phase = 0.0;
    bool _visible = false;
    bool _throttled = false;
};

}  // namespace xq::ui
