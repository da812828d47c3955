// The desktop client against the scripted fake engine: the dialogue line by line, every
// failed wait, cancel in each phase, a request while the old worker lives, bad output.
#include <signal.h>
#include <sys/stat.h>

#include <atomic>

#include "engine_fixture.h"
#include "persistence/storage.h"

namespace xq::test {
namespace {

using Json = nlohmann::json;

// Pins the full exchange for one plain request. The command list is compared as a whole, so an
// added, missing or reordered command fails the test.
TEST_F(FakeEngineFixture, AnswersWithTheDialogueInOrder) {
    script(GOOD_ENGINE);
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    const std::int64_t id = client.request_analysis(START_POSITION, 300);
    EXPECT_TRUE(client.is_busy());
    ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));

    const Json& r = got.results[0];
    EXPECT_EQ(r["request_id"], id);
    EXPECT_EQ(r["move"], "h2e2");
    EXPECT_EQ(r["error"], "");
    EXPECT_EQ(r["backend"], "Pikafish PC");
    ASSERT_EQ(r["candidates"].size(), 1u);
    // Compares the whole object, so a stray extra key such as "mate" would be noticed.
    EXPECT_EQ(r["candidates"][0], (Json{{"move", "h2e2"}, {"depth", 1}, {"rank", 1}, {"cp", 12}}));
    EXPECT_FALSE(client.is_busy());
    EXPECT_EQ(client.last_raw_move, "h2e2");
    EXPECT_EQ(client.last_error, "");
    EXPECT_EQ(client.last_result, r);
    EXPECT_EQ(client.last_candidates, r["candidates"]);
    EXPECT_TRUE(got.moves.empty());  // not a legacy request

    // No Skill Level / UCI_LimitStrength listed and no network file: none of those sent.
    const std::vector<std::string> expected = {
        "uci",
        "setoption name Threads value 1",
        "setoption name Hash value 64",
        "setoption name MultiPV value 1",
        "isready",
        START_POSITION,
        "go movetime 300",
    };
    EXPECT_EQ(commands(), expected);
    // Keeps the frames running after the answer, so that a second delivery of the same result
    // would show up.
    pump_for(30);
    EXPECT_EQ(got.results.size(), 1u);
}

// The fake engine lists both strength options here, so both are sent, set to full strength: skill
// 20 is the listed maximum and the limit is switched off. All options go out before "isready", so
// "readyok" is the engine's word that it has dealt with them.
TEST_F(FakeEngineFixture, SendsOptionsOnlyWhenListedAndTheNetworkFileWhenPresent) {
    script(
        "on uci\nsay id name FakeFish\nsay option name Skill Level type spin default 20 min 0 max "
        "20\n"
        "say option name UCI_LimitStrength type check default false\nsay uciok\n"
        "on isready\nsay readyok\non go\nsay bestmove h2e2\n");
    // Only the presence of the file matters to the client; the fake engine does not need a real
    // network.
    std::ofstream(dir / "assets" / "engine" / "pikafish.nnue") << "net";
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    // Four threads and twelve lines are asked for; the commands below show them held to 2 and 8.
    client.request_analysis(START_POSITION, 100, 4, 12);
    ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
    const std::string nnue = fs::absolute(dir / "assets" / "engine" / "pikafish.nnue").string();
    const std::vector<std::string> expected = {
        "uci",
        "setoption name Threads value 2",
        "setoption name Hash value 64",
        "setoption name MultiPV value 8",
        "setoption name Skill Level value 20",
        "setoption name UCI_LimitStrength value false",
        "setoption name EvalFile value " + nnue,
        "isready",
        START_POSITION,
        "go movetime 100",
    };
    EXPECT_EQ(commands(), expected);
    EXPECT_TRUE(fs::path(nnue).is_absolute());
}

// The record shows what will really be used, not what was asked for: time is at least 100, threads
// lie in 1..2 and lines in 1..8. So 50, 4, 0 is stored as 100, 2, 1, while 250, 2, 3 passes
// unchanged.
TEST_F(FakeEngineFixture, RequestRecordIsClamped) {
    script(GOOD_ENGINE);
    UCIEngine client(scheduler, env);
    struct Case {
        int time, threads, multipv;
        int want_time, want_threads, want_multipv;
    };
    for (const Case& c :
         {Case{50, 4, 0, 100, 2, 1}, Case{99, 0, 12, 100, 1, 8}, Case{250, 2, 3, 250, 2, 3}}) {
        // The loop waits for no result; each request simply replaces the one before it, and the
        // cancel at the end stops the last.
        const std::int64_t id =
            client.request_analysis("position startpos", c.time, c.threads, c.multipv);
        EXPECT_EQ(client.last_request, (Json{{"id", id},
                                             {"position", "position startpos"},
                                             {"time", c.want_time},
                                             {"threads", c.want_threads},
                                             {"multipv", c.want_multipv}}));
        // A new request empties the previous result at once, so an old answer cannot be mistaken
        // for the new one.
        EXPECT_EQ(client.last_result, Json::object());
    }
    client.cancel();
}

