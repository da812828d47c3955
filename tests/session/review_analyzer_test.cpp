// The review's background analyzer with a fake search: every position once with its
// played move, mated positions unsearched, cancel and resume, another game, the cache.
#include "session/review_analyzer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace xq {
namespace {

Game opening_game() {
    Game g;
    for (const char* code : {"h2e2", "h9g7", "h0g2", "i9h9"}) EXPECT_TRUE(g.play(code));
    return g;
}

const Move OTHER = BoardState::ucci_to_move("b2e2");  // the search prefers it to every move

// Scores each position by the number of pieces of the side to move, counting calls and
// keeping the moves it was asked to score; a gate can hold it at one call until stopped.
struct FakeSearch {
    std::atomic<int> calls{0};
    std::mutex mutex;
    std::condition_variable_any cv;
    std::atomic<int> hold_at{-1};  // the call number that waits for the stop
    std::vector<Move> played;      // under `mutex`

    PositionSearchFn fn() {
        return [this](const BoardState& position, int side, Move move, std::stop_token stop) {
            const int n = calls.fetch_add(1);
            {
                std::unique_lock lock(mutex);
                played.push_back(move);
                if (n == hold_at) cv.wait(lock, stop, [] { return false; });
            }
            int pieces = 0;
            for (const auto& row : position.board)
                for (int code : row) pieces += code * side > 0 ? 1 : 0;
            return PositionScore{pieces, OTHER, std::nullopt};
        };
    }
};

void finish(ReviewAnalyzer& a) {
    while (a.running()) {
        a.poll();
        std::this_thread::yield();
    }
}

TEST(ReviewAnalyzer, EveryPositionOnceAndMatedPositionsUnsearched) {
    auto mated = Game::from_fen("5k3/R8/1R7/9/9/9/9/9/9/3K5 w - - 0 1");
    ASSERT_TRUE(mated && mated->play("b7b9"));
    ASSERT_TRUE(mated->legal_moves().empty());

    FakeSearch fake;
    ReviewAnalyzer a(fake.fn());
    a.start(*mated);
    EXPECT_EQ(a.total(), 2);
    finish(a);
    ASSERT_TRUE(a.complete());
    EXPECT_EQ(fake.calls.load(), 1);
    EXPECT_EQ(a.analysis().analysed(), 2u);
    EXPECT_EQ(a.analysis().red_scores, (std::vector<int>{3, GameAnalysis::MATE_SCORE}));
    EXPECT_EQ(a.analysis().best, (std::vector<Move>{OTHER, NO_MOVE}));

    // Each position is searched with the move played from it, the last with none.
    const Game game = opening_game();
    a.start(game);
    finish(a);
    EXPECT_EQ(fake.calls.load(), 6);
    std::vector<Move> asked(fake.played.begin() + 1, fake.played.end());
    std::vector<Move> want;
    for (const MoveRecord& r : game.moves()) want.push_back(r.move());
    want.push_back(NO_MOVE);
    EXPECT_EQ(asked, want);
    // The same game again comes from the cache, complete, without a search.
    a.start(*mated);
    EXPECT_TRUE(a.complete());
    EXPECT_FALSE(a.running());
    EXPECT_EQ(fake.calls.load(), 6);
    EXPECT_EQ(a.analysis().red_scores.back(), GameAnalysis::MATE_SCORE);
}

TEST(ReviewAnalyzer, CancelKeepsWhatWasFoundAndAResumeSearchesOnlyTheRest) {
    const Game game = opening_game();
    FakeSearch fake;
    fake.hold_at = 2;
    ReviewAnalyzer a(fake.fn());
    a.start(game);
    while (fake.calls.load() < 3) std::this_thread::yield();
    // Poll until the two answered positions have arrived; the third is held.
    while (a.done() < 2) a.poll();
    EXPECT_TRUE(a.running());
    EXPECT_FALSE(a.complete());

    a.cancel();  // returns without waiting; the held search sees the stop
    EXPECT_FALSE(a.running());
    EXPECT_EQ(a.done(), 2);

    fake.hold_at = -1;
    a.start(game);
    EXPECT_EQ(a.done(), 2);
    finish(a);
    ASSERT_TRUE(a.complete());
    EXPECT_EQ(a.done(), 5);
    EXPECT_EQ(fake.calls.load(), 6);  // two, the stopped one, then the last three
    // Every score is the mover's own piece count: 16 each until a capture.
    EXPECT_EQ(a.analysis().red_scores, std::vector<int>(5, 16));
}

TEST(ReviewAnalyzer, AnotherGameCancelsTheRunningOne) {
    const Game first = opening_game();
    Game second;
    ASSERT_TRUE(second.play("b2e2"));
    FakeSearch fake;
    fake.hold_at = 0;
    ReviewAnalyzer a(fake.fn());
    a.start(first);
    while (fake.calls.load() < 1) std::this_thread::yield();
    a.start(second);
    EXPECT_EQ(a.key(), AnalysisCache::key(second));
    finish(a);
    EXPECT_TRUE(a.complete());
    EXPECT_EQ(a.done(), 2);
}

}  // namespace
}  // namespace xq
