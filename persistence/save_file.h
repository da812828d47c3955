#pragma once
// The store's text rules: limits that keep a hand-edited or hostile file from exhausting
// memory or the stack, and parsing a text as the store's object. No state.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace xq::save_file {

// A save larger than this is not the game's own (the biggest real store, 5000 custom
// endgames and a long saved game, stays under 4 MiB); it is treated as unreadable.
inline constexpr std::size_t MAX_FILE_BYTES = 32u * 1024u * 1024u;
// Deeper nesting than any record of the game uses; refusing it keeps the recursive JSON
// writer and copier far from the stack limit.
inline constexpr int MAX_NESTING = 512;

// Deepest bracket nesting of a JSON text, ignoring brackets inside strings. Stops counting
// (returning limit + 1) as soon as `limit` is exceeded.
int text_nesting(const std::string& text, int limit = MAX_NESTING);
// Nesting of an in-memory value (scalars 0, [] or {} 1), without recursion.
int value_nesting(const nlohmann::json& value, int limit = MAX_NESTING);

// Parses `text` as the store's object: nothing when it is not JSON, too deep, or its top
// level is not an object.
std::optional<nlohmann::json> parse_object(const std::string& text);
}  // namespace xq::save_file
