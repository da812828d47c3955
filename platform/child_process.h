#pragma once
// ChildProcess: one external program with pipes to its standard input and output, for the
// desktop engine back end, the match runner and the tests that drive engines. Plain
// POSIX: the program is started with posix_spawn and an argument array (never through a
// shell, so no path or argument is ever interpreted) and its standard error goes to
// /dev/null.
//
// The child leads a process group of its own, and every kill goes to that whole group:
// an engine that starts helper processes leaves none behind. The group is always killed
// before the child is reaped; while the child is unreaped its pid cannot be reused, so the
// group id signalled is still this child's.
//
// An instance belongs to one thread. The one exception is kill_pid(), which another
// thread may call with a pid it was handed, as long as the owner has not reaped the child
// yet (the owner withdraws the pid before reap(), so a recycled pid is never hit).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bounded_lines.h"

namespace xq {

// Real monotonic milliseconds, for code that waits on real processes (worker threads).
std::int64_t steady_now_ms();

// True when `path` names a regular file this process may execute.
bool is_executable_file(const std::string& path);
// `name` itself when it holds a slash, else the first executable file of that name in the
// folders of PATH; "" when there is none.
std::string find_program(const std::string& name);

class ChildProcess {
  public:
    enum class ReadStatus { DATA, TIMEOUT, CLOSED };

    // Starts `path` with argv {path, args...}. nullptr on failure, with a reason in `error`.
    static std::unique_ptr<ChildProcess> start(const std::string& path,
                                               const std::vector<std::string>& args = {},
                                               std::string* error = nullptr);
    // Starts argv[0] (looked up on PATH when it holds no slash) with the rest as arguments.
    static std::unique_ptr<ChildProcess> start_command(const std::vector<std::string>& argv,
                                                       std::string* error = nullptr);
    ~ChildProcess();  // kills the child's group unless it was reaped, then reaps it
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int pid() const { return _pid; }

    // Writes all of `data` within `timeout_ms`; false when the child stopped reading,
    // closed its input or exited.
    bool write_all(std::string_view data, int timeout_ms);
    // Waits up to `timeout_ms` for output and appends at most `max_bytes` of it to `out`.
    // CLOSED when the child's output is closed (it exited or closed it).
    ReadStatus read_some(std::string& out, std::size_t max_bytes, int timeout_ms);
    // Line form of the two above, for dialogues read line by line (do not mix read_some and
    // read_line on one child). write_line adds the newline; read_line returns the next line
    // (cut at BoundedLines::DEFAULT_CAP), or nothing on timeout or once the output closed
    // and every line was taken.
    bool write_line(std::string_view line, int timeout_ms = 2000);
    std::optional<std::string> read_line(int timeout_ms);
    bool output_closed() const { return _out < 0 || _eof; }

    // Whether the child has ended; does not reap it, so its pid stays reserved.
    bool has_exited() const;
    // SIGKILL to the child's process group (ignored once reaped).
    void kill();
    void close_pipes();
    // Closes only the child's standard input: it reads the end of its input.
    void close_input();
    // Waits for the child to end and releases its pid. Call kill() first unless it ended.
    // Helpers the child left in its group are killed first.
    void reap();
    // Closes the pipes (a well-behaved engine then leaves), gives the child up to `grace_ms`
    // to end, then kills its group and reaps it.
    void stop(int grace_ms = 500);
    // Waits up to `timeout_ms` for the child to end by itself; then, as stop() does, kills
    // what is left of its group and reaps it. The wait status when it ended in time.
    std::optional<int> wait_for_exit(int timeout_ms);

    // SIGKILL to the process group led by `pid` (> 0), for cancelling from another thread
    // (see above).
    static void kill_pid(int pid);

  private:
    ChildProcess() = default;
    int _pid = -1;
    int _in = -1;   // write end of the child's standard input
    int _out = -1;  // read end of the child's standard output
    bool _reaped = false;
    bool _eof = false;
    BoundedLines _lines;
};

}  // namespace xq
