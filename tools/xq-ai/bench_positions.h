#pragma once
// The fixed positions of the search benchmark: openings, middlegames and endgames, as
// position texts with the side to move.
#include <vector>

namespace xq::tools {

struct BenchPosition {
    const char* label;
    const char* fen;
};

const std::vector<BenchPosition>& bench_positions();

}  // namespace xq::tools
