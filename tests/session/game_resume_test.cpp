// The saved-game decoder: a legal game comes back whole; a damaged level, side or
// allowance is repaired; every other damaged field, oversized list, illegal move or
// mismatched end position is refused as a whole.
#include "session/game_resume.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/persistence/temp_dir.h"

namespace xq {
namespace {

using Json = nlohmann::json;

// All six fields are given, since an initial FEN with only five is refused in
// RefusesEveryDamagedField.
const std::string START = "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1";

// A snapshot of the given moves from the opening, as the session writes it.
Json snapshot_of(const std::vector<std::string>& moves) {
    // The moves are replayed on a bare board, with no legality check in this helper, so that "fen"
    // matches the end position the decoder compares against. Callers pass legal moves; damaged
    // lists are put in afterwards.
    BoardState b;
    b.reset();
    int turn = BoardState::RED;
    for (const std::string& m : moves) {
        Move mv = BoardState::ucci_to_move(m);
        b.make_move(mv.from(), mv.to());
        // Red is 1 and Black is -1, so negation passes the turn. After the four moves of GAME it
        // is Red's again, and that side goes into "fen".
        turn = -turn;
    }
    // The level, side and allowances all differ from the decoder's defaults (2 against 1, -1
    // against 1, 0 against 1, 2 against 1, 1 against 0). A decoder that dropped a stored value and
    // used the default would therefore fail the tests.
    return Json{{"schema", 1},
                {"initial_fen", START},
                {"fen", b.to_fen(turn)},
                {"moves", moves},
                {"mode", 1},
                {"difficulty", 2},
                {"player_side", -1},
                {"puzzle", Json::object()},
                {"hint_uses", 0},
                {"undo_uses", 2},
                {"hints_used", 1},
                {"duel_config", Json::object()}};
}

// The cannon on e2 jumps its own soldier on e3 to take on e6. The even number of moves leaves Red
// to move.
const std::vector<std::string> GAME = {"h2e2", "h9g7", "e2e6", "c6c5"};  // a cannon capture

TEST(GameResume, DecodesALegalGameWithHistoryAndPositions) {
    auto d = GameResume::decode_snapshot(snapshot_of(GAME));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->game.codes(), GAME);
    ASSERT_EQ(d->game.moves().size(), 4u);
    // One position more than there are moves: the start, then the board after each of the four.
    ASSERT_EQ(d->game.positions().size(), 5u);
    EXPECT_EQ(d->game.positions().front(), START);
    EXPECT_EQ(d->game.positions().back(), d->game.board().to_fen(d->game.side_to_move()));
    EXPECT_EQ(d->game.side_to_move(), BoardState::RED);
    // Pieces carry the sign of their side, so a captured black soldier is the negated constant.
    EXPECT_EQ(d->game.moves()[2].captured, -BoardState::SOLDIER);  // e2e6 takes the centre soldier
    EXPECT_EQ(d->game.moves()[2].side, BoardState::RED);
    EXPECT_FALSE(d->game.moves()[2].gives_check);  // no screen left between cannon and king
    EXPECT_EQ(d->game.moves()[1].side, BoardState::BLACK);
    EXPECT_EQ(d->difficulty, 2);
    EXPECT_EQ(d->player_side, -1);
    EXPECT_EQ(d->hint_uses, 0);
    EXPECT_EQ(d->undo_uses, 2);
    EXPECT_EQ(d->hints_used, 1);
}

TEST(GameResume, MissingOptionalFieldsTakeTheirDefaults) {
    // With no "moves" member the game is empty, so "fen" has to repeat "initial_fen". Only the
    // members left out here are optional; dropping any of these three is refused.
    Json s = {{"schema", 1}, {"initial_fen", START}, {"fen", START}};
    auto d = GameResume::decode_snapshot(s);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->mode, GameMode::AI);
    EXPECT_EQ(d->difficulty, 1);
    EXPECT_EQ(d->hint_uses, 1);
    EXPECT_TRUE(d->game.codes().empty());
    // An absent duel configuration stays absent instead of becoming a default one.
    EXPECT_FALSE(d->duel_config);
}

