// Round trip of engine requests through UCIEngine: process start, handshake, options,
// isready, "go movetime 100", parse and delivery, 20 times in a row. Prints the mean
// overhead beyond the search time in milliseconds.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "ai/uci_engine.h"
#include "platform/child_process.h"
#include "platform/virtual_scheduler.h"

namespace {

// The peer: the same lines written and waited for directly on the pipes, with no client
// around them. What the client adds is the difference.
bool wait_for(xq::ChildProcess& child, std::string& buffer, const char* marker) {
    // Only CLOSED ends the wait early; after any other read status the loop looks for the marker
    // again, so a search may outlast a single read call.
    while (buffer.find(marker) == std::string::npos) {
        if (child.read_some(buffer, 65536, 1000) == xq::ChildProcess::ReadStatus::CLOSED) {
            return false;
        }
    }
    // Dropping the whole buffer is fine because the next command is sent only after this reply, so
    // no later answer can be in it yet.
    buffer.clear();
    return true;
}

// Runs one complete dialogue in a fresh process and returns its wall time, or -1 when the process
// does not start or its output closes before an expected reply. Each wait holds back the next
// command.
double bare_round_trip_ms(const std::string& path, bool variant, int movetime) {
    const auto t0 = std::chrono::steady_clock::now();
    auto child = xq::ChildProcess::start(path);
    if (!child) return -1;
    std::string buffer;
    child->write_all("uci\n", 1000);
    if (!wait_for(*child, buffer, "uciok")) return -1;
    std::string options = variant ? "setoption name UCI_Variant value xiangqi\n" : "";
    // isready comes last in the same write, so the one readyok shows that the option lines before
    // it have been processed.
    options +=
        "setoption name Threads value 1\nsetoption name Hash value 64\n"
        "setoption name MultiPV value 1\nisready\n";
    child->write_all(options, 1000);
    if (!wait_for(*child, buffer, "readyok")) return -1;
    child->write_all(
        "position fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1\n"
        "go movetime " +
            std::to_string(movetime) + "\n",
        1000);
    if (!wait_for(*child, buffer, "bestmove")) return -1;
    // Ending the process happens before the clock is read, so the teardown is part of the bare
    // time.
    child->kill();
    child->reap();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    using clock = std::chrono::steady_clock;
    xq::EngineEnvironment env;
    env.assets_dir = argc > 1 ? argv[1] : "assets";
    if (argc > 2) env.engine_path = argv[2];
    const auto engine = xq::UCIEngine::find_engine(env);
    if (!engine) {
        std::fprintf(stderr, "no engine found\n");
        return 1;
    }
    std::fprintf(stderr, "engine: %s\n", engine->path.c_str());

    constexpr int REQUESTS = 20;
    constexpr int MOVETIME = 100;
    xq::VirtualScheduler scheduler(1);
    xq::UCIEngine client(scheduler, env);
    bool done = false;
    std::string error;
    // Runs while the scheduler is being pumped below. A reply without an "error" key leaves error
    // empty, which the loop takes as success.
    client.analysis_ready = [&](const nlohmann::json& r) {
        done = true;
        error = r.value("error", "");
    };
    double total_ms = 0, worst_ms = 0;
    for (int i = 0; i < REQUESTS; ++i) {
        // Cleared before the request; a flag left from the previous round would end the wait at
        // once.
        done = false;
        const auto t0 = clock::now();
        client.request_analysis(
            "position fen rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1",
            MOVETIME);
        // The scheduler moves only when run here, so the loop must keep pumping it for the reply
        // to be delivered. The short real sleep gives the engine process time to work, at the
        // price of a little added latency in the measured time.
        while (!done) {
            scheduler.run_frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const double ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
        if (!error.empty()) {
            std::fprintf(stderr, "request %d failed: %s\n", i, error.c_str());
            return 1;
        }
        total_ms += ms;
        worst_ms = std::max(worst_ms, ms);
    }
    // A ranks-1..10 engine needs its variant chosen, as the client does after "id name".
    const bool variant = engine->path.find("fairy") != std::string::npos;
    double bare_ms = 0;
    for (int i = 0; i < REQUESTS; ++i) {
        const double ms = bare_round_trip_ms(engine->path, variant, MOVETIME);
        if (ms < 0) {
            std::fprintf(stderr, "bare dialogue failed\n");
            return 1;
        }
        bare_ms += ms;
    }
    // Only the requested search time is subtracted, so everything else counts as overhead: 2300 ms
    // over 20 requests is a mean of 115 ms and an overhead of 15 ms, printed as 0.10 of the goal.
    const double overhead = total_ms / REQUESTS - MOVETIME;
    std::printf("requests: %d, mean round trip %.1f ms, worst %.1f ms, movetime %d ms\n", REQUESTS,
                total_ms / REQUESTS, worst_ms, MOVETIME);
    // Both loops make REQUESTS rounds, so the totals can be divided directly; 2300 against 2200 ms
    // gives 1.045. Both totals include the search time, which pulls the ratio towards 1.
    std::printf("bare pipe dialogue (peer): mean %.1f ms; client / peer: %.3f\n",
                bare_ms / REQUESTS, total_ms / bare_ms);
    std::printf("overhead against the 150 ms goal: %.2f\n", overhead / 150.0);
    std::printf("engine: %.1f\n", overhead);
    return 0;
}
