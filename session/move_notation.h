#pragma once
// Traditional Chinese move notation ("砲二平五", "前兵进一"): piece, file, direction and
// count, with front/middle/rear prefixes when pieces of one kind share a file. Files are
// counted from each side's own right and written with Chinese numerals for both sides.
#include <string>

#include "rules/board_state.h"
#include "rules/move.h"

namespace xq {

// The notation of `move` made in `position`; the 4-character move code when the origin
// is empty (or off the board).
std::string move_chinese(const Move& move, const BoardState& position);

}  // namespace xq
