/*
 * Paints the position held by a CustomBoardModel and turns mouse input into taps and moves on it.
 * Drawing and hit testing share one transform: scale() and art_rect(), which includes _pan, feed
 * both pixel_of() and point_at(), so a piece is picked up where it is drawn. A press records what
 * a drag would carry, a move decides whether it is a drag, and the release hands the result to the
 * model. The model answers through callbacks set in the constructor, which repaint the board and
 * pass on as Qt signals.
 */
#include "ui/screens/editor_board.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <cmath>

#include "endgames/custom_endgames.h"
#include "ui/board/board_art.h"
#include "ui/board/ink_brush.h"
#include "ui/board/piece_view.h"
#include "ui/kit/palette.h"

namespace xq::ui {

namespace {

// Built on the first call rather than at program start, because a QPixmap needs a running
// QGuiApplication.
const QPixmap& grain_tile() {
    static const QPixmap tile = QPixmap::fromImage(paper_grain_tile(256, 20240611u, 0.05));
    return tile;
}

}  // namespace

EditorBoard::EditorBoard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("editor_board"));
    setMouseTracking(false);
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _model.changed = [this] {
        update();
        emit changed();
    };
    _model.notice = [this](const std::string& m) { emit notice(QString::fromStdString(m)); };
    _model.validation_failed = [this](const std::string& m) {
        update();
        emit validation_failed(QString::fromStdString(m));
    };
}

// _pan is in widget pixels, so an offset made at the old scale would point at a different part of
// the board.
void EditorBoard::toggle_zoom() {
    _pan = {};
    _model.toggle_zoom();
    update();
}

double EditorBoard::scale() const {
    return _model.scale_for(width(), height());
}

// At scale 0.5 the art measures 328 x 360, so in a 400 x 400 widget without pan it starts at (36,
// 20).
QRectF EditorBoard::art_rect() const {
    const double s = scale();
    const QSizeF art(BoardGeometry::ART_W * s, BoardGeometry::ART_H * s);
    const QPointF centre = QPointF(width() / 2.0, height() / 2.0) + _pan;
    return {centre.x() - art.width() / 2.0, centre.y() - art.height() / 2.0, art.width(),
            art.height()};
}

QPointF EditorBoard::pixel_of(Point p) const {
    return art_rect().topLeft() + _geometry.grid_to_world(p) * scale();
}

// Inverse of pixel_of(), rounded to a grid point. A scale of zero would divide by zero, so it
// yields the default Point, the value also used for "no drag source".
Point EditorBoard::point_at(QPointF pixel) const {
    const double s = scale();
    if (s <= 0) return {};
    return _geometry.world_to_grid((pixel - art_rect().topLeft()) / s);
}

void EditorBoard::_clamp_pan() {
    const double s = scale();
    _pan.setX(CustomBoardModel::clamp_pan(_pan.x(), BoardGeometry::ART_W * s, width()));
    _pan.setY(CustomBoardModel::clamp_pan(_pan.y(), BoardGeometry::ART_H * s, height()));
}

void EditorBoard::_render_art() {
    const QRectF r = art_rect();
    // The pixmap is sized in device pixels to stay sharp: 328 units wide at a ratio of 1.5 gives
    // 492. At least 1 x 1 is kept, since a painter cannot open on a null pixmap.
    const qreal dpr = devicePixelRatioF();
    _art = QPixmap(QSize(std::max(1, int(std::ceil(r.width() * dpr))),
                         std::max(1, int(std::ceil(r.height() * dpr)))));
    _art.setDevicePixelRatio(dpr);
    _art.fill(Qt::transparent);
    QPainter p(&_art);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale(), scale());
    paint_board_art(
        p, _labels, &grain_tile(),
        readable_units(this, TextRole::NOTE, FILE_LABEL_SIZE, scale(), FILE_LABEL_MOST));
    // Only the size is the key, so panning reuses the pixmap and a zoom or resize renders it
    // again.
    _art_key = r.size();
}

std::vector<PaintedText> EditorBoard::painted_texts() const {
    const double s = scale();
    const double labels = readable_units(this, TextRole::NOTE, FILE_LABEL_SIZE, s, FILE_LABEL_MOST);
    return {{QStringLiteral("楚河漢界"), RIVER_TEXT_SIZE * s, TextRole::NOTE},
            {QStringLiteral("路数"), std::lround(labels) * s, TextRole::NOTE},
            {QStringLiteral("棋子"), std::lround(PieceView::GLYPH_SIZE * s) * 1.0, TextRole::NOTE}};
}

void EditorBoard::resizeEvent(QResizeEvent* ev) {
    QWidget::resizeEvent(ev);
    // A new size changes both the scale and the pan limits, so the old offset may no longer be
    // allowed.
    _clamp_pan();
}

