// PikafishDifficulty: the profile table, the order and number of random draws, the loss
// window, and the rules on depth, mate scores and legality.
#include "ai/pikafish_difficulty.h"

#include <gtest/gtest.h>

#include <map>

#include "ai/move_codes.h"

namespace xq {
namespace {

using Json = nlohmann::json;

// Hands out fixed draws and counts them; running out fails the test.
struct Draws {
    std::vector<double> values;
    std::size_t used = 0;
    PikafishDifficulty::Uniform fn() {
        return [this] {
            EXPECT_LT(used, values.size()) << "more draws than expected";
            return used < values.size() ? values[used++] : 0.0;
        };
    }
};

const Move BEST = move_from_code("h2e2");
const std::vector<Move> LEGAL = {move_from_code("h2e2"), move_from_code("b2e2"),
                                 move_from_code("b0c2"), move_from_code("c3c4")};

Json line(const char* move, int depth, int rank, int cp) {
    return {{"move", move}, {"depth", depth}, {"rank", rank}, {"cp", cp}};
}

TEST(PikafishDifficulty, LinesPerLevel) {
    const std::map<int, int> want = {{-3, 8}, {0, 8}, {1, 8}, {2, 6},
                                     {3, 4},  {4, 3}, {5, 1}, {9, 1}};
    for (auto [level, multipv] : want)
        EXPECT_EQ(PikafishDifficulty::multipv_for(level), multipv) << level;
}

TEST(PikafishDifficulty, BestMoveWithoutDrawsAtTopLevelOrSingleMove) {
    Draws d;
    const Json lines = {line("h2e2", 9, 1, 50), line("b2e2", 9, 2, -100)};
    EXPECT_EQ(PikafishDifficulty::choose_move(BEST, lines, LEGAL, 5, d.fn()), BEST);
    EXPECT_EQ(PikafishDifficulty::choose_move(BEST, lines, LEGAL, 7, d.fn()), BEST);
    EXPECT_EQ(PikafishDifficulty::choose_move(BEST, lines, {BEST}, 0, d.fn()), BEST);
    EXPECT_EQ(d.used, 0u);
}

TEST(PikafishDifficulty, RandomMoveTakesTwoDrawsAndSkipsTheBest) {
    Draws d{{0.79, 0.5}};
    // Others are b2e2, b0c2, c3c4; 0.5 * 3 picks the middle one.
    EXPECT_EQ(PikafishDifficulty::choose_move(BEST, Json::array(), LEGAL, 0, d.fn()),
              move_from_code("b0c2"));
    EXPECT_EQ(d.used, 2u);

    Draws last{{0.0, 0.999999}};
    EXPECT_EQ(PikafishDifficulty::choose_move(BEST, Json::array(), LEGAL, -4, last.fn()),
              move_from_code("c3c4"));  // a negative level plays as level 0
}

TEST(PikafishDifficulty, WeakerLineInsideTheWindowOnly) {
    // Level 3: window 35..300 against the best line's cp 50.
    const Json lines = {line("h2e2", 12, 1, 50), line("b2e2", 12, 2, 20), line("b0c2", 12, 3, 0),
                        line("c3c4", 12, 4, -300)};
    for (double index_draw : {0.0, 0.99}) {
        Draws d{{0.5, 0.2, index_draw}};
        EXPECT_EQ(PikafishDifficulty::choose_move(BEST, lines, LEGAL, 3, d.fn()),
                  move_from_code("b0c2"));
        EXPECT_EQ(d.used, 3u);
    }
    // Not below the mistake chance: the best move, and no index drawn.
    Draws no{{0.5, 0.35}};
    EXPECT_EQ(PikafishDifficulty::choose_move(BEST, lines, LEGAL, 3, no.fn()), BEST);
    EXPECT_EQ(no.used, 2u);
}

TEST(PikafishDifficulty, WindowEndsAreIncludedAndChoicesKeepOrder) {
    // Level 4: window 20..100 against cp 0.
    const Json lines = {line("h2e2", 8, 1, 0), line("c3c4", 8, 2, -20), line("b0c2", 8, 3, -19),
                        line("b2e2", 8, 4, -100)};
    Draws first{{0.0, 0.0, 0.0}}, second{{0.0, 0.0, 0.75}};
    EXPECT_EQ(PikafishDifficulty::choose_move(BEST, lines, LEGAL, 4, first.fn()),
              move_from_code("c3c4"));
    EXPECT_EQ(PikafishDifficulty::choose_move(BEST, lines, LEGAL, 4, second.fn()),
              move_from_code("b2e2"));
}

TEST(PikafishDifficulty, CasesThatKeepTheBestMove) {
    struct Case {
        const char* name;
        Json lines;
    };
    Json mate_best = line("h2e2", 10, 1, 0);
    mate_best.erase("cp");
    mate_best["mate"] = 3;
    const Case cases[] = {
        {"best move scored as mate", {mate_best, line("b2e2", 10, 2, -200)}},
        {"best move not among the lines", {line("b0c2", 10, 1, 0), line("b2e2", 10, 2, -200)}},
        {"no complete set", Json::array()},
        {"weaker line from another depth", {line("h2e2", 10, 1, 0), line("b2e2", 9, 2, -200)}},
        {"weaker line not legal", {line("h2e2", 10, 1, 0), line("a3a4", 10, 2, -200)}},
        {"weaker line repeats the best", {line("h2e2", 10, 1, 0), line("h2e2", 10, 2, -200)}},
        {"malformed lines",
         {line("h2e2", 10, 1, 0),
          {{"move", "b2e2"}, {"depth", "10"}, {"cp", -200}},
          {{"move", 5}, {"depth", 10}, {"cp", -200}},
          "junk"}},
        {"candidates not an array", Json::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draws d{{0.9, 0.0, 0.0}};  // level 1: no random move, but a mistake is looked for
        EXPECT_EQ(PikafishDifficulty::choose_move(BEST, c.lines, LEGAL, 1, d.fn()), BEST);
        EXPECT_EQ(d.used, 2u);  // the line index is never drawn without choices
    }
}

// About four moves in five are random at the weakest level, spread over all legal moves
// other than the best (not over the engine's lines).
TEST(PikafishDifficulty, WeakestLevelMostlyPlaysRandomLegalMoves) {
    AiRandom random(20240601);
    std::map<std::string, int> count;
    const Json lines = {line("h2e2", 6, 1, 0)};
    const int trials = 20000;
    for (int i = 0; i < trials; ++i) {
        ++count[code_of_move(PikafishDifficulty::choose_move(BEST, lines, LEGAL, 0, random))];
    }
    const double others = 1.0 - static_cast<double>(count["h2e2"]) / trials;
    EXPECT_NEAR(others, 0.8, 0.02);
    for (const char* m : {"b2e2", "b0c2", "c3c4"})
        EXPECT_NEAR(count[m] / double(trials), 0.8 / 3, 0.02) << m;
}

}  // namespace
}  // namespace xq
