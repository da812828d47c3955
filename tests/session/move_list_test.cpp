// The move list in the screen model: it follows moves, take-backs and a restored game,
// and during review it marks the move of the position shown and lets a press seek.
#include "session_fixture.h"

namespace xq::test {
namespace {

std::vector<std::string> lines(const MoveListView& list) {
    std::vector<std::string> out;
    for (const MovePair& p : list.pairs)
        out.push_back(std::to_string(p.number) + " " + p.red + " " + p.black);
    return out;
}

TEST_F(SessionFixture, MoveListFollowsMovesTakeBacksAndResume) {
    EXPECT_TRUE(view->shown().move_list.pairs.empty());
    start_hotseat();
    for (const char* code : {"h2e2", "h9g7", "h0g2"}) play(code);
    const MoveListView& list = view->shown().move_list;
    EXPECT_EQ(lines(list), (std::vector<std::string>{"1 砲二平五 馬八进七", "2 馬二进三 "}));
    EXPECT_EQ(list.played, 3);
    EXPECT_FALSE(list.seekable);

    screen->press(B::UNDO);
    EXPECT_EQ(lines(view->shown().move_list), (std::vector<std::string>{"1 砲二平五 馬八进七"}));
    EXPECT_EQ(view->shown().move_list.played, 2);

    make_screen();  // a restart
    screen->press(B::CONTINUE);
    EXPECT_EQ(lines(view->shown().move_list), (std::vector<std::string>{"1 砲二平五 馬八进七"}));
    EXPECT_EQ(view->shown().move_list.played, 2);
}

TEST_F(SessionFixture, MoveListInReviewMarksTheShownMoveAndSeeks) {
    start_from("3k5/R8/9/9/9/8R/9/9/9/5K3 w - - 0 1");
    for (const char* code : {"a8b8", "d9e9", "i4i9"}) play(code);
    ASSERT_TRUE(screen->game_over());
    screen->press(B::REVIEW);
    EXPECT_TRUE(view->shown().move_list.seekable);
    EXPECT_EQ(view->shown().move_list.played, 0);
    EXPECT_EQ(lines(view->shown().move_list),
              (std::vector<std::string>{"1 車九平八 將四平五", "2 車一进五 "}));
    screen->seek_review(2);  // what a press on Black's first move asks for
    EXPECT_EQ(view->shown().move_list.played, 2);
    EXPECT_TRUE(view->pieces_match(screen->game().position_at(2)));
    screen->press(B::REVIEW_EXIT);
    EXPECT_FALSE(view->shown().move_list.seekable);
    EXPECT_EQ(view->shown().move_list.played, 3);
}

}  // namespace
}  // namespace xq::test
