/*
 * Adapts the engine to the session's client interface: a callback installed at construction turns
 * each JSON result into an EngineAnswer, and requests pass straight through.
 */
#include "session/uci_engine_client.h"

namespace xq {

UciEngineClient::UciEngineClient(UCIEngine& engine) : _engine(engine) {
    _engine.analysis_ready = [this](const Json& result) {
        if (analysis_ready) analysis_ready(EngineAnswer::from_result(result));
    };
}

UciEngineClient::~UciEngineClient() {
    // The callback captured this object, and the engine is only referenced and may outlive it.
    _engine.analysis_ready = nullptr;
}

bool UciEngineClient::is_engine_available() const {
    // An engine that failed this run is not offered again (see UCIEngine::is_usable).
    return _engine.is_usable();
}

std::int64_t UciEngineClient::request_analysis(const std::string& position_command, int time_ms,
                                               int threads, int multipv) {
    return _engine.request_analysis(position_command, time_ms, threads, multipv);
}

void UciEngineClient::cancel() {
    _engine.cancel();
}

}  // namespace xq
