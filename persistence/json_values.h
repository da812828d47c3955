#pragma once
// Reading numbers and flags out of untrusted JSON: the save file and the records kept in it
// (saved game, duel configuration, energy), the settings file and the model files. Every
// reader in the game uses these, so a value means the same thing wherever it is stored.
//
// The rule for integers: a JSON integer, or a real with nothing after the point (stored
// numbers can come back as reals, and a hand-edited file may say 3.0), is an integer. A
// real with a fraction (2.7) is not an integer, nor is a text ("3"), a boolean, null, an
// array or an object: the reader treats it as a wrongly typed value and falls back to its
// default or refuses the record, as that record's rules say. Values beyond the 64-bit range
// (1e300) saturate, so that a reader clamping into its own range clamps instead of
// overflowing; a reader with a narrower type judges the range itself (`integer_in`).
//
// The rule for booleans: only true and false. 0, 1, "true" are not booleans.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace xq::json_value {

// The value as an integer under the rule above; nothing when it is not one.
inline std::optional<std::int64_t> integer(const nlohmann::json& v) {
    using L = std::numeric_limits<std::int64_t>;
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(L::max()) ? L::max() : static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (!v.is_number_float()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
    // 2^63 is exactly representable; every double below it and above -2^63 converts.
    if (d >= 9223372036854775808.0) return L::max();
    if (d < -9223372036854775808.0) return L::min();
    return static_cast<std::int64_t>(d);
}

// An integer within lo..hi; nothing when it is not an integer or lies outside.
inline std::optional<std::int64_t> integer_in(const nlohmann::json& v, std::int64_t lo,
                                              std::int64_t hi) {
    const auto n = integer(v);
    if (!n || *n < lo || *n > hi) return std::nullopt;
    return n;
}

// An integer clamped into lo..hi; nothing when it is not an integer.
inline std::optional<std::int64_t> integer_clamped(const nlohmann::json& v, std::int64_t lo,
                                                   std::int64_t hi) {
    const auto n = integer(v);
    if (!n) return std::nullopt;
    return *n < lo ? lo : (*n > hi ? hi : *n);
}

// Any finite number, integers included; nothing for NaN, infinities and non-numbers.
inline std::optional<double> real(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

// true or false; nothing for anything else.
inline std::optional<bool> boolean(const nlohmann::json& v) {
    if (!v.is_boolean()) return std::nullopt;
    return v.get<bool>();
}

}  // namespace xq::json_value
