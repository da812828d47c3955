#pragma once
// CustomEndgames: the player's own endgame positions. This header holds the rules every
// composed position must meet (which pieces may stand where, how many of each, and a
// position Red can start from); the store and the share codes build on them.
//
// Static operations only; pure functions of their arguments.
#include <array>
#include <string>
#include <string_view>

#include "rules/move.h"

namespace xq {

class CustomEndgames {
  public:
    // The editor's default position: both kings and one Red soldier on their start points.
    static constexpr const char* DEFAULT_FEN = "4k4/9/9/9/9/9/4P4/9/9/4K4 w - - 0 1";
    // Most pieces of one type and side, indexed by piece type (index 0 unused): the
    // numbers of a full set.
    static constexpr std::array<int, 8> LIMITS = {0, 1, 2, 2, 2, 2, 2, 5};
    // Longest position text a custom record may hold.
    static constexpr std::size_t MAX_FEN_LENGTH = 160;

    // "" when piece `code` may stand on `point`, else the message of the first rule it
    // breaks. Black pieces are judged as if mirrored onto Red's half.
    static std::string placement_error(int code, Point point);
    // "" when `fen` is a valid custom endgame (canonical text, Red to move, legal
    // placement and counts, both kings, kings not facing, Black not in check, Red able
    // to move), else the message of the first test it fails.
    static std::string validate_fen(std::string_view fen);
};

}  // namespace xq
