// The Android path against a scripted plugin in virtual time: lookup and its route
// labels, the accepted answer, retries, polling, the deadline, cancel and stale results.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "ai/uci_engine.h"
#include "platform/virtual_scheduler.h"

namespace xq {
namespace {

using Json = nlohmann::json;

// A plugin whose answers the test sets and whose calls it records. The three answers are
// PluginValue, not bool, so a test can also return numbers, text or null and check how strictly
// the client reads them.
struct FakePlugin : EnginePlugin {
    PluginValue accept = true;
    PluginValue ready = true;
    PluginValue sandbox = false;
    // One entry is used up per poll. Once the queue is empty a poll returns "", which the client
    // takes as "no result yet".
    std::deque<std::string> polls;
    std::vector<std::int64_t> requests, cancels;
    std::vector<std::string> positions;
    int error_log_calls = 0;

    PluginValue request_analysis(const std::string& position, int, int, int,
                                 std::int64_t id) override {
        requests.push_back(id);
        positions.push_back(position);
        return accept;
    }
    std::string poll_analysis_result() override {
        if (polls.empty()) return "";
        std::string s = polls.front();
        polls.pop_front();
        return s;
    }
    void cancel_analysis(std::int64_t id) override { cancels.push_back(id); }
    std::string get_error_log() override {
        ++error_log_calls;
        return "native log";
    }
    std::string get_engine_backend() override { return "arm64 build"; }
    PluginValue is_sandbox_environment() override { return sandbox; }
    PluginValue is_ready() override { return ready; }
};

// Offers the two ways to a plugin separately, so each test decides whether the registered plugin,
// the static bridge or neither is found.
struct FakeHost : EnginePluginHost {
    FakePlugin* plugin = nullptr;  // registered under its name
    FakePlugin* bridge = nullptr;  // the static bridge class (nullptr: class missing)
    EnginePlugin* find_plugin(std::string_view name) override {
        // Answers to the exact name only; a lookup under another name finds nothing and falls
        // through to the bridge.
        return name == UCIEngine::PLUGIN_NAME ? plugin : nullptr;
    }
    EnginePlugin* static_bridge() override { return bridge; }
};

// Runs the Android path without a device. The plugin and host belong to the fixture and the client
// is a local of each test, so the pointers in `env` stay valid for as long as the client lives.
class AndroidEngine : public ::testing::Test {
  protected:
    AndroidEngine() {
        env.android = true;
        env.plugins = &host;
        host.plugin = &plugin;
    }
    std::unique_ptr<UCIEngine> make() {
        auto e = std::make_unique<UCIEngine>(scheduler, env);
        e->analysis_ready = [this](const Json& r) { results.push_back(r); };
        return e;
    }
    // The JSON text a plugin would return from a poll. The request id is a parameter so that tests
    // can forge answers to other requests.
    static std::string result_for(std::int64_t id, const char* move, const char* error = "") {
        return Json{{"request_id", id},
                    {"move", move},
                    {"candidates", Json::array()},
                    {"error", error},
                    {"backend", "plugin"}}
            .dump();
    }
    FakePlugin plugin;
    FakeHost host;
    EngineEnvironment env;
    VirtualScheduler scheduler{16};
    std::vector<Json> results;
};

// Follows one request from queueing to delivery with one poll per frame: the first frame reads ""
// and delivers nothing, the second reads the result.
TEST_F(AndroidEngine, QueuesPollsAndDelivers) {
    auto e = make();
    // Creating the client does not look for the plugin; the route is known only after the first
    // request.
    EXPECT_EQ(e->bridge_route, "未探测");
    const std::int64_t id = e->request_analysis("position startpos", 500, 2, 3);
    EXPECT_EQ(plugin.requests, (std::vector<std::int64_t>{id}));
    EXPECT_EQ(e->last_request["accepted"], "true");
    EXPECT_EQ(e->last_request["accepted_type"], "bool");
    EXPECT_EQ(e->bridge_route, UCIEngine::ROUTE_PLUGIN);
    EXPECT_TRUE(e->bridge_route.ends_with("插件单例"));

    plugin.polls = {"", result_for(id, "h2e2")};
    scheduler.run_frames(1);
    EXPECT_TRUE(results.empty());
    scheduler.run_frames(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["move"], "h2e2");
    EXPECT_EQ(results[0]["backend"], "plugin");
    EXPECT_EQ(e->last_polled_text, result_for(id, "h2e2"));
    EXPECT_FALSE(e->is_busy());
    // The native log is fetched for error results only, so a good answer must leave this count at
    // zero.
    EXPECT_EQ(plugin.error_log_calls, 0);
}

// The answer's type matters as well as its value: true and the integer 1 count, while "1", 1.0 and
// 2 do not.
TEST_F(AndroidEngine, OnlyTrueOrTheIntegerOneCountsAsQueued) {
    struct Case {
        PluginValue answer;
        bool queued;
        const char* type;
    };
    const Case cases[] = {{true, true, "bool"},   {1, true, "int"},
                          {"1", false, "string"}, {false, false, "bool"},
                          {0, false, "int"},      {2, false, "int"},
                          {1.0, false, "float"},  {PluginValue(), false, "null"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.to_text() + " " + c.type);
        results.clear();
        plugin.accept = c.answer;
        auto e = make();
        const std::int64_t id = e->request_analysis("position startpos", 100);
        EXPECT_TRUE(results.empty());  // never from inside the request
        EXPECT_EQ(e->last_request["accepted_type"], c.type);
        EXPECT_EQ(UCIEngine::bridge_returned_true(c.answer), c.queued);
        scheduler.run_frames(1);
        if (c.queued) {
            // Nothing has been put into `polls`, so a queued request just stays busy.
            EXPECT_TRUE(results.empty());
            EXPECT_TRUE(e->is_busy());
        } else {
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(results[0]["request_id"], id);
            EXPECT_EQ(results[0]["error"], UCIEngine::ERROR_NOT_QUEUED);
            EXPECT_EQ(e->error_log, "native log");  // fetched for an error result
        }
    }
}

// The first lookup happens inside the request and 60 retries follow, so the last one falls at 60 *
// 50 = 3000 ms.
TEST_F(AndroidEngine, RetriesTheLookupThenGivesUp) {
    host.plugin = nullptr;
    auto e = make();
    const std::int64_t id = e->request_analysis("position startpos", 100);
    EXPECT_EQ(e->bridge_route, UCIEngine::ROUTE_NO_CLASS);
    // 60 retries 50 ms apart: nothing before the last one has failed.
    scheduler.advance(60 * 50 - 1);
    EXPECT_TRUE(results.empty());
    // Passes the last retry; the frame after it lets the deferred error through.
    scheduler.advance(2);
    scheduler.run_frames(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["request_id"], id);
    EXPECT_EQ(results[0]["error"], UCIEngine::ERROR_NO_PLUGIN);
    EXPECT_EQ(results[0]["move"], "(none)");
}

// The bridge class exists but is not ready, which has its own route label and is retried like a
// missing class.
TEST_F(AndroidEngine, APluginThatAppearsDuringTheRetriesGetsTheRequest) {
    host.plugin = nullptr;
    host.bridge = &plugin;
    plugin.ready = false;
    auto e = make();
    e->request_analysis("position startpos", 100);
    EXPECT_EQ(e->bridge_route, UCIEngine::ROUTE_NOT_READY);
    scheduler.advance(500);
    EXPECT_TRUE(plugin.requests.empty());
    // Readiness accepts the integer 1 just as the queueing answer does.
    plugin.ready = 1;
    // One retry interval is enough for the waiting request to be sent, and it must be sent once
    // only.
    scheduler.advance(50);
    EXPECT_EQ(plugin.requests.size(), 1u);
    EXPECT_EQ(e->bridge_route, UCIEngine::ROUTE_STATIC_BRIDGE);
    EXPECT_TRUE(e->bridge_route.ends_with("静态桥接"));
}

// The later of the two limits holds: 1000 gives max(20000, 19000) = 20000 ms, 5000 gives
// max(20000, 23000) = 23000 ms, and 50 stays at 20000 ms.
TEST_F(AndroidEngine, DeadlineIsTwentySecondsOrTimePlusEighteen) {
    for (int time : {1000, 5000, 50}) {
        SCOPED_TRACE(time);
        results.clear();
        plugin.cancels.clear();
        auto e = make();
        const std::int64_t start = scheduler.now_ms();
        const std::int64_t id = e->request_analysis("position startpos", time);
        const std::int64_t deadline = start + std::max(20000, time + 18000);
        // Stops 16 ms short of the deadline; the next step ends 16 ms past it, so the timeout is
        // pinned from both sides.
        scheduler.advance(deadline - start - 16);
        EXPECT_TRUE(results.empty());
        EXPECT_TRUE(e->is_busy());
        scheduler.advance(32);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0]["error"], UCIEngine::ERROR_TIMEOUT_ANDROID);
        // On a timeout the plugin is told to stop too, otherwise it would go on searching for a
        // request nobody waits for.
        EXPECT_EQ(plugin.cancels, (std::vector<std::int64_t>{id}));
    }
}

