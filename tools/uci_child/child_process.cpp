/*
 * Runs a program with pipes on its standard input and output and exchanges text lines with it.
 * start creates the pipes, forks and waits to learn whether the exec worked; write_line and
 * read_line then use the two descriptors kept in the object. Bytes that arrive beyond the current
 * line stay in the buffer for the next read. stop closes the pipes and reaps the child, and the
 * destructor calls it too.
 */
#include "tools/uci_child/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

namespace xq::tools {

namespace {
// A longer run without a newline is returned in pieces of this size, the rest following as further
// lines, which bounds how far the search for a newline can grow.
constexpr std::size_t MAX_LINE = 64 * 1024;
}

ChildProcess::~ChildProcess() {
    stop(std::chrono::milliseconds(200));
}

bool ChildProcess::start(const std::vector<std::string>& argv) {
    if (running() || argv.empty()) return false;
    // A child that dies must show up as a failed write, not end this process.
    std::signal(SIGPIPE, SIG_IGN);
    int in_pipe[2], out_pipe[2], err_pipe[2];
    // Close-on-exec keeps the original descriptors out of the new program; the copies made by dup2
    // do not carry the flag, so its standard streams stay open.
    if (pipe2(in_pipe, O_CLOEXEC) != 0) return false;
    if (pipe2(out_pipe, O_CLOEXEC) != 0) {
        close(in_pipe[0]);
        close(in_pipe[1]);
        return false;
    }
    // Reports a failed exec to the parent: closes on a successful exec.
    if (pipe2(err_pipe, O_CLOEXEC) != 0) {
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1]}) close(fd);
        return false;
    }
    // Built before the fork, so that the child has no memory to allocate between fork and exec.
    // The pointers refer to argv's strings and the list must end in a null.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
            close(fd);
        return false;
    }
    if (pid == 0) {
        dup2(in_pipe[0], STDIN_FILENO);
        dup2(out_pipe[1], STDOUT_FILENO);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, STDERR_FILENO);
        execvp(args[0], args.data());
        const int e = errno;
        [[maybe_unused]] ssize_t n = write(err_pipe[1], &e, sizeof e);
        _exit(127);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    // The parent must drop its own write ends: with this one open the read below would never see
    // the end of the pipe, and with the output one open a finished child would not show as end of
    // file.
    close(err_pipe[1]);
    int exec_errno = 0;
    // Waits for the exec: zero bytes mean the pipe closed on success, while an error number means
    // the exec failed.
    const ssize_t n = read(err_pipe[0], &exec_errno, sizeof exec_errno);
    close(err_pipe[0]);
    // Stored before the result is checked, because stop needs them to close the pipes and reap a
    // child whose exec failed.
    _pid = pid;
    _to_child = in_pipe[1];
    _from_child = out_pipe[0];
    _buffer.clear();
    _eof = false;
    if (n > 0) {
        stop(std::chrono::milliseconds(0));
        return false;
    }
    return true;
}

bool ChildProcess::write_line(const std::string& line) {
    if (_to_child < 0) return false;
    const std::string data = line + "\n";
    std::size_t done = 0;
    // A pipe may accept only part of the data, so the rest is sent in further rounds.
    while (done < data.size()) {
        const ssize_t n = ::write(_to_child, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto nl = _buffer.find('\n');
        // The buffer is checked before the pipe. If it holds "a\r\nb", this returns "a" and leaves
        // "b" until its newline arrives.
        if (nl != std::string::npos || _buffer.size() >= MAX_LINE) {
            const std::size_t cut = nl != std::string::npos ? nl : MAX_LINE;
            std::string line = _buffer.substr(0, cut);
            _buffer.erase(0, nl != std::string::npos ? cut + 1 : cut);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        if (_eof || _from_child < 0) return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Time left is worked out anew each round, so output without a newline cannot extend the
        // deadline. Text received so far stays buffered.
        if (left.count() <= 0) return std::nullopt;
        pollfd p{_from_child, POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t n = ::read(_from_child, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            _eof = true;
            continue;
        }
        _buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

void ChildProcess::stop(std::chrono::milliseconds grace) {
    // Closing its input gives the child an end of file, the cue on which it may leave by itself.
    if (_to_child >= 0) close(_to_child);
    if (_from_child >= 0) close(_from_child);
    _to_child = _from_child = -1;
    if (_pid <= 0) return;
    const auto deadline = std::chrono::steady_clock::now() + grace;
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(_pid, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, so it counts as gone.
        if (r == _pid || (r < 0 && errno == ECHILD)) {
            _pid = -1;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The child has not been reaped yet, so its pid cannot have passed to another process.
    kill(_pid, SIGKILL);
    waitpid(_pid, &status, 0);
    _pid = -1;
}

}  // namespace xq::tools
