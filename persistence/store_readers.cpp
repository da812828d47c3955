// Typed readers over Storage. Every stored number is converted to what the reader needs
// (JSON does not tell 3 from 3.0); a value that cannot be read sensibly -- another type,
// a non-finite or out-of-range number -- gives the reader's default.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "persistence/storage.h"

namespace xq::store {

namespace {
std::optional<double> finite_number(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}
}  // namespace

int get_int(const std::string& key, int fallback) {
    nlohmann::json v = Storage::get_value(key);
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            return fallback;
        }
        return static_cast<int>(i);
    }
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? fallback
                   : static_cast<int>(u);
    }
    auto d = finite_number(v);
    if (!d) return fallback;
    double t = std::trunc(*d);
    if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max()) {
        return fallback;
    }
    return static_cast<int>(t);
}

double get_double(const std::string& key, double fallback) {
    auto d = finite_number(Storage::get_value(key));
    return d ? *d : fallback;
}

bool get_bool(const std::string& key, bool fallback) {
    nlohmann::json v = Storage::get_value(key);
    return v.is_boolean() ? v.get<bool>() : fallback;
}

std::string get_string(const std::string& key, const std::string& fallback) {
    nlohmann::json v = Storage::get_value(key);
    return v.is_string() ? v.get<std::string>() : fallback;
}

}  // namespace xq::store
