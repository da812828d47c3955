#pragma once
// StyleBox: one frame of a panel or button (fill, 1-unit border, corner radius, content
// margins) and ControlStyle: every frame and text colour one control wears, by state.
// Both turn into Qt style-sheet text; a ControlStyle is remembered on its control so
// that it can be re-applied after a font change or a relayout.
#include <QColor>
#include <QMap>
#include <QMetaType>
#include <QString>

namespace xq::ui {

struct StyleBox {
    QColor fill;
    QColor border;
    int border_width = 1;
    int radius = 12;
    int margin_left = 14;
    int margin_top = 8;
    int margin_right = 14;
    int margin_bottom = 8;

    // Declarations only ("background-color: ...; border: ...;"), for use inside a rule.
    QString declarations() const;
    // The frame a keyboard-focused control wears: the border FOCUS_WIDTH thick (a 1 px
    // line in a colour near the fill's is lost on a cinnabar button), its margins taken
    // in by as much so that the caption stays where it was.
    StyleBox focus_frame() const;
    static constexpr int FOCUS_WIDTH = 3;
    bool operator==(const StyleBox& o) const = default;
};

// State names used as keys of ControlStyle::frames and ::colours.
namespace style_state {
inline constexpr const char* NORMAL = "normal";
inline constexpr const char* HOVER = "hover";
inline constexpr const char* PRESSED = "pressed";
inline constexpr const char* DISABLED = "disabled";
inline constexpr const char* FOCUS = "focus";
inline constexpr const char* PANEL = "panel";
}  // namespace style_state

struct ControlStyle {
    QMap<QString, StyleBox> frames;  // by state name
    QMap<QString, QColor> colours;   // text colour by state name
    int font_size = 0;               // 0: keep the control's size
    QColor modulate;                 // invalid: none
    QColor plain_colour;             // invalid: none

    bool empty() const { return frames.isEmpty() && colours.isEmpty() && font_size == 0; }
    // A complete style sheet for a control of Qt class `class_name` named `object_name`.
    QString sheet(const QString& class_name, const QString& object_name) const;
};

}  // namespace xq::ui

Q_DECLARE_METATYPE(xq::ui::ControlStyle)