// The ids rise over both clients, not per client, so a result can be matched to its request by id
// alone even with several clients alive.
TEST_F(FakeEngineFixture, RequestIdsAreUniqueAcrossInstances) {
    script(GOOD_ENGINE);
    UCIEngine a(scheduler, env), b(scheduler, env);
    const std::int64_t first = a.request_analysis("position startpos", 100);
    const std::int64_t second = b.request_analysis("position startpos", 100);
    const std::int64_t third = a.request_analysis("position startpos", 100);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

// Every way a wait can fail ends with the one error text, no move and no candidates.
TEST_F(FakeEngineFixture, EveryFailedWaitGivesTheReplyError) {
    // Short limits, because several cases end only when a wait runs out.
    env.limits = {300, 300, 300, 2000};
    struct Case {
        const char* name;
        const char* script;
        // Shows the phase in which the dialogue broke off. It is nullptr where the engine may have
        // gone before it could read anything.
        const char* last_command;  // the last line the engine must have received
    };
    const Case cases[] = {
        {"exits at start", "on start\nexit 1\n", nullptr},
        {"exits at uci", "on uci\nexit 0\n", "uci"},
        {"never says uciok", "on uci\nsay id name Mute\n", "uci"},
        {"hangs at uci", "on uci\nhang\n", "uci"},
        {"garbage, no uciok", "on uci\nbytes fffe00c0af0a\nsay uci ok, u c i o k\n", "uci"},
        {"never says readyok", "on uci\nsay uciok\non isready\nsay readyno\n", "isready"},
        {"exits at isready", "on uci\nsay uciok\non isready\nexit 2\n", "isready"},
        {"never says bestmove",
         "on uci\nsay uciok\non isready\nsay readyok\non go\nsay info depth 1 score cp 1 pv h2e2\n",
         "go movetime 100"},
        {"exits during search",
         "on uci\nsay uciok\non isready\nsay readyok\non go\nsay info depth 1\nexit 0\n",
         "go movetime 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log would otherwise still hold the commands of the previous case, and the
        // last-command check would read those.
        fs::remove(engine.string() + ".log");
        script(c.script);
        // A new client for each case: one that has seen its engine fail does not start it again.
        UCIEngine client(scheduler, env);
        Deliveries got;
        got.attach(client);
        const std::int64_t id = client.request_analysis("position startpos", 100);
        ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
        EXPECT_EQ(got.results[0]["request_id"], id);
        EXPECT_EQ(got.results[0]["error"], UCIEngine::ERROR_NO_REPLY);
        EXPECT_EQ(got.results[0]["move"], "(none)");
        EXPECT_EQ(got.results[0]["candidates"], Json::array());
        EXPECT_EQ(client.last_error, UCIEngine::ERROR_NO_REPLY);
        const std::vector<std::string> sent = commands();
        // An engine that exits at start races with the first write, so both an empty log and a
        // lone "uci" are right.
        if (c.last_command == nullptr) {
            EXPECT_TRUE(sent.empty() || sent.back() == "uci");
        } else {
            ASSERT_FALSE(sent.empty());
            // Nothing more may be sent once a wait has failed; for example, no position follows a
            // missing "readyok".
            EXPECT_EQ(sent.back(), c.last_command);
        }
    }
}

// The limits are measured on the injected clock: with a clock that leaps a second per
// reading, the full ten-second handshake limit passes in a few real slices.
TEST_F(FakeEngineFixture, WaitLimitsFollowTheInjectedClock) {
    env.limits = EngineWaitLimits{};  // 10 s, 15 s, time + 10 s
    // Shared and atomic because the clock function may be copied and is read on the worker's
    // thread while the test reads the count on its own.
    auto ticks = std::make_shared<std::atomic<std::int64_t>>(0);
    // Every reading returns the old value and adds 1000 ms, so about ten readings use up the
    // ten-second limit.
    env.wait_clock = [ticks] { return ticks->fetch_add(1000); };
    script("on uci\nhang\n");
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    client.request_analysis("position startpos", 100);
    // The real bound of 5 s is below the 10 s limit, so passing shows that the wait did not use
    // real time.
    ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }, 5000));
    EXPECT_EQ(got.results[0]["error"], UCIEngine::ERROR_NO_REPLY);
    EXPECT_GE(ticks->load(), 10000);
    // A failed handshake ends the dialogue; the readiness phase must not begin.
    EXPECT_FALSE(received_line("isready"));
}

