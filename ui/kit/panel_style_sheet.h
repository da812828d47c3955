#pragma once
// PanelStyleSheet: the packaged look and texts of one panel, read from
// assets/styles/<name>.json at run time. Entries are keyed by the path of the control
// they style ("Root" is the panel itself, "card/btn_ai" a named control inside the
// named control "card"); "texts" holds the panel's captions.
//
// The files are data from disk: every value is type-checked and bounded, unknown keys
// are ignored. A missing or damaged file falls back to the copy built into the program
// (the same file, compiled in as a resource) and writes one diagnostic line.
//
// File format:
//   { "texts": { "title": "...", ... },
//     "controls": { "PATH": { "normal"|"hover"|"pressed"|"disabled"|"focus"|"panel":
//                              { "fill": "#rrggbb", "border": "#rrggbb", "radius": 12,
//                                "border_width": 1, "margins": [l, t, r, b] },
//                             "font_color" | "font_hover_color" | "font_pressed_color" |
//                             "font_disabled_color" | "font_focus_color": "#rrggbb",
//                             "font_size": 22, "visual_modulate": "#rrggbbaa",
//                             "visual_color": "#rrggbb" } } }
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include "ui/kit/style_box.h"

namespace xq::ui {

struct PanelStyleSheet {
    static constexpr qint64 MAX_FILE_BYTES = 256 * 1024;
    static constexpr int MAX_ENTRIES = 512;
    static constexpr int MAX_TEXT_LENGTH = 2000;

    // In file order.
    QList<QPair<QString, ControlStyle>> entries;
    QMap<QString, QString> texts;

    QString text(const QString& key, const QString& fallback = QString()) const {
        return texts.value(key, fallback);
    }
    const ControlStyle* entry(const QString& path) const;

    // Parses the JSON text; on failure returns false with a short reason in `error`.
    static bool parse(const QByteArray& json, PanelStyleSheet& out, QString* error = nullptr);
    // assets_dir/styles/<name>.json, else the built-in copy, else empty.
    static PanelStyleSheet load(const QString& assets_dir, const QString& name);
};

}  // namespace xq::ui
