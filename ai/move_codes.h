#pragma once
// Four-character move codes as the engine dialogue uses them: file letter "a".."i" for
// columns 0..8, rank digit "0".."9" for rows 9..0 (Red's back rank is "0"). Reading looks
// at the first four characters only, so "h2e2q" reads as "h2e2".
//
// The engine client and the level mapping need these on their own (they also translate
// codes for engines that number ranks differently), so they live here rather than
// requiring the whole rules core.
#include <string>
#include <string_view>

#include "rules/move.h"

namespace xq {

// The move of a code, or NO_MOVE when the code is invalid.
constexpr Move move_from_code(std::string_view code) {
    if (code.size() < 4) return NO_MOVE;
    const int fx = code[0] - 'a', fr = code[1] - '0', tx = code[2] - 'a', tr = code[3] - '0';
    if (fx < 0 || fx > 8 || tx < 0 || tx > 8 || fr < 0 || fr > 9 || tr < 0 || tr > 9) {
        return NO_MOVE;
    }
    return Move{fx, 9 - fr, tx, 9 - tr};
}

constexpr bool is_move_code(std::string_view code) {
    return !move_from_code(code).is_none();
}

// The code of a move on the board (no checking; never pass NO_MOVE).
inline std::string code_of_move(const Move& m) {
    std::string s(4, ' ');
    s[0] = static_cast<char>('a' + m.from_x);
    s[1] = static_cast<char>('0' + 9 - m.from_y);
    s[2] = static_cast<char>('a' + m.to_x);
    s[3] = static_cast<char>('0' + 9 - m.to_y);
    return s;
}

}  // namespace xq
