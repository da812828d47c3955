#pragma once
// The LAN room protocol's constants and the value checks every receiver applies before it
// believes anything a peer sent: identifiers, numbers, texts, names, ports, addresses,
// strict UTF-8, the bracket-nesting limit, and the duel configuration as it arrives from
// the wire. All functions take untrusted input and never throw.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "duel/duel_setup.h"
#include "rules/move.h"

namespace xq::lan {

using Json = nlohmann::json;

inline constexpr int GAME_PORT = 28765;
inline constexpr int DISCOVERY_PORT = 28766;
inline constexpr int PROTOCOL = 1;
inline constexpr const char* MAGIC = "xiangqi-lan";
inline constexpr std::size_t MAX_WIRE_BYTES = 32768;
inline constexpr std::size_t MAX_DISCOVERY_BYTES = 1024;
inline constexpr int MAX_MOVES = 1024;
inline constexpr std::size_t MAX_ROOMS = 64;
inline constexpr int MAX_NESTING = 16;
inline constexpr int RATE_LIMIT_MESSAGES = 64;
inline constexpr std::int64_t RATE_WINDOW_MS = 1000;
inline constexpr std::int64_t MAX_SEQ = 2147483647;
inline constexpr std::size_t MAX_ADDRESSES = 16;

// 16 bytes from OpenSSL's RAND_bytes as 32 lowercase hex characters. Should the library's
// generator fail, the kernel's (std::random_device, backed by getrandom) is used instead;
// both are cryptographically strong.
std::string new_id();
bool is_valid_id(const std::string& text);
bool is_valid_id(const Json& value);

// A finite JSON number without a fractional part inside [min, max], whether written as an
// integer or a real.
std::optional<std::int64_t> integer(const Json& value, std::int64_t min, std::int64_t max);
// A finite JSON number, stored in `out`.
bool finite_number(const Json& value, double& out);
// A text whose length in characters (code points) is inside [min, max].
bool is_text(const Json& value, std::size_t min, std::size_t max);
// 1..40 characters, not blank after trimming, no character below 32, valid UTF-8.
bool is_name(const std::string& text);
bool is_name(const Json& value);
bool is_port(const Json& value);
bool is_port(int port);
// Four dotted parts of 1..3 digits up to 255, the first 1..223; or "255.255.255.255".
bool is_ipv4(std::string_view text);
// A valid address in 10/8, 172.16/12, 192.168/16 or 169.254/16.
bool is_private_ipv4(std::string_view text);
bool is_inside(const Move& move);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_utf8(std::string_view bytes);
std::size_t utf8_length(std::string_view text);
// Spaces and control characters trimmed from both ends.
std::string trim(std::string_view text);

// False when, outside quoted strings, brackets and braces open deeper than `limit` or a
// closing one has no opener.
bool nesting_within(std::string_view text, int limit = MAX_NESTING);
// The nesting check, then a JSON parse; nothing unless the result is an object.
std::optional<Json> parse_object(std::string_view text);
// Compact JSON text; texts that are not valid UTF-8 are written with replacements.
std::string to_text(const Json& value);

// The configuration as it arrives from a peer or a screen: at most 16 members, integral
// sides of 1 or -1, handicap lists of at most 15 texts of 1..40 characters, accepted by
// DuelSetup, and a start position that has both kings, neither side in check and a legal
// move for the first mover. The checked value, or nothing.
std::optional<DuelConfig> check_config(const Json& config);

}  // namespace xq::lan
