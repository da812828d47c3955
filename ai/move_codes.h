#pragma once
// Move codes as the engine client and the level mapping use them: the rules core's
// four-character codes (file "a".."i", rank "0".."9" from Red's back rank), under short
// names. Reading looks at the first four characters only, so "h2e2q" reads as "h2e2".
#include <string>
#include <string_view>

#include "rules/board_state.h"
#include "rules/move.h"

namespace xq {

// The move of a code, or NO_MOVE when the code is invalid.
inline Move move_from_code(std::string_view code) {
    return BoardState::ucci_to_move(code);
}

inline bool is_move_code(std::string_view code) {
    return !move_from_code(code).is_none();
}

// The code of a move on the board (no checking; never pass NO_MOVE).
inline std::string code_of_move(const Move& m) {
    return BoardState::move_to_ucci(m);
}

}  // namespace xq
