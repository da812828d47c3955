#pragma once
// ClassicUI: per-panel style sheets and fixed-size panels.
//
// A panel is designed at one size and keeps it; it is drawn scaled about its centre by
// the kit's one scale rule (TextRoles::panel_factor: with the page behind it, smaller
// where it would not fit), centred in the safe area. Styles from a panel's
// packaged sheet are remembered on each control so a later font change re-applies them.
#include <QSizeF>
#include <QString>

#include "ui/kit/ink_ui.h"
#include "ui/kit/panel_style_sheet.h"
#include "ui/kit/style_box.h"

class QAbstractButton;
class QWidget;

namespace xq::ui {

class PanelHost;

class ClassicUI {
  public:
    // Margin kept free around a panel on every side.
    static constexpr double PANEL_MARGIN = 24.0;

    // TextRoles::panel_factor for the view less the insets, with 24 kept free in each
    // direction.
    static double panel_factor(QSizeF view, const Insets& insets, QSizeF design);

    // Lays `host`'s panel out for `view`: keeps the design size, scales by panel_factor
    // about the panel centre, centres it in the safe area; then the phones' font scale.
    // Returns the factor.
    static double center_panel(PanelHost* host, QSizeF view, QSizeF design);

    // Brush font at 20 on `root`, then every entry of `sheet` on the control at its path.
    static void apply(QWidget* root, const PanelStyleSheet& sheet);
    // The control at `path` below `root` ("Root" is root itself); null when absent.
    static QWidget* find(QWidget* root, const QString& path);

    // The remembered frame for `state`, else `fallback`.
    static StyleBox style(const QWidget* control, const QString& state, const StyleBox& fallback);
    // Re-applies a button's remembered frames and colours at `font_size`.
    static void button(QAbstractButton* button, int font_size);
    // Enter (and the keypad's) presses a button that has the keyboard focus, as Space
    // does; Qt leaves Enter to a dialog's default button. ClassicUI::button and
    // InkUI::button do this for every kit button.
    static void take_enter(QAbstractButton* button);
    // Remembers the button's current frames and colours as its own style.
    static void capture_button(QAbstractButton* button);

    static bool has_style(const QWidget* control);
    static ControlStyle remembered(const QWidget* control);
    // Applies `cs` to the control (frames, colours, font) and records it as current,
    // without making it the control's remembered style.
    static void set_applied_style(QWidget* control, const ControlStyle& cs);
    // Applies and remembers.
    static void set_style(QWidget* control, const ControlStyle& cs);
    // Whether the control wears a kit style, and re-applying it at another font size.
    static bool has_applied_style(const QWidget* control);
    static void set_font_size(QWidget* control, int px);
};

}  // namespace xq::ui