// Two different faults with two error texts: no engine file at all, and a file that is there but
// cannot be started.
TEST_F(FakeEngineFixture, MissingEngineAndUnstartableEngine) {
    {
        fs::remove(engine);
        UCIEngine client(scheduler, env);
        Deliveries got;
        got.attach(client);
        EXPECT_FALSE(UCIEngine::is_engine_available(env));
        client.request_analysis("position startpos", 100);
        // The failure is known right away but still delivered later, so a caller can store the
        // request id before its callback runs.
        EXPECT_TRUE(got.results.empty());  // never from inside the request
        ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
        EXPECT_EQ(got.results[0]["error"], UCIEngine::ERROR_NO_ENGINE);
        EXPECT_EQ(got.results[0]["move"], "(none)");
    }
    {
        // Executable bit set, but not a program: the start itself fails.
        std::ofstream(engine) << "\x01\x02 not a program\n";
        fs::permissions(engine, fs::perms::owner_all);
        // Availability looks at the file, not at whether it runs, so this broken engine still
        // counts as available and the fault shows only on the request.
        EXPECT_TRUE(UCIEngine::is_engine_available(env));
        UCIEngine client(scheduler, env);
        Deliveries got;
        got.attach(client);
        client.request_analysis("position startpos", 100);
        ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
        EXPECT_EQ(got.results[0]["error"], UCIEngine::ERROR_NO_PROCESS);
    }
}