TEST(GameResume, RealSideNumbersInTheDuelConfigurationBecomeIntegers) {
    Json s = snapshot_of({});
    // Overrides the 1 that snapshot_of writes, so the HOTSEAT result below comes from the real
    // 0.0. Whole reals pass as integers, while a schema of 1.5 is refused.
    s["mode"] = 0.0;  // reals throughout, as a reader that keeps no integers gives them back
    s["schema"] = 1.0;
    s["duel_config"] = {{"first_side", 1.0},
                        {"host_side", -1.0},
                        {"red_removed", Json::array()},
                        {"black_removed", Json::array()}};
    auto d = GameResume::decode_snapshot(s);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->duel_config);
    EXPECT_EQ(d->duel_config->first_side, 1);
    EXPECT_EQ(d->duel_config->host_side, -1);
    // The type is asked for directly because the JSON library compares 1.0 and 1 as equal, so an
    // equality check would also pass for a real.
    EXPECT_TRUE(d->to_json()["duel_config"]["first_side"].is_number_integer());
    EXPECT_EQ(d->mode, GameMode::HOTSEAT);
}

TEST(GameResume, RepairsDamagedLevelSideAndAllowancesKeepingTheGame) {
    // What is not an integer takes its default (level 1, Red, one hint, one take-back, no
    // hints used); an integer out of range is clamped; only -1 is Black.
    struct Case {
        const char* key;
        Json stored;
        int expected;
    };
    // Whole reals count as integers (4.0 gives 4), while 0.5, text, null and booleans do not and
    // take the default. The level is clamped to 0 to 5, so 9 gives 5 and -2 gives 0. 1e300 does
    // not fit an int, so it has to be bounded before it is converted. The side is not clamped: -5
    // becomes Red, not Black.
    const Case cases[] = {
        {"difficulty", "3", 1},     {"difficulty", 0.5, 1},
        {"difficulty", nullptr, 1}, {"difficulty", true, 1},
        {"difficulty", 4.0, 4},     {"difficulty", 9, 5},
        {"difficulty", -2, 0},      {"difficulty", 1e300, 5},
        {"difficulty", -1e300, 0},  {"player_side", -1.0, -1},
        {"player_side", -5, 1},     {"player_side", 2, 1},
        {"player_side", "-1", 1},   {"player_side", Json::object(), 1},
        {"hint_uses", "3", 1},      {"hint_uses", -4, 0},
        {"hint_uses", 7.0, 7},      {"hint_uses", 1e300, GameResume::MAX_ALLOWANCE},
        {"undo_uses", 0.5, 1},      {"undo_uses", Json::array({2}), 1},
        {"undo_uses", -1, 0},       {"hints_used", nullptr, 0},
        {"hints_used", -3, 0},      {"hints_used", 12, 12},
    };
    for (const Case& c : cases) {
        Json s = snapshot_of(GAME);
        s[c.key] = c.stored;
        auto d = GameResume::decode_snapshot(s);
        ASSERT_TRUE(d) << c.key << " " << c.stored.dump();
        EXPECT_EQ(d->game.codes(), GAME) << c.key;
        // All five repairable members are collected, so that a repair which also resets a
        // neighbour is noticed.
        const std::map<std::string, int> got = {{"difficulty", d->difficulty},
                                                {"player_side", d->player_side},
                                                {"hint_uses", d->hint_uses},
                                                {"undo_uses", d->undo_uses},
                                                {"hints_used", d->hints_used}};
        for (const auto& [key, value] : got) {
            // The damaged member is repaired; the others keep their stored values.
            const int want = key == c.key ? c.expected : s[key].get<int>();
            EXPECT_EQ(value, want) << c.key << "=" << c.stored.dump() << ": " << key;
        }
        // What the session writes next is a clean snapshot that decodes to the same game.
        auto again = GameResume::decode_snapshot(d->to_json());
        ASSERT_TRUE(again);
        // Repair has to settle in one pass: writing the decoded game and reading it again must
        // change nothing more.
        EXPECT_EQ(again->to_json(), d->to_json());
    }
}

