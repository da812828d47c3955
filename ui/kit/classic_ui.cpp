/*
 * Dresses controls from style sheets and lays out scaled panels. Two dynamic properties on the
 * widget carry the state: the remembered style, which later restyling starts from, and the style
 * worn now. set_style writes both, while set_applied_style changes just the worn one, so a font
 * change leaves the remembered one intact. apply resolves each sheet path with find and hands the
 * control to set_style; button later rebuilds the look from what was remembered.
 */
#include "ui/kit/classic_ui.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWidget>
#include <algorithm>
#include <atomic>

#include "ui/kit/fonts.h"
#include "ui/kit/panel_host.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {
namespace {

constexpr const char* P_STYLE = "xq_style";      // the remembered ControlStyle
constexpr const char* P_APPLIED = "xq_applied";  // the ControlStyle worn now

// The nearest Qt class, so that selectors match our subclasses too.
QString qt_class_name(const QWidget* w) {
    // Climbs from the widget's own class; xq::ui::ElidedLabel, for one, starts with x and yields
    // its base, QWidget.
    for (const QMetaObject* mo = w->metaObject(); mo; mo = mo->superClass()) {
        const QByteArray n(mo->className());
        if (n.startsWith('Q') && !n.contains("::")) return QString::fromLatin1(n);
    }
    return QStringLiteral("QWidget");
}

// Turns Enter on a focused button into its click (see ClassicUI::take_enter).
class EnterClicks : public QObject {
  public:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(ev);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // Keypad Enter carries KeypadModifier, so that bit is masked out; Ctrl+Enter and the like
        // pass through.
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        auto* button = qobject_cast<QAbstractButton*>(obj);
        // A held key repeats, and without this test it would click again and again. Returning
        // false leaves the event to the button's normal handling.
        if (!button || !button->isEnabled() || key->isAutoRepeat()) return false;
        button->animateClick();
        return true;
    }
};

void ensure_name(QWidget* w) {
    // Numbers unnamed controls, since the sheet built in set_applied_style is given the object
    // name; a name already set is kept.
    static std::atomic<int> next{1};
    if (w->objectName().isEmpty()) w->setObjectName(QStringLiteral("xq_ctl_%1").arg(next++));
}

}  // namespace

double ClassicUI::panel_factor(QSizeF view, const Insets& insets, QSizeF design) {
    const QSizeF usable(std::max(1.0, view.width() - insets.left() - insets.right()),
                        std::max(1.0, view.height() - insets.top() - insets.bottom()));
    // The margin comes off each axis once: a 400 by 800 view without insets gives a usable 400 by
    // 800 and an available 376 by 776.
    const QSizeF available(usable.width() - PANEL_MARGIN, usable.height() - PANEL_MARGIN);
    return TextRoles::panel_factor(usable, available, design);
}

double ClassicUI::center_panel(PanelHost* host, QSizeF view, QSizeF design) {
    if (!host) return 1.0;
    const Insets in = InkUI::safe_insets(view, host);
    const double f = panel_factor(view, in, design);
    const QPointF centre(in.left() + (view.width() - in.left() - in.right()) / 2.0,
                         in.top() + (view.height() - in.top() - in.bottom()) / 2.0);
    host->place_panel(f, centre);
    if (host->panel()) InkUI::apply_mobile_font_scale(host->panel());
    return f;
}

QWidget* ClassicUI::find(QWidget* root, const QString& path) {
    if (!root) return nullptr;
    if (path == QLatin1String("Root")) return root;
    QWidget* cur = root;
    for (const QString& seg : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (seg == QLatin1String("Root")) continue;
        // findChild searches all depths, so a path may leave out levels between two named widgets.
        QWidget* next = cur->findChild<QWidget*>(seg);
        if (!next) return nullptr;
        cur = next;
    }
    // A path without a usable segment, such as an empty one, never left root and counts as absent.
    return cur == root ? nullptr : cur;
}

void ClassicUI::apply(QWidget* root, const PanelStyleSheet& sheet) {
    if (!root) return;
    root->setFont(Fonts::chinese(20));
    // Entries whose path matches nothing are skipped. They follow the root font so that an entry's
    // own size wins on its control.
    for (const auto& [path, cs] : sheet.entries) {
        if (QWidget* w = find(root, path)) set_style(w, cs);
    }
}

