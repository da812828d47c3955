// The review's analysis as the session shows it: progress, the curve and its marks, the
// better move of a marked move as an arrow and a note, the result card's summary, the
// cache on a second review, and a new game ending it. A fake search scores each position
// from a table.
#include <map>
#include <thread>

#include "session_fixture.h"

namespace xq::test {
namespace {

// A mate in three plies, pasted as a game (it opens in review).
const char* GAME_TEXT = "起始局面：3k5/R8/9/9/9/8R/9/9/9/5K3 w - - 0 1\n着法代码：a8b8 d9e9 i4i9";

class ReviewSession : public SessionFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        review_search = [this](const BoardState& position, int side, Move, std::stop_token) {
            ++searched;
            auto it = scores.find(position.to_fen(side));
            return it == scores.end() ? PositionScore{} : it->second;
        };
        make_screen();
    }
    // Scores for the positions of the pasted game, by ply.
    void score_game(const std::vector<PositionScore>& by_ply) {
        auto game = Game::from_fen("3k5/R8/9/9/9/8R/9/9/9/5K3 w - - 0 1");
        for (const char* code : {"a8b8", "d9e9", "i4i9"}) ASSERT_TRUE(game->play(code));
        for (std::size_t i = 0; i < by_ply.size(); ++i) scores[game->positions()[i]] = by_ply[i];
    }
    void wait_analysed() {
        if (!frames_until([this] {
                const auto& curve = view->shown().review_curve;
                return curve && curve->analysed == curve->total;
            }))
            FAIL() << "the analysis did not finish";
    }
    std::map<std::string, PositionScore> scores;
    std::atomic<int> searched{0};
};

TEST_F(ReviewSession, CurveMarksBetterMoveAndSummary) {
    const Move better = BoardState::ucci_to_move("i4i8");
    // Red's first move throws a chariot's worth away, Black's reply walks into the mate;
    // the search scores only its own line, as an engine does.
    score_game({{0, better, std::nullopt},
                {-900, BoardState::ucci_to_move("d9d8"), std::nullopt},
                {GameAnalysis::MATE_SCORE, BoardState::ucci_to_move("i4i9"), std::nullopt}});
    start_hotseat();
    clipboard = GAME_TEXT;
    screen->paste();
    ASSERT_TRUE(view->shown().review_curve);
    EXPECT_EQ(view->shown().review_curve->total, 4);
    EXPECT_EQ(view->shown().review_curve->progress_text,
              "分析中  " + std::to_string(view->shown().review_curve->analysed) + " / 4");

    wait_analysed();
    const ReviewCurveView curve = *view->shown().review_curve;
    EXPECT_EQ(curve.progress_text, "");
    ASSERT_EQ(curve.red_chances.size(), 4u);
    EXPECT_DOUBLE_EQ(curve.red_chances[0], 0.5);
    EXPECT_DOUBLE_EQ(curve.red_chances[1], win_chance(-900));
    EXPECT_GT(curve.red_chances[3], 0.999);  // Black is mated: lost without a search
    EXPECT_EQ(curve.marks, (std::vector<int>{2, 2, 0}));
    EXPECT_EQ(view->shown().move_list.marks, curve.marks);
    EXPECT_EQ(searched.load(), 3);

    // The marked first move: its better move as an arrow and in the note.
    screen->seek_review(1);
    ASSERT_TRUE(view->shown().better_move);
    EXPECT_EQ(view->shown().better_move->from, better.from());
    EXPECT_EQ(view->shown().better_move->to, better.to());
    EXPECT_EQ(view->shown().review_curve->index, 1);
    EXPECT_EQ(view->shown().review_curve->note, "败着  更佳：車一进四");
    screen->seek_review(3);  // the mating move is no mistake
    EXPECT_FALSE(view->shown().better_move);
    EXPECT_EQ(view->shown().review_curve->note, "");

    // The result card sums up both sides' moves of a game between two people: Red kept
    // 60 % of his chance with the first move and all of it with the mate, Black 10 %.
    screen->press(MainScreen::ScreenButton::REVIEW_EXIT);
    EXPECT_FALSE(view->shown().review_curve);
    EXPECT_FALSE(view->shown().better_move);
    ASSERT_TRUE(view->shown().overlay);
    EXPECT_EQ(view->shown().overlay->analysis,
              "红方：失误 0 · 败着 1 · 准确率 80%\n黑方：失误 0 · 败着 1 · 准确率 10%");

    // A second review shows the cached analysis at once, without searching again.
    screen->press(MainScreen::ScreenButton::REVIEW);
    ASSERT_TRUE(view->shown().review_curve);
    EXPECT_EQ(view->shown().review_curve->analysed, 4);
    EXPECT_EQ(view->shown().review_curve->marks, curve.marks);
    EXPECT_EQ(searched.load(), 3);

    // A new game ends the review and its analysis.
    screen->press(MainScreen::ScreenButton::RESTART);
    EXPECT_FALSE(view->shown().review_panel);
    EXPECT_FALSE(view->shown().review_curve);
}

// Against the computer the card sums up the player's own moves alone, whichever side the
// player took (the scores are the ones above: Red keeps 80 % of his chances with one
// blunder, Black 10 %).
TEST_F(ReviewSession, AgainstTheComputerTheCardSumsUpThePlayersOwnMoves) {
    const std::string start = "3k5/R8/9/9/9/8R/9/9/9/5K3 w - - 0 1";
    const struct {
        int side;
        const char* summary;
    } cases[] = {
        {BoardState::RED, "你的着法：失误 0 · 败着 1 · 准确率 80%"},
        {BoardState::BLACK, "你的着法：失误 0 · 败着 1 · 准确率 10%"},
    };
    for (const auto& c : cases) {
        make_screen();
        score_game({{0, BoardState::ucci_to_move("i4i8"), std::nullopt},
                    {-900, BoardState::ucci_to_move("d9d8"), std::nullopt},
                    {GameAnalysis::MATE_SCORE, BoardState::ucci_to_move("i4i9"), std::nullopt}});
        auto game = Game::from_fen(start);
        ASSERT_TRUE(game && game->play("a8b8") && game->play("d9e9"));
        GameResume::save({{"schema", 1},
                          {"initial_fen", start},
                          {"fen", game->fen()},
                          {"moves", {"a8b8", "d9e9"}},
                          {"mode", MainScreen::MODE_AI},
                          {"difficulty", 1},
                          {"player_side", c.side},
                          {"puzzle", nlohmann::json::object()}});
        search.answers = {BoardState::ucci_to_move("i4i9")};  // the computer's mate as Red
        screen->press(MainScreen::ScreenButton::CONTINUE);
        if (c.side == BoardState::RED) play("i4i9");
        settle_ai();
        ASSERT_TRUE(screen->game_over()) << c.side;
        screen->press(MainScreen::ScreenButton::REVIEW);
        wait_analysed();
        screen->press(MainScreen::ScreenButton::REVIEW_EXIT);
        ASSERT_TRUE(view->shown().overlay);
        EXPECT_EQ(view->shown().overlay->analysis, c.summary) << c.side;
    }
}

}  // namespace
}  // namespace xq::test
