/*
 * Walks a window's widget tree for layout faults, and in a separate pass for text sizes, and words
 * each fault as one line. layout_problems enters through audit_tree, which checks a PanelHost's
 * placement and then hands its panel, or any other root, to audit_children; that function calls
 * back into audit_tree for nested hosts. text_size_report has its own recursion, which carries the
 * product of the host factors down to each text. Both passes read geometry and fonts as they stand
 * at the call, so the window has to be sized and laid out before.
 */
#include "ui/kit/layout_audit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextEdit>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "ui/kit/painted_text.h"
#include "ui/kit/panel_host.h"
#include "ui/kit/text_roles.h"

namespace xq::ui {

namespace {

// One pixel of rounding is not a fault.
constexpr int SLACK = 1;

// Falls back to the class name when no object name is set: an unnamed QPushButton captioned Start
// is reported as QPushButton "Start". Texts are cut to 12 characters to keep the report lines
// short.
QString name_of(const QWidget* w) {
    QString n = w->objectName();
    if (n.isEmpty()) n = QString::fromLatin1(w->metaObject()->className());
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (!l->text().isEmpty()) n += QStringLiteral(" \"%1\"").arg(l->text().left(12));
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (!b->text().isEmpty()) n += QStringLiteral(" \"%1\"").arg(b->text().left(12));
    }
    return n;
}

// A label without text counts as decoration, while a button counts even without a caption because
// it still takes input.
bool is_judged(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) return !l->text().isEmpty();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSlider*>(w);
}

// Where a widget puts ink, in its parent's coordinates: for a label the box its text
// takes within it (by its alignment), for a control its whole face.
QRect drawn_rect(const QWidget* w) {
    const auto* l = qobject_cast<const QLabel*>(w);
    // Plain font metrics would measure the tags of rich text as if they were drawn, so such a
    // label is represented by its whole box.
    if (!l || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) {
        return w->geometry();
    }
    const QRect box = l->contentsRect();
    QSize text;
    if (l->wordWrap()) {
        // Wrapped text is taken to fill the full width, so only its height is measured.
        text = QSize(box.width(), std::min(box.height(), l->heightForWidth(l->width())));
    } else {
        const QFontMetrics fm(l->font());
        const QStringList lines = l->text().split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
        // Text beyond the box is cut off there and cannot reach a neighbour, so the size is
        // capped; check_text reports the cut itself.
        text = QSize(std::min(widest, box.width()),
                     std::min(fm.height() * static_cast<int>(lines.size()), box.height()));
    }
    // A centred 40x20 text in a 100x30 box lands 30 px in and 5 px down, so two labels whose boxes
    // overlap only in blank space do not collide.
    const QRect local = QStyle::alignedRect(
        l->layoutDirection(), QStyle::visualAlignment(l->layoutDirection(), l->alignment()), text,
        box);
    // contentsRect is relative to the label; adding its position makes the result comparable with
    // the geometry of its siblings.
    return local.translated(w->pos());
}

// Content of a scroll area's viewport moves inside it and may be larger.
bool scrolls(const QWidget* parent) {
    const auto* area =
        parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    // Only the viewport itself qualifies. Other children of a scroll area, such as its scroll bar
    // containers, do not scroll and must stay inside.
    return area && area->viewport() == parent;
}

bool inside(const QRect& inner, const QRect& outer) {
    // With an outer box 100 px wide at 0, whose right() is 99, an inner right() of 100 passes and
    // 101 fails.
    return inner.left() >= outer.left() - SLACK && inner.top() >= outer.top() - SLACK &&
           inner.right() <= outer.right() + SLACK && inner.bottom() <= outer.bottom() + SLACK;
}

// The widest line and the line count of a plain text.
std::pair<int, int> text_extent(const QFontMetrics& fm, const QString& text) {
    // split keeps empty parts, so a trailing newline adds a line to the height and an empty text
    // still counts as one line.
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
    return {widest, static_cast<int>(lines.size())};
}

