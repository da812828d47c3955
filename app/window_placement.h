#pragma once
// Where the game window opens. A first start opens a portrait window (9:16, the phone
// shape the screens are drawn for) as large as fits the screen's available area, centred;
// later starts reopen the size and place the player left it at, pulled back inside the
// available area (the screen may have shrunk or gone). The window never gets smaller than
// MINIMUM, the size at which every board point and button is still a comfortable target.
#include <QRect>
#include <QSize>
#include <optional>

#include "persistence/storage.h"

namespace xq {

struct WindowPlacement {
    static constexpr const char* KEY = "window_geometry_v1";
    static constexpr int MINIMUM_WIDTH = 360;
    static constexpr int MINIMUM_HEIGHT = 600;
    // The design size of the portrait screens; a first window is never larger.
    static constexpr int DESIGN_WIDTH = 540;
    static constexpr int DESIGN_HEIGHT = 960;

    static QSize minimum() { return {MINIMUM_WIDTH, MINIMUM_HEIGHT}; }
    // The first window on `available` (the screen minus panels and docks).
    static QRect first_start(const QRect& available);
    // `saved` reopened on `available`: clamped in size and moved fully inside; a saved
    // rectangle that is empty falls back to the first start.
    static QRect reopen(const QRect& saved, const QRect& available);

    // The stored rectangle, if any and well formed ({"x","y","w","h"} integers).
    static std::optional<QRect> load();
    static void save(const QRect& frame);
};

}  // namespace xq