// Replaces the thread starter with one that throws std::system_error, as std::thread does when the
// system has no thread to give. The exception must end as an ordinary error result and not leave
// the request.
TEST_F(FakeEngineFixture, WorkerThreadThatCannotStart) {
    script(GOOD_ENGINE);
    env.start_thread = [](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    const std::int64_t id = client.request_analysis("position startpos", 100);
    EXPECT_TRUE(got.results.empty());
    // No worker exists, so a single frame is enough to deliver the error.
    scheduler.run_frames(1);
    ASSERT_EQ(got.results.size(), 1u);
    EXPECT_EQ(got.results[0]["request_id"], id);
    EXPECT_EQ(got.results[0]["error"], UCIEngine::ERROR_NO_THREAD);
    // The engine is driven by the worker; without one no command may have reached it.
    EXPECT_TRUE(commands().empty());
}

// Cancel in each phase: the child is killed at once (the limits are long, so only the
// kill can end the wait), nothing is delivered, and the next request works.
TEST_F(FakeEngineFixture, CancelInEachPhaseKillsTheChildAndDeliversNothing) {
    env.limits = {20000, 20000, 20000, 2000};
    struct Case {
        const char* name;
        const char* script;
        // The cancel is sent only after this line was logged, which puts it inside the intended
        // phase and not before it.
        const char* wait_for;  // the line that shows the phase was reached
    };
    const Case cases[] = {
        {"handshake", "on uci\nhang\n", "uci"},
        {"readiness", "on uci\nsay uciok\non isready\nhang\n", "isready"},
        {"search", "on uci\nsay uciok\non isready\nsay readyok\non go\nhang\n", "go movetime 5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(engine.string() + ".log");
        // The run count has to start again as well, since script 1 must hang and script 2 must
        // answer in every case.
        fs::remove(engine.string() + ".runs");
        script(c.script, 1);
        script(GOOD_ENGINE, 2);
        UCIEngine client(scheduler, env);
        Deliveries got;
        got.attach(client);
        client.request_analysis("position startpos", 5000);
        ASSERT_TRUE(pump_until([&] { return received_line(c.wait_for); }));
        const int pid = pid_of_run(1);
        ASSERT_GT(pid, 0);
        client.cancel();
        // The client is free at once, before the worker has ended.
        EXPECT_FALSE(client.is_busy());
        // The worker ends (and reaps the child) promptly although every limit is 20 s.
        ASSERT_TRUE(pump_until([&] { return ::kill(pid, 0) != 0; }, 5000));
        // Gives a wrongly queued result some frames in which to appear.
        pump_for(20);
        EXPECT_TRUE(got.results.empty());

        const std::int64_t next = client.request_analysis("position startpos", 100);
        ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
        ASSERT_EQ(got.results.size(), 1u);
        // The id proves that this answer belongs to the new request and is not a late one from the
        // cancelled run.
        EXPECT_EQ(got.results[0]["request_id"], next);
        EXPECT_EQ(got.results[0]["move"], "h2e2");
    }
}

// The wait for the answer ends at a whole line that begins with "bestmove": the word in an
// info line, or a bestmove line whose move is still on its way, must not end it early
// and lose the answer.
TEST_F(FakeEngineFixture, OnlyACompleteBestmoveLineEndsTheWait) {
    const char* handshake = "on uci\nsay uciok\non isready\nsay readyok\n";
    const std::string answers[] = {
        // "info string bestmove will follow", then the lines themselves.
        "on go\nsay info string bestmove will follow\nsleep 100\n"
        "say info depth 1 score cp 7 pv h2e2\nsay bestmove h2e2\n",
        // "bestmove" and its move in two writes.
        "on go\nsay info depth 1 score cp 7 pv h2e2\nbytes 626573746d6f7665\nsleep 100\n"
        "say  h2e2 ponder h9g7\n",
        // The last line unfinished when the engine ends: it still counts.
        "on go\nsay info depth 1 score cp 7 pv h2e2\nbytes 626573746d6f766520683265320d\n"
        "exit 0\n",
    };
    // A new client and script per answer, so that no buffered output carries over from one case to
    // the next.
    for (const std::string& answer : answers) {
        SCOPED_TRACE(answer);
        script(handshake + answer);
        UCIEngine client(scheduler, env);
        Deliveries got;
        got.attach(client);
        client.request_analysis("position startpos", 100);
        ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
        EXPECT_EQ(got.results[0]["error"], "");
        // A wait ended by the info line or by the bare word would leave "(none)" here.
        EXPECT_EQ(got.results[0]["move"], "h2e2");
        EXPECT_EQ(got.results[0]["candidates"].size(), 1u);
    }
}

// An engine that starts helper processes: a cancel, and the end of a dialogue, take the
// helpers too, not only the engine itself.
TEST_F(FakeEngineFixture, TheEnginesHelperProcessesEndWithIt) {
    env.limits = {20000, 20000, 20000, 2000};
    script("on uci\nspawn\nsay uciok\non isready\nsay readyok\non go\nhang\n", 1);
    script("on uci\nspawn\nsay uciok\non isready\nsay readyok\non go\nsay bestmove h2e2\n", 2);
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    client.request_analysis("position startpos", 5000);
    // Waits for the search to begin: the helper is started during the handshake, so its pid is
    // known by then.
    ASSERT_TRUE(pump_until([&] { return received_line("go movetime 5000"); }));
    const int first_helper = helper_of_run(1);
    ASSERT_GT(first_helper, 0);
    // The helper has to be seen alive first, otherwise its absence later would prove nothing.
    ASSERT_TRUE(running(first_helper));
    client.cancel();
    EXPECT_TRUE(pump_until([&] { return !running(first_helper); }, 5000));

    client.request_analysis("position startpos", 100);
    ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
    EXPECT_EQ(got.results[0]["move"], "h2e2");
    const int second_helper = helper_of_run(2);
    ASSERT_GT(second_helper, 0);
    // Polled and not checked at once, because the result can be delivered before the helper is
    // gone.
    EXPECT_TRUE(pump_until([&] { return !running(second_helper); }, 5000));
}

// A broken engine costs one timeout per run: afterwards the client says it is not usable
// and a request made anyway fails on the next frame without starting it. Another engine
// file, or a new client (a restart), is tried again.
TEST_F(FakeEngineFixture, AnEngineThatFailedIsNotAskedAgainThisRun) {
    // Only the third limit is short: the handshake and readiness get ample time, and the hanging
    // search fails quickly.
    env.limits = {2000, 2000, 200, 2000};
    script("on uci\nsay uciok\non isready\nsay readyok\non go\nhang\n");
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    EXPECT_TRUE(client.is_usable());
    client.request_analysis("position startpos", 100);
    ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
    EXPECT_EQ(got.results[0]["error"], UCIEngine::ERROR_NO_REPLY);
    // The client remembers the failure itself, while the availability check below still answers
    // yes for the same file. Code that wants to know whether a request makes sense has to ask the
    // client.
    EXPECT_FALSE(client.is_usable());
    EXPECT_TRUE(UCIEngine::is_engine_available(env));  // the file is still there

    const std::int64_t again = client.request_analysis("position startpos", 100);
    EXPECT_EQ(got.results.size(), 1u);  // never from inside the request
    // One frame is enough because the request fails without a process; waiting out the limits
    // again would take far longer.
    scheduler.run_frames(1);
    ASSERT_EQ(got.results.size(), 2u);
    EXPECT_EQ(got.results[1]["request_id"], again);
    EXPECT_EQ(got.results[1]["error"], UCIEngine::ERROR_NO_REPLY);
    pump_for(50);
    // Still one start: the second request never launched the engine.
    EXPECT_EQ(runs(), 1);

    EXPECT_TRUE(UCIEngine(scheduler, env).is_usable());  // a restart tries again

    // The engine file replaced (a new build, or another program at that path).
    script(GOOD_ENGINE);
    // The old file has to go first, since copy_file refuses an existing target by default. The
    // path stays the same, so the client must notice a change in the file itself.
    fs::remove(engine);
    fs::copy_file(FAKE_ENGINE_PATH, engine);
    // Usable again without a new client and before any request is made.
    ASSERT_TRUE(client.is_usable());
    client.request_analysis("position startpos", 100);
    ASSERT_TRUE(pump_until([&] { return got.results.size() == 3; }));
    EXPECT_EQ(got.results[2]["move"], "h2e2");
    EXPECT_EQ(runs(), 2);
}

// Covers the gap in which a cancel finds no child to kill yet. The cancel must be remembered, so
// that the child is ended once it exists or is never started.
TEST_F(FakeEngineFixture, CancelBeforeTheChildIsRecordedStillEndsIt) {
    script("on start\nsleep 50\non uci\nhang\n", 1);
    script(GOOD_ENGINE, 2);
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    client.request_analysis("position startpos", 100);
    client.cancel();  // most likely before the worker has even started the child
    const std::int64_t next = client.request_analysis("position startpos", 100);
    ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
    // Exactly one result, and it carries the second id; the cancelled request stays silent.
    ASSERT_EQ(got.results.size(), 1u);
    EXPECT_EQ(got.results[0]["request_id"], next);
    // The first child may have been killed before it could even note its pid.
    const int first = pid_of_run(1);
    // A pid of 0 means the first child left no record. Any recorded pid must belong to a process
    // that no longer exists.
    EXPECT_TRUE(first == 0 || ::kill(first, 0) != 0);
}

// A second request while the first worker lives: the first child is killed, the second
// starts only after the first worker was joined (its child already reaped), and only the
// second result is delivered.
TEST_F(FakeEngineFixture, SecondRequestWaitsForTheOldWorker) {
    env.limits = {20000, 20000, 20000, 2000};
    script("on uci\nsay uciok\non isready\nsay readyok\non go\nhang\n", 1);
    // The second engine records at its start whether the process of the run before it is still
    // there; that note is checked at the end as "#prev gone".
    script(
        "on start\nlog_prev\non uci\nsay uciok\non isready\nsay readyok\n"
        "on go\nsay info depth 2 score cp 5 pv b0c2\nsay bestmove b0c2\n",
        2);
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    const std::int64_t first = client.request_analysis("position startpos", 5000);
    ASSERT_TRUE(pump_until([&] { return received_line("go movetime 5000"); }));
    // Made while the first search hangs under a 20 s limit, so it can be answered in time only if
    // it kills the first child itself.
    const std::int64_t second = client.request_analysis("position startpos moves h2e2", 100);
    EXPECT_GT(second, first);
    ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
    pump_for(30);
    ASSERT_EQ(got.results.size(), 1u);
    EXPECT_EQ(got.results[0]["request_id"], second);
    EXPECT_EQ(got.results[0]["move"], "b0c2");
    // Shows the order and not just the outcome: the first child was already gone when the second
    // one started.
    EXPECT_TRUE(received_line("#prev gone"));
    EXPECT_TRUE(received_line("position startpos moves h2e2"));
}

// A legacy request raises two signals, first the analysis and then the move. Text that is no valid
// code still arrives as raw text, but the move signal turns it into NO_MOVE.
TEST_F(FakeEngineFixture, LegacyRequestRaisesTheMoveAfterTheResult) {
    struct Case {
        const char* bestmove;
        Move want;
    };
    for (const Case& c :
         {Case{"h2e2", Move{7, 7, 4, 7}}, Case{"(none)", NO_MOVE}, Case{"z9z9", NO_MOVE}}) {
        SCOPED_TRACE(c.bestmove);
        script(std::string("on uci\nsay uciok\non isready\nsay readyok\non go\nsay bestmove ") +
               c.bestmove + "\n");
        UCIEngine client(scheduler, env);
        Deliveries got;
        got.attach(client);
        client.request_move("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1",
                            100, 3, 2);
        // The bare FEN is turned into the full position command before it is recorded, and one
        // line is always asked for.
        EXPECT_EQ(client.last_request["position"], START_POSITION);
        EXPECT_EQ(client.last_request["multipv"], 1);
        EXPECT_EQ(client.last_request["threads"], 2);
        // Waits for the move and not for the result, because the move is the later of the two.
        ASSERT_TRUE(pump_until([&] { return !got.moves.empty(); }));
        EXPECT_EQ(got.order, (std::vector<std::string>{"analysis", "move"}));
        EXPECT_EQ(got.moves[0], c.want);
        // The raw text is kept as the engine sent it, even where the move became NO_MOVE.
        EXPECT_EQ(client.last_raw_move, c.bestmove);
    }
}

// Rank 3 was seen at depth 5, so depth 6 with two ranks is not complete, as happens when the time
// runs out in the middle of an iteration. The answer must come from depth 5 as a whole and not mix
// both depths.
TEST_F(FakeEngineFixture, MultiPvFallsBackToTheLastCompleteIteration) {
    script(
        "on uci\nsay uciok\non isready\nsay readyok\non go\n"
        "say info depth 5 multipv 1 score cp 30 pv h2e2\n"
        "say info depth 5 multipv 2 score cp 10 pv b0c2\n"
        "say info depth 5 multipv 3 score cp 0 pv h0g2\n"
        "say info depth 6 multipv 1 score cp 35 pv h2e2\n"
        "say info depth 6 multipv 2 score cp 15 pv b2e2\n"
        "say bestmove h2e2\n");
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    client.request_analysis("position startpos", 100, 1, 3);
    ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
    const Json& c = got.results[0]["candidates"];
    ASSERT_EQ(c.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c[i]["depth"], 5);
        EXPECT_EQ(c[i]["rank"], i + 1);
    }
    // h0g2 occurs at depth 5 only, and b2e2 from depth 6 must not have slipped in.
    EXPECT_EQ(c[2]["move"], "h0g2");
}

// A flood of output (100 MB during the search): the buffer keeps its cap, and the answer
// after the flood is read. The limits are wide so only a real fault can fail the wait.
TEST_F(FakeEngineFixture, FloodedOutputStaysBoundedAndIsStillRead) {
    // The cap is 1048576 bytes. The first flood of 3000000 is nearly three times that, the second
    // about 95 times, so both the handshake and the search have to drop old output while they
    // wait.
    env.max_output_bytes = 1 << 20;
    env.limits = {20000, 20000, 20000, 2000};
    script(
        "on uci\nflood 3000000\nsay uciok\non isready\nsay readyok\non go\nflood 100000000\n"
        "say info depth 3 score cp 7 pv c3c4\nsay bestmove c3c4\n");
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    client.request_analysis("position startpos", 100);
    // Longer than any single limit of the client, so a failed wait would be reported as an error
    // and not as a test that ran out of time.
    ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }, 40000));
    EXPECT_EQ(got.results[0]["error"], "");
    EXPECT_EQ(got.results[0]["move"], "c3c4");
    // The info line after the flood is within the kept tail, so its candidate survives along with
    // the move.
    ASSERT_EQ(got.results[0]["candidates"].size(), 1u);
}

