#pragma once
// A scripted engine client: it records every request and answers exactly when and how a
// test asks. (The advertising plugin's fake is the energy tests' FakeAdPlugin.)
#include <string>
#include <vector>

#include "session/engine_client.h"

namespace xq::test {

class FakeEngine : public EngineClient {
  public:
    struct Request {
        std::int64_t id;
        std::string command;
        int time_ms, threads, multipv;
    };
    bool available = true;
    std::vector<Request> requests;
    int cancels = 0;
    std::string error;
    std::string raw_move;
    Json candidates = Json::array();

    bool is_engine_available() const override { return available; }
    std::int64_t request_analysis(const std::string& command, int time_ms, int threads,
                                  int multipv) override {
        requests.push_back({_next_id, command, time_ms, threads, multipv});
        return _next_id++;
    }
    void cancel() override { ++cancels; }
    std::string& last_error() override { return error; }
    std::string last_raw_move() const override { return raw_move; }
    Json last_candidates() const override { return candidates; }

    // Delivers an answer as the client would, on the main thread.
    void answer(std::int64_t id, const std::string& move) {
        raw_move = move;
        if (analysis_ready)
            analysis_ready(EngineAnswer::from_result(Json{{"request_id", id}, {"move", move}}));
    }
    void answer_last(const std::string& move) { answer(requests.back().id, move); }

  private:
    std::int64_t _next_id = 100;
};

}  // namespace xq::test
