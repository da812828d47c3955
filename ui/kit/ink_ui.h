#pragma once
// InkUI: the shared look of every page (rice paper, ink, one cinnabar accent, the brush
// font) and the rules that fit a page to the window: the unit that scales margins and
// default font sizes, the safe area, the content rectangle, the standard frame, and the
// larger fonts that phones get.
//
// Sizes are in view units (Qt's device-independent pixels on desktop).
#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "ui/kit/palette.h"
#include "ui/kit/style_box.h"

class QAbstractButton;
class QWidget;

namespace xq::ui {

// Safe-area insets in view units: left, top, right, bottom.
using Insets = QMarginsF;

class InkUI {
  public:
    static inline const QColor PAPER = Palette::PAPER;
    static inline const QColor INK = Palette::INK;
    static inline const QColor MUTED = Palette::MUTED;
    static inline const QColor RED = Palette::CINNABAR;
    static inline const QColor LINE = Palette::LINE;

    static constexpr double MOBILE_FONT_SCALE = 1.25;
    static constexpr double DEFAULT_CONTENT_WIDTH = 840.0;

    // view width / 400, clamped to 1.0..1.7.
    static double unit(QSizeF view);

    // True on Android and iOS, where the safe area and the larger fonts apply. Tests
    // force either answer; -1 restores the platform's own.
    static bool mobile_platform();
    static void set_mobile_platform_for_tests(int forced);

    // The window's overlap with the display's safe area in view units; zeros on desktop,
    // for an empty window, or when the window does not meet the safe area.
    static Insets safe_insets(QSizeF view, const QWidget* window = nullptr);
    // The conversion behind safe_insets on phones: `window` and `safe` in device pixels.
    static Insets safe_insets_for(QSizeF view, const QRectF& window, const QRectF& safe);

    // margin 18 x unit; width min(max_width, view - side insets - 2 margins), at least 1,
    // centred within the insets; top at the top inset + margin; height what remains.
    static QRectF content_rect(QSizeF view, double max_width = DEFAULT_CONTENT_WIDTH,
                               const Insets& insets = Insets());

    // The standard frame of panels and buttons.
    static StyleBox box(const QColor& fill = PAPER, const QColor& border = LINE, int radius = 12);

    // A whole-page theme: brush font at round(20 x unit), ink text, cinnabar hover, box
    // frames for buttons, panels and fields, slim progress and scroll bars.
    struct Theme {
        QFont font;
        QString sheet;
        int spacing_v = 12;
        int spacing_h = 10;
    };
    static Theme theme_for(QSizeF view);
    // Gives `root` the theme's font and sheet.
    static void apply_theme(QWidget* root, QSizeF view);

    // Brush font at `font_size`; a button that carries a per-panel style keeps it,
    // otherwise it gets paper-and-ink states, or cinnabar fill with paper text if primary.
    static void button(QAbstractButton* button, bool primary = false, int font_size = 22);

    // Absolute position and size, unscaled.
    static void place(QWidget* control, const QRectF& rect);

    // Phones only (see mobile_platform): scales the fonts below `root` by 1.25 and fits
    // them to their controls, skipping subtrees whose object names are in `excluded`.
    static void apply_mobile_font_scale(QWidget* root, const QStringList& excluded = {});
};

}  // namespace xq::ui