void EditorBoard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setClipRect(rect());
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = art_rect();
    if (_art.isNull() || _art_key != r.size()) _render_art();
    p.drawPixmap(r.topLeft(), _art);
    const double s = scale();

    // Placement guides: the empty points the active piece may go to.
    const int guide = _model.guide_code();
    if (guide != 0) {
        QColor dot = guide > 0 ? Palette::CINNABAR : Palette::INK;
        dot.setAlphaF(0.38);
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        for (const Point g : _model.guide_points()) p.drawEllipse(pixel_of(g), 7.0 * s, 7.0 * s);
    }

    PieceView piece;
    const Point selected = _model.selected();
    // The carried piece is skipped in the loop, with its selection ring, and painted last so that
    // it lies above the others.
    const bool carrying = _dragging && _drag_source.valid();
    for (int y = 0; y < BoardState::ROWS; ++y) {
        for (int x = 0; x < BoardState::COLS; ++x) {
            const int code = _model.state().board[y][x];
            const Point at{x, y};
            if (code == BoardState::EMPTY || (carrying && at == _drag_source)) continue;
            piece.setup(BoardState::type_of(code), BoardState::side_of(code), at);
            piece.paint(p, pixel_of(at), s);
            if (at == selected) {
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(Palette::CINNABAR, std::max(2.0, 3.0 * s)));
                p.drawEllipse(pixel_of(at), (PieceView::RADIUS + 5) * s,
                              (PieceView::RADIUS + 5) * s);
            }
        }
    }
    if (carrying) {
        const int code = _model.state().get_piece(_drag_source);
        if (code != BoardState::EMPTY) {
            piece.setup(BoardState::type_of(code), BoardState::side_of(code), _drag_source);
            piece.set_lift(1.0);
            piece.paint(p, _last, s);
        }
    }
}

void EditorBoard::mousePressEvent(QMouseEvent* ev) {
    // A second press is ignored until the first ends. Qt's default double-click handler calls this
    // method too, so quick taps each count.
    if (ev->button() != Qt::LeftButton || _pointer) return;
    _pointer = true;
    _dragging = false;
    _press = _last = ev->position();
    _drag_source = {};
    const Point at = point_at(_press);
    if (_model.brush() == CustomBoardModel::MOVE_TOOL && BoardState::is_inside(at) &&
        _model.state().get_piece(at) != BoardState::EMPTY) {
        _drag_source = at;
    }
    ev->accept();
}

void EditorBoard::mouseMoveEvent(QMouseEvent* ev) {
    if (!_pointer) return;
    const QPointF pos = ev->position();
    if (!_dragging) {
        const QPointF d = pos - _press;
        // Measured from the press, not from the last event: (5, 6) is 7.8 pixels and stays a tap,
        // (6, 6) is 8.5 and starts a drag. Once started, it stays a drag even if the pointer
        // returns.
        if (std::hypot(d.x(), d.y()) <= CustomBoardModel::DRAG_THRESHOLD) return;
        _dragging = true;
    }
    if (_drag_source.valid()) {
        _last = pos;
        update();
        return;
    }
    // _last still equals _press on the first step, so the pan includes the threshold distance. On
    // an unzoomed board nothing moves, but the release is still no tap.
    if (_model.zoomed()) {
        _pan += pos - _last;
        _clamp_pan();
        update();
    }
    _last = pos;
}

void EditorBoard::mouseReleaseEvent(QMouseEvent* ev) {
    if (ev->button() != Qt::LeftButton || !_pointer) return;
    const QPointF pos = ev->position();
    const bool dragged = _dragging;
    const Point source = _drag_source;
    // The pointer state is copied and cleared before the model is called, because its callbacks
    // may open a dialog and take the focus.
    _forget_pointer();
    if (dragged) {
        if (source.valid()) _model.move_piece(source, point_at(pos));
        update();
        return;
    }
    _model.tap_grid(point_at(pos));
    update();
}

// Never touches the model, so a carried piece is simply painted at its source again. The later
// release finds _pointer false and does nothing.
void EditorBoard::_forget_pointer() {
    _pointer = false;
    _dragging = false;
    _drag_source = {};
    update();
}

void EditorBoard::changeEvent(QEvent* ev) {
    // Qt sends this event on gaining activation as well, hence the second test.
    if (ev->type() == QEvent::ActivationChange && !isActiveWindow()) _forget_pointer();
    QWidget::changeEvent(ev);
}

void EditorBoard::focusOutEvent(QFocusEvent* ev) {
    if (_pointer) _forget_pointer();
    QWidget::focusOutEvent(ev);
}

}  // namespace xq::ui
