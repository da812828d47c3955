#pragma once
// Storage: the one key-value store of the game, a JSON object kept in save.json in the
// per-user data folder. Read once per run and cached; every change rewrites the whole
// file through save.json.tmp after backing up the last good file to save.json.bak, so an
// interrupted write never leaves the player without a readable save. Each step is made
// durable (the file synced before its rename, the folder after), so a power cut right after
// a write keeps it. The cache holds what is on disk, with one exception: while save.json
// exists but cannot be read (permissions, an I/O error, too large, not a regular file) it
// is left untouched, the game runs on the last good content in memory, and no write goes
// through until the file can be read again or is gone.
//
// A save.json that reads but does not parse is kept beside the store as
// save.json.damaged-<UTC time> (the newest few) before anything writes over it; when there
// was no usable backup either, `take_startup_notice` tells the player once.
//
// Static state, main thread only. `set_data_dir` is called once at start (tests call it
// per case with a temporary folder; it also drops the cache).
#include <cstdint>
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
    // Writes one diagnostic line to that sink (other core parts log through it too).
    static void log(const std::string& line);
    // Number of successful file writes this run (tests and benchmarks use it).
    static int write_count();

    // The files the store works on; null restores the real file system. Drops the cache.
    static void set_file_system(class FileSystem* fs);
    // Unix seconds for the names of kept damaged files (unset: they are named from 0).
    static void set_wall_clock(std::function<std::int64_t()> unix_seconds);
    // The message for the menu when the old save could not be read and there was no backup
    // to fall back on, naming the kept copy; "" otherwise. Given once per run.
    static std::string take_startup_notice();

    // How many damaged copies are kept; older ones are removed.
    static constexpr int KEPT_DAMAGED_COPIES = 3;
};

// Typed readers that tolerate missing or wrongly typed values by returning the default.
namespace store {
int get_int(const std::string& key, int fallback);
double get_double(const std::string& key, double fallback);
bool get_bool(const std::string& key, bool fallback);
std::string get_string(const std::string& key, const std::string& fallback);
}  // namespace store

}  // namespace xq
