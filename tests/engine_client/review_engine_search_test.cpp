// The review's engine search through the review's analyzer, against the scripted fake
// engine: one engine process for a run over the whole game, closed when the run ends, and
// a cancelled run's engine stopped cleanly, a resumed run starting its own.
#include <algorithm>
#include <chrono>
#include <thread>

#include "engine_fixture.h"
#include "session/review_analyzer.h"
#include "session/review_search.h"

namespace xq::test {
namespace {

// Polls the analyzer as the review's frames do until `done` holds. The real-time bound only
// keeps a broken build from hanging; nothing is measured.
template <class Pred>
bool poll_until(ReviewAnalyzer& a, Pred done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        a.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST_F(FakeEngineFixture, AReviewRunIsOneEngineProcessStoppedCleanlyOnCancel) {
    script(GOOD_ENGINE);
    // The second start holds its search until it is told to stop.
    script("on uci\nsay uciok\non isready\nsay readyok\non go\non stop\nsay bestmove h2e2\n", 2);
    Game game;
    for (const char* code : {"h2e2", "h9g7", "h0g2"}) ASSERT_TRUE(game.play(code));
    auto goes = [this] {
        const std::vector<std::string> all = commands();
        return std::count(all.begin(), all.end(), std::string("go nodes 500"));
    };

    ReviewAnalyzer analyzer(make_review_engine_search(env, 500, {}));
    analyzer.start(game);
    ASSERT_TRUE(poll_until(analyzer, [&] { return !analyzer.running(); }));
    EXPECT_TRUE(analyzer.complete());
    EXPECT_EQ(analyzer.analysis().red_scores.front(), 12);
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(goes(), 4);
    // The run's end let go of its engine.
    EXPECT_TRUE(received_line("quit"));
    EXPECT_FALSE(running(pid_of_run(1)));

    Game other;
    for (const char* code : {"b2e2", "b9c7"}) ASSERT_TRUE(other.play(code));
    analyzer.start(other);
    ASSERT_TRUE(poll_until(analyzer, [&] { return goes() == 5; }));
    const int held = pid_of_run(2);
    analyzer.cancel();
    ASSERT_TRUE(poll_until(analyzer, [&] { return !running(held) && !analyzer.has_retired(); }));
    EXPECT_TRUE(received_line("stop"));
    const std::vector<std::string> lines = received();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("quit")), 2);

    analyzer.start(other);
    ASSERT_TRUE(poll_until(analyzer, [&] { return !analyzer.running(); }));
    EXPECT_TRUE(analyzer.complete());
    EXPECT_EQ(runs(), 3);
}

}  // namespace
}  // namespace xq::test
