#pragma once
// Runs a virtual scheduler's frames while the session's background threads work in real
// time, until a condition holds. The bound is real time, not a count of frames: on a
// loaded machine a thread may wait long for a core while any number of frames pass. It
// only keeps a broken build from hanging; nothing is measured.
#include <chrono>
#include <thread>

#include "platform/virtual_scheduler.h"

namespace xq::test {

// False when the bound ran out first.
template <class Pred>
bool frames_until(VirtualScheduler& sched, Pred done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        sched.run_frames(1);
        std::this_thread::yield();
    }
    return true;
}

// The same without frames, for a thread's own progress.
template <class Pred>
bool wait_until(Pred done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace xq::test
