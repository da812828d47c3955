/*
 * Computes window rectangles in screen coordinates and keeps the last one in Storage. The first
 * start and a reopening both settle the size before the position, because the final shift needs a
 * rectangle that already fits. Loading yields nullopt for a malformed value, which leaves the
 * fallback to the caller.
 */
#include "app/window_placement.h"

#include <algorithm>

namespace xq {

namespace {

// A rectangle of at most `max` size and at least the minimum, where the screen allows it.
QSize clamp_size(QSize size, const QRect& available) {
    // The screen wins over the minimum: with 300 available, both inner terms are at most 300, so
    // the width is 300 and not 360.
    const int w = std::max(std::min(size.width(), available.width()),
                           std::min(WindowPlacement::MINIMUM_WIDTH, available.width()));
    const int h = std::max(std::min(size.height(), available.height()),
                           std::min(WindowPlacement::MINIMUM_HEIGHT, available.height()));
    return {w, h};
}

QRect inside(QRect r, const QRect& available) {
    // The + 1 makes the upper bound the last left edge that still fits. std::clamp needs low <=
    // high, so r must have passed clamp_size first.
    r.moveLeft(std::clamp(r.left(), available.left(), available.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), available.top(), available.bottom() - r.height() + 1));
    return r;
}

}  // namespace

QRect WindowPlacement::first_start(const QRect& available) {
    // Leave a little of the screen around the window so it reads as a window, then keep
    // the portrait shape inside what is left.
    const int room_h = available.height() * 94 / 100;
    const int room_w = available.width() * 94 / 100;
    // A 400x900 area leaves 376x846: h = 846 gives w = 475, too wide, so w becomes 376 and h 668.
    int h = std::min(DESIGN_HEIGHT, room_h);
    int w = h * 9 / 16;
    if (w > room_w) {
        w = room_w;
        h = std::min(room_h, w * 16 / 9);
    }
    const QSize size = clamp_size({w, h}, available);
    QRect r(QPoint(0, 0), size);
    r.moveCenter(available.center());
    return inside(r, available);
}

QRect WindowPlacement::reopen(const QRect& saved, const QRect& available) {
    if (saved.width() <= 0 || saved.height() <= 0) return first_start(available);
    QRect r(saved.topLeft(), clamp_size(saved.size(), available));
    return inside(r, available);
}

std::optional<QRect> WindowPlacement::load() {
    const Storage::Json v = Storage::get_value(KEY);
    if (!v.is_object()) return std::nullopt;
    int parts[4];
    const char* names[4] = {"x", "y", "w", "h"};
    for (int i = 0; i < 4; ++i) {
        const auto it = v.find(names[i]);
        if (it == v.end() || !it->is_number_integer()) return std::nullopt;
        const auto n = it->get<long long>();
        // Checked on the 64-bit value, before the cast to int could cut it.
        if (n < -100000 || n > 100000) return std::nullopt;
        parts[i] = static_cast<int>(n);
    }
    if (parts[2] <= 0 || parts[3] <= 0) return std::nullopt;
    return QRect(parts[0], parts[1], parts[2], parts[3]);
}

void WindowPlacement::save(const QRect& frame) {
    const Storage::Json v = {
        {"x", frame.x()}, {"y", frame.y()}, {"w", frame.width()}, {"h", frame.height()}};
    if (Storage::get_value(KEY) != v) Storage::set_value(KEY, v);
}

}  // namespace xq
