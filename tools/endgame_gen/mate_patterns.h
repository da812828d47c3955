#pragma once
// Names of classical mating patterns, judged on the final position of a mate (after the
// mating move). Each pattern is a precise test of where the pieces stand; the first that
// applies, in the order of MATE_PATTERNS, names the mate.
#include <array>
#include <string>

#include "rules/board_state.h"

namespace xq::endgame {

// In naming order: the most specific pictures first, the broad "open file" idea last.
inline constexpr std::array<const char*, 12> MATE_PATTERNS = {
    "闷宫",     "重炮",   "马后炮", "天地炮", "卧槽马", "大胆穿心",
    "二鬼拍门", "铁门栓", "钓鱼马", "八角马", "双车错", "白脸将",
};

// The pattern of the mate that `mating` (by `attacker`, taking `captured`, 0 for
// nothing) just gave on `board`, or "" when none of them applies.
std::string mate_pattern(const BoardState& board, int attacker, const Move& mating, int captured);

// Does this one pattern describe the position? (Exposed for tests.)
bool pattern_applies(const std::string& name, const BoardState& board, int attacker,
                     const Move& mating, int captured);

}  // namespace xq::endgame