// Punctuation that must not open a line (it belongs to the word before it).
bool closes(QChar c) {
    static const QString CLOSING = QStringLiteral("，。、；：？！…）」』》〉】”’·,.;:?!)");
    return CLOSING.contains(c);
}

// The lines a word-wrapped plain label breaks its text into at its width.
QStringList wrapped_lines(const QLabel* l) {
    // Each paragraph's first line is returned with a leading newline as a mark, which cannot clash
    // with the text because the text was split on it. With room for two characters, 甲乙 and 丙丁戊 as
    // two paragraphs give "\n甲乙", "\n丙丁" and "戊".
    QStringList out;
    // QLabel's margin is not part of contentsRect, so it comes off both sides. A label with no
    // width left yields no lines and so no break faults.
    const qreal width = l->contentsRect().width() - 2 * std::max(0, l->margin());
    if (width <= 0) return out;
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    for (const QString& paragraph : l->text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, l->font());
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides where this line ends, so it must be set before the line's length
            // is read and before the next createLine.
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        // A paragraph's first line starts where its writer started it.
        for (int i = 0; i < lines.size(); ++i)
            out << (i == 0 ? QStringLiteral("\n") : QString()) + lines[i];
    }
    return out;
}

// A wrapped Chinese paragraph that leaves one character alone on its last line, or a
// line that starts with closing punctuation, reads as a mistake.
void check_breaks(const QLabel* l, QStringList& out) {
    const QStringList lines = wrapped_lines(l);
    for (int i = 0; i < lines.size(); ++i) {
        const bool first = lines[i].startsWith(QLatin1Char('\n'));
        const QString line = (first ? lines[i].mid(1) : lines[i]).trimmed();
        // Only breaks made by wrapping are judged. A paragraph that is one character long, or
        // opens with a mark, was written that way.
        if (first || line.isEmpty()) continue;
        if (closes(line.front())) {
            out << QStringLiteral("%1: a wrapped line starts with \"%2\"")
                       .arg(name_of(l), line.left(4));
            // Without this, a last line such as "，甲" would be reported a second time as a lone
            // character.
            continue;
        }
        const bool last = i + 1 == lines.size() || lines[i + 1].startsWith(QLatin1Char('\n'));
        // Punctuation and format characters do not count, the latter covering the invisible word
        // joiner of keep_last_pair. A last line of "好。" therefore has one letter and is reported.
        int letters = 0;
        for (QChar c : line)
            if (!c.isSpace() && !c.isPunct() && !closes(c) && c.category() != QChar::Other_Format)
                ++letters;
        // The code point test limits this to East Asian text; a lone digit or Latin letter on the
        // last line is accepted.
        if (last && letters == 1 && line.front().unicode() >= 0x2E80)
            out << QStringLiteral("%1: \"%2\" alone on the last line").arg(name_of(l), line);
    }
}

void check_text(const QWidget* w, QStringList& out) {
    const QFontMetrics fm(w->font());
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) return;
        const QRect box = l->contentsRect();
        if (l->wordWrap()) {
            // heightForWidth takes and returns outer sizes, so it is compared with the label's
            // full height and not with contentsRect.
            if (l->heightForWidth(l->width()) > l->height() + SLACK) {
                out << QStringLiteral("%1: wrapped text needs %2 px, has %3")
                           .arg(name_of(w))
                           .arg(l->heightForWidth(l->width()))
                           .arg(l->height());
            }
            check_breaks(l, out);
            return;
        }
        const auto [widest, lines] = text_extent(fm, l->text());
        // Two lines of 20 px need 40 px: a box 39 px high passes, one of 38 px is reported.
        if (widest > box.width() + SLACK || fm.height() * lines > box.height() + SLACK) {
            out << QStringLiteral("%1: text %2x%3 px cut to %4x%5")
                       .arg(name_of(w))
                       .arg(widest)
                       .arg(fm.height() * lines)
                       .arg(box.width())
                       .arg(box.height());
        }
        return;
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->text().isEmpty()) return;
        const auto [widest, lines] = text_extent(fm, b->text());
        // A push button draws its caption inside its frame's border and padding (from its
        // style sheet); a short button on a small window can leave too little of it.
        QSize face = b->size();
        if (const auto* pb = qobject_cast<const QPushButton*>(b)) {
            // The style works out the contents rectangle from this option, so it has to carry the
            // button's state and caption. Buttons of other classes are judged against their whole
            // size.
            QStyleOptionButton opt;
            opt.initFrom(pb);
            opt.text = pb->text();
            face = pb->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, pb).size();
        }
        if (widest > face.width() + SLACK || fm.height() * lines > face.height() + SLACK) {
            out << QStringLiteral("%1: caption %2x%3 px in the %4x%5 face of a %6x%7 button")
                       .arg(name_of(w))
                       .arg(widest)
                       .arg(fm.height() * lines)
                       .arg(face.width())
                       .arg(face.height())
                       .arg(b->width())
                       .arg(b->height());
        }
    }
}

