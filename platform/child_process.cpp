/*
 * Runs a helper program with its stdin and stdout connected to this process through pipes, and
 * sees that it is ended and reaped. start finds nothing by itself; start_command first resolves
 * the name through PATH. Both pipe ends kept here are non-blocking, so reads and writes wait in
 * poll against a deadline. The child leads its own process group, and its pid stays valid for
 * signals until reap collects it, which is why exit checks leave the child waitable and _reaped
 * guards each later use.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace xq {

namespace {

// Resetting to -1 makes a second close harmless; otherwise it could hit a descriptor number that
// has since been reused.
void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Blocks SIGPIPE for this thread while alive; a SIGPIPE raised by a write to a closed pipe
// is then consumed instead of ending the whole program.
class SigpipeGuard {
  public:
    SigpipeGuard() {
        sigemptyset(&_set);
        sigaddset(&_set, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &_set, &_old);
    }
    ~SigpipeGuard() {
        if (_raised) {
            timespec zero{0, 0};
            // The pending SIGPIPE is taken off before the old mask returns, since unblocking would
            // deliver it. The zero timeout keeps this from waiting once none is left.
            while (sigtimedwait(&_set, nullptr, &zero) > 0) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &_old, nullptr);
    }
    void raised() { _raised = true; }

  private:
    sigset_t _set{}, _old{};
    bool _raised = false;
};

}  // namespace

// The steady clock does not jump when the wall clock is set, so deadlines built on it hold.
std::int64_t steady_now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool is_executable_file(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    // Directories can carry execute permission too, hence the regular-file test.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return ::access(path.c_str(), X_OK) == 0;
}

std::string find_program(const std::string& name) {
    if (name.empty()) return {};
    // A name with a slash is a path already and is returned unchecked; start tests it.
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        // An empty entry, as in "/bin::/usr/bin", means the current directory.
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + name;
        if (is_executable_file(candidate)) return candidate;
        if (colon == std::string_view::npos) return {};
        dirs.remove_prefix(colon + 1);
    }
}

std::unique_ptr<ChildProcess> ChildProcess::start_command(const std::vector<std::string>& argv,
                                                          std::string* error) {
    if (argv.empty()) {
        if (error) *error = "no program";
        return nullptr;
    }
    const std::string path = find_program(argv.front());
    if (path.empty()) {
        if (error) *error = "no such program: " + argv.front();
        return nullptr;
    }
    return start(path, std::vector<std::string>(argv.begin() + 1, argv.end()), error);
}

std::unique_ptr<ChildProcess> ChildProcess::start(const std::string& path,
                                                  const std::vector<std::string>& args,
                                                  std::string* error) {
    auto fail = [error](const std::string& why) -> std::unique_ptr<ChildProcess> {
        if (error) *error = why;
        return nullptr;
    };
    if (!is_executable_file(path)) return fail("not an executable file: " + path);

    int in_pipe[2], out_pipe[2];
    // Close-on-exec keeps the original pipe ends out of the child; the dup2 copies on stdin and
    // stdout lose the flag. If the child inherited the write end of its own stdin, it would never
    // see end of input.
    if (::pipe2(in_pipe, O_CLOEXEC) != 0) return fail(std::strerror(errno));
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) {
        // Saved first, because close may change errno.
        const int e = errno;
        ::close(in_pipe[0]);
        ::close(in_pipe[1]);
        return fail(std::strerror(e));
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // The child starts with default signal handling whatever this program changed, as the
    // leader of a new process group (see the header).
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all_default;
    sigemptyset(&none);
    sigemptyset(&all_default);
    // An ignored signal stays ignored across exec, so SIGPIPE is reset explicitly; the empty mask
    // likewise replaces the inherited one.
    sigaddset(&all_default, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all_default);
    // Group 0 means a new group numbered like the child's pid, which lets kill(-pid) reach the
    // child and its helpers.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> argv;
    // The program path becomes argv[0], so args must not contain it. The pointers borrow from path
    // and args, which outlive the spawn call.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    // posix_spawn returns the error number rather than setting errno.
    if (rc != 0) {
        ::close(in_pipe[1]);
        ::close(out_pipe[0]);
        return fail(std::strerror(rc));
    }
    ::fcntl(in_pipe[1], F_SETFL, ::fcntl(in_pipe[1], F_GETFL) | O_NONBLOCK);
    ::fcntl(out_pipe[0], F_SETFL, ::fcntl(out_pipe[0], F_GETFL) | O_NONBLOCK);

    std::unique_ptr<ChildProcess> child(new ChildProcess());
    child->_pid = pid;
    child->_in = in_pipe[1];
    child->_out = out_pipe[0];
    return child;
}

// Kills without a grace period; reaping afterwards leaves no zombie behind.
ChildProcess::~ChildProcess() {
    close_pipes();
    if (!_reaped && _pid > 0) {
        kill();
        reap();
    }
}

// The deadline covers the whole of data, but is checked only when the pipe takes no more, so a
// timeout of 0 still writes what fits. On false, part of the data may already have been sent.
bool ChildProcess::write_all(std::string_view data, int timeout_ms) {
    if (_in < 0) return false;
    SigpipeGuard guard;
    const std::int64_t deadline = steady_now_ms() + timeout_ms;
    while (!data.empty()) {
        const ssize_t n = ::write(_in, data.data(), data.size());
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) {
            guard.raised();
            return false;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        const std::int64_t left = deadline - steady_now_ms();
        if (left <= 0) return false;
        // After an interrupted poll the loop tries the write again and works out the remaining
        // time afresh.
        pollfd p{_in, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
        if (p.revents & (POLLERR | POLLHUP)) return false;
    }
    return true;
}

// Appends to out and leaves its earlier content alone. One read at most delivers data, so DATA can
// mean fewer than max_bytes.
ChildProcess::ReadStatus ChildProcess::read_some(std::string& out, std::size_t max_bytes,
                                                 int timeout_ms) {
    if (_out < 0) return ReadStatus::CLOSED;
    pollfd p{_out, POLLIN, 0};
    // A negative timeout would make poll wait forever, so it counts as 0.
    const int r = ::poll(&p, 1, timeout_ms < 0 ? 0 : timeout_ms);
    if (r == 0 || (r < 0 && errno == EINTR)) return ReadStatus::TIMEOUT;
    if (r < 0) return ReadStatus::CLOSED;
    const std::size_t old = out.size();
    out.resize(old + max_bytes);
    ssize_t n;
    do {
        n = ::read(_out, out.data() + old, max_bytes);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        out.resize(old + static_cast<std::size_t>(n));
        return ReadStatus::DATA;
    }
    // Takes back the space added for the read, as nothing arrived.
    out.resize(old);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadStatus::TIMEOUT;
    return ReadStatus::CLOSED;
}

bool ChildProcess::write_line(std::string_view line, int timeout_ms) {
    std::string data(line);
    data += '\n';
    return write_all(data, timeout_ms);
}

std::optional<std::string> ChildProcess::read_line(int timeout_ms) {
    const std::int64_t deadline = steady_now_ms() + std::max(0, timeout_ms);
    std::string chunk;
    while (true) {
        // Queued lines go out before the closed check, so those received before the end of output
        // are not lost. With a timeout of 0 only such lines are returned; the pipe is not read.
        if (auto line = _lines.next()) return line;
        if (output_closed()) return std::nullopt;
        const std::int64_t left = deadline - steady_now_ms();
        if (left <= 0) return std::nullopt;
        chunk.clear();
        switch (read_some(chunk, 65536, static_cast<int>(left))) {
            case ReadStatus::DATA:
                _lines.feed(chunk);
                break;
            case ReadStatus::CLOSED:
                _eof = true;
                // Queues an unterminated last line, which the next pass of the loop returns.
                _lines.finish();
                break;
            case ReadStatus::TIMEOUT:
                break;
        }
    }
}

bool ChildProcess::has_exited() const {
    if (_reaped || _pid <= 0) return true;
    siginfo_t info{};
    // WNOWAIT leaves the child unreaped, so its pid cannot be reused before reap. While it still
    // runs, the call succeeds and si_pid stays 0. A failed call counts as exited, which ends the
    // polling loops.
    if (::waitid(P_PID, static_cast<id_t>(_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        return true;
    }
    return info.si_pid == _pid;
}

void ChildProcess::kill() {
    // The negative pid addresses the whole group. After reaping, the number could belong to
    // another process, hence the check.
    if (!_reaped && _pid > 0) ::kill(-_pid, SIGKILL);
}

void ChildProcess::close_input() {
    close_fd(_in);
}

void ChildProcess::close_pipes() {
    close_fd(_in);
    close_fd(_out);
    _eof = true;
}

void ChildProcess::reap() {
    if (_reaped || _pid <= 0) return;
    ::kill(-_pid, SIGKILL);  // helpers left in the group; the child is unreaped, its id ours
    int status = 0;
    // Blocks until the child is collected, retrying when a signal interrupts the wait.
    while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
    }
    _reaped = true;
}

void ChildProcess::stop(int grace_ms) {
    // Closing the pipes first gives the child end of input, its cue to leave within the grace
    // time.
    close_pipes();
    if (_reaped || _pid <= 0) return;
    const std::int64_t deadline = steady_now_ms() + std::max(0, grace_ms);
    while (!has_exited() && steady_now_ms() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Also done when the child left in time, since helpers in its group may still run.
    kill();
    reap();
}

std::optional<int> ChildProcess::wait_for_exit(int timeout_ms) {
    if (_reaped || _pid <= 0) return std::nullopt;
    const std::int64_t deadline = steady_now_ms() + std::max(0, timeout_ms);
    while (!has_exited() && steady_now_ms() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Decided before the kill below, so a child ended by that kill after a timeout yields no
    // status.
    const bool ended = has_exited();
    std::optional<int> status;
    if (ended) {
        siginfo_t info{};
        // WNOWAIT: the pid stays reserved until reap() below.
        if (::waitid(P_PID, static_cast<id_t>(_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == _pid) {
            // Packed like a waitpid status: exit code 3 gives 3 << 8 = 768, death by signal 9
            // gives 9.
            status =
                info.si_code == CLD_EXITED ? (info.si_status & 0xff) << 8 : info.si_status & 0x7f;
        }
    }
    kill();
    reap();
    return status;
}

void ChildProcess::kill_pid(int pid) {
    // Needs the pid of a group leader, such as start creates; 0 would signal the caller's own
    // group.
    if (pid > 0) ::kill(-pid, SIGKILL);
}

}  // namespace xq
