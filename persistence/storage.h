#pragma once
// Storage: the one key-value store of the game, a JSON object kept in save.json in the
// per-user data folder. Read once per run and cached; every change rewrites the whole
// file through save.json.tmp after backing up the last good file to save.json.bak, so an
// interrupted write never leaves the player without a readable save. The cache only
// ever holds what is on disk.
//
// Static state, main thread only. `set_data_dir` is called once at start (tests call it
// per case with a temporary folder; it also drops the cache).
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace xq {

class Storage {
  public:
    using Json = nlohmann::json;

    static void set_data_dir(const std::string& dir);
    static const std::string& data_dir();

    static Json get_value(const std::string& key, const Json& fallback = Json());
    static void set_value(const std::string& key, const Json& value);
    static bool set_values(const std::map<std::string, Json>& values);
    static bool has_key(const std::string& key);
    static void erase_key(const std::string& key);

    // Diagnostic log sink (warnings of failed writes); stderr by default.
    static void set_log_sink(std::function<void(const std::string&)> sink);
    // Number of successful file writes this run (tests and benchmarks use it).
    static int write_count();
};

// Typed readers that tolerate missing or wrongly typed values by returning the default.
namespace store {
int get_int(const std::string& key, int fallback);
double get_double(const std::string& key, double fallback);
bool get_bool(const std::string& key, bool fallback);
std::string get_string(const std::string& key, const std::string& fallback);
}  // namespace store

}  // namespace xq
