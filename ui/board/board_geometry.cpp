/*
 * Converts between grid points, board units and widget pixels, lists the points a move passes, and
 * lays out the file labels. The flip is applied only in the step between grid and board units, so
 * the pixel transform is the same for both orientations. fit must run before pixel conversions
 * mean anything for a given widget, and again when its rectangle changes.
 */
#include "ui/board/board_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace xq::ui {

// A flip mirrors both axes, a half turn: point (0, 0) is then drawn where (8, 9) usually stands,
// at (584, 648).
QPointF BoardGeometry::grid_to_world(Point p) const {
    if (_flipped) p = {COLS - 1 - p.x, ROWS - 1 - p.y};
    return {MARGIN + p.x * CELL, MARGIN + p.y * CELL};
}

Point BoardGeometry::world_to_grid(QPointF world) const {
    // std::round sends halves away from zero, so exactly half a cell outside the
    // first line is already off the board.
    Point p{static_cast<int>(std::round((world.x() - MARGIN) / CELL)),
            static_cast<int>(std::round((world.y() - MARGIN) / CELL))};
    // Mirroring after rounding keeps outside points outside: column -1 becomes 9 and row 10
    // becomes -1. Callers still have to check the result.
    if (_flipped) p = {COLS - 1 - p.x, ROWS - 1 - p.y};
    return p;
}

void BoardGeometry::fit(const QRectF& r) {
    // The tighter side sets the scale, and the floor keeps it above zero so the transform can be
    // inverted even for an empty rectangle. A 1312 by 720 widget gives min(2, 1) = 1 and a left
    // offset of 328.
    const double s = std::max(1e-6, std::min(r.width() / ART_W, r.height() / ART_H));
    _scale = s;
    const double ox = r.x() + (r.width() - ART_W * s) / 2.0;
    const double oy = r.y() + (r.height() - ART_H * s) / 2.0;
    _to_pixel = QTransform(s, 0, 0, s, ox, oy);
    _to_world = _to_pixel.inverted();
}

// Goes by the shape of the move alone, without checking legality; shapes not listed, and a move to
// the same point, give an empty list.
std::vector<Point> path_points(Point from, Point to) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const int adx = std::abs(dx);
    const int ady = std::abs(dy);
    std::vector<Point> out;
    if (adx == 2 && ady == 2) {
        out.push_back({from.x + dx / 2, from.y + dy / 2});
    } else if (adx == 2 && ady == 1) {
        // The horse's leg is beside the starting point, along the longer leg of the move, so the
        // reverse move has a different one. From (1, 9) to (2, 7) it is (1, 8), found in the
        // branch below.
        out.push_back({from.x + dx / 2, from.y});
    } else if (adx == 1 && ady == 2) {
        out.push_back({from.x, from.y + dy / 2});
    } else if (dy == 0 && adx > 1) {
        const int step = dx > 0 ? 1 : -1;
        // Starts one step past the origin and stops before the target: (0, 3) to (3, 3) yields (1,
        // 3) and (2, 3).
        for (int x = from.x + step; x != to.x; x += step) out.push_back({x, from.y});
    } else if (dx == 0 && ady > 1) {
        const int step = dy > 0 ? 1 : -1;
        for (int y = from.y + step; y != to.y; y += step) out.push_back({from.x, y});
    }
    return out;
}

namespace {

std::vector<CoordinateLabels::Label> standard_labels() {
    // Red counts its files from its own right: 九 at the viewer's left on Red's edge.
    // Black, facing down, counts from the viewer's left: 1 at the left on Black's edge.
    static const char* const RED_NUMERALS[] = {"九", "八", "七", "六", "五",
                                               "四", "三", "二", "一"};
    // The rows lie at 26 and 694, equally far from the outer lines.
    constexpr double TOP = BoardGeometry::MARGIN - 46.0;
    constexpr double BOTTOM = BoardGeometry::MARGIN + BoardGeometry::BOARD_H + 46.0;
    std::vector<CoordinateLabels::Label> out;
    for (int x = 0; x < BoardGeometry::COLS; ++x) {
        const double cx = BoardGeometry::MARGIN + x * BoardGeometry::CELL;
        const QString digit = QString::number(x + 1);
        out.push_back({QPointF(cx, TOP), digit, digit});
    }
    for (int x = 0; x < BoardGeometry::COLS; ++x) {
        const double cx = BoardGeometry::MARGIN + x * BoardGeometry::CELL;
        const QString numeral = QString::fromUtf8(RED_NUMERALS[x]);
        out.push_back({QPointF(cx, BOTTOM), numeral, numeral});
    }
    return out;
}

}  // namespace

CoordinateLabels::CoordinateLabels() : _labels(standard_labels()) {}

CoordinateLabels::CoordinateLabels(std::vector<Label> labels) : _labels(std::move(labels)) {}

void CoordinateLabels::set_flipped(bool flag) {
    // Restores the loaded texts; an empty list also leaves here, before front() is read.
    if (!flag || _labels.empty()) {
        for (auto& l : _labels) l.text = l.loaded;
        return;
    }
    double x0 = _labels.front().centre.x(), x1 = x0;
    double y0 = _labels.front().centre.y(), y1 = y0;
    for (const auto& l : _labels) {
        x0 = std::min(x0, l.centre.x());
        x1 = std::max(x1, l.centre.x());
        y0 = std::min(y0, l.centre.y());
        y1 = std::max(y1, l.centre.y());
    }
    constexpr double EPS = 0.5;  // board units; layouts place labels on whole units
    for (auto& l : _labels) {
        // Reflection through the centre of the bounding box. In the standard layout the top left
        // label at (72, 26) maps to (584, 694), so digit 1 becomes 一.
        const QPointF mirror(x0 + x1 - l.centre.x(), y0 + y1 - l.centre.y());
        l.text = l.loaded;  // no partner: keeps its own text
        for (const auto& other : _labels) {
            if (std::abs(other.centre.x() - mirror.x()) < EPS &&
                std::abs(other.centre.y() - mirror.y()) < EPS) {
                // Reads the partner's loaded text, not its current one, so labels already changed
                // in this loop do no harm and repeated flips give the same result.
                l.text = other.loaded;
                break;
            }
        }
    }
}

}  // namespace xq::ui
