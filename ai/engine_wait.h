#pragma once
// The pieces every desktop engine dialogue shares: choosing the engine, waiting for a
// reply line, sending one command line and the options after the handshake. Used by the
// one-shot dialogue of UCIEngine's worker and by UciEngineSession, which keeps one engine
// for a run of searches.
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "ai/ai_clock.h"
#include "ai/engine_dialect.h"
#include "ai/engine_output.h"

namespace xq {

class ChildProcess;
struct EngineCandidate;

// The first candidate that is an executable file, or null.
const EngineCandidate* first_executable(const std::vector<EngineCandidate>& candidates);

// Reads output into `out` until a complete line begins with `reply` (true) or the limit
// passes, the child ends, its output closes or `stop` is set (false). Output the child
// wrote before ending still counts, its unfinished last line included.
bool wait_for_reply(ChildProcess& child, EngineOutput& out, std::string_view reply,
                    std::int64_t limit_ms, const MonotonicClock& clock, std::stop_token stop = {});

// A command line as sent: line breaks inside it would smuggle in further commands.
std::string command_line(std::string_view text);

struct EngineOptions {
    int threads = 1;
    int hash_mb = 64;
    int multipv = 1;
    std::string network_file;  // set only when the file exists
};

// After the handshake in `handshake`: settles an AUTO `dialect` from it, then sends the
// variant (for the rank dialect), threads, hash, MultiPV, full strength where the engine
// offers a strength limit, and the network file. False as soon as a line cannot be sent.
bool send_engine_options(const std::function<bool(std::string_view)>& send,
                         const EngineOutput& handshake, EngineDialect& dialect,
                         const EngineOptions& options);

}  // namespace xq
