#pragma once
// ChildProcess: one external program with pipes to its standard input and output, for the
// desktop engine back end. Plain POSIX: the program is started with posix_spawn and an
// argument array (never through a shell, so no path or argument is ever interpreted),
// its standard error goes to /dev/null, and only this child's own pid is ever signalled.
//
// An instance belongs to one thread. The one exception is kill_pid(), which another
// thread may call with a pid it was handed, as long as the owner has not reaped the child
// yet (the owner withdraws the pid before reap(), so a recycled pid is never hit).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xq {

// Real monotonic milliseconds, for code that waits on real processes (worker threads).
std::int64_t steady_now_ms();

// True when `path` names a regular file this process may execute.
bool is_executable_file(const std::string& path);

class ChildProcess {
  public:
    enum class ReadStatus { DATA, TIMEOUT, CLOSED };

    // Starts `path` with argv {path, args...}. nullptr on failure, with a reason in `error`.
    static std::unique_ptr<ChildProcess> start(const std::string& path,
                                               const std::vector<std::string>& args = {},
                                               std::string* error = nullptr);
    ~ChildProcess();  // kills the child unless it was reaped, then reaps it
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int pid() const { return _pid; }

    // Writes all of `data` within `timeout_ms`; false when the child stopped reading,
    // closed its input or exited.
    bool write_all(std::string_view data, int timeout_ms);
    // Waits up to `timeout_ms` for output and appends at most `max_bytes` of it to `out`.
    // CLOSED when the child's output is closed (it exited or closed it).
    ReadStatus read_some(std::string& out, std::size_t max_bytes, int timeout_ms);
    // Whether the child has ended; does not reap it, so its pid stays reserved.
    bool has_exited() const;
    // SIGKILL to the child (ignored once reaped).
    void kill();
    void close_pipes();
    // Waits for the child to end and releases its pid. Call kill() first unless it ended.
    void reap();

    // SIGKILL to `pid` (> 0), for cancelling from another thread (see above).
    static void kill_pid(int pid);

  private:
    ChildProcess() = default;
    int _pid = -1;
    int _in = -1;   // write end of the child's standard input
    int _out = -1;  // read end of the child's standard output
    bool _reaped = false;
};

}  // namespace xq