TEST(GameResume, RefusesEveryDamagedField) {
    // Damage is a function and not a key and value, because some cases remove a member instead of
    // replacing it.
    struct Case {
        const char* name;
        std::function<void(Json&)> damage;
    };
    // The returned functions capture the key and value by copy, since these parameters are gone by
    // the time a case is run.
    auto set = [](const char* key, Json v) { return [key, v](Json& s) { s[key] = v; }; };
    auto drop = [](const char* key) { return [key](Json& s) { s.erase(key); }; };
    // One more than MAX_MOVES. A repeated h2e2 is illegal as well, so the exact bound is pinned by
    // ExactlyTheLimitOfMovesIsAccepted, where the 4097 moves are legal.
    std::vector<std::string> long_moves(4097, "h2e2");
    // Each case touches one member of a valid snapshot. The loop sees only that decoding failed,
    // not which check refused it, so a new case should be wrong in just the way its name says. In
    // "illegal move", for instance, the cannon on e2 would have two pieces, on e3 and e6, between
    // it and e9.
    const Case cases[] = {
        {"schema missing", drop("schema")},
        {"schema 2", set("schema", 2)},
        {"schema text", set("schema", "1")},
        {"schema 1.5", set("schema", 1.5)},
        {"puzzle not object", set("puzzle", Json::array())},
        {"mode 2", set("mode", 2)},
        {"mode text", set("mode", "1")},
        {"mode bool", set("mode", true)},
        {"duel config array", set("duel_config", Json::array())},
        {"duel config unknown field", set("duel_config", Json{{"king", 1}})},
        {"duel config bad side", set("duel_config", Json{{"first_side", 2}})},
        {"duel config both centre soldiers",
         set("duel_config",
             Json{{"red_removed", {"soldier_3"}}, {"black_removed", {"soldier_3"}}})},
        {"initial fen missing", drop("initial_fen")},
        {"initial fen number", set("initial_fen", 7)},
        {"initial fen five fields",
         set("initial_fen", "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0")},
        {"initial fen side r",
         set("initial_fen",
             "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR r - - 0 1")},
        {"initial fen garbage", set("initial_fen", "xxxxxxxxx w - - 0 1")},
        {"two red kings",
         set("initial_fen",
             "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2K2C1/9/RNBAKABNR w - - 0 1")},
        {"no black king",
         set("initial_fen",
             "rnba1abnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1")},
        {"moves not array", set("moves", "h2e2")},
        {"too many moves", set("moves", long_moves)},
        {"three-character code", set("moves", {"h2e"})},
        {"code not text", set("moves", {1234})},
        {"illegal move", set("moves", {"h2e2", "h9g7", "e2e9"})},
        {"move of the wrong side", set("moves", {"h9g7"})},
        {"fen differs", set("fen", START)},
        {"fen missing", drop("fen")},
        {"fen number", set("fen", 0)},
    };
    for (const Case& c : cases) {
        // Built afresh for each case, so damage does not carry over to the next.
        Json s = snapshot_of(GAME);
        c.damage(s);
        EXPECT_FALSE(GameResume::decode_snapshot(s)) << c.name;
    }
    // The top level must be an object too, whatever else it holds.
    EXPECT_FALSE(GameResume::decode_snapshot(Json::array()));
    EXPECT_FALSE(GameResume::decode_snapshot(Json("text")));
}

TEST(GameResume, DeepPuzzleNestingIsRefused) {
    Json s = snapshot_of(GAME);
    Json deep = Json::object();
    // Each pass wraps the previous value in one more object, giving 40 levels around an empty one.
    for (int i = 0; i < 40; ++i) deep = Json{{"x", deep}};
    s["puzzle"] = deep;
    EXPECT_FALSE(GameResume::decode_snapshot(s));
    // An ordinary shallow puzzle passes in the same snapshot, so it was the nesting that was
    // refused, not the presence of a puzzle.
    s["puzzle"] = Json{{"title", "马后炮"}, {"solution", {"h2e2"}}};
    EXPECT_TRUE(GameResume::decode_snapshot(s));
}

TEST(GameResume, ExactlyTheLimitOfMovesIsAccepted) {
    // Horses shuffling out and back: 4096 legal moves that end where they began... almost:
    // the repetition rule is the session's business, not the decoder's.
    std::vector<std::string> moves;
    // Both horses are home after four moves with Red to move again, so the cycle can repeat
    // without an illegal move. 4096 is 1024 full cycles.
    const char* cycle[] = {"h0g2", "h9g7", "g2h0", "g7h9"};
    for (int i = 0; i < GameResume::MAX_MOVES; ++i) moves.push_back(cycle[i % 4]);
    Json s = snapshot_of(moves);
    auto d = GameResume::decode_snapshot(s);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->game.positions().size(), 4097u);
    // After whole cycles h0g2 is legal again, and snapshot_of recomputes the matching end
    // position. Only the count, now 4097, is left as a reason to refuse.
    moves.push_back("h0g2");
    EXPECT_FALSE(GameResume::decode_snapshot(snapshot_of(moves)));
}

using GameResumeStore = test::StoreFixture;

TEST_F(GameResumeStore, SaveClearAndLoad) {
    // An empty store yields no game, which is not an error.
    EXPECT_FALSE(GameResume::load_validated());
    GameResume::save(snapshot_of(GAME));
    // Restarting before the load shows that the snapshot outlives the run that saved it. The
    // restart after clear() checks the same for its removal.
    restart();
    auto d = GameResume::load_validated();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->game.codes(), GAME);
    GameResume::clear();
    restart();
    EXPECT_FALSE(Storage::has_key(GameResume::KEY));
}

}  // namespace
}  // namespace xq