// Sends bytes that are not valid UTF-8 in the name, the info line and the bestmove line. They must
// neither stop the dialogue nor reach the result as they are.
TEST_F(FakeEngineFixture, InvalidUtf8AndIllegalMovesPassSafely) {
    script(
        "on uci\nbytes 6964206e616d6520ff80c00a\nsay uciok\non isready\nsay readyok\non go\n"
        "bytes 696e666f20646570746820312073636f726520637020332070762068326532ff0a\n"
        "bytes 626573746d6f76652068326532ff0a\n");
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    client.request_analysis("position startpos", 100);
    ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
    const Json& r = got.results[0];
    // The JSON library throws when it has to write a string with invalid UTF-8, so this shows that
    // the text was repaired before it was stored.
    EXPECT_NO_THROW((void)r.dump());
    // The bad byte is replaced and not removed: removing it would turn a damaged answer into the
    // valid move h2e2.
    EXPECT_EQ(r["move"], "h2e2\xEF\xBF\xBD");
    ASSERT_EQ(r["candidates"].size(), 1u);
    EXPECT_EQ(r["candidates"][0]["move"], r["move"]);
}

// The engine reads one command per line, so a line break inside the position would start a new
// command.
TEST_F(FakeEngineFixture, LineBreaksInThePositionDoNotBecomeCommands) {
    script(GOOD_ENGINE);
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    client.request_analysis("position startpos\ngo infinite\r\nquit", 100);
    ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
    // Every break character becomes one space: "\n" gives one and "\r\n" gives two, which explains
    // the double space before "quit".
    EXPECT_TRUE(received_line("position startpos go infinite  quit"));
    EXPECT_FALSE(received_line("go infinite"));
}

