// Value checks of the LAN protocol. Each check looks at a bounded amount of its input
// before deciding, so oversized values cost no more than their first few bytes.
#include "duel/lan_protocol.h"

#include <openssl/rand.h>

#include <array>
#include <cmath>
#include <random>

#include "duel/duel_setup.h"
#include "persistence/json_values.h"
#include "rules/board_state.h"

namespace xq::lan {

// Sixteen random bytes become 32 lowercase hex digits, the form is_valid_id accepts.
std::string new_id() {
    std::array<unsigned char, 16> bytes{};
    // RAND_bytes reports success only with 1; on failure the buffer is filled from the system's
    // random device instead.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device dev;
        for (auto& b : bytes) b = static_cast<unsigned char>(dev() & 0xff);
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (unsigned char b : bytes) {
        out.push_back(HEX[b >> 4]);
        out.push_back(HEX[b & 0xf]);
    }
    return out;
}

bool is_valid_id(const std::string& text) {
    // Capital letters are refused too, so an ID has one spelling and can be compared as plain
    // text.
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool is_valid_id(const Json& value) {
    return value.is_string() && is_valid_id(value.get_ref<const std::string&>());
}

// The game's one rule for integers (persistence/json_values.h), within min..max.
std::optional<std::int64_t> integer(const Json& value, std::int64_t min, std::int64_t max) {
    return json_value::integer_in(value, min, max);
}

// `out` is written only on success, so a caller's earlier value survives a refusal.
bool finite_number(const Json& value, double& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

bool is_utf8(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        std::uint32_t cp = 0;
        if (c >= 0xc2 && c <= 0xdf) {
            len = 2;
            cp = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            len = 3;
            cp = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;  // continuation byte, overlong lead (c0, c1) or above f4
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + len > n) return false;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xc0) != 0x80) return false;
            // Each continuation byte adds six bits: e4 b8 ad starts with 4, becomes 0x138, then
            // 0x4e2d.
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Two-byte forms need no test here, since a lead of c2 or more already gives at least
        // 0x80.
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;  // overlong
        if (cp >= 0xd800 && cp <= 0xdfff) return false;                            // surrogate
        if (cp > 0x10ffff) return false;
        i += len;
    }
    return true;
}

// Counts the bytes that start a character, so the result is right only for valid UTF-8: two
// Chinese characters of three bytes each give 2.
std::size_t utf8_length(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++n;
    return n;
}

bool is_text(const Json& value, std::size_t min, std::size_t max) {
    if (!value.is_string()) return false;
    const auto& s = value.get_ref<const std::string&>();
    if (s.size() < min) return false;  // a character is at least one byte
    const std::size_t len = utf8_length(s);
    return len >= min && len <= max;
}

// The bytes are compared as unsigned; as signed values, those above 127 could be negative and
// Chinese text would be trimmed away. Text of blanks alone gives "".
std::string trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
    return std::string(text.substr(b, e - b));
}

bool is_name(const std::string& text) {
    // 160 bytes is 40 characters of four bytes, so longer text is refused unscanned. UTF-8 is
    // checked before utf8_length, which relies on it.
    if (text.empty() || text.size() > 160 || !is_utf8(text)) return false;
    const std::size_t len = utf8_length(text);
    if (len < 1 || len > 40) return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) < 32) return false;
    // Blanks around a name are allowed, but a name of nothing else is not.
    return !trim(text).empty();
}

bool is_name(const Json& value) {
    return value.is_string() && is_name(value.get_ref<const std::string&>());
}

bool is_port(int port) {
    return port >= 1 && port <= 65535;
}
bool is_port(const Json& value) {
    return integer(value, 1, 65535).has_value();
}

