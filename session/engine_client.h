#pragma once
// EngineClient: what the game session needs of the external engine client — requests
// for an analysis, cancelling, the answer event and the fields it reads after a failure.
// The real client (UCIEngine) is wrapped by UciEngineClient; tests script a fake.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "session/engine_answer.h"

namespace xq {

class EngineClient {
  public:
    using Json = nlohmann::json;
    virtual ~EngineClient() = default;

    // Whether an engine executable or the phone's engine plugin is present.
    virtual bool is_engine_available() const = 0;
    // Sends a position command ("position fen … moves …"); returns the request id. The
    // answer arrives later through `analysis_ready` on the main thread.
    virtual std::int64_t request_analysis(const std::string& position_command, int time_ms,
                                          int threads, int multipv) = 0;
    virtual void cancel() = 0;

    // After an answer: the raw move, the candidate lines, the error text.
    virtual std::string& last_error() = 0;
    virtual std::string last_raw_move() const = 0;
    virtual Json last_candidates() const = 0;

    // Each answer, decoded (EngineAnswer::from_result of the client's record).
    std::function<void(const EngineAnswer&)> analysis_ready;
};

}  // namespace xq
