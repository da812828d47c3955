#pragma once
// MemoryFileSystem: the store's files in memory, with what a real disk does on a power cut.
// Tests and fuzz targets use it to refuse chosen operations and to cut the power after
// any number of operations.
//
// Each name points at a file; a file's data become durable when it is written with
// `durable`, and a folder's names (creations, renames, removals) when the folder is synced.
// `power_cut()` throws away everything that was not yet durable, as a restart after a
// power loss would find the disk.
#include <map>
#include <memory>
#include <string>

#include "persistence/file_system.h"

namespace xq {

class MemoryFileSystem : public FileSystem {
  public:
    ReadResult read(const std::string& path, std::size_t max_bytes) override;
    bool write(const std::string& path, const std::string& text, bool durable, bool* open_failed,
               std::string* error) override;
    bool rename(const std::string& from, const std::string& to, std::string* error) override;
    bool sync_folder(const std::string& dir, std::string* error) override;
    void make_folders(const std::string&) override {}
    bool remove(const std::string& path) override;
    std::vector<std::string> list(const std::string& dir) override;

    // Test set-up: a file that is durable at once.
    void put(const std::string& path, const std::string& text);
    // The current content of `path`, or nullptr when there is none.
    const std::string* content(const std::string& path) const;
    // Reading `path` fails with `error` (permissions, an I/O error) until cleared with "".
    void refuse_reads(const std::string& path, const std::string& error);
    // Writing or renaming onto `path` fails with `error` until cleared with "".
    void refuse_changes(const std::string& path, const std::string& error);
    // After `ops` more changing operations (write, rename, folder sync, removal) the power
    // goes: that operation and every later one fails until power_cut() is called.
    void lose_power_after(int ops) { _ops_left = ops; }
    bool powered() const { return _ops_left != 0; }
    // Back to what the disk durably held; the power is on again.
    void power_cut();
    int changing_ops() const { return _ops; }

  private:
    struct File {
        std::string data;
        std::string durable_data;
    };
    using Names = std::map<std::string, std::shared_ptr<File>>;
    bool use_power(std::string* error);

    Names _names;          // what the running system sees
    Names _durable_names;  // what a restart after a power cut would see
    std::map<std::string, std::string> _refused;
    std::map<std::string, std::string> _frozen;
    int _ops_left = -1;  // -1: never
    int _ops = 0;
};

}  // namespace xq
