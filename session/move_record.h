#pragma once
// One executed move of a game as the session keeps it (in memory only; a restored game
// rebuilds these from its move codes).
#include <vector>

#include "rules/game_rules.h"
#include "rules/move.h"

namespace xq {

struct MoveRecord {
    Point from;
    Point to;
    int captured = 0;          // the piece that stood on `to`, 0 for none
    int side = 0;              // the mover
    bool gives_check = false;  // the mover's opponent is in check after the move
    Move move() const { return Move{from.x, from.y, to.x, to.y}; }
    friend bool operator==(const MoveRecord&, const MoveRecord&) = default;
};

// The two fields the repetition rule reads.
inline std::vector<MoveSideCheck> side_checks(const std::vector<MoveRecord>& records) {
    std::vector<MoveSideCheck> out;
    out.reserve(records.size());
    for (const MoveRecord& r : records) out.push_back({r.side, r.gives_check});
    return out;
}

}  // namespace xq
