#include "ai/engine_wait.h"

#include <algorithm>

#include "ai/uci_engine.h"
#include "platform/child_process.h"

namespace xq {

namespace {

// Waits are sliced so an injected clock and a stop are consulted often; poll() on the pipe
// wakes the wait as soon as output arrives, so the slice costs nothing while the engine
// talks.
constexpr int WAIT_SLICE_MS = 20;

}  // namespace

bool wait_for_reply(ChildProcess& child, EngineOutput& out, std::string_view reply,
                    std::int64_t limit_ms, const MonotonicClock& clock, std::stop_token stop) {
    const std::int64_t deadline = clock() + limit_ms;
    std::string chunk;
    while (true) {
        if (out.has_line(reply)) return true;
        if (stop.stop_requested()) return false;
        const std::int64_t left = deadline - clock();
        if (left <= 0) return false;
        chunk.clear();
        const auto status =
            child.read_some(chunk, UCIEngine::READ_CHUNK_BYTES,
                            static_cast<int>(std::min<std::int64_t>(left, WAIT_SLICE_MS)));
        if (status == ChildProcess::ReadStatus::DATA) {
            out.append(chunk);
            continue;
        }
        if (status == ChildProcess::ReadStatus::CLOSED) return out.has_line(reply, true);
        if (child.has_exited()) {
            // Take what it wrote before ending, then give up.
            while (true) {
                chunk.clear();
                if (child.read_some(chunk, UCIEngine::READ_CHUNK_BYTES, 0) !=
                    ChildProcess::ReadStatus::DATA) {
                    break;
                }
                out.append(chunk);
            }
            return out.has_line(reply, true);
        }
    }
}

std::string command_line(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r' || c == '\0') c = ' ';
    }
    line += '\n';
    return line;
}

}  // namespace xq
