#pragma once
// Text roles: the few sizes every text of the game comes in, and the one rule that turns
// them into pixels for a window.
//
// Sizes are in units of a 400 x 720 phone view: title 48, section 28, button 22, body 19,
// note 15. A window shows `view_scale(usable size)` pixels per unit, so a phone of 360 px
// gets 0.9 and a 1920 x 1080 desktop 1.5; the scale is capped so a 4K screen does not turn
// the page into a poster.
//
// Fixed-size panels (shown through a PanelHost) are designed in panel pixels, PANEL_PX
// of them to the unit, and drawn at view_scale / PANEL_PX (smaller only where the panel
// would not fit): a panel and the page behind it grow and shrink together, and a panel
// text of panel_px(role) reads at its role's size on every window that holds the panel.
//
// The layout audit compares every text it sees with the floor of its role (a widget
// tagged with `tag`) or, untagged, with the note floor: nothing a player must read is
// smaller than a note.
#include <QFont>
#include <QSizeF>

class QWidget;

namespace xq::ui {

enum class TextRole { TITLE, SECTION, BUTTON, BODY, NOTE };

class TextRoles {
  public:
    static constexpr double REFERENCE_WIDTH = 400.0;
    static constexpr double REFERENCE_HEIGHT = 720.0;
    static constexpr double MIN_SCALE = 0.5;
    static constexpr double MAX_SCALE = 2.0;
    // Panel design pixels per unit: a 600 px wide panel is 353 units, so it fits a
    // 400-unit phone with a margin on each side.
    static constexpr double PANEL_PX = 1.7;

    // The designed size of a role in units.
    static double units(TextRole role);
    // The smallest size the audit accepts for the role, in units.
    static double floor_units(TextRole role);

    // Pixels per unit for a usable area: min(width / 400, height / 720) within
    // MIN_SCALE..MAX_SCALE; 1 for an empty area.
    static double view_scale(QSizeF usable);
    // The role's pixel size on a page of that area (at least 1).
    static int px(TextRole role, QSizeF usable);
    // The role's pixel size inside a fixed-size panel, in panel pixels.
    static int panel_px(TextRole role);
    // The factor a panel of `design` size is drawn at in `available` (the area left for
    // it): view_scale(view) / PANEL_PX, lowered to what fits.
    static double panel_factor(QSizeF view, QSizeF available, QSizeF design);

    // The unit of pages designed as a 400-unit phone that grow with the window's width
    // (InkUI::unit), raised to view_scale where that is larger (tall phones, 4K), so
    // their design sizes keep up with the role sizes the audit asks for.
    static double page_unit(QSizeF view);
    // Sets every text below `root` to its design pixel size (remembered on first call)
    // times `unit`; buttons styled by the kit keep their frames.
    static void scale_page_texts(QWidget* root, double unit);

    // The brush font at the role's size for a page / for a panel.
    static QFont font(TextRole role, QSizeF usable);
    static QFont panel_font(TextRole role);

    // Marks `w` as showing text of `role` (the audit holds it to that role's floor).
    static void tag(QWidget* w, TextRole role);
    // The role `w` was tagged with; NOTE when untagged.
    static TextRole role_of(const QWidget* w);
    static const char* name(TextRole role);
};

}  // namespace xq::ui
