/*
 * Draws the board as a cached background picture with markers, pieces and the cursor painted over
 * it, and turns left presses into board points. Positions start as grid points, become board units
 * and reach pixels through one fitted geometry. Slides, fades and the piece and marker animations
 * advance in _on_frame, which _ensure_frames registers with the scheduler and which unregisters
 * itself once nothing moves. Slides and fades hold plain pointers to pieces, so a piece's entries
 * must leave both lists when the piece is deleted.
 */
#include "ui/board/board_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "rules/board_state.h"
#include "ui/board/board_access.h"
#include "ui/board/board_art.h"
#include "ui/board/ink_brush.h"
#include "ui/kit/animation_scale.h"
#include "ui/kit/palette.h"

namespace xq::ui {

namespace {

// Built on the first call and then shared by every board. A QPixmap needs the GUI application to
// exist, which a namespace-level constant could not count on.
const QPixmap& grain_tile() {
    static const QPixmap tile = QPixmap::fromImage(paper_grain_tile(256, 20240611u, 0.05));
    return tile;
}

// Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875. Expects t from 0
// to 1; _piece_world caps it.
double ease_in_out_quad(double t) {
    return t < 0.5 ? 2.0 * t * t : 1.0 - 2.0 * (1.0 - t) * (1.0 - t);
}

}  // namespace

BoardView::BoardView(Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), _scheduler(scheduler) {
    install_board_accessibility();
    setAccessibleName(QString::fromUtf8("棋盘"));
    // The art is transparent outside the board's own rectangle, so Qt must still paint the
    // background behind this widget.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _markers = new MoveMarkers(_geometry, this);
    // A marker change can start an animation, so it needs a repaint and a check whether frames
    // must start.
    connect(_markers, &MoveMarkers::changed, this, [this] {
        update();
        _ensure_frames();
    });
}

BoardView::~BoardView() {
    // The frame callback captures this, so it must not outlive the view.
    if (_frame_id != 0) _scheduler.cancel(_frame_id);
}

// ---- mapping --------------------------------------------------------------------------

const BoardGeometry& BoardView::board_geometry() const {
    // A hidden widget gets its resize event only when shown; fit on demand instead.
    if (_fitted_size != size()) {
        // Const callers can refit because the geometry and the fitted size are mutable. The size
        // starts at (-1, -1), which no widget has, so the first call always fits.
        _geometry.fit(QRectF(rect()));
        _fitted_size = size();
    }
    return _geometry;
}

// Every new game states the orientation; only a real change redraws the art (a few ms).
void BoardView::set_flipped(bool flag) {
    if (flag == is_flipped()) return;
    _geometry.set_flipped(flag);
    _labels.set_flipped(flag);
    _markers->relayout();
    _art_dirty = true;
    update();
}

// ---- pieces ---------------------------------------------------------------------------

void BoardView::_watch(PieceView* piece) {
    connect(piece, &PieceView::changed, this, [this, piece] {
        const double r = PieceView::reach_units();
        // The drawn position is used, so a sliding piece repaints where it is seen and not at its
        // grid point. The lift extends the area upwards only: a reach of 30 and a lift of 6 would
        // cover 36 units above the centre and 30 below.
        const QPointF c = _piece_world(piece);
        _update_world(QRectF(c.x() - r, c.y() - r - PieceView::LIFT_UNITS, 2 * r,
                             2 * r + PieceView::LIFT_UNITS));
        if (piece->is_animating()) _ensure_frames();
    });
}

PieceView* BoardView::add_piece(int type, int side, Point p) {
    // Clearing the point first keeps one piece per point; piece_at returns the first match and
    // would miss a second.
    remove_piece(p);
    auto* piece = new PieceView(this);
    piece->setup(type, side, p);
    _watch(piece);
    _pieces.push_back(piece);
    update();
    return piece;
}

void BoardView::remove_piece(Point p) {
    auto it = std::find_if(_pieces.begin(), _pieces.end(),
                           [p](PieceView* v) { return v->grid_pos() == p; });
    if (it == _pieces.end()) return;
    PieceView* piece = *it;
    _pieces.erase(it);
    // Both lists hold the raw pointer, and an entry left behind would be used by a later frame or
    // paint after the delete.
    _slides.erase(std::remove_if(_slides.begin(), _slides.end(),
                                 [piece](const Slide& s) { return s.piece == piece; }),
                  _slides.end());
    _fades.erase(std::remove_if(_fades.begin(), _fades.end(),
                                [piece](const Fade& f) { return f.piece == piece; }),
                 _fades.end());
    if (_selected == p) _selected = Point{};
    delete piece;
    update();
}

PieceView* BoardView::piece_at(Point p) const {
    for (PieceView* v : _pieces) {
        if (v->grid_pos() == p) return v;
    }
    return nullptr;
}

void BoardView::clear_pieces() {
    _slides.clear();
    _fades.clear();
    _selected = Point{};
    for (PieceView* v : _pieces) delete v;
    _pieces.clear();
    update();
}

void BoardView::set_pieces(const BoardGrid& grid) {
    clear_pieces();
    for (int y = 0; y < ROWS; ++y) {
        for (int x = 0; x < COLS; ++x) {
            // The grid is indexed row first, and 0 marks an empty point. Pieces go straight into
            // the list because clear_pieces has left no occupant to remove.
            const int code = grid[y][x];
            if (code == 0) continue;
            auto* piece = new PieceView(this);
            piece->setup(BoardState::type_of(code), BoardState::side_of(code), Point{x, y});
            _watch(piece);
            _pieces.push_back(piece);
        }
    }
    update();
}

void BoardView::move_piece(Point from, Point to) {
    PieceView* piece = piece_at(from);
    if (!piece || from == to) return;
    // A finished slide stays listed and holds the piece at its target. It is dropped here so that
    // the piece's own point decides again where it is drawn.
    _slides.erase(std::remove_if(_slides.begin(), _slides.end(),
                                 [piece](const Slide& s) { return s.piece == piece; }),
                  _slides.end());
    // The occupant must go before the mover's point changes, or remove_piece could find and delete
    // the mover instead. A selection on `to` is cleared with it, while one on `from` follows the
    // mover.
    remove_piece(to);
    piece->set_grid_pos(to);
    if (_selected == from) _selected = to;
    update();
}

void BoardView::fade_piece(Point p, double seconds) {
    PieceView* piece = piece_at(p);
    if (!piece) return;
    const double d = scaled_seconds(seconds);
    // Without time to fade, the piece turns invisible at once and no Fade with a zero duration
    // reaches the division in _on_frame. The piece stays in the list, as it does after a full
    // fade.
    if (d <= 0.0) {
        piece->set_opacity(0.0);
        return;
    }
    _fades.push_back({piece, 0.0, d});
    _ensure_frames();
}

void BoardView::stop_animations() {
    _fades.clear();
    _slides.clear();
    // Goes over every piece because one whose fade has finished has no entry in _fades any more
    // but is still invisible.
    for (PieceView* v : _pieces) v->set_opacity(1.0);
    update();
}

void BoardView::set_selected(Point p, bool animate) {
    // Selecting the same point again skips this, so the piece is not switched off and on.
    if (PieceView* old = piece_at(_selected); old && !(_selected == p)) {
        old->set_selected(false, animate);
    }
    _selected = Point{};
    // If no piece stands on p, the selection ends up empty.
    if (PieceView* now = piece_at(p)) {
        now->set_selected(true, animate);
        _selected = p;
    }
    _ensure_frames();
}

// ---- slides ---------------------------------------------------------------------------

void BoardView::slide_piece(Point from, Point to, double seconds) {
    PieceView* piece = piece_at(from);
    if (!piece) return;
    // One slide per piece: _piece_world takes the first match, so an older entry would hide the
    // new one.
    _slides.erase(std::remove_if(_slides.begin(), _slides.end(),
                                 [piece](const Slide& s) { return s.piece == piece; }),
                  _slides.end());
    Slide s;
    s.piece = piece;
    s.from = grid_to_world(from);
    s.to = grid_to_world(to);
    s.duration = scaled_seconds(seconds);
    // Setting both to 1.0 makes the quotient in _piece_world 1 instead of 0 / 0, and is_animating
    // sees a finished slide.
    if (s.duration <= 0.0) s.elapsed = s.duration = 1.0;  // shown at the end at once
    _slides.push_back(s);
    // A lifted piece drawn in flight stays above the others (see paintEvent).
    update();
    _ensure_frames();
}

QPointF BoardView::_piece_world(const PieceView* piece) const {
    for (const Slide& s : _slides) {
        if (s.piece == piece) {
            // With 0.1 of 0.4 seconds elapsed, t is 0.25 before easing and 0.125 after it, an
            // eighth of the way. Finished slides stay at 1, which keeps the piece on `to`.
            const double t = ease_in_out_quad(std::min(1.0, s.elapsed / s.duration));
            return s.from + (s.to - s.from) * t;
        }
    }
    return grid_to_world(piece->grid_pos());
}

// ---- frames ---------------------------------------------------------------------------

bool BoardView::is_animating() const {
    if (_markers->is_animating() || !_fades.empty()) return true;
    // Finished slides remain listed, so the elapsed time decides here, not whether the list is
    // empty.
    for (const Slide& s : _slides) {
        if (s.elapsed < s.duration) return true;
    }
    return std::any_of(_pieces.begin(), _pieces.end(),
                       [](PieceView* v) { return v->is_animating(); });
}

void BoardView::_ensure_frames() {
    // A nonzero id means a callback is already registered; a second one would advance everything
    // twice per frame.
    if (_frame_id != 0 || _paused || !is_animating()) return;
    _frame_id = _scheduler.on_frame([this](double dt) { _on_frame(dt); });
}

// A hidden board (the menu over the game) takes no frames: the last move's origin ink
// cycles for as long as it is shown, and would otherwise wake the program every frame
// behind the menu. Its effects carry on where they were when the board comes back.
void BoardView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    _paused = true;
    _scheduler.cancel(_frame_id);
    _frame_id = 0;
}

void BoardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Must come before _ensure_frames, which starts nothing while paused.
    _paused = false;
    _ensure_frames();
}

void BoardView::_update_world(const QRectF& world) {
    if (world.isEmpty()) return;
    // Rounded outwards and widened by 2 pixels so that antialiased edges are repainted too.
    update(board_geometry().world_to_pixel(world).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void BoardView::_on_frame(double dt) {
    _update_world(_markers->advance(dt));
    for (PieceView* v : _pieces) v->advance(dt);  // each repaints itself through changed()
    const double r = PieceView::reach_units();
    for (auto it = _fades.begin(); it != _fades.end();) {
        // A negative dt counts as zero, so a fade cannot run backwards.
        it->elapsed += std::max(0.0, dt);
        const double t = std::min(1.0, it->elapsed / it->duration);
        it->piece->set_opacity(1.0 - t);
        it = t >= 1.0 ? _fades.erase(it) : it + 1;
    }
    for (Slide& s : _slides) {
        if (s.elapsed >= s.duration) continue;
        // The repainted area covers both the old and the new place, or the piece would leave a
        // trail. A slide to the left or upwards gives the rectangle a negative size, hence
        // normalized().
        const QPointF before = _piece_world(s.piece);
        s.elapsed = std::min(s.duration, s.elapsed + std::max(0.0, dt));
        const QPointF after = _piece_world(s.piece);
        _update_world(QRectF(before, after).normalized().adjusted(-r, -r - 4, r, r));
    }
    // Tested after everything has advanced. Resetting the id lets _ensure_frames register again
    // later.
    if (!is_animating()) {
        _scheduler.cancel(_frame_id);
        _frame_id = 0;
    }
}

// ---- painting -------------------------------------------------------------------------

QSize BoardView::sizeHint() const {
    return QSize(int(DESIGN_WIDTH), int(DESIGN_HEIGHT));
}

QSize BoardView::minimumSizeHint() const {
    return QSize(int(DESIGN_WIDTH * 0.4), int(DESIGN_HEIGHT * 0.4));
}

double BoardView::file_label_size() const {
    return readable_units(this, TextRole::NOTE, FILE_LABEL_SIZE, board_geometry().scale(),
                          FILE_LABEL_MOST);
}

std::vector<PaintedText> BoardView::painted_texts() const {
    const double s = board_geometry().scale();
    // File labels are rounded in board units and then scaled, so 18.4 units at scale 0.5 count as
    // 9 pixels. The pieces' characters are scaled first and then rounded to whole pixels.
    std::vector<PaintedText> out{
        {QStringLiteral("楚河漢界"), RIVER_TEXT_SIZE * s, TextRole::NOTE},
        {QStringLiteral("路数"), std::lround(file_label_size()) * s, TextRole::NOTE}};
    if (!_pieces.empty())
        out.push_back(
            {QStringLiteral("棋子"), std::lround(PieceView::GLYPH_SIZE * s) * 1.0, TextRole::NOTE});
    return out;
}

int BoardView::heightForWidth(int w) const {
    return int(w * DESIGN_HEIGHT / DESIGN_WIDTH);
}

void BoardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only marks the art, so several resizes before the next paint cost one rendering.
    _art_dirty = true;
}

void BoardView::_render_art() {
    const qreal dpr = devicePixelRatioF();
    // Stored in device pixels: a width of 300 at a ratio of 1.5 takes 450. The minimum of 1 is
    // needed because a painter cannot open on an empty pixmap.
    _art = QPixmap(QSize(std::max(1, int(width() * dpr)), std::max(1, int(height() * dpr))));
    _art.setDevicePixelRatio(dpr);
    _art.fill(Qt::transparent);
    QPainter p(&_art);
    p.setTransform(board_geometry().to_pixel());
    paint_board_art(p, _labels, &grain_tile(), file_label_size());
    _art_dirty = false;
}

void BoardView::paintEvent(QPaintEvent* event) {
    board_geometry();  // the markers draw through the same fit
    if (_art_dirty || _art.isNull()) _render_art();
    QPainter p(this);
    (void)event;  // the painter is already clipped to the update region
    // Only the art's own rectangle: the rest of the pixmap is transparent.
    const qreal dpr = _art.devicePixelRatio();
    const QRect art = board_geometry().art_rect_pixels().toAlignedRect().intersected(rect());
    // The target is given in widget pixels but the source in stored pixels, hence the factor dpr.
    p.drawPixmap(art.topLeft(), _art,
                 QRectF(QPointF(art.topLeft()) * dpr, QSizeF(art.size()) * dpr).toRect());
    _markers->paint_under_pieces(p);

    // No smooth-pixmap hint here: the sprites are blitted on whole pixels, and with that
    // hint the raster engine filters even unscaled blits (several times slower).
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = board_geometry().scale();
    // Resting pieces first, then lifted or moving ones so they pass over the rest.
    auto raised = [this](const PieceView* v) {
        if (v->lift() > 0.0) return true;
        // Finished slides count too, so a piece that has arrived stays on top until its slide is
        // dropped.
        return std::any_of(_slides.begin(), _slides.end(),
                           [v](const Slide& s) { return s.piece == v; });
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const PieceView* v : _pieces) {
            if (raised(v) != (pass == 1)) continue;
            v->paint(p, board_geometry().world_to_pixel(_piece_world(v)), scale);
        }
    }
    _markers->paint_over_pieces(p);
    if (BoardState::is_inside(_cursor)) {
        // Four corner brackets just outside the piece's disc.
        const QPointF c = grid_to_pixel(_cursor);
        const double r = CELL * 0.48 * scale, arm = CELL * 0.16 * scale;
        p.setPen(QPen(Palette::CINNABAR, std::max(2.0, 3.0 * scale), Qt::SolidLine, Qt::RoundCap));
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                const QPointF corner(c.x() + sx * r, c.y() + sy * r);
                // Subtracting the signed arm turns each line back towards the centre. At scale 1
                // the corners lie 30.72 from the centre on each axis and the arms are 10.24 long.
                p.drawLine(corner, corner - QPointF(sx * arm, 0));
                p.drawLine(corner, corner - QPointF(0, sy * arm));
            }
    }
}

void BoardView::set_cursor(Point at) {
    if (at == _cursor) return;
    _cursor = at;
    update();
    notify_board_focus(this, at);
}

// ---- input ----------------------------------------------------------------------------

void BoardView::mousePressEvent(QMouseEvent* event) {
    // The base class ignores the press, so a parent widget can still receive it.
    if (!_input_enabled || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    emit point_pressed(pixel_to_grid(event->position()));
    event->accept();
}

}  // namespace xq::ui
