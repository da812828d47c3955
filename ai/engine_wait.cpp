/*
 * Runs the engine side of a dialogue: picks an executable, sends options and waits for replies.
 * wait_for_reply moves output from the child process into an EngineOutput and asks it after each
 * read whether the awaited line is there. send_engine_options reads the handshake gathered that
 * way, so it has to come after it.
 */
#include "ai/engine_wait.h"

#include <algorithm>
#include <filesystem>

#include "ai/uci_engine.h"
#include "platform/child_process.h"

namespace xq {

namespace {

// Waits are sliced so an injected clock and a stop are consulted often; poll() on the pipe
// wakes the wait as soon as output arrives, so the slice costs nothing while the engine
// talks.
constexpr int WAIT_SLICE_MS = 20;

}  // namespace

// The pointer refers into the caller's vector and is valid only as long as that vector is
// unchanged.
const EngineCandidate* first_executable(const std::vector<EngineCandidate>& candidates) {
    for (const EngineCandidate& c : candidates)
        if (is_executable_file(c.path)) return &c;
    return nullptr;
}

bool wait_for_reply(ChildProcess& child, EngineOutput& out, std::string_view reply,
                    std::int64_t limit_ms, const MonotonicClock& clock, std::stop_token stop) {
    const std::int64_t deadline = clock() + limit_ms;
    std::string chunk;
    while (true) {
        // Checked before the stop and the deadline, so a reply already in the buffer counts even
        // with no time left.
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
        // Output may still sit in the pipe after the process has ended. It is drained without
        // waiting, and an unfinished last line then counts too.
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
        // A line break inside the text would reach the engine as a second command.
        if (c == '\n' || c == '\r' || c == '\0') c = ' ';
    }
    line += '\n';
    return line;
}

bool send_engine_options(const std::function<bool(std::string_view)>& send,
                         const EngineOutput& handshake, EngineDialect& dialect,
                         const EngineOptions& options) {
    // The caller's AUTO is overwritten with the dialect found, so later translation uses the same
    // one.
    if (dialect == EngineDialect::AUTO) dialect = dialect_from_handshake(handshake.text());
    bool ok = true;
    if (dialect == EngineDialect::RANKS_1_10) ok = send(XIANGQI_VARIANT_OPTION);
    // After a failed send, nothing more is sent and the result is false.
    ok = ok && send("setoption name Threads value " + std::to_string(options.threads));
    ok = ok && send("setoption name Hash value " + std::to_string(options.hash_mb));
    ok = ok && send("setoption name MultiPV value " + std::to_string(options.multipv));
    if (ok && handshake.holds("option name Skill Level"))
        ok = send("setoption name Skill Level value 20");
    if (ok && handshake.holds("option name UCI_LimitStrength"))
        ok = send("setoption name UCI_LimitStrength value false");
    if (ok && !options.network_file.empty() && std::filesystem::exists(options.network_file))
        ok = send("setoption name EvalFile value " + options.network_file);
    return ok;
}

}  // namespace xq
