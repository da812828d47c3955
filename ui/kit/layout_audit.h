#pragma once
// Layout audit: looks at what a window shows right now and lists what a player would see
// as broken — text cut off, a control outside the box that holds it, controls lying on
// top of each other, a panel running off the window. The screenshot command runs it on
// every screen at every size, so a layout that breaks at 320 x 480 or 3840 x 2160 fails
// the check instead of only looking wrong.
//
// It judges the widgets that carry text or take input (labels with text, buttons,
// sliders); decoration may overlap freely. Panels shown through a PanelHost are audited
// in their own design coordinates, plus the placement of the scaled panel on the host.
#include <QString>
#include <QStringList>

class QWidget;

namespace xq::ui {

// One readable line per problem, "" free; empty when the layout is sound.
QStringList layout_problems(QWidget* window);

// Text too small to read: every visible label, button or text field with text whose drawn pixel
// size (times its panel's factor) is below the floor of its text role (TextRoles; the
// note floor when untagged) at the window's scale, and every text a widget paints by hand
// (PaintedTextSource) against the role it names. The report also names the smallest
// text even when it passes, so a screenshot run shows how close each screen came.
struct TextSizeReport {
    double smallest_px = 0;  // drawn size of the smallest text; 0 when there is none
    QString smallest;        // which widget that is
    QStringList problems;    // empty when every text is large enough
};
TextSizeReport text_size_report(QWidget* window);

}  // namespace xq::ui