// The player's engine path is started as it stands: spaces, quotes, ';', '$(...)' and '|'
// are only characters of a file name, never shell syntax.
TEST_F(FakeEngineFixture, EnginePathIsNeverInterpretedByAShell) {
    // The engine in the assets folder comes before the configured path and would be started in its
    // place.
    fs::remove(engine);
    const std::string name =
        "my engine; touch xq-pwned-a $(touch xq-pwned-b) `touch "
        "xq-pwned-c` 'q' \"d\" | cat > xq-pwned-d &";
    const fs::path odd = dir / name;
    fs::create_symlink(FAKE_ENGINE_PATH, odd);
    // The script must lie beside the odd name, because the fake engine looks for it under the name
    // it was started with.
    std::ofstream(odd.string() + ".script") << GOOD_ENGINE;
    env.engine_path = odd.string();
    const fs::path cwd = fs::current_path();
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    client.request_analysis(START_POSITION, 100);
    ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
    EXPECT_EQ(got.results[0]["error"], "");
    EXPECT_EQ(got.results[0]["move"], "h2e2");
    EXPECT_TRUE(fs::exists(odd.string() + ".log"));  // that very file ran
    // A shell would create these files in the directory it runs in, so both the test's working
    // directory and the engine's folder are searched.
    for (const char* f : {"xq-pwned-a", "xq-pwned-b", "xq-pwned-c", "xq-pwned-d"}) {
        EXPECT_FALSE(fs::exists(cwd / f)) << f;
        EXPECT_FALSE(fs::exists(dir / f)) << f;
    }
}

