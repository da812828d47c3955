/*
 * Takes an flock on one file in the data folder while the object is constructed and keeps it until
 * destruction. The outcome is settled once, in the constructor: the status starts as UNAVAILABLE
 * and changes only when flock answers. A holder writes its process id into the file, and a refused
 * copy reads it back for its message.
 */
#include "persistence/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace xq {

namespace {
// Reads at most 31 bytes, so the zeroed buffer stays terminated; "4242\n" gives 4242. An empty
// file, text without a leading number or an id of 4194304 or more gives 0, meaning unknown.
int pid_in(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    const long pid = std::strtol(buf, nullptr, 10);
    return pid > 0 && pid < (1L << 22) ? static_cast<int>(pid) : 0;
}
}  // namespace

DataDirLock::DataDirLock(const std::string& dir) {
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::create_directories(dir, ignored);
    const std::string path = (std::filesystem::path(dir.empty() ? "." : dir) / FILE_NAME).string();
    // Not through a link: the file it names would be emptied and given this process's id.
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (_fd < 0) {
        _error = path + ": " + std::strerror(errno);
        return;
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            _status = Status::BUSY;
            _holder_pid = pid_in(_fd);
        } else {
            _error = path + ": " + std::strerror(err);
        }
        ::close(_fd);
        // Keeps the destructor from closing this number again, when it may already belong to
        // another file.
        _fd = -1;
        return;
    }
    // Set before the id is written, so error() can be non-empty while the lock is held; judge by
    // status().
    _status = Status::HELD;
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(_fd, 0) != 0 || ::pwrite(_fd, pid.data(), pid.size(), 0) < 0) {
        // The lock itself holds; only the id for another copy's message is missing.
        _error = path + ": " + std::strerror(errno);
    }
}

DataDirLock::~DataDirLock() {
    if (_fd >= 0) ::close(_fd);
}

std::string DataDirLock::busy_message() const {
    std::string who = _holder_pid > 0 ? "（进程 " + std::to_string(_holder_pid) + "）" : "";
    return "青岚弈苑已在运行" + who + "：同一个数据文件夹只能由一局游戏使用，这一份不再启动。";
}

}  // namespace xq
