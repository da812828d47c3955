// Position text and move codes: writing, the reader's acceptance and rejection rules, and
// hostile input that must neither crash nor touch the board.
#include <gtest/gtest.h>

#include <string>

#include "board_test_util.h"
#include "rules/board_state.h"

namespace xq {
namespace {

// Checks the conversions between a board and its position text, and between a move and its
// four-character code. Valid text must survive a round trip, and rejected text must return -1 with
// the grid unchanged. The cases run from normal play through single broken rules to very long or
// binary input.
constexpr const char* START = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";

TEST(PositionText, WritesTheStartingPosition) {
    BoardState b;
    EXPECT_EQ(b.to_fen(BoardState::RED), std::string(START) + " w - - 0 1");
    EXPECT_EQ(b.to_fen(BoardState::BLACK), std::string(START) + " b - - 0 1");
    // Any side other than RED is written as b, including 0.
    EXPECT_EQ(b.to_fen(0), std::string(START) + " b - - 0 1");
}

TEST(PositionText, RoundTripOfPlayedPositions) {
    // The generator's raw output is fixed by the standard, and the modulo below avoids a
    // library-dependent distribution, so a given move order replays the same game everywhere.
    std::mt19937 rng(11);
    BoardState b;
    int side = BoardState::RED;
    for (int ply = 0; ply < 80; ++ply) {
        const std::string text = b.to_fen(side);
        // Starts from a grid holding a stray soldier, so a reader that failed to clear old pieces
        // would show up in the comparison.
        BoardState read = test::board_with({{0, 0, BoardState::SOLDIER}});
        int pieces = 0;
        for (const auto& row : b.board)
            for (int c : row) pieces += c != 0;
        ASSERT_EQ(read.from_fen(text), pieces) << text;
        ASSERT_EQ(read, b) << text;
        const auto moves = b.generate_moves(side);
        if (moves.empty()) break;
        const Move m = moves[rng() % moves.size()];
        b.make_move(m.from(), m.to());
        side = -side;
    }
}

struct ReadCase {
    const char* name;
    std::string text;
    int expected;  // pieces placed, or -1
};

TEST(PositionText, ReaderRules) {
    const std::string nines = "9/9/9/9/9/9/9/9/9/9";
    // A rank must add up to nine columns, however it is split: 54 is 5 + 4, 0k8 is 0 + 1 + 8,
    // while 91 makes ten. Only the ten ranks decide acceptance; text after the first space is
    // ignored. The literal with the NUL is split in two because \0 followed directly by 4 would be
    // read as a single octal escape.
    const std::vector<ReadCase> cases = {
        {"start with tail", std::string(START) + " w - - 0 1", 32},
        {"start, no side field", START, 32},
        {"start, other tail ignored", std::string(START) + " b 7 x", 32},
        {"empty board", nines + " w - - 0 1", 0},
        {"empty board no side", nines, 0},
        {"rank 54", "54/9/9/9/9/9/9/9/9/9", 0},
        {"rank 333", "9/333/9/9/9/9/9/9/9/9", 0},
        {"digit 0 advances nothing", "90/0k8/9/9/9/9/9/9/9/K8", 2},
        {"nine ranks", "9/9/9/9/9/9/9/9/9", -1},
        {"eleven ranks", nines + "/9", -1},
        {"trailing slash", nines + "/", -1},
        {"unknown letter x", "9/9/9/9/x8/9/9/9/9/9", -1},
        {"unknown letter Q", "9/9/9/9/Q8/9/9/9/9/9", -1},
        {"eight columns", "8/9/9/9/9/9/9/9/9/9", -1},
        {"ten columns", "9/9/9/9/9/9/9/9/9/91", -1},
        {"letter in a tenth column", "9/9/9/9/9/9/9/9/9/9k", -1},
        {"letters only, ten", "rnbakabnrr/9/9/9/9/9/9/9/9/9", -1},
        {"empty rank", "9//9/9/9/9/9/9/9/9/9", -1},
        {"empty text", "", -1},
        {"leading space", " " + std::string(START), -1},
        {"NUL inside a rank",
         std::string("9/9/9/4\0"
                     "4/9/9/9/9/9/9",
                     20),
         -1},
        {"upper-case side letter elsewhere", "9/9/9/9/9/9/9/9/9/9 W", 0},
    };
    for (const ReadCase& c : cases) {
        BoardState b;
        const BoardState before = b;
        EXPECT_EQ(b.from_fen(c.text), c.expected) << c.name;
        // Zero pieces is a valid result, so validity is tested as >= 0 and not as a non-zero
        // count.
        EXPECT_EQ(BoardState::fen_valid(c.text), c.expected >= 0) << c.name;
        if (c.expected < 0) {
            EXPECT_EQ(b, before) << c.name;
        }
    }
}

TEST(PositionText, ReaderReplacesTheGrid) {
    BoardState b;
    ASSERT_EQ(b.from_fen("9/9/9/9/9/9/9/9/9/9"), 0);
    for (const auto& row : b.board)
        for (int c : row) EXPECT_EQ(c, 0);
    // The first rank of the text is row 0 and the last is row 9, with Black's pieces stored as
    // negative codes. Reading accepts 54, but writing merges the empty run into 9.
    ASSERT_EQ(b.from_fen("54/9/3k5/9/9/9/9/9/9/4K4 w"), 2);
    EXPECT_EQ(b.board[2][3], -BoardState::KING);
    EXPECT_EQ(b.board[9][4], BoardState::KING);
    EXPECT_EQ(b.to_fen(BoardState::RED), "9/9/3k5/9/9/9/9/9/9/4K4 w - - 0 1");
}

TEST(PositionText, HostileInputLeavesTheBoardAlone) {
    // Each input breaks the shape of the grid: too many columns, empty ranks, too few ranks or a
    // stray byte. The last is cut after 20 characters, two columns into the fourth rank.
    std::vector<std::string> inputs = {
        std::string(10000, 'r'),          std::string(10000, '9'),
        std::string(10000, '/'),          std::string(10000, '0'),
        std::string(10000, '\0'),         std::string(START) + std::string(10000, '1'),
        std::string(START).substr(0, 20),
    };
    std::string many_ranks;
    for (int i = 0; i < 2000; ++i) many_ranks += "9/";
    inputs.push_back(many_ranks);
    // Nine good ranks come first, so the reader has to get through them before the tenth
    // overflows.
    std::string huge_digits = "9/9/9/9/9/9/9/9/9/";
    for (int i = 0; i < 10000; ++i) huge_digits += '9';
    inputs.push_back(huge_digits);
    for (const std::string& text : inputs) {
        BoardState b;
        // Moves a chariot first, so the board differs from the start position. A reader that reset
        // the board on failure would otherwise go unnoticed.
        b.make_move({0, 9}, {0, 8});
        const BoardState before = b;
        EXPECT_EQ(b.from_fen(text), -1) << text.size();
        EXPECT_EQ(b, before);
        EXPECT_TRUE(BoardState::ucci_to_move(text).is_none() || text.size() >= 4);
    }
    // 10 000 zeros in one rank still read as nothing.
    BoardState b;
    // The zeros add no columns, so the first rank is still 0 + 9 = 9 wide.
    EXPECT_EQ(b.from_fen(std::string(10000, '0') + "9/9/9/9/9/9/9/9/9/9"), 0);
}

TEST(MoveCodes, ReadAndWrite) {
    struct Case {
        std::string code;
        Move expected;
    };
    // Letters a to i give columns 0 to 8, and the row is 9 minus the digit: h2e2 goes from column
    // 7, row 9 - 2 = 7, to column 4, row 7. Characters after the fourth are ignored. The refused
    // codes use the direct neighbours of the valid ranges, such as the colon after 9, the slash
    // before 0, the backquote before a and j after i, to catch bounds that are off by one.
    const std::vector<Case> cases = {
        {"h2e2", {7, 7, 4, 7}},
        {"b9c7", {1, 0, 2, 2}},
        {"i9i8", {8, 0, 8, 1}},
        {"a0i9", {0, 9, 8, 0}},
        {"h2e2q", {7, 7, 4, 7}},
        {"h2e", NO_MOVE},
        {"", NO_MOVE},
        {"j0a0", NO_MOVE},
        {"a0j0", NO_MOVE},
        {"H2E2", NO_MOVE},
        {"a0a:", NO_MOVE},
        {"a/a0", NO_MOVE},
        {"`0a0", NO_MOVE},
        {std::string("a0\0a0", 5), NO_MOVE},
        {std::string(10000, 'a'), NO_MOVE},
        {"\xe7\xba\xa2\xe6", NO_MOVE},
    };
    for (const Case& c : cases) EXPECT_EQ(BoardState::ucci_to_move(c.code), c.expected) << c.code;
    EXPECT_EQ(BoardState::move_to_ucci({4, 9, 4, 8}), "e0e1");
    EXPECT_EQ(BoardState::move_to_ucci({7, 7, 4, 7}), "h2e2");
    // Writing and reading must be inverse for every opening move of Red.
    for (const Move& m : BoardState().generate_moves(BoardState::RED))
        EXPECT_EQ(BoardState::ucci_to_move(BoardState::move_to_ucci(m)), m);
}

}  // namespace
}  // namespace xq