void audit_tree(QWidget* root, QStringList& out);

// Checks the visible children of `parent`, then recurses into each. The list of judged widgets is
// local to one call, so overlaps are looked for among siblings only. `root` stays the same all the
// way down as the reference for visibility.
void audit_children(QWidget* parent, QWidget* root, QStringList& out) {
    std::vector<QWidget*> judged;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // isVisibleTo asks whether the widget would show if `root` did, so the audit does not
        // depend on `root` itself being on screen. Child windows have screen positions of their
        // own and are left out.
        if (!w || w->isWindow() || !w->isVisibleTo(root)) continue;
        if (auto* host = qobject_cast<PanelHost*>(w)) {
            // The nested host prefixes its own lines and the outer tree prefixes them again, so a
            // report reads from the outer panel to the inner one.
            audit_tree(host, out);
            continue;
        }
        // Style sheet fonts and padding take effect on polishing, which Qt may otherwise put off
        // until the first show; measuring earlier would use the wrong font.
        w->ensurePolished();
        if (is_judged(w)) {
            judged.push_back(w);
            check_text(w, out);
            if (!scrolls(parent) && !inside(w->geometry(), parent->rect())) {
                out << QStringLiteral("%1: %2,%3 %4x%5 leaves its %6x%7 parent %8")
                           .arg(name_of(w))
                           .arg(w->x())
                           .arg(w->y())
                           .arg(w->width())
                           .arg(w->height())
                           .arg(parent->width())
                           .arg(parent->height())
                           .arg(name_of(parent));
            }
        }
        audit_children(w, root, out);
    }
    // A badge ("overlay_badge" set) sits on its owner's corner by design; it is judged for
    // its text and place but may overlap.
    auto badge = [](QWidget* w) { return w->property("overlay_badge").toBool(); };
    for (std::size_t i = 0; i < judged.size(); ++i) {
        for (std::size_t j = i + 1; j < judged.size(); ++j) {
            if (badge(judged[i]) || badge(judged[j])) continue;
            const QRect common = drawn_rect(judged[i]) & drawn_rect(judged[j]);
            // Both directions must exceed the slack: buttons sharing a 1 px edge along their whole
            // length pass, a shared 2x2 corner is reported.
            if (common.width() > SLACK && common.height() > SLACK) {
                out << QStringLiteral("%1 and %2 overlap by %3x%4")
                           .arg(name_of(judged[i]), name_of(judged[j]))
                           .arg(common.width())
                           .arg(common.height());
            }
        }
    }
}