// Bad polls leave the request open instead of failing it, so a correct answer can still arrive
// afterwards.
TEST_F(AndroidEngine, StaleAndMalformedPollsAreNotDelivered) {
    auto e = make();
    const std::int64_t id = e->request_analysis("position startpos", 100);
    const std::string long_text(5000, 'z');
    // In turn: no JSON, no object, another request's id, no id, an id given as text, the right id
    // with 10000 nested arrays, and an overlong text.
    plugin.polls = {"not json",
                    "[1,2]",
                    result_for(id + 1000, "a3a4"),
                    Json{{"move", "a3a4"}}.dump(),
                    Json{{"request_id", "1"}}.dump(),
                    "{\"request_id\": " + std::to_string(id) + ", \"move\": \"h2e2\", \"x\": " +
                        std::string(10000, '[') + std::string(10000, ']') + "}",
                    long_text};
    // One frame for each of the seven polls.
    scheduler.run_frames(7);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(e->is_busy());
    // The 5000 characters are cut to 4096 in the record.
    EXPECT_EQ(e->last_polled_text, std::string(4096, 'z'));

    // A result with odd field types: delivered, each field read defensively.
    plugin.polls = {
        Json{{"request_id", id}, {"move", 5}, {"candidates", "x"}, {"error", "E2: x"}}.dump()};
    scheduler.run_frames(1);
    // The matching id alone decides delivery. The number 5 is kept as the text "5", and the
    // candidates that are no array become an empty one.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(e->last_candidates, Json::array());
    EXPECT_EQ(e->last_error, "E2: x");
    EXPECT_EQ(e->last_raw_move, "5");
}

