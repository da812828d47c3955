/*
 * Turns a text role into a pixel size and a font. A role gives a size in units, the usable area
 * gives pixels per unit through view_scale, and the product is rounded up; panels use the fixed
 * PANEL_PX instead and are scaled as a whole by panel_factor. A widget's role and design size live
 * in dynamic properties on the widget itself.
 */
#include "ui/kit/text_roles.h"

#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "ui/kit/classic_ui.h"
#include "ui/kit/fonts.h"

namespace xq::ui {
namespace {

constexpr const char* P_ROLE = "xq_text_role";
constexpr const char* P_BASE = "xq_text_base";  // design pixel size of a page's text

}  // namespace

double TextRoles::units(TextRole role) {
    switch (role) {
        case TextRole::TITLE:
            return 48.0;
        case TextRole::SECTION:
            return 28.0;
        case TextRole::BUTTON:
            return 22.0;
        case TextRole::BODY:
            return 19.0;
        case TextRole::NOTE:
            return 15.0;
    }
    return 15.0;
}

double TextRoles::floor_units(TextRole role) {
    switch (role) {
        case TextRole::TITLE:
            return 40.0;
        case TextRole::SECTION:
            return 26.0;
        case TextRole::BUTTON:
            return 22.0;
        case TextRole::BODY:
            return 18.0;
        case TextRole::NOTE:
            return 15.0;
    }
    return 15.0;
}

const char* TextRoles::name(TextRole role) {
    switch (role) {
        case TextRole::TITLE:
            return "title";
        case TextRole::SECTION:
            return "section";
        case TextRole::BUTTON:
            return "button";
        case TextRole::BODY:
            return "body";
        case TextRole::NOTE:
            return "note";
    }
    return "note";
}

double TextRoles::view_scale(QSizeF usable) {
    if (usable.width() <= 0 || usable.height() <= 0) return 1.0;
    const double s = std::min(usable.width() / REFERENCE_WIDTH, usable.height() / REFERENCE_HEIGHT);
    return std::clamp(s, MIN_SCALE, MAX_SCALE);
}

int TextRoles::px(TextRole role, QSizeF usable) {
    // Rounded up so a text never falls below its scaled size: BODY at scale 0.9 is 17.1 and
    // becomes 18. The 1e-9 keeps floating-point error from lifting an exact product such as 22 *
    // 1.5 = 33 to 34.
    return std::max(1, static_cast<int>(std::ceil(units(role) * view_scale(usable) - 1e-9)));
}

int TextRoles::panel_px(TextRole role) {
    return static_cast<int>(std::ceil(units(role) * PANEL_PX - 1e-9));
}

double TextRoles::panel_factor(QSizeF view, QSizeF available, QSizeF design) {
    const double wanted = view_scale(view) / PANEL_PX;
    if (design.width() <= 0 || design.height() <= 0) return wanted;
    // An empty available area counts as 1 x 1, which keeps the factor above zero. For 360 x 720
    // and a 640 x 1060 design, fit is 0.5625.
    const double fit = std::min(std::max(1.0, available.width()) / design.width(),
                                std::max(1.0, available.height()) / design.height());
    return std::min(wanted, fit);
}

double TextRoles::page_unit(QSizeF view) {
    // At 1920 x 1080 the width gives 4.8, cut to 1.7, which beats view_scale's 1.5; at 800 x 1440
    // view_scale's 2.0 wins.
    const double width_unit = std::clamp(view.width() / REFERENCE_WIDTH, 1.0, 1.7);
    return std::max(width_unit, view_scale(view));
}

void TextRoles::scale_page_texts(QWidget* root, double unit) {
    if (!root) return;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        QVariant base = w->property(P_BASE);
        // The first call must come before anything else scales the text, since the size found then
        // becomes the base for good. Working from the base stops rounding errors piling up over
        // resizes. A font set in points reports -1 and is skipped below.
        if (!base.isValid()) {
            base = w->font().pixelSize();
            w->setProperty(P_BASE, base);
        }
        if (base.toInt() <= 0) continue;
        const int px = std::max(1, static_cast<int>(std::lround(base.toInt() * unit)));
        // A font size in a style sheet overrides setFont, so styled controls are resized through
        // ClassicUI.
        if (ClassicUI::has_applied_style(w)) {
            ClassicUI::set_font_size(w, px);
        } else if (w->font().pixelSize() != px) {
            QFont f = w->font();
            f.setPixelSize(px);
            w->setFont(f);
        }
    }
}

QFont TextRoles::font(TextRole role, QSizeF usable) {
    return Fonts::chinese(px(role, usable));
}

QFont TextRoles::panel_font(TextRole role) {
    return Fonts::chinese(panel_px(role));
}

void TextRoles::tag(QWidget* w, TextRole role) {
    if (w) w->setProperty(P_ROLE, static_cast<int>(role));
}

TextRole TextRoles::role_of(const QWidget* w) {
    if (!w) return TextRole::NOTE;
    const QVariant v = w->property(P_ROLE);
    if (!v.isValid()) return TextRole::NOTE;
    const int r = v.toInt();
    if (r < static_cast<int>(TextRole::TITLE) || r > static_cast<int>(TextRole::NOTE))
        return TextRole::NOTE;
    return static_cast<TextRole>(r);
}

}  // namespace xq::ui
