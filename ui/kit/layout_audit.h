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

}  // namespace xq::ui
