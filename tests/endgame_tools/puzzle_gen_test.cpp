// The generator end to end on a small budget (every puzzle it keeps is re-proven, and a
// seed gives the same puzzles), the entry checks on broken entries, and the material
// words of titles and descriptions.
#include <gtest/gtest.h>

#include "tools/endgame_gen/placement.h"
#include "tools/endgame_gen/puzzle_json.h"
#include "tools/endgame_gen/puzzle_maker.h"
#include "tools/endgame_gen/puzzle_text.h"
#include "tools/endgame_gen/red_side.h"

namespace xq::endgame {
namespace {

std::vector<Entry> make_some(std::uint64_t seed, int count) {
    // Small searches for the grading keep the test quick in sanitizer builds too.
    MakerBudget budget;
    budget.level_nodes = 3000;
    PuzzleMaker maker(seed, XQ_SOURCE_DIR "/assets", budget);
    std::array<bool, MAX_PUZZLE_MOVES + 1> wanted{};
    wanted[1] = wanted[2] = wanted[3] = true;
    std::vector<Entry> out;
    for (int t = 0; t < 3000 && static_cast<int>(out.size()) < count; ++t) {
        const BoardState b = maker.random_position(t % 2 == 1);
        if (auto p = maker.make(b, BoardState::RED, wanted)) out.push_back(puzzle_entry(*p));
    }
    return out;
}

TEST(PuzzleGenerator, KeptPuzzlesProveAgainAndASeedRepeatsThem) {
    const auto first = make_some(42, 4);
    ASSERT_EQ(first.size(), 4u);
    for (auto e : first) {
        e["category"] = "test";
        EXPECT_EQ(entry_problem(e, true), "") << e.dump();
        const int n = e["mate_in"].get<int>();
        EXPECT_EQ(e["solution"].size(), static_cast<std::size_t>(2 * n - 1));
        EXPECT_GE(e["difficulty"].get<int>(), 1);
        EXPECT_LE(e["difficulty"].get<int>(), 5);
        EXPECT_NE(e["title"].get<std::string>(), "");
        const std::string d = e["description"].get<std::string>();
        EXPECT_EQ(d.find("。"), d.size() - std::string("。").size()) << d;  // one sentence
        // Found from Black's side (turned over top to bottom), it comes back as Red's
        // mate: colour-flipped, proving the same way, under the Black form's id, which a
        // refresh of its words keeps.
        BoardState b;
        b.from_fen(e["fen"].get<std::string>());
        Puzzle p;
        p.board = flipped(b);
        p.side = BoardState::BLACK;
        p.moves = n;
        p.tempting_checks = e["tempting_checks"].get<int>();
        p.ai_level = e["ai_level"].get<int>();
        p.pattern = e["pattern"].get<std::string>();
        for (const auto& c : e["solution"])
            p.line.push_back(flipped(BoardState::ucci_to_move(c.get<std::string>())));
        Entry red = puzzle_entry(p);
        red["category"] = "test";
        EXPECT_EQ(red["side"], BoardState::RED);
        EXPECT_EQ(red["target_result"], "red_win");
        EXPECT_EQ(red["id"], puzzle_id("qm-", p.board.to_fen(BoardState::BLACK)));
        EXPECT_NE(red["fen"], e["fen"]) << "the first puzzle mirrored left to right";
        EXPECT_EQ(red["difficulty"], e["difficulty"]);
        EXPECT_EQ(entry_problem(red, true), "") << red.dump();
        const std::string words = red["description"].get<std::string>();
        EXPECT_EQ(words.rfind("红方先行", 0), 0u) << words;
        Entry refreshed = red;
        ASSERT_TRUE(refresh_mate_entry(refreshed));
        EXPECT_EQ(refreshed, red);
        // The solution moves mirror on both axes: the first key lands where the found
        // one did, seen from the other side.
        const Move key = BoardState::ucci_to_move(red["solution"][0].get<std::string>());
        EXPECT_EQ(colour_flipped(key), p.line[0]);
    }
    const auto again = make_some(42, 4);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again[i], first[i]);
}

TEST(PuzzleGenerator, EntryChecksCatchBrokenEntries) {
    // Both chariots mate at once on the d-file: a7d7 and i6d6.
    Entry good = {{"title", "t"},
                  {"category", "c"},
                  {"description", "d"},
                  {"fen", "3k5/9/R8/8R/9/9/9/9/9/4K4 w - - 0 1"},
                  {"side", 1},
                  {"solution", {"a7d7"}},
                  {"target_result", "red_win"},
                  {"id", "x"},
                  {"difficulty", 1}};
    EXPECT_EQ(entry_problem(good, false), "");
    struct Broken {
        const char* field;
        nlohmann::json value;
        const char* why;
    };
    const Broken cases[] = {
        {"solution", {"a7d8"}, "illegal solution move a7d8"},
        {"solution", {"a7a8"}, "the solution does not end in the winner's mate"},
        {"solution", {"a7d7x"}, "malformed solution move"},
        {"solution", nlohmann::json::array(), "missing solution"},
        {"side", -1, "fen is not canonical"},
        {"fen", "3k5/9/R8/8R/9/9/9/9/9/4K4  w - - 0 1", "fen is not canonical"},
        {"fen", "3k5/9/3R5/8R/9/9/9/9/9/4K4 w - - 0 1", "红方先行时黑将不能已被将军，请调整局面。"},
        {"fen", "3k5/9/R8/8R/9/9/9/9/9/3K5 w - - 0 1",
         "将帅不能直接照面，请错开位置或在中间放置棋子。"},
        {"difficulty", 6, "difficulty must be 1..5"},
        {"target_result", "black_win", "the target is a win for the computer's side"},
        {"title", 5, "missing text field title"},
        {"mate_in", 2, "mate_in does not match the solution"},
    };
    for (const Broken& c : cases) {
        Entry e = good;
        e[c.field] = c.value;
        EXPECT_EQ(entry_problem(e, false), c.why) << c.field << " = " << c.value.dump();
    }
    // Proving finds the second key.
    Entry dual = good;
    dual["mate_in"] = 1;
    EXPECT_EQ(entry_problem(dual, false), "");
    EXPECT_EQ(entry_problem(dual, true), "the key move is not unique at move 1");
}

TEST(PuzzleText, MaterialWords) {
    struct Case {
        const char* fen;
        int side;
        const char* attack;
        const char* guards;
    };
    const Case cases[] = {
        {"2bakab2/9/9/9/9/9/9/9/R3R4/3K5 w", 1, "双车", ""},
        {"2bakab2/9/9/9/9/9/9/9/9/3K5 w", -1, "", "士象全"},
        {"3ak4/9/4b4/9/9/9/9/9/9/3K5 w", -1, "", "单士单象"},
        {"4k4/9/9/2p1p1p2/9/9/9/9/9/3AKA3 w", -1, "三卒", ""},
        {"4k4/9/9/9/9/9/P3C4/3A5/4N4/4K4 w", 1, "马炮兵", "单仕"},
    };
    for (const Case& c : cases) {
        BoardState b;
        ASSERT_GE(b.from_fen(c.fen), 0) << c.fen;
        EXPECT_EQ(attacking_material(b, c.side), c.attack) << c.fen;
        EXPECT_EQ(guard_material(b, c.side), c.guards) << c.fen;
    }
}

}  // namespace
}  // namespace xq::endgame
