/*
 * Turns the JSON of a panel's style into ControlStyle entries and texts. load() tries the file in
 * the assets folder, then the built-in copy, and hands either to parse(), which builds a sheet
 * through read_entry(), read_box() and the two value readers. Bad input is handled at two levels:
 * a wrong file fails as a whole, while a wrong value inside a good file is dropped or replaced by
 * a default without a message.
 */
#include "ui/kit/panel_style_sheet.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace xq::ui {
namespace {

// An invalid QColor stands for a missing, mistyped or unreadable value; callers test for it or
// pass it on.
QColor read_colour(const QJsonValue& v) {
    if (!v.isString()) return {};
    const QString s = v.toString();
    if (s.size() > 32) return {};
    // "#rrggbbaa" reads as Qt's "#aarrggbb" would be surprising: accept the CSS order.
    if (s.size() == 9 && s.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint rgba = s.mid(1).toUInt(&ok, 16);
        if (!ok) return {};
        // The string #11223380 gives red 17, green 34, blue 51 and alpha 128.
        return QColor((rgba >> 24) & 0xFF, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF);
    }
    QColor c = QColor::fromString(s);
    return c.isValid() ? c : QColor();
}

// Numbers outside lo..hi give the fallback instead of being clamped: a radius of 250 becomes 12,
// not 200. Fractions are cut, so 12.9 is 12.
int read_int(const QJsonValue& v, int lo, int hi, int fallback) {
    if (!v.isDouble()) return fallback;
    const double d = v.toDouble();
    if (!(d >= lo && d <= hi)) return fallback;
    return static_cast<int>(d);
}

bool read_box(const QJsonValue& v, StyleBox& out) {
    if (!v.isObject()) return false;
    const QJsonObject o = v.toObject();
    StyleBox b;
    b.fill = read_colour(o.value(QLatin1String("fill")));
    if (!b.fill.isValid()) b.fill = QColor(Qt::transparent);
    b.border = read_colour(o.value(QLatin1String("border")));
    if (!b.border.isValid()) b.border = QColor(Qt::transparent);
    b.radius = read_int(o.value(QLatin1String("radius")), 0, 200, 12);
    b.border_width = read_int(o.value(QLatin1String("border_width")), 0, 20, 1);
    const QJsonValue m = o.value(QLatin1String("margins"));
    // Unless there are exactly four margins, StyleBox keeps its own; a single bad one keeps just
    // its own default.
    if (m.isArray() && m.toArray().size() == 4) {
        const QJsonArray a = m.toArray();
        b.margin_left = read_int(a[0], 0, 200, b.margin_left);
        b.margin_top = read_int(a[1], 0, 200, b.margin_top);
        b.margin_right = read_int(a[2], 0, 200, b.margin_right);
        b.margin_bottom = read_int(a[3], 0, 200, b.margin_bottom);
    }
    out = b;
    return true;
}

ControlStyle read_entry(const QJsonObject& o) {
    ControlStyle cs;
    for (const char* state : {style_state::NORMAL, style_state::HOVER, style_state::PRESSED,
                              style_state::DISABLED, style_state::FOCUS, style_state::PANEL}) {
        StyleBox b;
        // A state without a box gets no key in `frames`, so it differs from one whose box is
        // transparent.
        if (read_box(o.value(QLatin1String(state)), b)) cs.frames[QLatin1String(state)] = b;
    }
    static const QList<QPair<const char*, const char*>> COLOURS = {
        {"font_color", style_state::NORMAL},
        {"font_hover_color", style_state::HOVER},
        {"font_pressed_color", style_state::PRESSED},
        {"font_disabled_color", style_state::DISABLED},
        {"font_focus_color", style_state::FOCUS},
    };
    for (const auto& [key, state] : COLOURS) {
        const QColor c = read_colour(o.value(QLatin1String(key)));
        if (c.isValid()) cs.colours[QLatin1String(state)] = c;
    }
    // 0 lies outside the accepted range and so means that no usable size was given.
    cs.font_size = read_int(o.value(QLatin1String("font_size")), 6, 400, 0);
    cs.modulate = read_colour(o.value(QLatin1String("visual_modulate")));
    cs.plain_colour = read_colour(o.value(QLatin1String("visual_color")));
    return cs;
}

}  // namespace

