#include "ui/kit/panel_host.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>

#include "ui/kit/classic_ui.h"
#include "ui/kit/palette.h"

namespace xq::ui {

PanelHost::PanelHost(QWidget* parent, QWidget* panel, QSizeF design)
    : QGraphicsView(parent),
      _scene(new QGraphicsScene(this)),
      _panel(panel),
      _design(design),
      _shade(Palette::SHADE) {
    setScene(_scene);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setCacheMode(QGraphicsView::CacheNone);
    setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; border: none; }"));
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground, false);
    panel->setParent(nullptr);
    panel->resize(design.toSize());
    _proxy = _scene->addWidget(panel);
    _proxy->setTransformOriginPoint(design.width() / 2.0, design.height() / 2.0);
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    hide();
}

PanelHost::~PanelHost() = default;

void PanelHost::set_design_size(QSizeF design) {
    if (design == _design) return;
    _design = design;
    // The proxy keeps the size bounds it took from the panel when it was made; a panel's
    // new fixed size reaches it only with these.
    _proxy->setMinimumSize(design);
    _proxy->setMaximumSize(design);
    _proxy->resize(design);
    if (_panel) _panel->resize(design.toSize());
    _proxy->setTransformOriginPoint(design.width() / 2.0, design.height() / 2.0);
    if (isVisible()) relayout();
}

void PanelHost::set_shade(const QColor& c) {
    _shade = c;
    viewport()->update();
}

void PanelHost::open() {
    if (parentWidget()) setGeometry(parentWidget()->rect());
    show();
    raise();
    relayout();
    // Keys reach the panel's controls only through the view's focus.
    setFocus(Qt::OtherFocusReason);
}

void PanelHost::hideEvent(QHideEvent* ev) {
    // The page under the panel takes the focus back. Left to Qt, a closing panel hands
    // its focus to the next button of the page, which then wears the focus frame as if
    // the player had chosen it.
    if (parentWidget() && (hasFocus() || isAncestorOf(QApplication::focusWidget())))
        parentWidget()->setFocus(Qt::OtherFocusReason);
    QGraphicsView::hideEvent(ev);
}

void PanelHost::relayout() {
    _scene->setSceneRect(0, 0, width(), height());
    ClassicUI::center_panel(this, QSizeF(size()), _design);
    emit laid_out(_factor);
}

void PanelHost::place_panel(double factor, QPointF centre) {
    _factor = factor;
    if (_panel && _panel->size() != _design.toSize()) _panel->resize(_design.toSize());
    _proxy->setScale(factor);
    _proxy->setPos(centre.x() - _design.width() / 2.0, centre.y() - _design.height() / 2.0);
}

QRectF PanelHost::panel_rect() const {
    return _proxy->sceneBoundingRect();
}

bool PanelHost::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == parentWidget() && ev->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QGraphicsView::eventFilter(obj, ev);
}

void PanelHost::resizeEvent(QResizeEvent* ev) {
    QGraphicsView::resizeEvent(ev);
    relayout();
}

void PanelHost::drawBackground(QPainter* painter, const QRectF& rect) {
    painter->fillRect(rect, _shade);
}

void PanelHost::mousePressEvent(QMouseEvent* ev) {
    QGraphicsView::mousePressEvent(ev);
    if (!panel_rect().contains(mapToScene(ev->pos()))) emit shade_pressed();
    ev->accept();
}

}  // namespace xq::ui
