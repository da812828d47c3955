#pragma once
// The larger fonts of phones: every font below a page root grows by 1.25 and is then
// shrunk again, one pixel at a time, until its text fits its control. Runs only where
// InkUI::mobile_platform() is true; the pieces are public so desktop tests can check them.
//
// Each control remembers the size it was designed with (its base) and the size last
// applied, so scaling a page twice gives 1.25 x base, not 1.5625 x, while a size that
// the program changes later becomes the new base.
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QWidget;

namespace xq::ui::mobile_fonts {

inline constexpr int MIN_FIT_SIZE = 8;

// Unwrapped: widest line <= width + 1 and the sum of line heights <= height + 3.
// Wrapped: the height of the text laid out at the width <= height + 3.
bool text_fits(const QFont& font, const QString& text, bool wrapped, QSizeF available);

// The largest size from `target` down to MIN_FIT_SIZE at which the text fits (the
// minimum when nothing fits).
int fit_size(const QFont& font, const QString& text, bool wrapped, QSizeF available, int target);

// The room a label or button leaves for its text: its size minus (4, 2) for a label,
// (8, 6) plus content margins and icon width + 8 for a button; at least 16 x 12.
QSizeF available_for(const QWidget* control);

// The walk behind InkUI::apply_mobile_font_scale (runs on any platform).
void scale_tree(QWidget* root, const QStringList& excluded);

// Fits a scaled label or button again (also done automatically on resize).
void refit(QWidget* control);

}  // namespace xq::ui::mobile_fonts
