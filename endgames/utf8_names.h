#pragma once
// Counting and cutting UTF-8 text by characters (code points), for the 40-character
// names of custom endgames and the length limits of pasted text. Text from a paste may
// be invalid UTF-8; each invalid byte then counts as one character and is replaced by
// U+FFFD wherever the text is kept.
#include <cstddef>
#include <string>
#include <string_view>

namespace xq::utf8_names {

// Number of characters; an invalid byte counts as one.
std::size_t length(std::string_view text);
// `text` with every invalid or cut-off sequence replaced by U+FFFD.
std::string valid(std::string_view text);
// The first `max_chars` characters of valid UTF-8 `text`.
std::string prefix(std::string_view text, std::size_t max_chars);

}  // namespace xq::utf8_names