namespace {

// The four parts of a dotted address, or nothing when the syntax is wrong.
std::optional<std::array<int, 4>> ipv4_parts(std::string_view text) {
    std::array<int, 4> parts{};
    std::size_t i = 0;
    for (int p = 0; p < 4; ++p) {
        if (p > 0) {
            if (i >= text.size() || text[i] != '.') return std::nullopt;
            ++i;
        }
        int digits = 0, value = 0;
        // Reading up to a fourth digit lets the test below refuse it, while `value` stays at 9999
        // or less and cannot overflow. Leading zeros pass: "010" is 10.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
            value = value * 10 + (text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits < 1 || digits > 3 || value > 255) return std::nullopt;
        parts[p] = value;
    }
    if (i != text.size()) return std::nullopt;
    return parts;
}

}  // namespace

bool is_ipv4(std::string_view text) {
    // The broadcast address must be accepted here, because the range below would refuse its first
    // part.
    if (text == "255.255.255.255") return true;
    const auto p = ipv4_parts(text);
    // Leaves out 0 and, from 224 up, the multicast and reserved ranges.
    return p && (*p)[0] >= 1 && (*p)[0] <= 223;
}

bool is_private_ipv4(std::string_view text) {
    if (!is_ipv4(text)) return false;
    const auto p = *ipv4_parts(text);
    // The three private blocks, then the link-local one that devices give themselves when no
    // server assigns an address.
    return p[0] == 10 || (p[0] == 172 && p[1] >= 16 && p[1] <= 31) ||
           (p[0] == 192 && p[1] == 168) || (p[0] == 169 && p[1] == 254);
}

// Looks only at the geometry; whether the move is legal is for the game to decide.
bool is_inside(const Move& m) {
    return BoardState::is_inside(m.from()) && BoardState::is_inside(m.to()) && m.from() != m.to();
}

// Limits the depth before the parser builds anything. Brackets inside strings do not count, so
// {"a":"[[["} has depth 1. Mismatched or unclosed brackets can pass, as the parser refuses them
// afterwards.
bool nesting_within(std::string_view text, int limit) {
    int depth = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            if (--depth < 0) return false;
        }
    }
    return true;
}

std::optional<Json> parse_object(std::string_view text) {
    if (!nesting_within(text)) return std::nullopt;
    // With exceptions switched off, bad text yields a discarded value, which the next line turns
    // into nothing.
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

std::string to_text(const Json& value) {
    // Invalid UTF-8 is written as the replacement character; under the default handler dump would
    // throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Stricter than DuelSetup::read: after the shape checks and that reading, it sets up the position
// and refuses one that cannot be played.
std::optional<DuelConfig> check_config(const Json& config) {
    // The size is tested before the copy below. Up to 16 fields pass here, but DuelSetup::read
    // still refuses unknown ones.
    if (!config.is_object() || config.size() > 16) return std::nullopt;
    Json c = config;
    for (const char* side : {"first_side", "host_side"}) {
        if (!c.contains(side)) continue;
        const auto v = integer(c[side], -1, 1);
        // The range lets 0 through, so it is refused separately. A side given as 1.0 is stored as
        // 1.
        if (!v || *v == 0) return std::nullopt;
        c[side] = static_cast<int>(*v);
    }
    for (const char* list : {"red_removed", "black_removed"}) {
        if (!c.contains(list)) continue;
        const Json& l = c[list];
        if (!l.is_array() || l.size() > 15) return std::nullopt;
        for (const Json& e : l)
            if (!is_text(e, 1, 40)) return std::nullopt;
    }
    const std::optional<DuelConfig> checked = DuelSetup::read(c);
    if (!checked) return std::nullopt;
    const std::string fen = checked->starting_fen();
    BoardState board;
    if (fen.empty() || board.from_fen(fen) < 0) return std::nullopt;
    const int first = checked->first_side;
    if (!board.find_king(BoardState::RED).valid() || !board.find_king(BoardState::BLACK).valid())
        return std::nullopt;
    // Taking pieces off can open a line to a king, so a start with either side in check is
    // refused.
    if (board.is_in_check(BoardState::RED) || board.is_in_check(BoardState::BLACK))
        return std::nullopt;
    // The first mover must have a move, or the round would be over before it began.
    if (board.generate_moves(first).empty()) return std::nullopt;
    return checked;
}

}  // namespace xq::lan
