/*
 * Models a disk as two maps from path to shared File objects, one for the running system and one
 * for what survives a power cut. Writing and renaming change the first map, sync_folder copies one
 * folder's names into the second, and power_cut rebuilds the first from the second. Since both
 * maps can point at the same File, each File also keeps its durable text apart from its current
 * text. Changing operations first pass through use_power, which counts them and makes them fail
 * once the power is gone.
 */
#include "persistence/memory_file_system.h"

#include <algorithm>

namespace xq {

namespace {
// "/data/save.json" gives "/data"; a bare "save.json" gives the empty folder.
std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
std::string name_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// After lose_power_after(2) two operations pass and the third fails. The counter then stays at 0,
// so later ones fail too, while a negative counter is never decremented and means no limit. Failed
// attempts still count in _ops.
bool MemoryFileSystem::use_power(std::string* error) {
    ++_ops;
    if (_ops_left == 0) {
        if (error) *error = "power lost";
        return false;
    }
    if (_ops_left > 0) --_ops_left;
    return true;
}

FileSystem::ReadResult MemoryFileSystem::read(const std::string& path, std::size_t max_bytes) {
    ReadResult r;
    auto refused = _refused.find(path);
    auto it = _names.find(path);
    // Checked before the refusal, so a refused path without a file still reads as MISSING.
    if (it == _names.end()) {
        r.error = "No such file or directory";
        return r;
    }
    r.status = ReadStatus::UNREADABLE;
    if (refused != _refused.end()) {
        r.error = refused->second;
    } else if (it->second->data.size() > max_bytes) {
        r.error = "file too large";
    } else {
        r.status = ReadStatus::OK;
        r.text = it->second->data;
    }
    return r;
}

bool MemoryFileSystem::write(const std::string& path, const std::string& text, bool durable,
                             bool* open_failed, std::string* error) {
    *open_failed = false;
    if (!use_power(error)) {
        *open_failed = true;
        return false;
    }
    if (auto frozen = _frozen.find(path); frozen != _frozen.end()) {
        *open_failed = true;
        *error = frozen->second;
        return false;
    }
    auto& file = _names[path];
    if (!file) file = std::make_shared<File>();  // a new name, durable only with its folder
    file->data = text;
    // Without this the old durable text remains, and a power cut brings it back; for a new file
    // whose folder was synced, that is an empty text.
    if (durable) file->durable_data = text;
    return true;
}

bool MemoryFileSystem::rename(const std::string& from, const std::string& to, std::string* error) {
    if (!use_power(error)) return false;
    if (auto frozen = _frozen.find(to); frozen != _frozen.end()) {
        *error = frozen->second;
        return false;
    }
    auto it = _names.find(from);
    if (it == _names.end()) {
        *error = "2 (No such file or directory)";
        return false;
    }
    // Moves the File pointer, so current and durable text travel together. The durable map still
    // has the old names until sync_folder runs.
    _names[to] = it->second;
    _names.erase(from);
    return true;
}

bool MemoryFileSystem::sync_folder(const std::string& dir, std::string* error) {
    if (!use_power(error)) return false;
    auto in_dir = [&dir](const std::string& path) { return folder_of(path) == dir; };
    // Dropping the folder's old durable names first is what makes removals and renames away
    // durable; adding the current names alone would let them reappear after a power cut.
    for (auto it = _durable_names.begin(); it != _durable_names.end();) {
        it = in_dir(it->first) ? _durable_names.erase(it) : std::next(it);
    }
    for (const auto& [path, file] : _names) {
        if (in_dir(path)) _durable_names[path] = file;
    }
    return true;
}

bool MemoryFileSystem::remove(const std::string& path) {
    if (!use_power(nullptr)) return false;
    return _names.erase(path) > 0;
}

std::vector<std::string> MemoryFileSystem::list(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& [path, file] : _names) {
        if (folder_of(path) == dir) out.push_back(name_of(path));
    }
    return out;
}

void MemoryFileSystem::put(const std::string& path, const std::string& text) {
    auto file = std::make_shared<File>(File{text, text});
    _names[path] = file;
    _durable_names[path] = file;
}

const std::string* MemoryFileSystem::content(const std::string& path) const {
    auto it = _names.find(path);
    return it == _names.end() ? nullptr : &it->second->data;
}

void MemoryFileSystem::refuse_reads(const std::string& path, const std::string& error) {
    if (error.empty()) {
        _refused.erase(path);
    } else {
        _refused[path] = error;
    }
}

void MemoryFileSystem::refuse_changes(const std::string& path, const std::string& error) {
    if (error.empty()) {
        _frozen.erase(path);
    } else {
        _frozen[path] = error;
    }
}

void MemoryFileSystem::power_cut() {
    _names = _durable_names;
    // Files that only the discarded names pointed at are already gone; the rest lose any text that
    // was not written durably.
    for (auto& [path, file] : _names) file->data = file->durable_data;
    _ops_left = -1;
}

}  // namespace xq