// --- candidates and the ranks-1..10 dialect -------------------------------------------

TEST_F(FakeEngineFixture, CandidatesComeInOrderAssetsThenSettingThenSystem) {
    env.engine_path = (dir / "mine").string();
    env.system_engine = (dir / "system").string();
    const auto list = UCIEngine::engine_candidates(env);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].path, engine.string());
    EXPECT_EQ(fs::path(list[1].path).filename(), "pikafish-x86-64");
    EXPECT_EQ(fs::path(list[2].path).filename(), "pikafish-x86-64-avx2");
    EXPECT_EQ(list[3].path, (dir / "mine").string());
    EXPECT_EQ(list[4].path, (dir / "system").string());

    EXPECT_EQ(UCIEngine::find_engine(env)->path, engine.string());
    fs::remove(engine);
    // The setting and the system path are both filled in, but no file exists at either yet.
    EXPECT_FALSE(UCIEngine::find_engine(env).has_value());
    fs::create_symlink(FAKE_ENGINE_PATH, dir / "system");
    EXPECT_EQ(UCIEngine::find_engine(env)->path, (dir / "system").string());
    // Created last, yet it wins over the system engine: the order of the list decides, not which
    // file is newer.
    fs::create_symlink(FAKE_ENGINE_PATH, dir / "mine");
    EXPECT_EQ(UCIEngine::find_engine(env)->path, (dir / "mine").string());
}

// The client detects the dialect from the engine's name and translates in both directions, so
// callers only ever see ranks 0..9.
TEST_F(FakeEngineFixture, RanksOneToTenEngineIsTranslatedBothWays) {
    script(
        "on uci\nsay id name Fairy-Stockfish 11.1 LB 64\nsay uciok\non isready\nsay readyok\n"
        "on go\nsay info depth 4 multipv 1 score cp 20 pv h10g8 h3e3\n"
        "say info depth 4 multipv 2 score cp 10 pv a0a1\nsay bestmove h10g8 ponder h3e3\n");
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    client.request_analysis(std::string(START_POSITION) + " moves h2e2", 100, 1, 2);
    ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
    const std::vector<std::string> sent = commands();
    ASSERT_GE(sent.size(), 3u);
    // Index 0 is "uci". The variant is set right after the handshake, before any other option and
    // before the position that depends on it.
    EXPECT_EQ(sent[1], "setoption name UCI_Variant value xiangqi");
    EXPECT_TRUE(received_line(std::string(START_POSITION) + " moves h3e3"));
    EXPECT_EQ(got.results[0]["move"], "h9g7");
    // The second line's "a0a1" is no code of that engine: that line is dropped.
    const Json& c = got.results[0]["candidates"];
    // The dropped line must not count towards the highest rank either; depth 4 would then lack
    // rank 2 and lose its good line as well.
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0]["move"], "h9g7");
}

