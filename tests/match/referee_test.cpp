// The referee of one game, with scripted players: the rules' endings, an illegal move or
// a missing answer losing for the mover, and the ply cap.
#include "tools/match/referee.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xq::match {
namespace {

// Plays the given codes in order, then has no answer.
class Scripted final : public Player {
  public:
    // The script is handed out without looking at the position, so it can contain illegal moves or
    // text that is no move at all.
    explicit Scripted(std::vector<std::string> codes) : _codes(std::move(codes)) {}
    std::string name() const override { return "scripted"; }
    // Rewinds the script, so a new game starts again from its first code.
    bool new_game(std::uint64_t) override {
        _next = 0;
        return true;
    }
    std::string choose(const play::GameTrack&) override {
        // An empty string is how a player says it has no answer.
        return _next < _codes.size() ? _codes[_next++] : std::string();
    }
    std::string last_error() const override { return "script ended"; }

  private:
    std::vector<std::string> _codes;
    std::size_t _next = 0;
};

// Only the start is set; with no moves the players choose from the first ply.
Opening from(const std::string& fen) {
    Opening o;
    o.start = fen;
    return o;
}

TEST(Referee, EndsGamesAsTheRulesAndTheRefereeSay) {
    // Horses out and back: the start returns for the third time after eight plies.
    const std::vector<std::string> red_shuffle = {"h0g2", "g2h0", "h0g2", "g2h0"};
    const std::vector<std::string> black_shuffle = {"h9g7", "g7h9", "h9g7", "g7h9"};
    struct Case {
        const char* label;
        Opening opening;
        std::vector<std::string> red, black;
        int max_plies;
        int winner;
        std::string reason;
        std::size_t plies;
    };
    // In the stalemate case Black's king on d9 isn't in check, but the rook covers d8 and on e9 it
    // would face the Red king along the open file; having no move loses, with no ply played. A
    // rejected move isn't recorded, hence 0 plies for h0h5. The ply cap case uses the repetition
    // scripts but stops at 5, before the third return at 8.
    const Case cases[] = {
        {"mate",
         from("4k4/R8/9/9/9/9/9/9/9/3K4R w"),
         {"i0i9"},
         {},
         300,
         BoardState::RED,
         "将死",
         1},
        {"stalemate, Black to move",
         from("3k5/8R/9/9/9/9/9/9/9/4K4 b"),
         {},
         {},
         300,
         BoardState::RED,
         "困毙",
         0},
        {"repetition", {}, red_shuffle, black_shuffle, 300, 0, "重复局面", 8},
        {"illegal move", {}, {"h0h5"}, {}, 300, BoardState::BLACK, REASON_ILLEGAL, 0},
        {"not a code", {}, {"h2e2q"}, {}, 300, BoardState::BLACK, REASON_ILLEGAL, 0},
        {"no answer", {}, {"h2e2"}, {}, 300, BoardState::RED, REASON_NO_ANSWER, 1},
        {"ply cap", {}, red_shuffle, black_shuffle, 5, 0, REASON_PLY_CAP, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Scripted red(c.red), black(c.black);
        const GameRecord rec = play_game(red, black, c.opening, 1, c.max_plies);
        EXPECT_EQ(rec.winner, c.winner);
        EXPECT_EQ(rec.reason, c.reason);
        EXPECT_EQ(rec.moves.size(), c.plies);
    }
}

// The opening moves are played without asking the players, so Red's first scripted move is the
// third ply. Black then has no answer and loses, and its last_error() becomes the record's detail.
TEST(Referee, PlaysTheOpeningLineFirstAndRecordsTheWholeGame) {
    Opening o;
    o.moves = {"h2e2", "h9g7"};
    Scripted red({"h0g2"}), black({});
    const GameRecord rec = play_game(red, black, o, 1);
    EXPECT_EQ(rec.initial_fen, play::start_fen());
    EXPECT_EQ(rec.opening_plies, 2);
    EXPECT_EQ(rec.moves, (std::vector<std::string>{"h2e2", "h9g7", "h0g2"}));
    EXPECT_EQ(rec.winner, BoardState::RED);
    EXPECT_EQ(rec.detail, "script ended");
}

}  // namespace
}  // namespace xq::match
