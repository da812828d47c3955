#pragma once
// Renders one screen of the window into a PNG, for the screenshot check and for looking
// at the layout on sizes that no machine here has.
#include <QString>
#include <QStringList>

namespace xq {

class MainWindow;

// The screen names the command understands.
QStringList screenshot_screens();
// Brings `window` to the screen `name` (with `fen` for a board), renders it at its current
// size and writes `path`. Returns "" on success, else one readable line.
QString render_screenshot(MainWindow& window, const QString& name, const QString& fen,
                          const QString& path);

}  // namespace xq
