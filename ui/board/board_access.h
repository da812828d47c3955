#pragma once
// The board for screen readers: every one of the 90 points is an accessible child of the
// board with a name in Chinese, say "红方 馬 二路 一线" or "空位 五路 三线" (side and
// piece, then file and rank counted from the viewer's own side, as the board is shown);
// the keyboard cursor's point is the board's focused child.
#include <QString>

#include "rules/move.h"

namespace xq::ui {

class BoardView;

// The name of `point` holding `code` (0: empty) on a board shown from Black's side when
// `flipped`.
QString point_accessible_name(Point point, int code, bool flipped);

// Makes BoardView widgets known to Qt's accessibility (once per process).
void install_board_accessibility();

// The child index of a point (row by row from the top-left point as shown).
int board_child_index(Point point, bool flipped);

// Tells screen readers that the cursor stands on `point`.
void notify_board_focus(BoardView* board, Point point);

}  // namespace xq::ui
