// Storage: loading with backup fallback, changes applied to a copy, and the atomic write.
//   1. state and logging
//   2. loading
//   3. atomic write
//   4. public operations
#include "persistence/storage.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "persistence/save_file.h"

namespace xq {

namespace {

// ---- 1. state and logging -------------------------------------------------------------

struct StoreState {
    std::string dir;
    Storage::Json data = Storage::Json::object();
    bool loaded = false;
    int writes = 0;
    // The exact text of save.json as this run last read or wrote it; a file that still
    // holds it is known to be a good object without parsing it again.
    std::optional<std::string> disk_text;
    std::function<void(const std::string&)> sink;
};

StoreState& st() {
    static StoreState s;
    return s;
}

void warn(const std::string& line) {
    if (st().sink) {
        st().sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

std::string path_of(const char* name) {
    if (st().dir.empty()) return name;
    return (std::filesystem::path(st().dir) / name).string();
}

// ---- 3. atomic write ------------------------------------------------------------------

// The store's text, or nothing when `obj` could not be read back (too deep). Strings that
// are not valid UTF-8 cannot be stored as they are; they are written with replacement
// characters and `*normalized` receives what the file then holds.
std::optional<std::string> serialize(const Storage::Json& obj,
                                     std::optional<Storage::Json>* normalized) {
    if (save_file::value_nesting(obj) > save_file::MAX_NESTING) return std::nullopt;
    try {
        return obj.dump();
    } catch (const nlohmann::json::type_error&) {
        std::string text = obj.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        *normalized = save_file::parse_object(text);
        if (!*normalized) return std::nullopt;
        return text;
    }
}

// Writes `obj` as the new save.json, keeping the previous good file as save.json.bak. On
// success `*stored` is what the file now holds.
bool atomic_write(const Storage::Json& obj, Storage::Json* stored) {
    const std::string main_path = path_of("save.json");
    const std::string tmp_path = path_of("save.json.tmp");
    const std::string bak_path = path_of("save.json.bak");
    const std::string bak_tmp_path = path_of("save.json.bak.tmp");

    std::optional<Storage::Json> normalized;
    std::optional<std::string> text = serialize(obj, &normalized);
    if (!text) {
        warn("存档临时文件写入不完整");
        return false;
    }
    if (!st().dir.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(st().dir, ignored);
    }

    bool open_failed = false;
    std::string error;
    if (!save_file::write_text(tmp_path, *text, &open_failed, &error)) {
        warn(open_failed ? "存档临时文件无法写入：" + error : "存档临时文件写入不完整");
        return false;
    }
    // Byte-for-byte read-back: stronger than re-parsing and cheaper.
    std::optional<std::string> back = save_file::read_text(tmp_path);
    if (!back || *back != *text) {
        warn("存档临时文件写入不完整");
        return false;
    }

    // Back up the current file only when it is good, so a damaged save.json never
    // overwrites the last good backup.
    std::optional<std::string> current = save_file::read_text(main_path);
    if (current && (current == st().disk_text || save_file::parse_object(*current))) {
        if (!save_file::write_text(bak_tmp_path, *current, &open_failed, &error) ||
            !save_file::replace_file(bak_tmp_path, bak_path, &error)) {
            warn("存档备份失败：" + error);
            return false;
        }
    }

    if (!save_file::replace_file(tmp_path, main_path, &error)) {
        warn("存档原子替换失败：" + error);
        return false;
    }
    st().disk_text = std::move(text);
    ++st().writes;
    *stored = normalized ? std::move(*normalized) : obj;
    return true;
}

// ---- 2. loading -----------------------------------------------------------------------

void ensure_loaded() {
    StoreState& s = st();
    if (s.loaded) return;
    s.loaded = true;
    s.data = Storage::Json::object();
    s.disk_text.reset();

    if (auto text = save_file::read_text(path_of("save.json"))) {
        if (auto obj = save_file::parse_object(*text)) {
            s.data = std::move(*obj);
            s.disk_text = std::move(text);
            return;
        }
    }
    if (auto backup = save_file::read_object(path_of("save.json.bak"))) {
        // Recreate save.json from the backup at once. Even if that fails the backup's
        // values are on disk, so the cache may hold them.
        Storage::Json stored;
        if (atomic_write(*backup, &stored)) {
            s.data = std::move(stored);
        } else {
            s.data = std::move(*backup);
        }
    }
}

}  // namespace

// ---- 4. public operations -------------------------------------------------------------

void Storage::set_data_dir(const std::string& dir) {
    StoreState& s = st();
    s.dir = dir;
    s.loaded = false;
    s.data = Json::object();
    s.disk_text.reset();
}

const std::string& Storage::data_dir() {
    return st().dir;
}

Storage::Json Storage::get_value(const std::string& key, const Json& fallback) {
    ensure_loaded();
    auto it = st().data.find(key);
    return it == st().data.end() ? fallback : *it;
}

void Storage::set_value(const std::string& key, const Json& value) {
    (void)set_values({{key, value}});
}

bool Storage::set_values(const std::map<std::string, Json>& values) {
    ensure_loaded();
    if (values.empty()) return true;
    Json next = st().data;
    for (const auto& [key, value] : values) next[key] = value;
    Json stored;
    if (!atomic_write(next, &stored)) return false;
    st().data = std::move(stored);
    return true;
}

bool Storage::has_key(const std::string& key) {
    ensure_loaded();
    return st().data.contains(key);
}

void Storage::erase_key(const std::string& key) {
    ensure_loaded();
    if (!st().data.contains(key)) return;
    Json next = st().data;
    next.erase(key);
    Json stored;
    if (atomic_write(next, &stored)) st().data = std::move(stored);
}

void Storage::set_log_sink(std::function<void(const std::string&)> sink) {
    st().sink = std::move(sink);
}

int Storage::write_count() {
    return st().writes;
}

}  // namespace xq
