#pragma once
// Practical endings ("实用残局"): light material where the win takes longer than any mate
// puzzle, each confirmed by a deep fairy-stockfish search that announces the mate; the
// engine's line, played out to the mate, is the solution.
#include <cstdint>
#include <string>

namespace xq::endgame {

// Appends up to `count` entries, one JSON object a line, to `out_path`. The engine
// searches a fixed number of nodes on one thread, so a seed gives the same file.
int make_practical(std::uint64_t seed, int count, const std::string& engine, std::int64_t nodes,
                   const std::string& out_path);

}  // namespace xq::endgame