// Covers both directions: an answer the translation cannot express, and a position it cannot send.
TEST_F(FakeEngineFixture, UntranslatableAnswersAndPositionsNeverPassAsMoves) {
    script(
        "on uci\nsay id name Fairy-Stockfish\nsay uciok\non isready\nsay readyok\n"
        "on go\nsay bestmove a0a1\n");
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    client.request_move("9/9/9/9/9/9/9/9/9/9 w - - 0 1", 100);
    ASSERT_TRUE(pump_until([&] { return got.moves.size() == 1; }));
    // a0a1 would be a valid code in the client's own dialect, so the mark is what makes the move
    // signal below yield NO_MOVE.
    EXPECT_EQ(got.results[0]["move"], "?a0a1");
    EXPECT_EQ(got.moves[0], NO_MOVE);

    client.request_analysis("position startpos moves h2e2 H2E2", 100);
    ASSERT_TRUE(pump_until([&] { return got.results.size() == 2; }));
    // The request fails with its own error text, since the engine is not to blame for the
    // position.
    EXPECT_EQ(got.results[1]["error"], UCIEngine::ERROR_UNTRANSLATABLE);
    // The valid first move must not be sent alone, or the engine would answer for a different
    // position.
    EXPECT_FALSE(received_line("position startpos moves h3e3"));
}

// The engine calls itself "Quiet", which does not reveal its dialect, so the translation seen here
// can only come from the setting.
TEST_F(FakeEngineFixture, DialectSettingOverridesDetection) {
    // Makes room for the configured engine, which stands behind the assets folder in the search
    // order.
    fs::remove(engine);
    fs::create_symlink(FAKE_ENGINE_PATH, dir / "mine");
    env.engine_path = (dir / "mine").string();
    env.engine_dialect = dialect_from_setting("ranks_1_10");
    std::ofstream(dir / "mine.script") << "on uci\nsay id name Quiet\nsay uciok\non isready\nsay "
                                          "readyok\non go\nsay bestmove e4e5\n";
    UCIEngine client(scheduler, env);
    Deliveries got;
    got.attach(client);
    client.request_analysis("position startpos moves e3e4", 100);
    ASSERT_TRUE(pump_until([&] { return !got.results.empty(); }));
    // The engine said e4e5, one rank higher than the client's own code.
    EXPECT_EQ(got.results[0]["move"], "e3e4");
    // This engine logs beside its own path, so the log is read directly here.
    std::ifstream log(dir / "mine.log");
    std::stringstream all;
    all << log.rdbuf();
    // The position went out translated too, with e3e4 raised to e4e5.
    EXPECT_NE(all.str().find("position startpos moves e4e5\n"), std::string::npos);
    EXPECT_NE(all.str().find("setoption name UCI_Variant value xiangqi\n"), std::string::npos);
}

// Covers the three outcomes of reading the store: a stored value fills an empty field, a path that
// is already set is kept, and a value of the wrong type is ignored.
TEST_F(FakeEngineFixture, PlayerEngineSettingsComeFromTheSaveStore) {
    std::ofstream(dir / "save.json")
        << R"({"engine_path": "/opt/engines/mine", "engine_dialect": "ranks_1_10"})";
    Storage::set_data_dir(dir.string());
    EngineEnvironment from_store;
    from_store.read_settings_from_store();
    EXPECT_EQ(from_store.engine_path, "/opt/engines/mine");
    EXPECT_EQ(from_store.engine_dialect, EngineDialect::RANKS_1_10);

    EngineEnvironment from_flag;
    from_flag.engine_path = "/usr/local/bin/other";  // given on the command line: kept
    from_flag.read_settings_from_store();
    EXPECT_EQ(from_flag.engine_path, "/usr/local/bin/other");

    std::ofstream(dir / "save.json", std::ios::trunc) << R"({"engine_path": 12})";
    Storage::set_data_dir(dir.string());
    EngineEnvironment wrong_type;
    wrong_type.read_settings_from_store();
    // A number is not turned into text; the path stays empty, and the dialect missing from the
    // file stays AUTO.
    EXPECT_EQ(wrong_type.engine_path, "");
    EXPECT_EQ(wrong_type.engine_dialect, EngineDialect::AUTO);
}

}  // namespace
}  // namespace xq::test
