#pragma once
// A child process spoken to by lines over its standard input and output (POSIX), for the
// desktop tools and tests that talk to UCI engines. The command is an argument vector run
// without a shell, so nothing in it is interpreted.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace xq::tools {

class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] (looked up on PATH when it has no slash). False when it cannot start.
    bool start(const std::vector<std::string>& argv);
    bool running() const { return _pid > 0; }
    pid_t pid() const { return _pid; }

    // Writes one line (a newline is added). False when the child's input is closed.
    bool write_line(const std::string& line);
    // The next line of output without its newline, or nothing when the child closed its
    // output or no full line came within the timeout. Lines longer than 64 KiB are cut.
    std::optional<std::string> read_line(std::chrono::milliseconds timeout);
    // Closes the pipes, waits up to `grace` for the child to leave, then kills it (by its
    // own pid) and reaps it.
    void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(500));

  private:
    pid_t _pid = -1;
    int _to_child = -1;
    int _from_child = -1;
    std::string _buffer;
    bool _eof = false;
};

}  // namespace xq::tools
