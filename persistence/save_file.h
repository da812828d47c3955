#pragma once
// Low-level file steps of the store: reading a file as a JSON object with limits that keep
// a hand-edited or hostile file from exhausting memory or the stack, and the small POSIX
// helpers the atomic write is built from. No state; Storage sequences these.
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

// The whole content of `path`, or nothing when it cannot be opened or read, or is larger
// than MAX_FILE_BYTES. `error` receives the platform's message on failure.
std::optional<std::string> read_text(const std::string& path, std::string* error = nullptr);

// Deepest bracket nesting of a JSON text, ignoring brackets inside strings. Stops counting
// (returning limit + 1) as soon as `limit` is exceeded.
int text_nesting(const std::string& text, int limit = MAX_NESTING);
// Nesting of an in-memory value (scalars 0, [] or {} 1), without recursion.
int value_nesting(const nlohmann::json& value, int limit = MAX_NESTING);

// Parses `text` as the store's object: nothing when it is not JSON, too deep, or its top
// level is not an object.
std::optional<nlohmann::json> parse_object(const std::string& text);
// read_text + parse_object.
std::optional<nlohmann::json> read_object(const std::string& path);

// Writes `text` to `path` (created or truncated), flushes and closes. On failure returns
// false; `open_failed` tells whether the file could not even be opened, and `error` holds
// the platform's message.
bool write_text(const std::string& path, const std::string& text, bool* open_failed,
                std::string* error);

// Renames `from` onto `to`, replacing it. On failure `error` holds "<code> (<message>)".
bool replace_file(const std::string& from, const std::string& to, std::string* error);

}  // namespace xq::save_file