// After a cancel the plugin may still answer; since no request is open, that answer must reach
// nobody.
TEST_F(AndroidEngine, CancelTellsThePluginAndDropsItsLateResult) {
    auto e = make();
    const std::int64_t id = e->request_analysis("position startpos", 100);
    e->cancel();
    EXPECT_EQ(plugin.cancels, (std::vector<std::int64_t>{id}));
    EXPECT_FALSE(e->is_busy());
    plugin.polls = {result_for(id, "h2e2")};
    scheduler.run_frames(3);
    EXPECT_TRUE(results.empty());

    // A newer request replaces the older one; the older's answer is ignored.
    const std::int64_t a = e->request_analysis("position startpos", 100);
    const std::int64_t b = e->request_analysis("position startpos moves h2e2", 100);
    // The second request cancels the first by itself, without a call to cancel().
    EXPECT_EQ(plugin.cancels.back(), a);
    // The old answer comes first on purpose: it has to be skipped without closing request `b`,
    // whose answer is read one frame later.
    plugin.polls = {result_for(a, "a3a4"), result_for(b, "h9g7")};
    scheduler.run_frames(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["request_id"], b);
    EXPECT_EQ(results[0]["move"], "h9g7");
}

// Availability needs a plugin that is found and ready, by either route. The text "true" is not
// accepted as ready, and the text "1" not as a sandbox, while the integer 1 is.
TEST_F(AndroidEngine, AvailabilityAndSandbox) {
    EXPECT_TRUE(UCIEngine::is_engine_available(env));
    plugin.sandbox = 1;
    EXPECT_TRUE(UCIEngine::is_restricted_android_environment(env));
    host.plugin = nullptr;
    EXPECT_FALSE(UCIEngine::is_engine_available(env));
    host.bridge = &plugin;
    plugin.ready = "true";
    EXPECT_FALSE(UCIEngine::is_engine_available(env));
    plugin.ready = true;
    EXPECT_TRUE(UCIEngine::is_engine_available(env));
    plugin.sandbox = "1";
    EXPECT_FALSE(UCIEngine::is_restricted_android_environment(env));

    EngineEnvironment desktop;
    desktop.plugins = &host;
    EXPECT_FALSE(UCIEngine::is_restricted_android_environment(desktop));
}

}  // namespace
}  // namespace xq
