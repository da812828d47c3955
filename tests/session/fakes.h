#pragma once
// Scripted stand-ins for the engine client and the advertising plugin: they record every
// call and emit exactly the events a test asks for, in the order it asks.
#include <string>
#include <vector>

#include "platform/ad_plugin.h"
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
        if (analysis_ready) analysis_ready(Json{{"request_id", id}, {"move", move}});
    }
    void answer_last(const std::string& move) { answer(requests.back().id, move); }

  private:
    std::int64_t _next_id = 100;
};

class FakeAdPlugin : public AdPlugin {
  public:
    bool initialized = false;
    bool ready = true;
    std::vector<std::string> calls;

    bool is_initialized() const override { return initialized; }
    void init(std::int64_t media_id, const std::string& name, const std::string&) override {
        calls.push_back("init " + std::to_string(media_id) + " " + name);
    }
    void load_rewarded_video(std::int64_t space, const std::string& reward, int amount,
                             const std::string& purpose) override {
        calls.push_back("load " + std::to_string(space) + " " + reward + " " +
                        std::to_string(amount) + " " + purpose);
    }
    bool is_rewarded_ready() const override { return ready; }
    void show_rewarded_video() override { calls.push_back("show"); }
    void load_splash_ad(std::int64_t) override { calls.push_back("splash"); }
    void show_splash_ad() override {}
    void dispose_splash_ad() override {}
    std::string get_app_version_name() const override { return ""; }

    void emit_init(bool ok, const std::string& message = "") {
        if (ok) initialized = true;
        notify([&](AdPluginListener& l) { l.on_init_finished(ok, message); });
    }
    void emit_load(bool ok, const std::string& message, const std::string& purpose) {
        notify([&](AdPluginListener& l) { l.on_rewarded_load_finished(ok, message, purpose); });
    }
    void emit_verify(bool verified, const std::string& purpose) {
        notify([&](AdPluginListener& l) { l.on_rewarded_verify(verified, 3, "x", purpose); });
    }
    void emit_show_failed() {
        notify([](AdPluginListener& l) { l.on_rewarded_show_failed(); });
    }
};

}  // namespace xq::test
