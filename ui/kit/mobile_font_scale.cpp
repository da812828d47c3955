/*
 * Enlarges the fonts of a widget tree, then shrinks each text until it fits its control.
 * scale_tree walks from parent to child, rewriting the pixel sizes in local sheets before the
 * widget's own font. The unscaled size is kept as a property on the widget, so repeated walks do
 * not multiply the factor. A shared event filter calls refit when a text control is resized, and
 * refit starts from that stored size, so text grows back when room returns.
 */
#include "ui/kit/mobile_font_scale.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QWidget>
#include <cmath>

#include "ui/kit/ink_ui.h"

namespace xq::ui::mobile_fonts {
namespace {

// Dynamic properties kept on each control.
constexpr const char* P_BASE = "xq_font_base";             // int, the unscaled size
constexpr const char* P_APPLIED = "xq_font_applied";       // int, the size set last
constexpr const char* P_SHEET_SCALED = "xq_sheet_scaled";  // QString, sheet as we left it
constexpr const char* P_FITTER = "xq_font_fitter";         // bool, resize filter installed

// Rounds to whole pixels: 22 gives 27.5 and so 28.
int scaled(int base) {
    return static_cast<int>(std::lround(base * InkUI::MOBILE_FONT_SCALE));
}

QString text_of(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    return {};
}

bool is_text_control(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w);
}

// Refits a scaled control whenever it changes size.
class Refitter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::Resize) {
            if (auto* w = qobject_cast<QWidget*>(obj)) refit(w);
        }
        // The event is only observed; returning true would keep the resize from the control.
        return false;
    }
};

Refitter* refitter() {
    static Refitter* r = new Refitter();
    return r;
}

// A local sheet's font sizes grow once; a sheet the program changed since is a new base.
// Returns whether the sheet sets a font size (children then inherit an already scaled size).
bool scale_sheet(QWidget* w) {
    static const QRegularExpression FONT_SIZE(QStringLiteral("font-size\\s*:\\s*(\\d+)px"));
    const QString sheet = w->styleSheet();
    if (sheet.isEmpty() || !FONT_SIZE.match(sheet).hasMatch()) return false;
    // The sheet is still the one written here, so scaling again would enlarge it twice.
    if (w->property(P_SHEET_SCALED).toString() == sheet) return true;
    QString out;
    qsizetype last = 0;
    auto it = FONT_SIZE.globalMatch(sheet);
    while (it.hasNext()) {
        const auto m = it.next();
        // Only the digits are replaced and the text around them is copied: font-size: 16px becomes
        // font-size: 20px.
        out += sheet.mid(last, m.capturedStart(1) - last);
        out += QString::number(scaled(m.captured(1).toInt()));
        last = m.capturedEnd(1);
    }
    out += sheet.mid(last);
    w->setProperty(P_SHEET_SCALED, out);
    w->setStyleSheet(out);
    return true;
}

void scale_font(QWidget* w, bool inherited_scaled) {
    const bool own = w->testAttribute(Qt::WA_SetFont);
    // A widget that inherits a scaled font is already large enough; scaling it again would take 20
    // to 25 and then 31.
    if (!own && (inherited_scaled || !is_text_control(w))) return;
    // pixelSize is -1 for a font set in points; the fallback assumes 96 dpi, so 12 pt counts as 16
    // px.
    const int current = w->font().pixelSize() > 0
                            ? w->font().pixelSize()
                            : static_cast<int>(std::lround(w->font().pointSizeF() * 4.0 / 3.0));
    const QVariant applied = w->property(P_APPLIED);
    // A size other than the one applied last means the program has set a new font. With base 20
    // and applied 25, a current 25 keeps the base, while 18 becomes the new one.
    if (!w->property(P_BASE).isValid() || (applied.isValid() && applied.toInt() != current)) {
        w->setProperty(P_BASE, current);
    }
    if (!w->property(P_FITTER).toBool() && is_text_control(w)) {
        w->installEventFilter(refitter());
        w->setProperty(P_FITTER, true);
    }
    refit(w);
}

