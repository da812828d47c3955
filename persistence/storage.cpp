// Storage: loading with backup fallback, changes applied to a copy, and the atomic write.
//   1. state and logging
//   2. keeping damaged files
//   3. atomic write
//   4. loading, and waiting out an unreadable file
//   5. public operations
#include "persistence/storage.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>

#include "persistence/file_system.h"
#include "persistence/save_file.h"

namespace xq {

namespace {

using Read = FileSystem::ReadStatus;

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
    FileSystem* fs = nullptr;
    std::function<std::int64_t()> clock;
    // Set while save.json exists but cannot be read: why. Nothing is written meanwhile.
    std::optional<std::string> blocked;
    // Changes made while blocked (a null optional is an erased key), applied again over
    // the file's content once it can be read.
    std::map<std::string, std::optional<Storage::Json>> pending;
    std::string notice;
};

StoreState& st() {
    static StoreState s;
    return s;
}

FileSystem& fs() {
    static PosixFileSystem posix;
    return st().fs ? *st().fs : posix;
}

void warn(const std::string& line) {
    if (st().sink) {
        st().sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

std::string path_of(const std::string& name) {
    if (st().dir.empty()) return name;
    return st().dir.back() == '/' ? st().dir + name : st().dir + "/" + name;
}

FileSystem::ReadResult read_file(const char* name) {
    return fs().read(path_of(name), save_file::MAX_FILE_BYTES);
}

// ---- 2. keeping damaged files ---------------------------------------------------------

constexpr const char* DAMAGED_PREFIX = "save.json.damaged-";

std::string utc_stamp(std::int64_t unix_seconds) {
    const std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves a save.json that does not parse aside under a new name and removes all but the
// newest kept copies. The path of the copy, or nothing when it could not be moved (then
// nothing may write over it).
// Same-second copies carry a number from 2 on; they sort by time, then by that number.
std::pair<std::string, int> damaged_order(const std::string& name) {
    const std::string rest = name.substr(std::string(DAMAGED_PREFIX).size());
    return {rest.substr(0, 15), rest.size() > 16 ? std::atoi(rest.c_str() + 16) : 1};
}

std::optional<std::string> keep_damaged() {
    const std::string stamp = utc_stamp(st().clock ? st().clock() : 0);
    int last_seq = 0;
    for (const std::string& n : fs().list(st().dir)) {
        if (n.rfind(DAMAGED_PREFIX, 0) != 0) continue;
        const auto [time, seq] = damaged_order(n);
        if (time == stamp) last_seq = std::max(last_seq, seq);
    }
    const std::string name =
        DAMAGED_PREFIX + stamp + (last_seq == 0 ? "" : "-" + std::to_string(last_seq + 1));
    std::string error;
    if (!fs().rename(path_of("save.json"), path_of(name), &error) ||
        !fs().sync_folder(st().dir, &error)) {
        warn("损坏的存档无法另存：" + error);
        return std::nullopt;
    }
    warn("存档无法解析，已另存为 " + path_of(name));

    std::vector<std::string> kept;
    for (const std::string& n : fs().list(st().dir)) {
        if (n.rfind(DAMAGED_PREFIX, 0) == 0) kept.push_back(n);
    }
    std::sort(kept.begin(), kept.end(), [](const std::string& a, const std::string& b) {
        return damaged_order(a) < damaged_order(b);
    });
    for (std::size_t i = 0; i + Storage::KEPT_DAMAGED_COPIES < kept.size(); ++i) {
        fs().remove(path_of(kept[i]));
    }
    return path_of(name);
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
    fs().make_folders(st().dir);

    bool open_failed = false;
    std::string error;
    if (!fs().write(tmp_path, *text, /*durable=*/true, &open_failed, &error)) {
        warn(open_failed ? "存档临时文件无法写入：" + error : "存档临时文件写入不完整");
        return false;
    }
    // Byte-for-byte read-back: stronger than re-parsing and cheaper.
    const FileSystem::ReadResult back = fs().read(tmp_path, save_file::MAX_FILE_BYTES);
    if (back.status != Read::OK || back.text != *text) {
        warn("存档临时文件写入不完整");
        return false;
    }

    // Back up the current file only when it is good, so a damaged save.json never
    // overwrites the last good backup; a damaged one is kept aside instead, and one that
    // cannot be read at all is not written over.
    const FileSystem::ReadResult current = read_file("save.json");
    if (current.status == Read::UNREADABLE) {
        st().blocked = current.error;
        warn("存档无法读取，暂不写入：" + current.error);
        return false;
    }
    if (current.status == Read::OK) {
        if (current.text == st().disk_text || save_file::parse_object(current.text)) {
            if (!fs().write(bak_tmp_path, current.text, /*durable=*/true, &open_failed, &error) ||
                !fs().rename(bak_tmp_path, bak_path, &error)) {
                warn("存档备份失败：" + error);
                return false;
            }
        } else if (!keep_damaged()) {
            return false;
        }
    }

    if (!fs().rename(tmp_path, main_path, &error)) {
        warn("存档原子替换失败：" + error);
        return false;
    }
    // The renames are durable only with the folder. Without that the new file is in place
    // but may not survive a power cut: the cache follows the file, the caller hears of a
    // failure.
    const bool synced = fs().sync_folder(st().dir, &error);
    if (!synced) warn("存档目录同步失败：" + error);
    st().disk_text = std::move(text);
    ++st().writes;
    *stored = normalized ? std::move(*normalized) : obj;
    return synced;
}

// ---- 4. loading, and waiting out an unreadable file ----------------------------------

std::optional<Storage::Json> usable_backup() {
    const FileSystem::ReadResult bak = read_file("save.json.bak");
    if (bak.status != Read::OK) return std::nullopt;
    return save_file::parse_object(bak.text);
}

void ensure_loaded() {
    StoreState& s = st();
    if (s.loaded) return;
    s.loaded = true;
    s.data = Storage::Json::object();
    s.disk_text.reset();

    FileSystem::ReadResult main = read_file("save.json");
    if (main.status == Read::OK) {
        if (auto obj = save_file::parse_object(main.text)) {
            s.data = std::move(*obj);
            s.disk_text = std::move(main.text);
            return;
        }
    }
    std::optional<Storage::Json> backup = usable_backup();
    if (main.status == Read::UNREADABLE) {
        // Not damage: the newest data may well be in there. Run on the backup's content
        // and leave every file as it is.
        s.blocked = main.error;
        warn("存档无法读取，暂不写入：" + main.error);
        if (backup) s.data = std::move(*backup);
        return;
    }
    if (main.status == Read::OK) {  // read, but not the store's object
        std::optional<std::string> copy = keep_damaged();
        if (!copy) {
            s.blocked = "损坏的存档无法另存";
            if (backup) s.data = std::move(*backup);
            return;
        }
        if (!backup) {
            s.notice = "旧存档无法读取，已另存为 " + *copy;
            return;
        }
    }
    if (backup) {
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

// While blocked, looks at save.json again before a change: once it reads as the store,
// its content (which may be newer than anything this run saw) becomes the cache with this
// run's changes laid over it; once it is gone or kept aside as damaged, writing is safe.
// True when the change may be written.
bool writable() {
    StoreState& s = st();
    if (!s.blocked) return true;
    FileSystem::ReadResult main = read_file("save.json");
    if (main.status == Read::UNREADABLE) {
        if (main.error != *s.blocked) warn("存档无法读取，暂不写入：" + main.error);
        s.blocked = main.error;
        return false;
    }
    if (main.status == Read::OK) {
        if (auto obj = save_file::parse_object(main.text)) {
            for (const auto& [key, value] : s.pending) {
                if (value) {
                    (*obj)[key] = *value;
                } else {
                    obj->erase(key);
                }
            }
            s.data = std::move(*obj);
            s.disk_text = std::move(main.text);
        } else if (!keep_damaged()) {
            return false;
        }
    }
    s.blocked.reset();
    s.pending.clear();
    warn("存档恢复可读写");
    return true;
}

// Writes `next` and makes it the cache once the file holds it, also when only the final
// folder sync failed.
bool write_through(const Storage::Json& next) {
    const int writes = st().writes;
    Storage::Json stored;
    const bool ok = atomic_write(next, &stored);
    if (st().writes != writes) st().data = std::move(stored);
    return ok;
}

// A change that cannot be written while blocked still takes effect for this run.
void apply_in_memory(const std::string& key, const std::optional<Storage::Json>& value) {
    if (value) {
        st().data[key] = *value;
    } else {
        st().data.erase(key);
    }
    st().pending[key] = value;
}

}  // namespace

// ---- 5. public operations -------------------------------------------------------------

void Storage::set_data_dir(const std::string& dir) {
    StoreState& s = st();
    s.dir = dir;
    s.loaded = false;
    s.data = Json::object();
    s.disk_text.reset();
    s.blocked.reset();
    s.pending.clear();
    s.notice.clear();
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
    if (!writable()) {
        for (const auto& [key, value] : values) apply_in_memory(key, value);
        return false;
    }
    Json next = st().data;
    for (const auto& [key, value] : values) next[key] = value;
    return write_through(next);
}

bool Storage::has_key(const std::string& key) {
    ensure_loaded();
    return st().data.contains(key);
}

void Storage::erase_key(const std::string& key) {
    ensure_loaded();
    if (!st().data.contains(key)) return;
    if (!writable()) {
        apply_in_memory(key, std::nullopt);
        return;
    }
    Json next = st().data;
    next.erase(key);
    (void)write_through(next);
}

void Storage::set_log_sink(std::function<void(const std::string&)> sink) {
    st().sink = std::move(sink);
}

void Storage::log(const std::string& line) {
    warn(line);
}

int Storage::write_count() {
    return st().writes;
}

void Storage::set_file_system(FileSystem* fs) {
    st().fs = fs;
    set_data_dir(st().dir);
}

void Storage::set_wall_clock(std::function<std::int64_t()> unix_seconds) {
    st().clock = std::move(unix_seconds);
}

std::string Storage::take_startup_notice() {
    ensure_loaded();
    return std::exchange(st().notice, std::string());
}

}  // namespace xq
