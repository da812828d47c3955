// One engine process kept for a run of searches (the review's analysis), against the
// scripted fake engine: one start for many positions with the hash cleared before each,
// a clean stop in the middle of a search, and an engine that dies or keeps failing.
#include "ai/uci_engine_session.h"

#include <signal.h>

#include <thread>

#include "engine_fixture.h"

namespace xq::test {
namespace {

UciEngineSession::Setup setup_of(const EngineEnvironment& env) {
    return UciEngineSession::setup_for(env);
}

TEST_F(FakeEngineFixture, SessionSearchesManyPositionsWithOneProcess) {
    script(GOOD_ENGINE);
    {
        UciEngineSession session(setup_of(env));
        for (int i = 0; i < 3; ++i) {
            const auto r = session.search(START_POSITION, "nodes 500", 2000);
            EXPECT_EQ(r["error"], "");
            EXPECT_EQ(r["move"], "h2e2");
            ASSERT_EQ(r["candidates"].size(), 1u);
            EXPECT_EQ(r["candidates"][0]["cp"], 12);
        }
        EXPECT_EQ(session.starts(), 1);
        EXPECT_TRUE(session.is_open());
    }
    EXPECT_EQ(runs(), 1);
    std::vector<std::string> expected = {"uci", "setoption name Threads value 1",
                                         "setoption name Hash value 16",
                                         "setoption name MultiPV value 1"};
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), {"ucinewgame", "isready", START_POSITION, "go nodes 500"});
    EXPECT_EQ(commands(), expected);
    // The session's end lets the engine leave by itself.
    EXPECT_TRUE(received_line("quit"));
    EXPECT_FALSE(running(pid_of_run(1)));
}

// A stop while the engine searches: "stop", its answer taken, "quit", the process gone;
// an engine that ignores the stop is killed after the grace. Both return promptly
// although every limit is 20 s.
TEST_F(FakeEngineFixture, SessionStopEndsTheSearchAndTheProcess) {
    env.limits = {20000, 20000, 20000, 2000};
    struct Case {
        const char* name;
        const char* on_stop;
        bool quits;
    };
    const Case cases[] = {{"answers the stop", "on stop\nsay bestmove h2e2\n", true},
                          {"ignores it", "on stop\nhang\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(engine.string() + ".log");
        fs::remove(engine.string() + ".runs");
        script(std::string("on uci\nsay uciok\non isready\nsay readyok\non go\n") + c.on_stop);
        UciEngineSession session(setup_of(env));
        std::stop_source stop;
        nlohmann::json result;
        std::thread worker(
            [&] { result = session.search(START_POSITION, "nodes 500", 20000, stop.get_token()); });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!received_line("go nodes 500") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(received_line("go nodes 500"));
        const int pid = pid_of_run(1);
        stop.request_stop();
        worker.join();
        EXPECT_EQ(result["error"], UciEngineSession::ERROR_STOPPED);
        EXPECT_EQ(result["move"], "(none)");
        EXPECT_TRUE(received_line("stop"));
        EXPECT_EQ(received_line("quit"), c.quits);
        EXPECT_FALSE(session.is_open());
        EXPECT_FALSE(running(pid));
    }
}

// An engine that dies in a search is replaced by a new one on the next search; one that
// fails MAX_FAILURES times in a row is not started again.
TEST_F(FakeEngineFixture, SessionRestartsADeadEngineThenGivesUp) {
    script("on uci\nsay uciok\non isready\nsay readyok\non go\nexit 1\n", 1);
    script(GOOD_ENGINE, 2);
    UciEngineSession session(setup_of(env));
    EXPECT_EQ(session.search(START_POSITION, "nodes 500", 2000)["error"],
              UCIEngine::ERROR_NO_REPLY);
    EXPECT_FALSE(session.is_open());
    EXPECT_EQ(session.search(START_POSITION, "nodes 500", 2000)["move"], "h2e2");
    EXPECT_EQ(session.starts(), 2);

    for (const char* file : {".runs", ".script.1", ".script.2"}) fs::remove(engine.string() + file);
    script("on uci\nexit 1\n");
    UciEngineSession broken(setup_of(env));
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(broken.search(START_POSITION, "nodes 500", 2000)["error"], "");
    EXPECT_EQ(broken.starts(), UciEngineSession::MAX_FAILURES);
    EXPECT_EQ(runs(), UciEngineSession::MAX_FAILURES);
}

}  // namespace
}  // namespace xq::test
