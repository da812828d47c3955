#pragma once
// The two pieces every desktop engine dialogue shares: waiting for a reply line and
// sending one command line. Used by the one-shot dialogue of UCIEngine's worker and by
// UciEngineSession, which keeps one engine for a run of searches.
#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>

#include "ai/ai_clock.h"
#include "ai/engine_output.h"

namespace xq {

class ChildProcess;

// Reads output into `out` until a complete line begins with `reply` (true) or the limit
// passes, the child ends, its output closes or `stop` is set (false). Output the child
// wrote before ending still counts, its unfinished last line included.
bool wait_for_reply(ChildProcess& child, EngineOutput& out, std::string_view reply,
                    std::int64_t limit_ms, const MonotonicClock& clock, std::stop_token stop = {});

// A command line as sent: line breaks inside it would smuggle in further commands.
std::string command_line(std::string_view text);

}  // namespace xq
