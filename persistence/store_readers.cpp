// Typed readers over Storage, under the one rule of persistence/json_values.h (3 and 3.0
// are the integer 3; 2.7 is no integer); a value that cannot be read sensibly -- another
// type, a fraction where an integer is wanted, a number out of the int range -- gives the
// reader's default.
#include <limits>

#include "persistence/json_values.h"
#include "persistence/storage.h"

namespace xq::store {

int get_int(const std::string& key, int fallback) {
    const auto n = json_value::integer_in(Storage::get_value(key), std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max());
    return n ? static_cast<int>(*n) : fallback;
}

double get_double(const std::string& key, double fallback) {
    return json_value::real(Storage::get_value(key)).value_or(fallback);
}

bool get_bool(const std::string& key, bool fallback) {
    return json_value::boolean(Storage::get_value(key)).value_or(fallback);
}

std::string get_string(const std::string& key, const std::string& fallback) {
    nlohmann::json v = Storage::get_value(key);
    return v.is_string() ? v.get<std::string>() : fallback;
}

}  // namespace xq::store
