#pragma once
// The five puzzles the game carries in itself, used only when neither packaged
// collection yields an entry (a broken install still offers something to solve).
#include <nlohmann/json.hpp>
#include <vector>

namespace xq {

// A fresh copy on every call; each puzzle is Red to move and has its own category.
std::vector<nlohmann::json> builtin_endgames();

}  // namespace xq
