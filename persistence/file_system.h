#pragma once
// FileSystem: the few file operations the store is built from, behind an interface so that
// tests can refuse any of them and cut the power between any two (MemoryFileSystem).
// PosixFileSystem is the real one.
//
// Durability follows POSIX: written data survive a power cut only once the file was
// synced, and a created, renamed or removed name only once its folder was synced.
#include <cstddef>
#include <string>
#include <vector>

namespace xq {

class FileSystem {
  public:
    enum class ReadStatus {
        OK,
        MISSING,     // no such file: nothing to lose by writing one
        UNREADABLE,  // present but not readable as the store's file (see `error`)
    };
    struct ReadResult {
        ReadStatus status = ReadStatus::MISSING;
        std::string text;
        std::string error;
    };

    virtual ~FileSystem() = default;
    // The whole content of a regular file of at most `max_bytes`. Anything else that
    // stands at `path` (a folder, a FIFO, a device, a larger file) is UNREADABLE, and
    // reading never blocks.
    virtual ReadResult read(const std::string& path, std::size_t max_bytes) = 0;
    // Creates `path` afresh with `text` (whatever stood there is replaced, never written
    // through); with `durable` the data are on the disk when it returns. `open_failed`
    // tells a file that could not even be made.
    virtual bool write(const std::string& path, const std::string& text, bool durable,
                       bool* open_failed, std::string* error) = 0;
    // Renames `from` onto `to`, replacing it.
    virtual bool rename(const std::string& from, const std::string& to, std::string* error) = 0;
    // Makes the folder's entries durable (names created, renamed or removed in it).
    virtual bool sync_folder(const std::string& dir, std::string* error) = 0;
    virtual void make_folders(const std::string& dir) = 0;
    virtual bool remove(const std::string& path) = 0;
    // Names (not paths) of the entries of `dir`; empty when it cannot be listed.
    virtual std::vector<std::string> list(const std::string& dir) = 0;
};

class PosixFileSystem : public FileSystem {
  public:
    ReadResult read(const std::string& path, std::size_t max_bytes) override;
    bool write(const std::string& path, const std::string& text, bool durable, bool* open_failed,
               std::string* error) override;
    bool rename(const std::string& from, const std::string& to, std::string* error) override;
    bool sync_folder(const std::string& dir, std::string* error) override;
    void make_folders(const std::string& dir) override;
    bool remove(const std::string& path) override;
    std::vector<std::string> list(const std::string& dir) override;
};

}  // namespace xq
