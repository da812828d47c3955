// The review's analysis: moves judged from the scores (a table of chance losses), a
// searched game that hangs a chariot, the mate at the end, stopping, and the cache.
#include "session/game_analysis.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

using Mark = GameAnalysis::Mark;

Game played(const std::string& start, std::initializer_list<const char*> codes) {
    Game g = start.empty() ? Game() : *Game::from_fen(start);
    for (const char* c : codes) EXPECT_TRUE(g.play(std::string_view(c))) << c;
    return g;
}

TEST(GameAnalysis, MovesAreJudgedByTheMoversLostChance) {
    const Game g = played("", {"h2e2", "h9g7", "h0g2", "i9h9"});
    GameAnalysis a;
    // Red's view: Black's reply gives 100 (6 % of its chance), Red then drops to -150
    // (15 %: a mistake), Black to +800 (47 %: a blunder).
    a.red_scores = {0, 0, 100, -150, 800};
    judge_moves(g, a);
    EXPECT_EQ(a.marks, (std::vector<Mark>{Mark::NONE, Mark::NONE, Mark::MISTAKE, Mark::BLUNDER}));
    EXPECT_GT(a.red_accuracy, a.black_accuracy);
    EXPECT_LT(a.red_accuracy, 100.0);
    EXPECT_GT(a.black_accuracy, 0.0);

    // Measured against the best move of the same search: Black's second move was as good
    // as any (its score equals the position's best), Red's first gave away 12 %.
    GameAnalysis same = a;
    same.played_red_scores = {-200, 0, 100, -150};
    judge_moves(g, same);
    EXPECT_EQ(same.marks, (std::vector<Mark>{Mark::MISTAKE, Mark::NONE, Mark::NONE, Mark::NONE}));

    // An engine scores only its own line: a move it would have played loses nothing,
    // whatever the next position says; the others are judged by the next position, and
    // a move whose next position is not analysed yet is not judged at all.
    GameAnalysis engine = a;
    engine.best = {NO_MOVE, NO_MOVE, g.moves()[2].move(), NO_MOVE, NO_MOVE};
    engine.played_red_scores = {-200, std::nullopt, std::nullopt, std::nullopt};
    engine.red_scores.pop_back();
    judge_moves(g, engine);
    EXPECT_EQ(engine.marks, (std::vector<Mark>{Mark::MISTAKE, Mark::NONE, Mark::NONE, Mark::NONE}));
    const SideSummary red = side_summary(g, engine, BoardState::RED);
    const SideSummary black = side_summary(g, engine, BoardState::BLACK);
    EXPECT_EQ(red.moves, 2);
    EXPECT_EQ(red.mistakes, 1);
    EXPECT_EQ(black.moves, 1) << "Black's last move waits for its next position";
    EXPECT_EQ(black.mistakes + black.blunders, 0);
    EXPECT_DOUBLE_EQ(black.accuracy, 100.0 * (1.0 - (win_chance(100) - 0.5)));

    const ReviewCurveView v = review_curve_view(a, 9, 5);
    EXPECT_EQ(v.analysed, 5) << "never more than there are scores";
    EXPECT_EQ(v.marks, (std::vector<int>{0, 0, 1, 2}));
    ASSERT_EQ(v.red_chances.size(), 5u);
    EXPECT_DOUBLE_EQ(v.red_chances[0], 0.5);
    EXPECT_GT(v.red_chances[4], 0.85);
}

TEST(GameAnalysis, SearchFindsTheHungChariotAndTheMate) {
    // Red lifts its chariot onto the rank of Black's, which takes it.
    const Game hung = played("4k4/8r/9/9/9/9/9/9/9/R2K5 w - - 0 1", {"a0a8", "i8a8"});
    std::vector<int> seen;
    const auto a = analyse_game(hung, GameAnalysis::REVIEW_DEPTH, {},
                                [&](int done, int total) { seen.push_back(done * 10 + total); });
    ASSERT_TRUE(a);
    EXPECT_EQ(seen, (std::vector<int>{13, 23, 33}));
    EXPECT_EQ(a->marks, (std::vector<Mark>{Mark::BLUNDER, Mark::NONE}));
    EXPECT_NE(a->best[0], hung.moves()[0].move()) << "the search had a better move";
    EXPECT_LT(a->red_scores.back(), -500);

    const Game mate = played("3k5/R8/9/9/9/8R/9/9/9/5K3 w - - 0 1", {"a8b8", "d9e9", "i4i9"});
    const auto m = analyse_game(mate, GameAnalysis::REVIEW_DEPTH, {});
    ASSERT_TRUE(m);
    EXPECT_EQ(m->red_scores.back(), GameAnalysis::MATE_SCORE);
    EXPECT_EQ(m->best.back(), NO_MOVE);
    // The move found before the last one mates as well.
    BoardState b = mate.position_at(2);
    b.make_move(m->best[2].from(), m->best[2].to());
    EXPECT_TRUE(b.generate_moves(BoardState::BLACK).empty());
}

TEST(GameAnalysis, StopsWhenAsked) {
    const Game g = played("", {"h2e2", "h9g7", "h0g2"});
    std::stop_source before;
    before.request_stop();
    EXPECT_FALSE(analyse_game(g, 3, before.get_token()));
    std::stop_source during;
    int calls = 0;
    EXPECT_FALSE(analyse_game(g, 3, during.get_token(), [&](int, int) {
        ++calls;
        during.request_stop();
    }));
    EXPECT_EQ(calls, 1);
}

TEST(GameAnalysis, CacheKeepsTheLatestGames) {
    AnalysisCache cache;
    std::vector<Game> games;
    for (const char* first :
         {"a0a1", "a0a2", "b0a2", "b0c2", "c0a2", "c0e2", "g0e2", "g0i2", "h0g2"})
        games.push_back(played("", {first}));
    GameAnalysis a;
    a.red_scores = {1, 2};
    for (const Game& g : games) cache.put(g, a);
    EXPECT_EQ(cache.find(games[0]), nullptr) << "the oldest gave way";
    ASSERT_NE(cache.find(games[8]), nullptr);
    EXPECT_EQ(cache.find(games[8])->red_scores, a.red_scores);
    EXPECT_EQ(cache.find(played("", {"h0i2"})), nullptr);
}

}  // namespace
}  // namespace xq
