/*
 * Derives the ink look and the layout measures from the view's size. unit turns the width into one
 * factor, which content_rect uses for its margin and theme_for for font, spacing and scroll bar
 * width; apply_theme puts the result on a root widget for those below it. button dresses single
 * buttons through ClassicUI, giving way to a remembered style. On phones safe_insets finds the
 * edges to keep clear and the fonts get a further scale; elsewhere both steps are skipped.
 */
#include "ui/kit/ink_ui.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "ui/kit/classic_ui.h"
#include "ui/kit/fonts.h"
#include "ui/kit/mobile_font_scale.h"

namespace xq::ui {
namespace {

// -1 lets the build's platform decide, 0 forces desktop and 1 forces phone behaviour.
int g_mobile_forced = -1;

QString css(const QColor& c) {
    return Palette::css(c);
}

}  // namespace

double InkUI::unit(QSizeF view) {
    // Up to 400 wide gives 1.0, 600 gives 1.5, and from 680 on it stays at 1.7.
    return std::clamp(view.width() / 400.0, 1.0, 1.7);
}

bool InkUI::mobile_platform() {
    if (g_mobile_forced >= 0) return g_mobile_forced == 1;
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return true;
#else
    return false;
#endif
}

void InkUI::set_mobile_platform_for_tests(int forced) {
    g_mobile_forced = forced < 0 ? -1 : (forced ? 1 : 0);
}

Insets InkUI::safe_insets_for(QSizeF view, const QRectF& window, const QRectF& safe) {
    if (view.isEmpty() || window.isEmpty() || safe.isEmpty()) return {};
    // Just the safe part inside the window counts; when the two do not overlap there is nothing to
    // measure and no insets are given.
    const QRectF inside = window.intersected(safe);
    if (inside.isEmpty()) return {};
    // Device pixels per view unit, separately per axis (they agree unless stretched).
    const double sx = window.width() / view.width();
    const double sy = window.height() / view.height();
    // For a view 540 wide in a window 1080 wide sx is 2, so 60 pixels covered at the left become
    // an inset of 30.
    return {(inside.left() - window.left()) / sx, (inside.top() - window.top()) / sy,
            (window.right() - inside.right()) / sx, (window.bottom() - inside.bottom()) / sy};
}

Insets InkUI::safe_insets(QSizeF view, const QWidget* window) {
    if (!mobile_platform() || !window) return {};
    const QWidget* top = window->window();
    const QWindow* handle = top->windowHandle();
    // windowHandle() is null until the native window exists; the primary screen serves until then.
    const QScreen* screen = handle ? handle->screen() : QGuiApplication::primaryScreen();
    if (!screen) return {};
    // Phones report the area free of notches and system bars as the available geometry.
    const QRectF win(top->mapToGlobal(QPoint(0, 0)), QSizeF(top->size()));
    // Both rectangles are in global coordinates, so a window that does not start at the screen's
    // corner can be compared directly.
    return safe_insets_for(view, win, QRectF(screen->availableGeometry()));
}

QRectF InkUI::content_rect(QSizeF view, double max_width, const Insets& insets) {
    const double margin = 18.0 * unit(view);
    const double usable_w = view.width() - insets.left() - insets.right();
    // View 1000 wide, max_width 600, no insets: the margin is 18 * 1.7 = 30.6, 938.8 would be
    // free, the width stays 600 and x is 200. The floor of 1 keeps the rectangle from vanishing in
    // tiny views.
    const double width = std::max(1.0, std::min(max_width, usable_w - 2.0 * margin));
    const double x = insets.left() + (usable_w - width) / 2.0;
    const double y = insets.top() + margin;
    const double height =
        std::max(1.0, view.height() - insets.top() - insets.bottom() - 2.0 * margin);
    return {x, y, width, height};
}

StyleBox InkUI::box(const QColor& fill, const QColor& border, int radius) {
    StyleBox b;
    b.fill = fill;
    b.border = border;
    b.border_width = 1;
    b.radius = radius;
    b.margin_left = 14;
    b.margin_right = 14;
    b.margin_top = 8;
    b.margin_bottom = 8;
    return b;
}

InkUI::Theme InkUI::theme_for(QSizeF view) {
    // The unit runs from 1.0 to 1.7, so the font is 20 to 34 px and the scroll bars 6 to 10 px
    // wide.
    const double u = unit(view);
    Theme t;
    t.font = Fonts::chinese(static_cast<int>(std::lround(20.0 * u)));
    t.spacing_v = static_cast<int>(std::lround(12.0 * u));
    t.spacing_h = static_cast<int>(std::lround(10.0 * u));
    const StyleBox normal = box();
    StyleBox hover = box(PAPER, RED);
    StyleBox pressed = box(Palette::PAPER_DEEP, RED);
    StyleBox disabled = box(PAPER, LINE);
    StyleBox focus = box(QColor(Qt::transparent), RED).focus_frame();
    const int grab = std::max(4, static_cast<int>(std::lround(6.0 * u)));
    // Rule order matters: the button states have equal weight in Qt's selectors, so the later one
    // wins. A focused button under the pointer looks hovered, and a disabled one looks disabled
    // whatever else holds.
    t.sheet =
        QStringLiteral("QWidget { color: %1; }\n").arg(css(INK)) +
        QStringLiteral("QPushButton { %1 color: %2; }\n").arg(normal.declarations(), css(INK)) +
        QStringLiteral("QPushButton:focus { %1 }\n").arg(focus.declarations()) +
        QStringLiteral("QPushButton:hover { %1 color: %2; }\n")
            .arg(hover.declarations(), css(RED)) +
        QStringLiteral("QPushButton:pressed { %1 color: %2; }\n")
            .arg(pressed.declarations(), css(RED)) +
        QStringLiteral("QPushButton:disabled { %1 color: %2; }\n")
            .arg(disabled.declarations(), css(MUTED)) +
        QStringLiteral("QFrame[xq_panel=\"true\"], QLineEdit, QTextEdit, QPlainTextEdit { %1 }\n")
            .arg(normal.declarations()) +
        QStringLiteral(
            "QProgressBar { background: %1; border: 1px solid %2; border-radius: 6px; "
            "text-align: center; }\n"
            "QProgressBar::chunk { background: %3; border-radius: 6px; }\n")
            .arg(css(Palette::PAPER_DEEP), css(LINE), css(RED)) +
        QStringLiteral(
            "QScrollBar:vertical { background: transparent; width: %1px; margin: 0; }\n"
            "QScrollBar::handle:vertical { background: %2; border-radius: 6px; "
            "min-height: 24px; }\n"
            "QScrollBar:horizontal { background: transparent; height: %1px; margin: 0; }\n"
            "QScrollBar::handle:horizontal { background: %2; border-radius: 6px; "
            "min-width: 24px; }\n"
            "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }\n"
            "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n")
            .arg(grab)
            .arg(css(LINE));
    return t;
}

void InkUI::apply_theme(QWidget* root, QSizeF view) {
    if (!root) return;
    const Theme t = theme_for(view);
    root->setFont(t.font);
    root->setStyleSheet(t.sheet);
}

void InkUI::button(QAbstractButton* button, bool primary, int font_size) {
    if (!button) return;
    button->setFocusPolicy(Qt::TabFocus);  // as ClassicUI::button: presses give no focus
    ClassicUI::take_enter(button);
    // A remembered style wins, and `primary` is then ignored.
    if (ClassicUI::has_style(button)) {
        ClassicUI::button(button, font_size);
        return;
    }
    ControlStyle cs;
    const QColor deep = Palette::PAPER_DEEP;
    if (primary) {
        const QColor red_dark = RED.darker(112);
        cs.frames[style_state::NORMAL] = box(RED, RED);
        cs.frames[style_state::HOVER] = box(RED.lighter(108), red_dark);
        cs.frames[style_state::PRESSED] = box(red_dark, red_dark);
        cs.frames[style_state::DISABLED] = box(Palette::CINNABAR_SOFT, Palette::CINNABAR_SOFT);
        cs.frames[style_state::FOCUS] = box(RED, INK);
        for (const char* s : {style_state::NORMAL, style_state::HOVER, style_state::PRESSED,
                              style_state::FOCUS, style_state::DISABLED}) {
            cs.colours[s] = PAPER;
        }
    } else {
        cs.frames[style_state::NORMAL] = box();
        cs.frames[style_state::HOVER] = box(PAPER, RED);
        cs.frames[style_state::PRESSED] = box(deep, RED);
        cs.frames[style_state::DISABLED] = box(PAPER, LINE);
        cs.frames[style_state::FOCUS] = box(QColor(Qt::transparent), RED);
        cs.colours[style_state::NORMAL] = INK;
        cs.colours[style_state::FOCUS] = INK;
        cs.colours[style_state::HOVER] = RED;
        cs.colours[style_state::PRESSED] = RED;
        cs.colours[style_state::DISABLED] = MUTED;
    }
    cs.font_size = font_size;
    // Not set_style: that would make has_style true, and the next call would reuse this look
    // instead of building it anew for its own `primary`.
    ClassicUI::set_applied_style(button, cs);
}

void InkUI::place(QWidget* control, const QRectF& rect) {
    if (!control) return;
    // Each value is rounded by itself, 10.5 to 11 and -10.5 to -11; a negative size becomes 0.
    control->setGeometry(static_cast<int>(std::lround(rect.x())),
                         static_cast<int>(std::lround(rect.y())),
                         std::max(0, static_cast<int>(std::lround(rect.width()))),
                         std::max(0, static_cast<int>(std::lround(rect.height()))));
}

void InkUI::apply_mobile_font_scale(QWidget* root, const QStringList& excluded) {
    // On desktops the tree is left alone, so callers need not check the platform.
    if (!mobile_platform()) return;
    mobile_fonts::scale_tree(root, excluded);
}

}  // namespace xq::ui
