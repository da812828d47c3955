#pragma once
// PanelHost: the layer that shows one fixed-size panel above a page. It covers its
// parent completely with a soft ink shade that swallows every press, and draws the panel
// at its design size scaled by ClassicUI::panel_factor about the panel's centre, so a
// dialog designed at 600 x 624 looks the same on every window, grown or shrunk with the
// page behind it.
//
// The panel is a normal widget tree; scaling goes through a graphics proxy, so input,
// hover and focus keep working at any factor.
#include <QColor>
#include <QGraphicsView>
#include <QPointer>
#include <QSizeF>

class QGraphicsProxyWidget;
class QGraphicsScene;

namespace xq::ui {

class PanelHost : public QGraphicsView {
    Q_OBJECT
  public:
    // The host follows `parent`'s size. `panel` is owned by the host from now on.
    PanelHost(QWidget* parent, QWidget* panel, QSizeF design);
    ~PanelHost() override;

    QWidget* panel() const { return _panel; }
    QSizeF design_size() const { return _design; }
    // For a panel whose height follows what it shows: the size to scale and centre from
    // now on (the panel is resized to it and, when open, laid out again).
    void set_design_size(QSizeF design);
    double factor() const { return _factor; }
    QGraphicsProxyWidget* proxy() const { return _proxy; }
    void set_shade(const QColor& c);

    // Shows above every sibling and lays out; hide() closes it.
    void open();
    // Recomputes the factor for the current size (also on every resize of the parent).
    void relayout();
    // Places the proxy (used by ClassicUI::center_panel).
    void place_panel(double factor, QPointF centre);

    // The panel's rectangle in this widget's coordinates.
    QRectF panel_rect() const;

  signals:
    // A press on the shade outside the panel.
    void shade_pressed();
    // After each layout, with the panel's factor.
    void laid_out(double factor);

  protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;
    void hideEvent(QHideEvent* ev) override;

  private:
    QGraphicsScene* _scene;
    QGraphicsProxyWidget* _proxy;
    QPointer<QWidget> _panel;
    QSizeF _design;
    double _factor = 1.0;
    QColor _shade;
};

}  // namespace xq::ui
