// The child process as the engine client and the match runner use it: lines both ways, a
// program found on PATH, its exit status, and a kill that takes the helpers it started.
#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace xq {
namespace {

// Alive unless /proc no longer lists it or lists it as a zombie waiting for its reaper.
bool alive(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' &&
           line[close + 2] != 'X';
}

bool gone_within(int pid, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (alive(pid)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(ChildProcess, TalksInLinesAndReportsItsExit) {
    // "sh" is looked up on PATH.
    auto child = ChildProcess::start_command(
        {"sh", "-c", "read a; echo \"got $a\"; printf 'part'; sleep 0.05; echo ial; exit 3"});
    ASSERT_TRUE(child);
    EXPECT_FALSE(child->read_line(50));  // nothing yet: a timeout, not the end
    EXPECT_FALSE(child->output_closed());
    ASSERT_TRUE(child->write_line("hello"));
    EXPECT_EQ(child->read_line(5000), "got hello");
    EXPECT_EQ(child->read_line(5000), "partial");  // written in two pieces, one line
    EXPECT_FALSE(child->read_line(5000));
    EXPECT_TRUE(child->output_closed());
    const std::optional<int> status = child->wait_for_exit(5000);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 3);

    std::string error;
    EXPECT_FALSE(ChildProcess::start_command({"no-such-program-xq"}, &error));
    EXPECT_EQ(error, "no such program: no-such-program-xq");
    EXPECT_FALSE(ChildProcess::start("/nonexistent/engine", {}, &error));
}

TEST(ChildProcess, KillTakesTheWholeGroup) {
    // The child starts a helper and reports its pid, as an engine with worker processes.
    for (const bool from_other_thread : {false, true}) {
        auto child = ChildProcess::start_command({"sh", "-c", "sleep 300 & echo $!; cat"});
        ASSERT_TRUE(child);
        const auto line = child->read_line(5000);
        ASSERT_TRUE(line);
        const int helper = std::stoi(*line);
        ASSERT_TRUE(alive(helper));
        if (from_other_thread) {
            std::thread([pid = child->pid()] { ChildProcess::kill_pid(pid); }).join();
        } else {
            child->kill();
        }
        EXPECT_TRUE(gone_within(helper, 5000)) << from_other_thread;
        child->reap();
    }
    // A child that ended by itself and left its helper behind: reaping it ends the helper.
    auto child = ChildProcess::start_command({"sh", "-c", "sleep 300 & echo $!"});
    ASSERT_TRUE(child);
    const auto line = child->read_line(5000);
    ASSERT_TRUE(line);
    const int helper = std::stoi(*line);
    child->stop(5000);
    EXPECT_TRUE(gone_within(helper, 5000));
}

}  // namespace
}  // namespace xq
