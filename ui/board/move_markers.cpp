/*
 * Holds the marks on the board and paints them in two layers: last-move blots, trails and ripples
 * under the pieces, targets, hint and arrow over them. Each side has at most one current group of
 * last-move marks; a group that is replaced or cleared moves to a fading list, and its blots go
 * back to a pool when the fade ends. Changes to the marks are announced with changed(), while
 * advance steps blots, fades and ripples and returns the area to repaint in world units. Blots
 * store world positions, so relayout must follow a change of geometry.
 */
#include "ui/board/move_markers.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>

#include "rules/board_state.h"
#include "ui/board/board_geometry.h"
#include "ui/board/ink_brush.h"
#include "ui/board/move_arrow.h"
#include "ui/kit/animation_scale.h"
#include "ui/kit/palette.h"

namespace xq::ui {

namespace {

#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
constexpr bool THROTTLED = true;
#else
constexpr bool THROTTLED = false;
#endif

QColor side_ink(int side) {
    return side > 0 ? Palette::CINNABAR : Palette::INK;
}

QColor alpha(QColor c, double a) {
    c.setAlphaF(std::clamp(a, 0.0, 1.0));
    return c;
}

// Slow at both ends, the two halves meeting at t = 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
double ease_in_out_quad(double t) {
    return t < 0.5 ? 2.0 * t * t : 1.0 - 2.0 * (1.0 - t) * (1.0 - t);
}

}  // namespace

MoveMarkers::MoveMarkers(const BoardGeometry& geometry, QObject* parent)
    : QObject(parent), _geometry(geometry), _throttled(THROTTLED) {}

MoveMarkers::~MoveMarkers() = default;

// ---- targets and hint -----------------------------------------------------------------

void MoveMarkers::set_targets(const std::vector<Point>& moves, const std::vector<Point>& captures) {
    _move_targets = moves;
    _capture_targets = captures;
    emit changed();
}

// Clears the targets only; the hint, the arrow and the last move have their own clear calls.
void MoveMarkers::clear() {
    _move_targets.clear();
    _capture_targets.clear();
    emit changed();
}

void MoveMarkers::set_hint(Point from, Point to) {
    _hint = std::make_pair(from, to);
    emit changed();
}

void MoveMarkers::clear_hint() {
    _hint.reset();
    emit changed();
}

void MoveMarkers::set_arrow(Point from, Point to) {
    _arrow = std::make_pair(from, to);
    emit changed();
}

void MoveMarkers::clear_arrow() {
    _arrow.reset();
    emit changed();
}

// ---- last move ------------------------------------------------------------------------

std::unique_ptr<MoveInk> MoveMarkers::_take_ink() {
    // A pooled blot still carries the state of its last use, so the caller must run setup and
    // set_grid on it.
    if (!_ink_pool.empty()) {
        auto ink = std::move(_ink_pool.back());
        _ink_pool.pop_back();
        return ink;
    }
    ++_created_inks;
    return std::make_unique<MoveInk>(_throttled);
}

void MoveMarkers::_return_ink(std::unique_ptr<MoveInk> ink) {
    // Beyond the cap the blot is freed when this parameter goes out of scope.
    if (_ink_pool.size() < INK_POOL_CAP) _ink_pool.push_back(std::move(ink));
}

void MoveMarkers::_fade(std::unique_ptr<Group> group) {
    if (!group) return;
    group->fading = true;
    group->fade_elapsed = 0.0;
    _fading.push_back(std::move(group));
}

MoveMarkers::Group& MoveMarkers::_new_group(int side, Point from) {
    // Indexing makes an empty slot for a side that had no group, and _fade ignores the null. The
    // slot must be filled again before returning, because advance and relayout dereference the
    // map's entries unchecked.
    _fade(std::move(_groups[side]));
    auto g = std::make_unique<Group>();
    g->side = side;
    g->from = from;
    auto ink = _take_ink();
    ink->setup(_geometry.grid_to_world(from), side_ink(side), origin_blot_seed(from), true);
    ink->set_grid(from);
    // The origin blot goes in first; _paint_group relies on that for the trails' fade-in.
    g->blots.push_back(std::move(ink));
    Group& ref = *g;
    _groups[side] = std::move(g);
    return ref;
}

// Lays down the origin blot alone; set_last_move later adds the end blot and the trails to the
// same group if side and origin match.
void MoveMarkers::begin_move(Point from, int side) {
    side = side < 0 ? -1 : 1;
    _new_group(side, from);
    emit changed();
}

// Completes or builds the marks of a move. `state` is the position after it: with side 0 the mover
// is read from the piece now on `to`. Without a state, side 0 counts as 1.
void MoveMarkers::set_last_move(Point from, Point to, const BoardGrid* state, int side) {
    _last_from = from;
    _last_to = to;
    if (side == 0 && state && BoardState::is_inside(to)) {
        side = BoardState::side_of((*state)[to.y][to.x]);
    }
    side = side < 0 ? -1 : 1;
    auto it = _groups.find(side);
    Group* g = it != _groups.end() ? it->second.get() : nullptr;
    // The group begun for this very move is completed; anything else is replaced.
    if (!g || g->has_end || !(g->from == from)) g = &_new_group(side, from);
    auto ink = _take_ink();
    ink->setup(_geometry.grid_to_world(to), side_ink(side), end_blot_seed(to), false);
    ink->set_grid(to);
    g->blots.push_back(std::move(ink));
    g->has_end = true;
    for (Point p : path_points(from, to)) {
        // Given a state, dabs go on empty points only, so none lies under a piece; without one,
        // every path point gets a dab.
        if (state && (!BoardState::is_inside(p) || (*state)[p.y][p.x] != BoardState::EMPTY)) {
            continue;
        }
        g->trails.push_back({p, trail_seed(from, p)});
    }
    emit changed();
}

void MoveMarkers::prepare_for_move(int side) {
    side = side < 0 ? -1 : 1;
    auto it = _groups.find(side);
    if (it == _groups.end()) return;
    // Moving the group out leaves a null in the map, so the entry is erased at once, before any
    // loop can dereference it.
    _fade(std::move(it->second));
    _groups.erase(it);
    emit changed();
}

void MoveMarkers::clear_last_move() {
    _last_from = Point{};
    _last_to = Point{};
    for (auto& [side, g] : _groups) _fade(std::move(g));
    _groups.clear();
    emit changed();
}

// The pointer is only borrowed: the group is destroyed once it has been replaced and has faded.
// Side 0 looks up side 1.
const MoveMarkers::Group* MoveMarkers::group(int side) const {
    auto it = _groups.find(side < 0 ? -1 : 1);
    return it == _groups.end() ? nullptr : it->second.get();
}

// Counts the blots of current and fading groups; pooled ones are not live.
std::size_t MoveMarkers::live_inks() const {
    std::size_t n = 0;
    for (const auto& [side, g] : _groups) n += g ? g->blots.size() : 0;
    for (const auto& g : _fading) n += g->blots.size();
    return n;
}

// ---- ripples --------------------------------------------------------------------------

void MoveMarkers::show_water_ripple(Point point, double scale, int side) {
    std::unique_ptr<WaterRipple> r;
    if (!_ripple_pool.empty()) {
        r = std::move(_ripple_pool.back());
        _ripple_pool.pop_back();
    } else {
        ++_created_ripples;
        r = std::make_unique<WaterRipple>(_throttled);
        // Connected only on creation, since a pooled ripple keeps its connection; connecting on
        // each reuse would run the handler several times per finish.
        connect(r.get(), &WaterRipple::finished, this, &MoveMarkers::_on_ripple_finished);
    }
    r->setup(_geometry.grid_to_world(point), scale, side);
    _ripples.push_back(std::move(r));
    emit changed();
}

void MoveMarkers::_on_ripple_finished(WaterRipple* ripple) {
    auto it = std::find_if(_ripples.begin(), _ripples.end(),
                           [ripple](const auto& r) { return r.get() == ripple; });
    if (it == _ripples.end()) return;
    auto owned = std::move(*it);
    _ripples.erase(it);
    // Never deleted here: the ripple is still inside its own signal.
    if (_ripple_pool.size() < RIPPLE_POOL_CAP) {
        _ripple_pool.push_back(std::move(owned));
    } else {
        // Parked until advance has left its loop, which still works with raw pointers to the
        // ripples.
        _finished.push_back(std::move(owned));
    }
}

// ---- frames ---------------------------------------------------------------------------

void MoveMarkers::relayout() {
    // Trails need no such step: they store grid points, which are converted when painted.
    auto place = [this](Group& g) {
        for (auto& b : g.blots) b->set_position(_geometry.grid_to_world(b->grid()));
    };
    for (auto& [side, g] : _groups) place(*g);
    for (auto& g : _fading) place(*g);
    emit changed();
}

// Every group holds an origin blot, which never settles, so this stays true as long as a last move
// is marked.
bool MoveMarkers::is_animating() const {
    if (!_fading.empty() || !_ripples.empty()) return true;
    for (const auto& [side, g] : _groups) {
        for (const auto& b : g->blots) {
            if (!b->is_settled()) return true;
        }
    }
    return false;
}

QRectF MoveMarkers::_mark_rect(Point p, double radius) const {
    const QPointF c = _geometry.grid_to_world(p);
    return QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
}

QRectF MoveMarkers::_group_rect(const Group& g) const {
    QRectF r;
    for (const auto& b : g.blots) {
        const double h = b->surface_size() / 2.0;
        r |= QRectF(b->position().x() - h, b->position().y() - h, 2 * h, 2 * h);
    }
    // A dab reaches past its radius: the outer bristle sits 0.64 off centre with a half-width
    // under 0.34, and its half-length stays under 1.2. That puts its far corner at about 1.55
    // radii, which 1.6 covers.
    for (const auto& t : g.trails) r |= _mark_rect(t.point, TRAIL_RADIUS * 1.6);
    return r;
}

QRectF MoveMarkers::advance(double dt) {
    QRectF dirty;
    for (auto& [side, g] : _groups) {
        for (auto& b : g->blots) {
            // A blot that has settled, or is still saving up time when throttled, reports no
            // change and adds nothing to the area.
            if (b->advance(dt)) {
                const double h = b->surface_size() / 2.0;
                dirty |= QRectF(b->position().x() - h, b->position().y() - h, 2 * h, 2 * h);
                // The trails appear with the origin blot.
                if (b->is_origin()) dirty |= _group_rect(*g);
            }
        }
    }
    const double fade = scaled_seconds(FADE_SECONDS);
    for (auto it = _fading.begin(); it != _fading.end();) {
        Group& g = **it;
        g.fade_elapsed += std::max(0.0, dt);
        const double t = fade <= 0.0 ? 1.0 : std::min(1.0, g.fade_elapsed / fade);
        // A quarter of the way through, the eased value is 0.125 and the opacity 0.875; with a
        // zero fade time the group goes at once.
        g.opacity = 1.0 - ease_in_out_quad(t);
        // The result is ignored because the changing opacity repaints the whole group anyway.
        for (auto& b : g.blots) b->advance(dt);
        // Added before the group can be erased, so that its last drawn pixels are wiped too.
        dirty |= _group_rect(g);
        if (t >= 1.0) {
            for (auto& b : g.blots) _return_ink(std::move(b));
            it = _fading.erase(it);
        } else {
            ++it;
        }
    }
    // Ripples may finish (and leave _ripples) during the loop.
    std::vector<WaterRipple*> live;
    // The copied pointers stay valid throughout: a finished ripple moves to the pool or to
    // _finished, and neither is emptied inside the loop.
    live.reserve(_ripples.size());
    for (auto& r : _ripples) live.push_back(r.get());
    for (WaterRipple* r : live) {
        const double h = r->surface_size() / 2.0;
        // Taken before the step, which may end the ripple, so its last drawn area is still
        // repainted.
        dirty |= QRectF(r->position().x() - h, r->position().y() - h, 2 * h, 2 * h);
        r->advance(dt);
    }
    _finished.clear();
    return dirty;
}

// ---- painting -------------------------------------------------------------------------

void MoveMarkers::_paint_group(QPainter& painter, const Group& g) const {
    const double s = _geometry.scale();
    // The front blot is the origin one, so the trails darken in step with it, up to an alpha of
    // 0.55.
    const double appear = g.blots.empty() ? 1.0 : g.blots.front()->appearance();
    for (const auto& b : g.blots) {
        b->paint(painter, _geometry.world_to_pixel(b->position()), s, g.opacity);
    }
    const QColor ink = alpha(side_ink(g.side), 0.55 * g.opacity * appear);
    for (const auto& t : g.trails) {
        draw_dab(painter, _geometry.grid_to_pixel(t.point), TRAIL_RADIUS * s, ink, t.seed);
    }
}

void MoveMarkers::paint_under_pieces(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Fading groups go first so that a new move's ink lies over the old.
    for (const auto& g : _fading) _paint_group(painter, *g);
    for (const auto& [side, g] : _groups) _paint_group(painter, *g);
    const double s = _geometry.scale();
    for (const auto& r : _ripples) r->paint(painter, _geometry.world_to_pixel(r->position()), s);
    painter.restore();
}

// The four kinds of point mark, each drawn once per pixel scale and then blitted.
enum class Mark { QUIET, CAPTURE, HINT_FROM, HINT_TO };

static QPixmap mark_sprite(Mark kind, double s, qreal dpr) {
    static std::map<std::pair<int, long>, QPixmap> cache;
    const auto key = std::make_pair(int(kind), long(std::lround(s * 1000.0 * dpr)));
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Each new scale, as while a window is resized, adds up to four entries. Emptying the cache
    // bounds it, and pixmaps already handed out survive because QPixmap shares its data.
    if (cache.size() > 64) cache.clear();
    // Half the sprite's side must clear the widest mark, the HINT_TO ring at 36 + 4.5 / 2 = 38.25
    // units. At a scale of 0.5 and a pixel ratio of 2 the sprite is 80 pixels across.
    const double reach = 40.0 * s;
    const int px = int(std::ceil(2 * reach * dpr));
    QPixmap pm(px, px);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c(px / dpr / 2.0, px / dpr / 2.0);
    auto disc = [&](double r, const QColor& fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(c, r * s, r * s);
    };
    auto ring = [&](double r, double w, const QColor& colour) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colour, w * s));
        painter.drawEllipse(c, r * s, r * s);
    };
    switch (kind) {
        case Mark::QUIET:
            disc(12.0, alpha(Palette::ACCENT_SOFT, 0.55));
            disc(7.0, Palette::MOVE_DOT);
            break;
        case Mark::CAPTURE:
            disc(27.0, Palette::CAPTURE_SOFT);
            ring(27.0, 3.0, Palette::CAPTURE);
            ring(31.0, 1.5, alpha(Palette::CAPTURE, 0.4));
            break;
        case Mark::HINT_FROM:
            // Rings only: the hinted piece's glyph stays clear (a wash over it muddied the
            // very character the player has to read).
            ring(33.0, 3.5, Palette::HINT);
            ring(29.0, 1.5, alpha(Palette::HINT, 0.55));
            break;
        case Mark::HINT_TO:
            ring(36.0, 4.5, Palette::HINT);
            disc(10.0, alpha(Palette::HINT, 0.9));
            break;
    }
    // Painting must end before the pixmap is copied into the cache, while no painter is active on
    // it.
    painter.end();
    cache.emplace(key, pm);
    return pm;
}

void MoveMarkers::paint_over_pieces(QPainter& painter) const {
    const double s = _geometry.scale();
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Centres the sprite on the point and rounds its corner to whole units, so its edges are not
    // smeared between pixels. The pixmap's width is in device pixels, hence the division by the
    // ratio.
    auto blit = [&](Mark kind, Point p) {
        const QPixmap pm = mark_sprite(kind, s, dpr);
        const QPointF c = _geometry.grid_to_pixel(p);
        const double half = pm.width() / dpr / 2.0;
        painter.drawPixmap(QPointF(std::round(c.x() - half), std::round(c.y() - half)), pm);
    };
    // Later marks cover earlier ones: targets first, then the hint, with the arrow on top.
    for (Point p : _move_targets) blit(Mark::QUIET, p);
    for (Point p : _capture_targets) blit(Mark::CAPTURE, p);
    if (_hint) {
        blit(Mark::HINT_FROM, _hint->first);
        blit(Mark::HINT_TO, _hint->second);
    }
    if (_arrow) {
        paint_move_arrow(painter, _geometry.grid_to_pixel(_arrow->first),
                         _geometry.grid_to_pixel(_arrow->second), s);
    }
}

}  // namespace xq::ui
