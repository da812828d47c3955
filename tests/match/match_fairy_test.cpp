// A tiny match against Debian's fairy-stockfish: its ranks 1..10 are translated both
// ways, so every move it plays is legal here and each game ends by the rules or the cap.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "tools/match/match.h"

namespace xq::match {
namespace {

TEST(MatchFairy, PlaysCleanGamesAgainstTheEngine) {
    const char* env = std::getenv("XQ_FAIRY_STOCKFISH");
    const std::string engine = env ? env : "/usr/games/fairy-stockfish";
    std::string error;
    const auto a = parse_player_spec("book:level=0", error);
    const auto b = parse_player_spec("uci:movetime=30,skill=0,cmd=" + engine, error);
    ASSERT_TRUE(a && b) << error;
    // The built-in player gets a real clock: without one its searches have no deadline and
    // a long check chain could run for minutes.
    const MonotonicClock steady = [] {
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
    };
    MatchConfig config;
    config.a = [&] { return make_player(*a, "/nonexistent", steady); };
    config.b = [&] { return make_player(*b, "/nonexistent", {}); };
    config.openings = load_openings(XQ_SOURCE_DIR "/tools/match/openings.txt").openings;
    config.games = 2;
    config.concurrency = 2;
    config.max_plies = 30;
    const MatchResult r = run_match(config);
    ASSERT_EQ(r.games.size(), 2u);
    for (const GameRecord& rec : r.games) {
        EXPECT_NE(rec.reason, REASON_NO_ANSWER) << rec.detail;
        EXPECT_NE(rec.reason, REASON_ILLEGAL) << rec.detail;
        auto game = play::GameTrack::from_fen(rec.initial_fen);
        ASSERT_TRUE(game);
        for (const auto& code : rec.moves) EXPECT_TRUE(game->play(code)) << code;
    }
}

}  // namespace
}  // namespace xq::match
