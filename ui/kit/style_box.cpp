#include "ui/kit/style_box.h"

#include <algorithm>

#include "ui/kit/palette.h"

namespace xq::ui {

QString StyleBox::declarations() const {
    const QString fill_css = fill.isValid() ? Palette::css(fill) : QStringLiteral("transparent");
    const QString border_css =
        border.isValid() ? Palette::css(border) : QStringLiteral("transparent");
    // No outline: the state's own frame is the whole look. Left to the widget style, a
    // focused button also gets a rectangle tinted with the system's blue inside its frame.
    return QStringLiteral(
               "background-color: %1; border: %2px solid %3; border-radius: %4px; "
               "padding: %5px %6px %7px %8px; outline: none;")
        .arg(fill_css)
        .arg(border_width)
        .arg(border_css)
        .arg(radius)
        .arg(margin_top)
        .arg(margin_right)
        .arg(margin_bottom)
        .arg(margin_left);
}

StyleBox StyleBox::focus_frame() const {
    StyleBox f = *this;
    const int grow = std::max(0, FOCUS_WIDTH - border_width);
    f.border_width += grow;
    for (int* m : {&f.margin_left, &f.margin_top, &f.margin_right, &f.margin_bottom})
        *m = std::max(0, *m - grow);
    return f;
}

QString ControlStyle::sheet(const QString& class_name, const QString& object_name) const {
    const QString sel = object_name.isEmpty() ? class_name : class_name + '#' + object_name;
    // Qt's pseudo-states for each of our state names; "panel" styles the plain control.
    // Later rules win among equals, so pressed beats hover and disabled beats both.
    static const QList<QPair<QString, QString>> STATES = {
        {QStringLiteral("normal"), QString()},
        {QStringLiteral("panel"), QString()},
        {QStringLiteral("focus"), QStringLiteral(":focus")},
        {QStringLiteral("hover"), QStringLiteral(":hover")},
        {QStringLiteral("pressed"), QStringLiteral(":pressed")},
        {QStringLiteral("disabled"), QStringLiteral(":disabled")},
    };
    QString out;
    for (const auto& [state, pseudo] : STATES) {
        QString body;
        auto f = frames.constFind(state);
        if (f != frames.constEnd())
            body += state == QLatin1String(style_state::FOCUS) ? f->focus_frame().declarations()
                                                               : f->declarations();
        auto c = colours.constFind(state);
        if (c != colours.constEnd()) body += QStringLiteral(" color: %1;").arg(Palette::css(*c));
        if (state == QLatin1String("normal") && plain_colour.isValid() && f == frames.constEnd()) {
            body += QStringLiteral(" background-color: %1;").arg(Palette::css(plain_colour));
        }
        if (!body.isEmpty())
            out += sel + pseudo + QStringLiteral(" { ") + body + QStringLiteral(" }\n");
    }
    return out;
}

}  // namespace xq::ui