void walk(QWidget* w, const QStringList& excluded, bool inherited_scaled) {
    if (!w->objectName().isEmpty() && excluded.contains(w->objectName())) return;
    const bool sheet_sets_font = scale_sheet(w);
    scale_font(w, inherited_scaled || sheet_sets_font);
    // Read after scale_font, because refit may just have set a font here that the children now
    // inherit.
    const bool below_scaled =
        inherited_scaled || sheet_sets_font || w->testAttribute(Qt::WA_SetFont);
    for (QObject* child : w->children()) {
        if (auto* cw = qobject_cast<QWidget*>(child)) {
            if (!cw->isWindow()) walk(cw, excluded, below_scaled);
        }
    }
}

}  // namespace

bool text_fits(const QFont& font, const QString& text, bool wrapped, QSizeF available) {
    const QFontMetricsF fm(font);
    if (wrapped) {
        // The height is practically unlimited, so the rectangle shows how tall the text becomes
        // when wrapped at this width.
        const QRectF r =
            fm.boundingRect(QRectF(0, 0, available.width(), 1e6), Qt::TextWordWrap, text);
        return r.height() <= available.height() + 3.0;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    double widest = 0.0;
    for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
    const double height = fm.height() * lines.size();
    return widest <= available.width() + 1.0 && height <= available.height() + 3.0;
}

// Steps down one pixel at a time from `target`. MIN_FIT_SIZE is returned without a test, so text
// may still overflow at that size.
int fit_size(const QFont& font, const QString& text, bool wrapped, QSizeF available, int target) {
    QFont f = font;
    int size = std::max(target, MIN_FIT_SIZE);
    for (; size > MIN_FIT_SIZE; --size) {
        f.setPixelSize(size);
        if (text_fits(f, text, wrapped, available)) break;
    }
    return size;
}

QSizeF available_for(const QWidget* control) {
    double w = control->width();
    double h = control->height();
    if (auto* b = qobject_cast<const QAbstractButton*>(control)) {
        w -= 8.0;
        h -= 6.0;
        const QVariant v = control->property("xq_style");
        StyleBox frame = InkUI::box();
        if (v.canConvert<ControlStyle>()) {
            const ControlStyle cs = v.value<ControlStyle>();
            // The normal frame of the control's own style decides the margins; the standard box
            // stands in when there is none.
            frame = cs.frames.value(QString::fromLatin1(style_state::NORMAL), frame);
        }
        w -= frame.margin_left + frame.margin_right;
        h -= frame.margin_top + frame.margin_bottom;
        if (!b->icon().isNull()) w -= b->iconSize().width() + 8.0;
    } else {
        w -= 4.0;
        h -= 2.0;
    }
    // The lower bounds keep tiny or not yet laid out controls from giving zero or negative room.
    return {std::max(w, 16.0), std::max(h, 12.0)};
}

void refit(QWidget* control) {
    const QVariant base = control->property(P_BASE);
    // Without a stored base the control was never scaled, so its font is left alone.
    if (!base.isValid()) return;
    const int target = scaled(base.toInt());
    int size = target;
    const QString text = text_of(control);
    if (!text.isEmpty()) {
        const auto* label = qobject_cast<const QLabel*>(control);
        size = fit_size(control->font(), text, label && label->wordWrap(), available_for(control),
                        target);
    }
    control->setProperty(P_APPLIED, size);
    // Skipping an unchanged size avoids needless font changes, which could set off another layout
    // and resize.
    if (control->font().pixelSize() != size) {
        QFont f = control->font();
        f.setPixelSize(size);
        control->setFont(f);
    }
}

void scale_tree(QWidget* root, const QStringList& excluded) {
    if (root) walk(root, excluded, false);
}

}  // namespace xq::ui::mobile_fonts
