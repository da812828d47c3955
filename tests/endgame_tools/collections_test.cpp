// The packaged collections as shipped: every entry sound (placement rules, solution legal
// move by move and reaching its target, always a target the player's Red reaches), every
// position once, stable ids, the length categories in reading order under code-point
// sorting, one category per named pattern plus the practical endings. With XQ_ENGINE_SAMPLE set, a
// sample of 50 mates is also confirmed by fairy-stockfish finding a mate of the same length.
#include "tools/endgame_gen/collections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "endgames/endgame_data.h"
#include "tools/endgame_gen/fairy_engine.h"
#include "tools/endgame_gen/mate_patterns.h"
#include "tools/endgame_gen/puzzle_json.h"
#include "tools/endgame_gen/puzzle_maker.h"
#include "tools/endgame_gen/red_side.h"

namespace xq::endgame {
namespace {

nlohmann::json load(const char* name) {
    std::ifstream in(std::string(XQ_SOURCE_DIR "/assets/") + name);
    nlohmann::json j;
    in >> j;
    return j;
}

// The side mated at the end of the entry's solution, or 0 when its line mates nobody.
int mated_side(const nlohmann::json& e) {
    BoardState b;
    b.from_fen(e["fen"].get<std::string>());
    int mover = e["side"].get<int>();
    for (const auto& code : e["solution"]) {
        const Move m = BoardState::ucci_to_move(code.get<std::string>());
        b.make_move(m.from(), m.to());
        mover = -mover;
    }
    return b.is_in_check(mover) && b.generate_moves(mover).empty() ? mover : 0;
}

std::vector<std::string> categories_in_code_point_order(const nlohmann::json& list) {
    std::set<std::string> names;  // std::string compares UTF-8 bytes: code-point order
    for (const auto& e : list) names.insert(e["category"].get<std::string>());
    return {names.begin(), names.end()};
}

TEST(PackagedCollections, EveryEntryIsSoundAndEveryPositionAppearsOnce) {
    std::set<std::string> positions, ids;
    std::size_t total = 0;
    for (const char* file : {"endgames_xqdao.json", "endgames_lanke.json"}) {
        const auto list = load(file);
        ASSERT_TRUE(list.is_array()) << file;
        for (const auto& e : list) {
            EXPECT_EQ(entry_problem(e, false), "") << file << ": " << e.dump();
            const std::string fen = e["fen"].get<std::string>();
            // The position without the side letter: the same board may not come back with
            // the other side to move either.
            EXPECT_TRUE(positions.insert(fen.substr(0, fen.find(' '))).second) << fen;
            EXPECT_TRUE(ids.insert(e["id"].get<std::string>()).second) << fen;
            // The player is Red and must be the one who wins: a Black win would be the
            // computer's, solved by doing nothing.
            EXPECT_NE(e["target_result"], "black_win") << e.dump();
            if (e["target_result"] == "red_win") {
                EXPECT_EQ(mated_side(e), BoardState::BLACK) << fen;
            }
            // Ids follow the position, or for a puzzle first shipped from Black's side
            // the colour-flipped form it had then.
            const std::string id = e["id"].get<std::string>();
            BoardState board;
            board.from_fen(fen);
            const int side = e["side"].get<int>();
            EXPECT_EQ(id, puzzle_id(id.substr(0, 3), id_source_fen(board, side, id))) << fen;
        }
        total += list.size();
    }
    EXPECT_GE(total, 1000u);
}

TEST(PackagedCollections, CategoriesReadInOrder) {
    const auto by_length = load("endgames_xqdao.json");
    // Every length from one move to seven has its category, and code-point order is the
    // order of the lengths.
    std::vector<std::string> expected;
    for (int n = 1; n <= MAX_PUZZLE_MOVES; ++n) expected.push_back(length_category(n));
    EXPECT_EQ(categories_in_code_point_order(by_length), expected);
    for (const auto& e : by_length)
        EXPECT_EQ(e["category"], length_category(e["mate_in"].get<int>())) << e.dump();
    // The leading digit is what keeps "7·七步杀" after "3·三步杀": the bare names sort the
    // other way (七 is U+4E03, 三 U+4E09).
    EXPECT_LT(length_category(3), length_category(7));
    EXPECT_LT(std::string("七步杀"), std::string("三步杀"));

    const auto by_pattern = load("endgames_lanke.json");
    std::set<std::string> allowed(MATE_PATTERNS.begin(), MATE_PATTERNS.end());
    allowed.insert(PRACTICAL_CATEGORY);
    int practical = 0;
    for (const auto& e : by_pattern) {
        const std::string c = e["category"].get<std::string>();
        EXPECT_TRUE(allowed.count(c)) << c;
        if (c == PRACTICAL_CATEGORY) {
            ++practical;
            const std::string target = e["target_result"].get<std::string>();
            EXPECT_TRUE(target == "red_win" || target == "draw") << e.dump();
        } else {
            EXPECT_EQ(e["pattern"], c) << "a pattern puzzle ends in its pattern";
        }
    }
    EXPECT_GT(practical, 0);
    EXPECT_GE(categories_in_code_point_order(by_pattern).size(), 6u);
}

// The game's own reader keeps every entry, lists the length categories first and in
// reading order, and reads every stored solution.
TEST(PackagedCollections, TheGameReadsThemAsWritten) {
    EndgameData::set_assets_dir(XQ_SOURCE_DIR "/assets");
    const auto puzzles = EndgameData::all();
    EXPECT_EQ(puzzles.size(),
              load("endgames_xqdao.json").size() + load("endgames_lanke.json").size());
    // The menu lists the length categories first, 一步杀 to 七步杀 in reading order.
    const auto categories = EndgameData::categories(puzzles);
    ASSERT_GE(categories.size(), static_cast<std::size_t>(MAX_PUZZLE_MOVES));
    for (int n = 1; n <= MAX_PUZZLE_MOVES; ++n)
        EXPECT_EQ(categories[static_cast<std::size_t>(n - 1)], length_category(n));
    for (const auto& p : puzzles)
        EXPECT_EQ(EndgameData::solution_moves(p).size(), p["solution"].size()) << p.dump();
}

TEST(PackagedCollections, FairyStockfishFindsMatesOfTheSameLength) {
    if (!std::getenv("XQ_ENGINE_SAMPLE")) GTEST_SKIP() << "set XQ_ENGINE_SAMPLE to run";
    FairyEngine fairy;
    ASSERT_TRUE(fairy.start()) << "needs " << FAIRY_STOCKFISH;
    std::vector<nlohmann::json> mates;
    for (const char* file : {"endgames_xqdao.json", "endgames_lanke.json"})
        for (const auto& e : load(file))
            if (e.contains("mate_in")) mates.push_back(e);
    ASSERT_GE(mates.size(), 50u);
    // Evenly spaced through both files, so every length and pattern is sampled.
    std::map<int, int> lengths;
    for (std::size_t k = 0; k < 50; ++k) {
        const auto& e = mates[k * mates.size() / 50];
        const int n = e["mate_in"].get<int>();
        ++lengths[n];
        const EngineAnswer a =
            fairy.go(e["fen"].get<std::string>(), "mate " + std::to_string(n) + " movetime 8000");
        ASSERT_TRUE(a.ok) << e.dump();
        EXPECT_EQ(a.mate, n) << e["fen"].get<std::string>();
    }
    EXPECT_GE(lengths.size(), 5u);
}

}  // namespace
}  // namespace xq::endgame
