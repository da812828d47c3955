#pragma once
// UTF-8 helpers for text that comes from outside (engine output, plugin answers): such
// text may be cut or invalid, and the JSON writer refuses invalid UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace xq {

// `text` with every invalid or cut-off sequence replaced by U+FFFD.
std::string valid_utf8(std::string_view text);

// The first `max_chars` characters of `text` (made valid first).
std::string utf8_prefix(std::string_view text, std::size_t max_chars);

}  // namespace xq
