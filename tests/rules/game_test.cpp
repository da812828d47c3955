// Game: the record of every move, take-backs, refused moves, the side field of position
// texts and the outcome through the rules.
#include "rules/game.h"

#include <gtest/gtest.h>

#include "board_test_util.h"

namespace xq {
namespace {

constexpr int R = BoardState::RED;
constexpr int B = BoardState::BLACK;
using test::board_with;

TEST(Game, RecordsEveryMoveAndTakesItBack) {
    Game game;
    // Central cannon, horse out, the cannon takes the middle soldier, the horse takes it.
    for (const char* code : {"h2e2", "h9g7", "e2e6", "g7e6"}) ASSERT_TRUE(game.play(code)) << code;
    ASSERT_EQ(game.size(), 4u);
    const MoveRecord& taken = game.moves()[2];
    EXPECT_EQ(taken.piece, BoardState::CANNON);
    EXPECT_EQ(taken.captured, -BoardState::SOLDIER);
    EXPECT_EQ(taken.side, R);
    EXPECT_EQ(taken.code, "e2e6");
    EXPECT_EQ(game.moves()[3].piece, -BoardState::HORSE);
    EXPECT_EQ(game.moves()[3].captured, BoardState::CANNON);
    EXPECT_EQ(game.codes(), (std::vector<std::string>{"h2e2", "h9g7", "e2e6", "g7e6"}));
    EXPECT_EQ(game.captured_by(R), std::vector<int>{-BoardState::SOLDIER});
    EXPECT_EQ(game.captured_by(B), std::vector<int>{BoardState::CANNON});
    EXPECT_TRUE(game.captured_by(B, 3).empty());
    EXPECT_EQ(game.side_to_move(), R);

    // Every stored text is the position it names, rebuilt from the record.
    ASSERT_EQ(game.positions().size(), 5u);
    for (std::size_t ply = 0; ply <= game.size(); ++ply)
        EXPECT_EQ(game.position_at(ply).to_fen(game.side_at(ply)), game.positions()[ply]) << ply;
    EXPECT_EQ(game.fen(), game.board().to_fen(R));

    Game replay;
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(replay.play(game.codes()[i]));
    EXPECT_EQ(replay.board(), game.position_at(2));

    while (game.take_back()) {
    }
    EXPECT_EQ(game, Game());
    EXPECT_EQ(game.board(), BoardState());
    EXPECT_EQ(game.side_to_move(), R);
    EXPECT_EQ(game.positions(), std::vector<std::string>{Game::standard_start_fen()});
    EXPECT_TRUE(game.captured_by(R).empty());
    EXPECT_EQ(game.legal_moves().size(), 44u);  // the opening's move count, not a stale list
}

TEST(Game, RefusesAnythingButALegalMoveOfTheSideToMove) {
    for (const char* code : {"", "h2e", "h2e22", "z2e2", "h2e:", "h9g7", "a0a4", "e0e2", "e0e0"}) {
        Game game;
        EXPECT_FALSE(game.play(code)) << code;
        EXPECT_EQ(game, Game()) << code;
        EXPECT_EQ(game.board(), BoardState()) << code;
    }
    Game game;
    EXPECT_FALSE(game.play(NO_MOVE));
    EXPECT_FALSE(game.take_back());
    // A move that leaves the own king facing the other one.
    Game facing(board_with({{4, 9, 1}, {4, 0, -1}, {4, 5, 5}}), R);
    EXPECT_FALSE(facing.play("e4d4"));
    EXPECT_TRUE(facing.play("e4e5"));
}

TEST(Game, ReadsTheSideFieldOfAPositionText) {
    const std::string placement = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR";
    const struct {
        std::string text;
        std::optional<int> side;
    } cases[] = {
        {placement, R},
        {placement + " w - - 0 1", R},
        {placement + " r", R},
        {placement + " b - - 0 1", B},
        {placement + "   b", B},
        {placement + " ", R},
        {placement + " x - - 0 1", std::nullopt},
        {placement + " bw", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fen_side(c.text), c.side) << c.text;
        const auto game = Game::from_fen(c.text);
        ASSERT_EQ(game.has_value(), c.side.has_value()) << c.text;
        if (game) {
            EXPECT_EQ(game->side_to_move(), *c.side) << c.text;
        }
    }
    EXPECT_FALSE(Game::from_fen("9/9 w").has_value());
    // The stored start is always the canonical text.
    EXPECT_EQ(Game::from_fen(placement + " r")->initial_fen(), Game::standard_start_fen());
    EXPECT_TRUE(Game::from_fen(placement)->from_standard_start());
    EXPECT_FALSE(Game::from_fen(placement + " b")->from_standard_start());
}

TEST(Game, JudgesMateAndRepetitionThroughTheRules) {
    const BoardState mate = board_with({{3, 9, 1}, {4, 0, -1}, {0, 0, 5}, {0, 1, 5}});
    EXPECT_EQ(Game(mate, B).outcome(), (GameResult{R, EndReason::MATE}));

    // Red's chariot checks along the top two rows while Black's king steps back and forth;
    // the position after the first check comes back a third time at the ninth move.
    Game game(board_with({{3, 9, 1}, {4, 0, -1}, {0, 8, 5}}), R);
    const std::vector<std::string> cycle = {"a1a9", "e9e8", "a9a8", "e8e9", "a8a9",
                                            "e9e8", "a9a8", "e8e9", "a8a9"};
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        EXPECT_EQ(game.outcome(), std::nullopt) << "before move " << i;
        ASSERT_TRUE(game.play(cycle[i])) << cycle[i];
    }
    EXPECT_EQ(game.check_streak(R), 5);
    EXPECT_EQ(game.check_streak(B), 0);
    EXPECT_EQ(game.outcome(), (GameResult{B, EndReason::PERPETUAL_CHECK}));
    ASSERT_TRUE(game.take_back());
    EXPECT_EQ(game.outcome(), std::nullopt);
    EXPECT_EQ(game.check_streak(R), 4);
}

}  // namespace
}  // namespace xq
