#pragma once
// DragScroll: scrolling a QScrollArea by dragging its content with a finger or the mouse,
// with momentum after the release. A drag begins once the pointer has moved more than the
// threshold from where it was pressed; from then on the press belongs to the drag, so the
// button it began on is not clicked when the pointer lifts. `dragging` reports whether
// taps are void: from the start of a drag until the input frame of its release is over.
//
// Every widget inside the area that takes presses must be watched (`watch`), since a
// press goes to the widget under the pointer, not to the viewport.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <functional>

class QScrollArea;
class QWidget;

namespace xq::ui {

class DragScroll : public QObject {
    Q_OBJECT
  public:
    static constexpr int FRAME_MS = 16;
    // Share of the speed kept from one frame to the next.
    static constexpr double FRICTION = 0.92;

    DragScroll(QScrollArea* area, int threshold);

    void watch(QWidget* w);
    // Stops any momentum (a rebuilt list starts still).
    void stop();
    bool dragging() const { return _dragging || _suppress_frame; }
    bool moving() const { return _momentum.isActive(); }
    // Called when a drag begins and when its frame has ended.
    std::function<void(bool suppressed)> on_suppress;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void _scroll_by(int dy);
    void _set_suppressed(bool on);

    QScrollArea* _area;
    int _threshold;
    bool _pressed = false;
    bool _dragging = false;
    bool _suppress_frame = false;
    QPoint _press_at;
    QPoint _last;
    double _velocity = 0;  // pixels per frame, content direction
    QTimer _momentum;
};

}  // namespace xq::ui
