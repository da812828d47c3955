#pragma once
// DataDirLock: one running game per data folder. Two copies of the game on one folder would
// each keep their own cached store and write older data over newer, so the first copy takes
// the lock and a second one learns who holds it and stops before touching anything.
//
// The lock is a kernel lock (flock) on the file qinglan.lock, which also holds the holder's
// process id for the message. The kernel drops the lock when its holder ends in any way, so
// a lock file left by a crashed or killed game is stale by construction: the next start
// takes it over. The file is never removed (removing it would let two starts each lock a
// different file).
#include <string>

namespace xq {

class DataDirLock {
  public:
    static constexpr const char* FILE_NAME = "qinglan.lock";
    enum class Status {
        HELD,         // this process holds the folder
        BUSY,         // another running process holds it (`holder_pid`)
        UNAVAILABLE,  // no lock could be made (read-only folder, ...): `error`
    };

    // Creates the folder when needed and tries to take its lock at once, without waiting.
    explicit DataDirLock(const std::string& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    Status status() const { return _status; }
    int holder_pid() const { return _holder_pid; }
    const std::string& error() const { return _error; }
    // The line a second copy prints before it ends.
    std::string busy_message() const;

  private:
    int _fd = -1;
    Status _status = Status::UNAVAILABLE;
    int _holder_pid = 0;
    std::string _error;
};

}  // namespace xq
