/*
 * Carries out the store's file operations with POSIX calls, turning failures into a status or
 * false, with errno's text where the caller passes an error string. Reading checks the opened
 * descriptor before taking any bytes, and writing replaces the name with a new file. A write with
 * `durable` syncs only the file's data; the new name needs a sync_folder call afterwards, as does
 * a rename.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "persistence/file_system.h"

namespace xq {

namespace {

std::string errno_text(int err) {
    return std::strerror(err);
}

// Owns one descriptor, so each early return closes it. Copying is disabled because two owners
// would close the same number twice.
class Fd {
  public:
    explicit Fd(int fd) : _fd(fd) {}
    ~Fd() {
        if (_fd >= 0) ::close(_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return _fd; }
    // Closes now and reports the result (a delayed write error can show up only here).
    bool close() {
        const int fd = _fd;
        // Cleared before closing, so the destructor does not close it again even when close
        // reports an error.
        _fd = -1;
        return ::close(fd) == 0;
    }

  private:
    int _fd;
};

}  // namespace

FileSystem::ReadResult PosixFileSystem::read(const std::string& path, std::size_t max_bytes) {
    ReadResult r;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        const int err = errno;
        // Only ENOENT counts as missing. A file that exists but may not be opened must not look
        // like one that can be written without loss.
        r.status = err == ENOENT ? ReadStatus::MISSING : ReadStatus::UNREADABLE;
        r.error = errno_text(err);
        return r;
    }
    // Assumed until the whole content has been read, so the error returns below need only set
    // their text.
    r.status = ReadStatus::UNREADABLE;
    struct stat st {};
    // Asks the open descriptor rather than the path, so the checks concern the very file that is
    // read, even if the name is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) {
        r.error = errno_text(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.error = "not a regular file";
        return r;
    }
    if (static_cast<std::size_t>(st.st_size) > max_bytes) {
        r.error = "file too large (" + std::to_string(st.st_size) + " bytes)";
        return r;
    }
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.error = errno_text(errno);
            return r;
        }
        // End of file; an empty file gets here at once and is OK with an empty text. Exactly
        // max_bytes is still accepted.
        if (n == 0) break;
        // The file may grow while it is read.
        if (text.size() + static_cast<std::size_t>(n) > max_bytes) {
            r.error = "file too large";
            return r;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    r.status = ReadStatus::OK;
    r.text = std::move(text);
    return r;
}

bool PosixFileSystem::write(const std::string& path, const std::string& text, bool durable,
                            bool* open_failed, std::string* error) {
    *open_failed = false;
    // The file is made afresh: whatever stood at the name goes first, so a FIFO there cannot
    // block the open until someone reads it, nor a link send the text onto the file it
    // names. O_EXCL then refuses anything that could not be removed (a folder).
    if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM) {
        *open_failed = true;
        *error = errno_text(errno);
        return false;
    }
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                 0644));
    if (fd.get() < 0) {
        *open_failed = true;
        *error = errno_text(errno);
        return false;
    }
    // From here on a failure leaves open_failed false: the file was made, though its text may be
    // incomplete.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            *error = errno_text(errno);
            return false;
        }
        // write may take only part of the text, so the next round continues after the bytes
        // already accepted.
        done += static_cast<std::size_t>(n);
    }
    // Must come before the close, since it needs the open descriptor.
    if (durable && ::fsync(fd.get()) != 0) {
        *error = errno_text(errno);
        return false;
    }
    if (!fd.close()) {
        *error = errno_text(errno);
        return false;
    }
    return true;
}

bool PosixFileSystem::rename(const std::string& from, const std::string& to, std::string* error) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    // Saved first, because building the message may change errno. The text has the form "2 (No
    // such file or directory)".
    const int err = errno;
    *error = std::to_string(err) + " (" + errno_text(err) + ")";
    return false;
}

bool PosixFileSystem::sync_folder(const std::string& dir, std::string* error) {
    // Opened read-only just to have a descriptor for fsync; O_DIRECTORY refuses anything that is
    // not a folder. An empty path means the current folder.
    Fd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0) {
        *error = errno_text(errno);
        return false;
    }
    return true;
}

void PosixFileSystem::make_folders(const std::string& dir) {
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::create_directories(dir, ignored);
}

bool PosixFileSystem::remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

std::vector<std::string> PosixFileSystem::list(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    // Uses the error_code forms so that a missing folder or a failing step ends the loop instead
    // of throwing; names gathered before a failing step are still returned.
    for (std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        out.push_back(it->path().filename().string());
    }
    return out;
}

}  // namespace xq