bool ClassicUI::has_style(const QWidget* control) {
    return control && control->property(P_STYLE).canConvert<ControlStyle>();
}

ControlStyle ClassicUI::remembered(const QWidget* control) {
    if (!has_style(control)) return {};
    return control->property(P_STYLE).value<ControlStyle>();
}

StyleBox ClassicUI::style(const QWidget* control, const QString& state, const StyleBox& fallback) {
    if (!has_style(control)) return fallback;
    return remembered(control).frames.value(state, fallback);
}

void ClassicUI::set_applied_style(QWidget* w, const ControlStyle& cs) {
    if (!w) return;
    ensure_name(w);
    w->setProperty(P_APPLIED, QVariant::fromValue(cs));
    const QString sheet = cs.sheet(qt_class_name(w), w->objectName());
    if (w->styleSheet() != sheet) w->setStyleSheet(sheet);
    if (cs.font_size > 0) {
        QFont f = Fonts::chinese(cs.font_size);
        // An equal font may be merely inherited; WA_SetFont tells whether the control has its own,
        // which a later change of a parent's font does not replace.
        if (w->font() != f || !w->testAttribute(Qt::WA_SetFont)) w->setFont(f);
    }
    // The tint's alpha fades the control; a colour tint has no Qt equivalent worth the
    // cost, and our sheets only ever use white with an alpha.
    if (cs.modulate.isValid() && cs.modulate.alpha() < 255) {
        auto* fx = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
        if (!fx) {
            fx = new QGraphicsOpacityEffect(w);
            w->setGraphicsEffect(fx);
        }
        fx->setOpacity(cs.modulate.alphaF());
    }
    // Without this attribute a QWidget subclass ignores the background in its sheet.
    if (cs.plain_colour.isValid()) w->setAttribute(Qt::WA_StyledBackground, true);
}

bool ClassicUI::has_applied_style(const QWidget* control) {
    return control && control->property(P_APPLIED).canConvert<ControlStyle>();
}

void ClassicUI::set_font_size(QWidget* control, int px) {
    if (!has_applied_style(control)) return;
    ControlStyle cs = control->property(P_APPLIED).value<ControlStyle>();
    if (cs.font_size == px) return;
    cs.font_size = px;
    set_applied_style(control, cs);
}

void ClassicUI::set_style(QWidget* control, const ControlStyle& cs) {
    if (!control) return;
    control->setProperty(P_STYLE, QVariant::fromValue(cs));
    set_applied_style(control, cs);
}

void ClassicUI::button(QAbstractButton* button, int font_size) {
    if (!button) return;
    // A press must not give focus: a pressed button that then turns disabled (the hint
    // while it searches) hands its focus on, and the next button wears the cinnabar
    // focus frame as if it were chosen. Keyboard focus still reaches every button.
    button->setFocusPolicy(Qt::TabFocus);
    take_enter(button);
    // With nothing remembered this is a default ControlStyle, which then replaces the worn frames.
    ControlStyle cs = remembered(button);
    cs.font_size = font_size;
    set_applied_style(button, cs);
}

void ClassicUI::take_enter(QAbstractButton* button) {
    static EnterClicks filter;  // one for the run, shared by every button
    if (!button || button->property("xq_takes_enter").toBool()) return;
    button->setProperty("xq_takes_enter", true);
    button->installEventFilter(&filter);
}

void ClassicUI::capture_button(QAbstractButton* button) {
    if (!button) return;
    const QVariant v = button->property(P_APPLIED);
    ControlStyle cs = v.canConvert<ControlStyle>() ? v.value<ControlStyle>() : ControlStyle();
    // pixelSize() is -1 for a font set in points; the size then stays 0, and set_applied_style
    // leaves the font alone for that.
    if (cs.font_size == 0 && button->font().pixelSize() > 0)
        cs.font_size = button->font().pixelSize();
    // Even a button that was never styled gets an entry here, so has_style is true from now on and
    // InkUI::button takes its remembered branch.
    button->setProperty(P_STYLE, QVariant::fromValue(cs));
}

}  // namespace xq::ui
