// The model files shipped in assets/: every loader reads them back, the book's moves are
// legal where they are stored, and a damaged copy of any one file costs only that file.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ai/book_ai.h"
#include "model_fixture.h"

namespace xq {
namespace {

const char* const FILES[] = {"ai_model.json", "mobile_nnue.json", "mobile_policy.json",
                             "teacher_move_book.json"};

std::string shipped(const std::string& name) {
    return std::string(XQ_SOURCE_ASSETS) + "/" + name;
}

TEST(ShippedModels, EveryFileLoadsWithTheIntegerHiddenLayer) {
    BookAI ai(nullptr, XQ_SOURCE_ASSETS);
    ASSERT_TRUE(ai.load_evaluation_profile());
    EXPECT_TRUE(ai.mobile_nnue_enabled());
    EXPECT_TRUE(ai.mobile_policy_enabled());
    const auto outcome = ai.get_outcome_weights();
    EXPECT_TRUE(std::any_of(outcome.begin(), outcome.end(), [](double w) { return w != 0; }));
    const auto nnue = read_nnue_file(shipped("mobile_nnue.json"));
    ASSERT_TRUE(nnue);
    // The value head ships switched off (see tools/train/README.md); the hidden layer
    // serves the move heads.
    EXPECT_FALSE(nnue->value_enabled);
    EXPECT_TRUE(nnue->grid.exact);
    const auto policy = read_policy_file(shipped("mobile_policy.json"));
    ASSERT_TRUE(policy);
    EXPECT_TRUE(policy->grid.exact);
    // The trained terms change the evaluation of an uneven position.
    BookAI plain(nullptr, "/nonexistent");
    BoardState b;
    b.from_fen("rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKAB1R");
    EXPECT_NE(ai.evaluate(b, BoardState::RED, 0.0), plain.evaluate(b, BoardState::RED, 0.0));
}

TEST(ShippedModels, TeacherBookHoldsLegalMovesForItsPositions) {
    const auto book = teacher_book(shipped("teacher_move_book.json"));
    ASSERT_TRUE(book);
    ASSERT_GT(book->size(), 500u);
    BoardState start;
    EXPECT_TRUE(book->count(start.to_fen(BoardState::RED)));
    for (const auto& [fen, codes] : *book) {
        BoardState b;
        ASSERT_GE(b.from_fen(fen), 0) << fen;
        const int side = fen.find(" b ") != std::string::npos ? BoardState::BLACK : BoardState::RED;
        EXPECT_EQ(b.to_fen(side), fen);
        const auto legal = b.generate_moves(side);
        ASSERT_FALSE(codes.empty()) << fen;
        for (const auto& code : codes) {
            const Move m = BoardState::ucci_to_move(code);
            EXPECT_NE(std::find(legal.begin(), legal.end(), m), legal.end()) << fen << " " << code;
        }
    }
}

TEST(ShippedModels, ADamagedCopyCostsOnlyThatFile) {
    for (const char* damaged : FILES) {
        test::AssetFolder folder;
        for (const char* name : FILES) {
            std::ifstream in(shipped(name), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            // Cut in the middle, as an interrupted copy leaves it.
            if (std::string(name) == damaged) text.resize(text.size() / 2);
            folder.put(name, text);
        }
        BookAI ai(nullptr, folder.dir());
        const bool profile = ai.load_evaluation_profile();
        const std::string which = damaged;
        EXPECT_EQ(profile, which != "ai_model.json") << which;
        // A broken evaluation file loads nothing else; otherwise only the damaged network
        // is off, and a broken book is simply empty.
        EXPECT_EQ(ai.mobile_nnue_enabled(), profile && which != "mobile_nnue.json") << which;
        EXPECT_EQ(ai.mobile_policy_enabled(), profile && which != "mobile_policy.json") << which;
        const auto book = teacher_book_if_loaded(folder.path("teacher_move_book.json"));
        if (profile) {
            ASSERT_TRUE(book);
            EXPECT_EQ(book->empty(), which == "teacher_move_book.json");
        }
        // The game still plays: a strong search from the start gives a legal move.
        BoardState b;
        ai.set_node_limit(200000);
        const Move m = ai.best_move(b, BoardState::RED, 5, 1000000, 0.0, 0.0, 0.0, 0.0);
        const auto legal = b.generate_moves(BoardState::RED);
        EXPECT_NE(std::find(legal.begin(), legal.end(), m), legal.end()) << which;
    }
}

}  // namespace
}  // namespace xq
