// Chinese move notation: the opening cases, both sides' numerals, and pieces sharing a
// file (pairs and triples, listed from each side's front).
#include <gtest/gtest.h>

#include "session/move_notation.h"

namespace xq {
namespace {

BoardState opening() {
    BoardState b;
    b.reset();
    return b;
}

// A board holding only the two kings (on their own files, so they never face each other
// through the tested columns) and the given pieces.
BoardState with_pieces(std::initializer_list<std::tuple<int, int, int>> pieces) {
    BoardState b;
    b.board = {};
    b.board[9][3] = BoardState::KING;
    b.board[0][5] = -BoardState::KING;
    for (auto [x, y, code] : pieces) b.board[y][x] = code;
    return b;
}

struct Case {
    const char* name;
    BoardState position;
    Move move;
    const char* expected;
};

TEST(MoveNotation, Cases) {
    const int P = BoardState::SOLDIER, R = BoardState::CHARIOT, H = BoardState::HORSE,
              C = BoardState::CANNON;
    const Case cases[] = {
        {"red cannon to the centre", opening(), {7, 7, 4, 7}, "砲二平五"},
        {"red horse", opening(), {7, 9, 6, 7}, "馬二进三"},
        {"black horse uses Chinese numerals", opening(), {1, 0, 2, 2}, "馬二进三"},
        {"red chariot one step", opening(), {0, 9, 0, 8}, "車九进一"},
        {"black chariot", opening(), {0, 0, 0, 1}, "車一进一"},
        {"red elephant forward", opening(), {2, 9, 4, 7}, "相七进五"},
        {"black advisor", opening(), {3, 0, 4, 1}, "士四进五"},
        {"red king", opening(), {4, 9, 4, 8}, "帥五进一"},
        {"black soldier", opening(), {0, 3, 0, 4}, "卒一进一"},
        {"red chariot back", with_pieces({{0, 5, R}}), {0, 5, 0, 9}, "車九退四"},
        {"black cannon back", with_pieces({{1, 5, -C}}), {1, 5, 1, 2}, "砲二退三"},
        {"red horse back", with_pieces({{6, 7, H}}), {6, 7, 7, 9}, "馬三退二"},
        // Two on one file: Red's front is the lower row number.
        {"red pair front", with_pieces({{4, 4, P}, {4, 5, P}}), {4, 4, 4, 3}, "前兵进一"},
        {"red pair rear", with_pieces({{4, 4, P}, {4, 5, P}}), {4, 5, 3, 5}, "后兵平六"},
        // Black's front is the higher row number.
        {"black pair front", with_pieces({{4, 5, -P}, {4, 6, -P}}), {4, 6, 4, 7}, "前卒进一"},
        {"black pair rear", with_pieces({{4, 5, -P}, {4, 6, -P}}), {4, 5, 3, 5}, "后卒平四"},
        {"red chariot pair", with_pieces({{8, 2, R}, {8, 7, R}}), {8, 7, 8, 5}, "后車进二"},
        {"black horse pair", with_pieces({{2, 1, -H}, {2, 6, -H}}), {2, 1, 3, 3}, "后馬进四"},
        // Three on one file.
        {"red triple front",
         with_pieces({{2, 3, P}, {2, 4, P}, {2, 5, P}}),
         {2, 3, 2, 2},
         "前兵进一"},
        {"red triple middle",
         with_pieces({{2, 3, P}, {2, 4, P}, {2, 5, P}}),
         {2, 4, 1, 4},
         "中兵平八"},
        {"red triple rear",
         with_pieces({{2, 3, P}, {2, 4, P}, {2, 5, P}}),
         {2, 5, 3, 5},
         "后兵平六"},
        {"black triple front",
         with_pieces({{6, 4, -P}, {6, 5, -P}, {6, 6, -P}}),
         {6, 6, 6, 7},
         "前卒进一"},
        {"black triple middle",
         with_pieces({{6, 4, -P}, {6, 5, -P}, {6, 6, -P}}),
         {6, 5, 7, 5},
         "中卒平八"},
        {"black triple rear",
         with_pieces({{6, 4, -P}, {6, 5, -P}, {6, 6, -P}}),
         {6, 4, 5, 4},
         "后卒平六"},
        // A different piece on the same file does not count.
        {"mixed file", with_pieces({{4, 4, P}, {4, 6, R}}), {4, 4, 4, 3}, "兵五进一"},
        // Four soldiers on a file fall back to the plain form.
        {"four soldiers",
         with_pieces({{1, 1, P}, {1, 2, P}, {1, 3, P}, {1, 4, P}}),
         {1, 2, 0, 2},
         "兵八平九"},
        {"empty origin", with_pieces({}), {7, 7, 4, 7}, "h2e2"},
    };
    for (const Case& c : cases) EXPECT_EQ(move_chinese(c.move, c.position), c.expected) << c.name;
}

}  // namespace
}  // namespace xq
