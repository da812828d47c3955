#include "ui/kit/painted_text.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace xq::ui {

double readable_units(const QWidget* w, TextRole role, double design, double px_per_unit,
                      double most) {
    if (!w || px_per_unit <= 0) return design;
    const double floor_px =
        TextRoles::floor_units(role) * TextRoles::view_scale(QSizeF(w->window()->size()));
    // A little above the floor, so rounding in the font engine never drops below it.
    const double wanted = std::ceil((floor_px + 0.25) / px_per_unit);
    return std::clamp(wanted, design, std::max(design, most));
}

}  // namespace xq::ui
