#pragma once
// The two packaged collections from the generator's parts: every position once, the mates
// sorted by length into "1·一步杀" .. "7·七步杀" (the leading digit keeps code-point order
// equal to reading order) for one file, and by mating pattern for the other, which also
// holds the practical endings ("实用残局").
#include <string>
#include <vector>

#include "tools/endgame_gen/puzzle_json.h"

namespace xq::endgame {

inline constexpr const char* PRACTICAL_CATEGORY = "实用残局";

// "3·三步杀" for 3.
std::string length_category(int moves);

// Writes both files; 0 on success, 1 when a part cannot be read or a file written.
int assemble(const std::vector<std::string>& parts, const std::string& practical,
             const std::string& xqdao_path, const std::string& lanke_path);

}  // namespace xq::endgame
