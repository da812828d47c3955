// The session's built-in search with the real opponent: a legal move where one exists,
// the no-move value where the side has none, and the position handed in left untouched.
#include "session/book_ai_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stop_token>
#include <thread>

#include "tests/persistence/temp_dir.h"

namespace xq::test {
namespace {

class BookAiSearchTest : public StoreFixture {};

TEST_F(BookAiSearchTest, LegalMoveOrNone) {
    struct Case {
        const char* fen;
        int side;
        bool has_move;
    };
    const Case cases[] = {
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1", 1, true},
        {"3k5/8R/9/9/9/9/9/9/9/4K4 b - - 0 1", -1, false},  // Black stalemated
    };
    // No model file in the folder: the opponent plays on its built-in profile.
    const BuiltinSearchFn search = make_book_ai_search(nullptr, dir.string(), 5);
    for (const Case& c : cases) {
        BuiltinSearchRequest req;
        ASSERT_GE(req.position.from_fen(c.fen), 0) << c.fen;
        req.side = c.side;
        req.depth = 2;
        req.mistake = 0.8;
        req.noise = 24.0;
        const BoardState before = req.position;
        const Move m = search(req, {});
        EXPECT_EQ(req.position, before);
        auto legal = req.position.generate_moves(c.side);
        if (!c.has_move) {
            EXPECT_TRUE(m.is_none()) << c.fen;
            continue;
        }
        EXPECT_NE(std::find(legal.begin(), legal.end(), m), legal.end()) << c.fen;
    }
}

// A search with no deadline and a depth it would take hours to reach ends on its stop
// token, asked for from another thread once it is searching, with a legal move.
TEST_F(BookAiSearchTest, StopTokenEndsASearchWithoutDeadline) {
    auto searching = std::make_shared<std::atomic<bool>>(false);
    const BuiltinSearchFn search = make_book_ai_search(
        [searching] {
            searching->store(true);
            return std::int64_t{0};  // a clock that never moves: no deadline ever passes
        },
        dir.string(), 5);
    BuiltinSearchRequest req;
    req.depth = 30;
    req.time = 1000;
    std::stop_source stop;
    std::thread stopper([&] {
        while (!searching->load()) std::this_thread::yield();
        stop.request_stop();
    });
    const Move m = search(req, stop.get_token());
    stopper.join();
    auto legal = req.position.generate_moves(req.side);
    EXPECT_NE(std::find(legal.begin(), legal.end(), m), legal.end());

    // Stopped before it starts, the search does not start at all.
    EXPECT_TRUE(search(req, stop.get_token()).is_none());
}

}  // namespace
}  // namespace xq::test
