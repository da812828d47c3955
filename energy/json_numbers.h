#pragma once
// Reading whole numbers out of untrusted JSON (the save file, the settings file): any
// finite number is accepted and cut to a whole number, saturating at the 64-bit range so
// that absurd values such as 1e300 clamp instead of overflowing; anything else (texts,
// arrays, objects, null) gives nothing.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace xq::energy_json {

inline std::optional<std::int64_t> whole_number(const nlohmann::json& v) {
    using L = std::numeric_limits<std::int64_t>;
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(L::max()) ? L::max() : static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (!v.is_number_float()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    const double t = std::trunc(d);
    if (t >= 9.2e18) return L::max();
    if (t <= -9.2e18) return L::min();
    return static_cast<std::int64_t>(t);
}

inline std::int64_t clamp64(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace xq::energy_json
