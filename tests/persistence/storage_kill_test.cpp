// The store under kill -9: a helper writes through Storage in a loop and is killed at
// random moments, 2000 times, half of them while it may still be loading. After each kill
// the store loads the last write the helper reported done or the one it was making,
// whole, never a mix of two and never nothing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "tests/persistence/kill_writer_values.h"
#include "tests/persistence/temp_dir.h"

namespace xq::test {
namespace {

constexpr int KILLS = 2000;
constexpr int MAX_DELAY_US = 6000;

struct WriterRun {
    long started_from = -1;  // -1: killed before it said anything
    long last_done = -1;     // -1: no write reported
};

// Reads what the writer said, up to its start line or to the end of the pipe.
void read_lines(int fd, std::string& buffer, WriterRun& run, bool until_start) {
    for (;;) {
        std::size_t nl;
        while ((nl = buffer.find('\n')) != std::string::npos) {
            const std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            if (line.rfind("start ", 0) == 0) {
                run.started_from = std::stol(line.substr(6));
                if (until_start) return;
            } else {
                run.last_done = std::stol(line);
            }
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) return;
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) return;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

TEST_F(StoreFixture, KilledWriterAlwaysLeavesTheLastOrTheNextWrite) {
    // A killed process loses nothing the kernel already has, synced or not, so the folder
    // may live in memory where it is available: a write there takes microseconds instead
    // of a disk's milliseconds of syncing, and the kills fall all over its steps. (Power
    // cuts, where syncing matters, are MemoryStore's tests.)
    if (std::filesystem::is_directory("/dev/shm")) {
        std::filesystem::remove_all(dir);
        std::string tmpl = "/dev/shm/xq-kill-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        restart();
    }
    ASSERT_TRUE(Storage::set_values(kill_writer_values(0)));
    std::mt19937 rng(20261230);
    std::uniform_int_distribution<int> delay_us(0, MAX_DELAY_US);
    long known = 0;
    int next_write_found = 0;

    for (int i = 0; i < KILLS; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::execl(KILL_WRITER, KILL_WRITER, dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(fds[1]);
        WriterRun run;
        std::string buffer;
        // Even kills land anywhere from the start, odd ones once the store has loaded.
        if (i % 2 == 1) read_lines(fds[0], buffer, run, /*until_start=*/true);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
        read_lines(fds[0], buffer, run, /*until_start=*/false);
        ::close(fds[0]);

        if (run.started_from >= 0) {
            ASSERT_EQ(run.started_from, known);
        }
        const long last = run.last_done >= 0 ? run.last_done : known;
        restart();
        const long n = store::get_int("n", -1);
        ASSERT_TRUE(n == last || n == last + 1) << "found " << n << ", last reported " << last;
        if (n == last + 1) ++next_write_found;
        for (const auto& [key, value] : kill_writer_values(n)) {
            ASSERT_EQ(Storage::get_value(key), value) << key << " of write " << n;
        }
        known = n;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
    }
    std::printf("%d kills: %ld writes completed, %d times the unreported next write was found\n",
                KILLS, known, next_write_found);
    EXPECT_GT(known, KILLS / 10) << "the kills hardly ever let a write finish";
}

}  // namespace
}  // namespace xq::test
