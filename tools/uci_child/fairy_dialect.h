#pragma once
// Move codes between this system and engines that number ranks 1..10 (fairy-stockfish's
// xiangqi): our "h2e2" is their "h3e3", our "a9a8" their "a10a9". Positions need no
// change: both read the same position text with the side letter "w" or "b".
#include <optional>
#include <string>
#include <string_view>

namespace xq::tools {

// "h2e2" -> "h3e3". Empty for anything that is not one of our four-character codes.
std::string to_engine_ranks(std::string_view ours);
// "h3e3" / "a10a9" -> "h2e2" / "a9a8". Empty for anything malformed.
std::string from_engine_ranks(std::string_view theirs);

}  // namespace xq::tools