// The pointer leads into `entries` and holds only until the sheet is changed or destroyed.
const ControlStyle* PanelStyleSheet::entry(const QString& path) const {
    for (const auto& e : entries) {
        if (e.first == path) return &e.second;
    }
    return nullptr;
}

bool PanelStyleSheet::parse(const QByteArray& json, PanelStyleSheet& out, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (json.size() > MAX_FILE_BYTES) return fail(QStringLiteral("file too large"));
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError) return fail(pe.errorString());
    if (!doc.isObject()) return fail(QStringLiteral("not an object"));
    const QJsonObject root = doc.object();
    PanelStyleSheet sheet;
    const QJsonValue texts = root.value(QLatin1String("texts"));
    if (texts.isObject()) {
        const QJsonObject t = texts.toObject();
        for (auto it = t.begin(); it != t.end() && sheet.texts.size() < MAX_ENTRIES; ++it) {
            if (it.value().isString() && it.value().toString().size() <= MAX_TEXT_LENGTH) {
                sheet.texts.insert(it.key(), it.value().toString());
            }
        }
    }
    const QJsonValue controls = root.value(QLatin1String("controls"));
    if (controls.isObject()) {
        const QJsonObject c = controls.toObject();
        for (auto it = c.begin(); it != c.end() && sheet.entries.size() < MAX_ENTRIES; ++it) {
            if (!it.value().isObject() || it.key().isEmpty() || it.key().size() > 200) continue;
            sheet.entries.append({it.key(), read_entry(it.value().toObject())});
        }
    }
    // `out` is written only here, past every failing check, so a failed parse leaves it untouched
    // and a good one replaces it whole.
    out = sheet;
    return true;
}

PanelStyleSheet PanelStyleSheet::load(const QString& assets_dir, const QString& name) {
    PanelStyleSheet sheet;
    QString why;
    if (!assets_dir.isEmpty()) {
        QFile f(assets_dir + QStringLiteral("/styles/") + name + QStringLiteral(".json"));
        if (f.open(QIODevice::ReadOnly)) {
            // Reading one byte past the limit lets parse() refuse a file that grew after the size
            // check.
            if (f.size() <= MAX_FILE_BYTES && parse(f.read(MAX_FILE_BYTES + 1), sheet, &why)) {
                return sheet;
            }
            if (why.isEmpty()) why = QStringLiteral("file too large");
        } else {
            why = QStringLiteral("missing");
        }
    } else {
        why = QStringLiteral("no assets folder");
    }
    // Several panels may share a sheet (the game's and the endgame menu's energy prompts):
    // each fault is told once per run.
    static QSet<QString> told;
    // The whole line is the key, so the same sheet failing for another reason is told again.
    auto tell = [](const QString& line) {
        if (told.contains(line)) return;
        told.insert(line);
        qWarning().noquote() << line;
    };
    QFile builtin(QStringLiteral(":/styles/") + name + QStringLiteral(".json"));
    // No error pointer is passed, so `why` still says what went wrong with the assets copy.
    if (builtin.open(QIODevice::ReadOnly) && parse(builtin.readAll(), sheet)) {
        tell(QStringLiteral("[UI] style sheet %1 (%2); using the built-in copy").arg(name, why));
        return sheet;
    }
    tell(QStringLiteral("[UI] style sheet %1 unusable (%2)").arg(name, why));
    // With an empty sheet, entry() gives null and text() gives the caller's fallback.
    return {};
}

}  // namespace xq::ui