void audit_tree(QWidget* root, QStringList& out) {
    QStringList found;
    if (auto* host = qobject_cast<PanelHost*>(root)) {
        // toAlignedRect rounds outwards, and the slack absorbs that: a right edge at 320.4 becomes
        // 321 and still passes in a window 320 wide.
        const QRect placed = host->panel_rect().toAlignedRect();
        if (!inside(placed, host->rect())) {
            found << QStringLiteral("panel %1x%2 at %3,%4 leaves the %5x%6 window")
                         .arg(placed.width())
                         .arg(placed.height())
                         .arg(placed.x())
                         .arg(placed.y())
                         .arg(host->width())
                         .arg(host->height());
        }
        if (QWidget* panel = host->panel()) {
            panel->ensurePolished();
            // The panel is both parent and root here, so everything below it is measured in
            // unscaled design coordinates.
            audit_children(panel, panel, found);
        }
    } else {
        audit_children(root, root, found);
    }
    const auto* host = qobject_cast<PanelHost*>(root);
    // The panel's name tells more than the host's, which is used only when the host is empty.
    const QString prefix = name_of(host && host->panel() ? host->panel() : root);
    for (const QString& f : found) out << prefix + QStringLiteral(": ") + f;
}

}  // namespace

// `window` must not be null, since its children are read without a check.
QStringList layout_problems(QWidget* window) {
    QStringList out;
    audit_tree(window, out);
    return out;
}

namespace {

// The text a player reads in `w`, empty for widgets that show none.
QString shown_text(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(w)) return e->toPlainText();
    if (const auto* e = qobject_cast<const QTextEdit*>(w)) return e->toPlainText();
    return {};
}

// One text of `drawn` pixels against its role's floor.
void judge_size(const QString& name, double drawn, TextRole role, double scale,
                TextSizeReport& report) {
    // The floor grows with the window: 12 units at scale 1.5 ask for 18 px, so 17.6 px passes and
    // 17.4 px is reported.
    const double floor = TextRoles::floor_units(role) * scale;
    // An empty name marks the first text; smallest_px starts at 0, which no real size would
    // undercut.
    if (report.smallest.isEmpty() || drawn < report.smallest_px) {
        report.smallest_px = drawn;
        report.smallest = name;
    }
    // Half a pixel of rounding is not a fault.
    if (drawn + 0.5 < floor) {
        report.problems << QStringLiteral("%1: text %2 px, the %3 floor here is %4 px")
                               .arg(name)
                               .arg(drawn, 0, 'f', 1)
                               .arg(QLatin1String(TextRoles::name(role)))
                               .arg(floor, 0, 'f', 1);
    }
}

void collect_text_sizes(QWidget* parent, QWidget* root, double factor, double scale,
                        TextSizeReport& report) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(root)) continue;
        if (auto* host = qobject_cast<PanelHost*>(w)) {
            if (QWidget* panel = host->panel()) {
                panel->ensurePolished();
                // Factors multiply through nested hosts: a 20 px font under factors 0.8 and 0.5 is
                // drawn at 8 px. `scale` belongs to the window and stays unchanged.
                collect_text_sizes(panel, panel, factor * host->factor(), scale, report);
            }
            continue;
        }
        w->ensurePolished();
        const QString text = shown_text(w).trimmed();
        // QFontInfo gives the resolved pixel size even for a font set in points, where QFont's own
        // pixelSize is -1.
        if (!text.isEmpty())
            judge_size(name_of(w), QFontInfo(w->font()).pixelSize() * factor, TextRoles::role_of(w),
                       scale, report);
        if (const auto* painter = dynamic_cast<const PaintedTextSource*>(w)) {
            for (const PaintedText& t : painter->painted_texts())
                judge_size(name_of(w) + QStringLiteral(" (%1)").arg(t.what), t.px * factor, t.role,
                           scale, report);
        }
        collect_text_sizes(w, root, factor, scale, report);
    }
}

}  // namespace

TextSizeReport text_size_report(QWidget* window) {
    TextSizeReport report;
    if (!window) return report;
    const double scale = TextRoles::view_scale(QSizeF(window->size()));
    // A host without a panel leaves the report empty, with smallest_px at 0.
    if (auto* host = qobject_cast<PanelHost*>(window)) {
        if (QWidget* panel = host->panel())
            collect_text_sizes(panel, panel, host->factor(), scale, report);
    } else {
        collect_text_sizes(window, window, 1.0, scale, report);
    }
    return report;
}

}  // namespace xq::ui
