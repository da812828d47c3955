#pragma once
// UciEngineClient: the session's engine client backed by UCIEngine. It forwards the
// engine's answer event and exposes the diagnostic fields by reference.
#include "ai/uci_engine.h"
#include "session/engine_client.h"

namespace xq {

class UciEngineClient : public EngineClient {
  public:
    explicit UciEngineClient(UCIEngine& engine);
    ~UciEngineClient() override;

    bool is_engine_available() const override;
    std::int64_t request_analysis(const std::string& position_command, int time_ms, int threads,
                                  int multipv) override;
    void cancel() override;
    std::string& last_error() override { return _engine.last_error; }
    std::string last_raw_move() const override { return _engine.last_raw_move; }
    Json last_candidates() const override { return _engine.last_candidates; }
    UCIEngine& engine() { return _engine; }

  private:
    UCIEngine& _engine;
};

}  // namespace xq
