// BookAI's search pieces: the root cycle policy, negamax and quiescence edge values, the
// transposition table and its cap, and the move ordering keys.
#include <limits>

#include "ai/book_ai.h"
#include "model_fixture.h"

namespace xq {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr std::int64_t FAR = 1'000'000'000;

BoardState board(const std::string& fen) {
    BoardState b;
    EXPECT_GE(b.from_fen(fen), 0) << fen;
    return b;
}

// Black to move and mated: a Red chariot checks along row 0, another holds row 1.
const char* BLACK_MATED = "R3k4/8R/9/9/9/9/9/9/9/3K5";
// Black to move, in check from a Red chariot on its file, with replies.
const char* BLACK_IN_CHECK = "4k4/9/9/9/4R4/9/9/9/9/3K5";

// ---- root cycle policy --------------------------------------------------------------------

struct PolicyCase {
    double score;
    bool check;
    int captured;
    int repeat;
    int streak;
    bool endgame;
    double expected;
};

TEST(RootCyclePolicy, Table) {
    const int C = -5;  // a captured Black chariot
    const std::vector<PolicyCase> cases = {
        {95000, true, 0, 2, 3, false, 95000},  // a found win is never touched
        {90000, false, 0, 2, 0, false, 90000},
        {100, true, 0, 2, 0, false, -8000},  // checking into a third occurrence
        {-9000, true, C, 2, 0, false, -9000},
        {100, true, 0, 0, 2, false, -1400},  // streak 2: 900 + 2 x 300
        {100, true, 0, 0, 3, false, -1700},
        {100, true, 0, 1, 0, false, -1500},  // 900 + 700
        {100, true, 0, 1, 2, true, -2100},   // 900 + 600 + 700
        {100, true, 0, 0, 1, false, 100},    // streak 1, nothing repeated
        {100, true, C, 0, 5, false, 100},    // a checking capture loses nothing
        {100, true, C, 1, 2, false, 100},
        {100, false, 0, 2, 0, false, -1200},
        {-5000, false, 0, 2, 0, false, -5000},
        {100, false, C, 2, 0, false, 0},
        {-50, false, C, 2, 0, false, -50},
        {100, false, 0, 1, 0, false, -900},  // seen once: 1000
        {100, false, 0, 1, 0, true, -1700},  // 1800 in endgame mode
        {100, false, C, 1, 0, false, 100},
        {100, false, 0, 0, 4, false, 100},
    };
    for (const PolicyCase& c : cases) {
        BookAI ai(nullptr);
        ai.set_root_check_streak(c.streak);
        ai.set_endgame_mode(c.endgame);
        EXPECT_EQ(ai.apply_root_cycle_policy(c.score, c.check, c.captured, c.repeat), c.expected)
            << c.score << " check " << c.check << " cap " << c.captured << " rep " << c.repeat
            << " streak " << c.streak;
    }
    BookAI ai(nullptr);
    ai.set_root_check_streak(-3);  // negative streaks count as 0
    EXPECT_EQ(ai.apply_root_cycle_policy(100, true, 0, 0), 100);
}

// The streak penalty reaches the root's ranked list: the move searched first (the hint)
// gets an exact score, lowered by 1500 for a quiet check after two checks in a row.
TEST(RootSearch, CheckStreakLowersQuietChecks) {
    BoardState b = board("4k4/9/9/9/9/9/9/9/R8/3K5");
    const Move check{0, 8, 0, 0};  // the chariot to Black's back rank: check
    auto score_of = [&](int streak) {
        BookAI ai(nullptr);
        ai.reset_search();
        ai.set_root_check_streak(streak);
        ai.set_root_hint(check);
        bool timed_out = false;
        auto ranked = ai.root_search(b, BoardState::RED, 2, 0.0, 0.0, FAR, false, timed_out);
        EXPECT_FALSE(timed_out);
        for (const auto& [score, m] : ranked)
            if (m == check) return score;
        ADD_FAILURE() << "move missing";
        return 0.0;
    };
    EXPECT_DOUBLE_EQ(score_of(2), score_of(0) - 1500.0);
    EXPECT_DOUBLE_EQ(score_of(1), score_of(0));
}

TEST(RootSearch, NoCheckKeepsEveryMoveWhenAllGiveCheck) {
    // Red's king and guards are boxed in; every chariot move stays on the Black king's file.
    BoardState b = board("4k4/9/9/9/9/9/9/3A1A3/3KRP3/3A5");
    BookAI ai(nullptr);
    ai.reset_search();
    bool timed_out = false;
    auto ranked = ai.root_search(b, BoardState::RED, 1, 0.0, 0.0, FAR, true, timed_out);
    EXPECT_EQ(ranked.size(), b.generate_moves(BoardState::RED).size());
    EXPECT_EQ(ranked.size(), 9u);
    // With a quiet move available, checks are left out.
    BoardState c = board("4k4/9/9/9/9/9/9/9/R8/3K5");
    auto quiet = ai.root_search(c, BoardState::RED, 1, 0.0, 0.0, FAR, true, timed_out);
    ASSERT_FALSE(quiet.empty());
    for (const auto& [score, m] : quiet) {
        BoardState after = c;
        after.make_move(m.from(), m.to());
        EXPECT_FALSE(after.is_in_check(BoardState::BLACK)) << BoardState::move_to_ucci(m);
    }
}

// ---- negamax and quiescence edges ----------------------------------------------------------

TEST(Negamax, NoMoveInStrongModeScoresByPly) {
    BoardState b = board(BLACK_MATED);
    BookAI ai(nullptr);
    ai.reset_search();
    ai.set_strong_mode(true);
    EXPECT_EQ(ai.negamax(b, BoardState::BLACK, 1, -INF, INF, 0, 0, FAR, 3, 0), -99700.0);
    EXPECT_EQ(ai.negamax(b, BoardState::BLACK, 3, -INF, INF, 0, 0, FAR, 1, 0), -99900.0);
    // A side without its king loses at once, at any depth.
    BoardState no_king = board("9/9/9/9/9/9/9/9/9/3K5");
    EXPECT_EQ(ai.negamax(no_king, BoardState::BLACK, 4, -INF, INF, 0, 0, FAR, 2, 0), -99800.0);
    EXPECT_EQ(ai.quiescence(no_king, BoardState::BLACK, -INF, INF, 0, 0, FAR, 5), -100000.0);
}

TEST(Quiescence, CheckWithoutEvasionsAndTheCheckDepthLimit) {
    BookAI ai(nullptr);
    ai.reset_search();
    BoardState mated = board(BLACK_MATED);
    EXPECT_EQ(ai.quiescence(mated, BoardState::BLACK, -INF, INF, 0, 0, FAR, 2), -99800.0);

    BoardState b = board(BLACK_IN_CHECK);
    const double eval = ai.evaluate(b, BoardState::BLACK, 0.0);
    ai.reset_search();
    EXPECT_EQ(ai.quiescence(b, BoardState::BLACK, -INF, INF, 0, 0, FAR, 8), eval - 300.0);
    EXPECT_EQ(ai.node_count(), 1);  // nothing searched below
    ai.reset_search();
    ai.quiescence(b, BoardState::BLACK, -INF, INF, 0, 0, FAR, 7);
    EXPECT_GT(ai.node_count(), 1);  // evasions searched in full
}

TEST(Negamax, InCheckAtDepthZeroSearchesEveryEvasion) {
    BoardState b = board(BLACK_IN_CHECK);
    BookAI q(nullptr);
    q.reset_search();
    const double qv = q.quiescence(b, BoardState::BLACK, -INF, INF, 0, 0, FAR);
    const std::int64_t q_nodes = q.node_count();

    BookAI deep(nullptr);
    deep.reset_search();
    EXPECT_EQ(deep.negamax(b, BoardState::BLACK, -9, -INF, INF, 0, 0, FAR, 1, 2), qv);
    EXPECT_EQ(deep.node_count(), q_nodes + 1);  // straight to quiescence

    BookAI full(nullptr);
    full.reset_search();
    full.negamax(b, BoardState::BLACK, 0, -INF, INF, 0, 0, FAR, 1, 2);
    // Every evasion is a negamax node of its own before its quiescence.
    EXPECT_GE(full.node_count(),
              1 + static_cast<std::int64_t>(b.generate_pseudo_moves(BoardState::BLACK).size()));
    BookAI at8(nullptr);
    at8.reset_search();
    at8.negamax(b, BoardState::BLACK, -8, -INF, INF, 0, 0, FAR, 1, 2);
    EXPECT_GT(at8.node_count(), q_nodes + 1);  // -8 is still searched in full
}

// ---- transposition table ----------------------------------------------------------------

TEST(TranspositionTable, CapStopsNewEntriesAndReplacements) {
    TranspositionTable tt(TT_MAX_ENTRIES);
    for (int i = 1; i <= TT_MAX_ENTRIES; ++i)
        ASSERT_TRUE(tt.store(i, TtRecord{1, 1.0 * i, 0, NO_MOVE}));
    EXPECT_EQ(tt.size(), 60000);
    EXPECT_FALSE(tt.store(60001, TtRecord{}));
    EXPECT_EQ(tt.find(60001), nullptr);
    EXPECT_FALSE(tt.store(7, TtRecord{9, -1.0, 2, NO_MOVE}));  // not even a replacement
    ASSERT_NE(tt.find(7), nullptr);
    EXPECT_EQ(tt.find(7)->score, 7.0);
    tt.clear();
    EXPECT_EQ(tt.size(), 0);
    EXPECT_EQ(tt.find(7), nullptr);
    // Below the cap a stored key overwrites its record.
    EXPECT_TRUE(tt.store(7, TtRecord{1, 1.0, 0, NO_MOVE}));
    EXPECT_TRUE(tt.store(7, TtRecord{4, 2.0, 1, Move{1, 2, 3, 4}}));
    EXPECT_EQ(tt.size(), 1);
    EXPECT_EQ(tt.find(7)->depth, 4);
    EXPECT_EQ(tt.find(7)->move, (Move{1, 2, 3, 4}));
}

TEST(TranspositionTable, SearchStoresNothingOnceFull) {
    BoardState b;
    BookAI ai(nullptr);
    ai.reset_search();
    ai.negamax(b, BoardState::RED, 3, -INF, INF, 0, 0, FAR, 1, 0);
    EXPECT_GT(ai.table().size(), 0);  // the table is in use at depth >= 2

    BookAI full(nullptr);
    full.reset_search();
    for (int i = 1; i <= TT_MAX_ENTRIES; ++i) full.table().store(i, TtRecord{});
    full.negamax(b, BoardState::RED, 3, -INF, INF, 0, 0, FAR, 1, 0);
    EXPECT_EQ(full.table().size(), TT_MAX_ENTRIES);
    EXPECT_EQ(full.table().find(b.search_hash(BoardState::RED)), nullptr);

    // Noisy searches never use the table.
    BookAI noisy(nullptr);
    noisy.reset_search();
    noisy.negamax(b, BoardState::RED, 3, -INF, INF, 0, 0.6, FAR, 1, 0);
    EXPECT_EQ(noisy.table().size(), 0);
}

TEST(TranspositionTable, ShallowEntriesOrderDeepEntriesAnswer) {
    BoardState b;
    const std::int64_t key = b.search_hash(BoardState::RED);
    BookAI plain(nullptr);
    plain.reset_search();
    const double value = plain.negamax(b, BoardState::RED, 2, -INF, INF, 0, 0, FAR, 1, 0);
    const std::int64_t nodes = plain.node_count();

    // A shallower record supplies only its move: same value, another move order.
    BookAI shallow(nullptr);
    shallow.reset_search();
    shallow.table().store(key, TtRecord{1, 12345.0, 0, Move{0, 9, 0, 8}});
    EXPECT_EQ(shallow.negamax(b, BoardState::RED, 2, -INF, INF, 0, 0, FAR, 1, 0), value);
    EXPECT_NE(shallow.node_count(), nodes);

    // An exact record of equal depth answers at once.
    BookAI exact(nullptr);
    exact.reset_search();
    exact.table().store(key, TtRecord{2, 12345.0, 0, NO_MOVE});
    EXPECT_EQ(exact.negamax(b, BoardState::RED, 2, -INF, INF, 0, 0, FAR, 1, 0), 12345.0);
    EXPECT_EQ(exact.node_count(), 1);

    // A lower bound at or above beta answers; an upper bound at or below alpha answers.
    BookAI lower(nullptr);
    lower.reset_search();
    lower.table().store(key, TtRecord{3, 500.0, 1, NO_MOVE});
    EXPECT_EQ(lower.negamax(b, BoardState::RED, 2, -INF, 400.0, 0, 0, FAR, 1, 0), 500.0);
    BookAI upper(nullptr);
    upper.reset_search();
    upper.table().store(key, TtRecord{3, -500.0, 2, NO_MOVE});
    EXPECT_EQ(upper.negamax(b, BoardState::RED, 2, -400.0, INF, 0, 0, FAR, 1, 0), -500.0);
}

// ---- move ordering ---------------------------------------------------------------------------

TEST(MoveOrdering, EndgameQuietMovesAndCaptures) {
    // Red soldiers on (0,6) and (2,3), a Red horse on (6,9), kings apart.
    BoardState b = board("4k4/9/9/2P6/9/9/P8/9/9/3K2N2");
    BookAI ai(nullptr);
    ai.reset_search();
    ai.set_endgame_mode(true);
    MoveList moves;
    moves.push_back(Move{3, 9, 4, 9});  // king: 0
    moves.push_back(Move{6, 9, 5, 7});  // horse: 12
    moves.push_back(Move{2, 3, 2, 2});  // soldier to row 2: 16
    moves.push_back(Move{0, 6, 0, 5});  // soldier to row 5: 40
    moves.push_back(Move{2, 3, 1, 3});  // soldier to row 3: 24
    ai.sort_moves(b, moves, 0);
    const std::vector<Move> expected = {
        {0, 6, 0, 5}, {2, 3, 1, 3}, {2, 3, 2, 2}, {6, 9, 5, 7}, {3, 9, 4, 9}};
    EXPECT_EQ(std::vector<Move>(moves.begin(), moves.end()), expected);

    // Outside endgame mode the quiet moves are equal; the preferred move and history lead.
    ai.set_endgame_mode(false);
    ai.record_cutoff(Move{3, 9, 4, 9}, 3);  // history 9, killer 1 at depth 3
    ai.sort_moves(b, moves, 3, Move{6, 9, 5, 7});
    EXPECT_EQ(moves[0], (Move{6, 9, 5, 7}));
    EXPECT_EQ(moves[1], (Move{3, 9, 4, 9}));
}

TEST(MoveOrdering, CaptureKeysAndKillers) {
    // The Red chariot can take a soldier; two quiet moves carry history and killers.
    BoardState b = board("4k4/9/r8/9/9/p8/9/R8/9/C2K5");
    BookAI ai(nullptr);
    ai.reset_search();
    MoveList moves;
    moves.push_back(Move{0, 7, 0, 5});  // chariot takes soldier: 1000 - 900 = 100
    moves.push_back(Move{0, 9, 0, 8});  // quiet
    moves.push_back(Move{0, 7, 1, 7});  // quiet
    ai.record_cutoff(Move{0, 7, 1, 7}, 2);
    ai.record_cutoff(Move{0, 9, 0, 8}, 2);  // now killer 1; the other moves to killer 2
    EXPECT_EQ(ai.killer1(2), (Move{0, 9, 0, 8}));
    EXPECT_EQ(ai.killer2(2), (Move{0, 7, 1, 7}));
    EXPECT_EQ(ai.history_score(Move{0, 9, 0, 8}), 4);
    ai.record_cutoff(Move{0, 9, 0, 8}, 2);  // the same killer again: killer 2 is kept
    EXPECT_EQ(ai.killer2(2), (Move{0, 7, 1, 7}));
    EXPECT_EQ(ai.history_score(Move{0, 9, 0, 8}), 8);
    ai.sort_moves(b, moves, 2);
    // Keys: capture 100; (0,9)->(0,8): 8 + 90; (0,7)->(1,7): 4 + 70.
    const std::vector<Move> expected = {{0, 7, 0, 5}, {0, 9, 0, 8}, {0, 7, 1, 7}};
    EXPECT_EQ(std::vector<Move>(moves.begin(), moves.end()), expected);
    // Killers belong to their depth.
    ai.sort_moves(b, moves, 1);
    EXPECT_EQ(moves[1], (Move{0, 9, 0, 8}));  // history 8 still beats 4
}

TEST(MoveOrdering, StrongModeOrdersMatesAndChecksFirst) {
    // Red to move: (0,5)->(0,0) mates; (0,5)->(4,5) checks; others are quiet.
    BoardState b = board("4k4/8R/9/9/9/R8/9/9/9/3K5");
    BookAI ai(nullptr);
    ai.reset_search();
    ai.set_strong_mode(true);
    MoveList moves;
    moves.push_back(Move{0, 5, 1, 5});
    moves.push_back(Move{0, 5, 4, 5});
    moves.push_back(Move{0, 5, 0, 0});
    ai.sort_moves(b, moves, 2);
    EXPECT_EQ(moves[0], (Move{0, 5, 0, 0}));
    EXPECT_EQ(moves[1], (Move{0, 5, 4, 5}));
    // Below depth 2 there is no check bonus: generation order stays.
    MoveList flat;
    flat.push_back(Move{0, 5, 1, 5});
    flat.push_back(Move{0, 5, 4, 5});
    flat.push_back(Move{0, 5, 0, 0});
    ai.sort_moves(b, flat, 1);
    EXPECT_EQ(flat[0], (Move{0, 5, 1, 5}));
}

TEST(MoveOrdering, NetworkPriorsAtTheRootInStrongModeOnly) {
    test::AssetFolder assets;
    nlohmann::json p = test::policy_json(1, 1);
    // Move bias 0.5 for Red's (0,5)->(1,5): squares 45 -> 46; x 70 rounds to 35.
    p["move_bias"][45 * 90 + 46] = 0.5;
    p["hidden_bias"][0] = 0.1;
    assets.put_json("p.json", p);
    BoardState b = board("4k4/8R/9/9/9/R8/9/9/9/3K5");
    BookAI ai(nullptr);
    ASSERT_TRUE(ai.load_mobile_policy(assets.path("p.json")));
    ai.reset_search();
    auto order = [&](bool strong, bool use_policy, int depth) {
        ai.set_strong_mode(strong);
        MoveList moves;
        moves.push_back(Move{0, 5, 2, 5});
        moves.push_back(Move{0, 5, 1, 5});
        ai.sort_moves(b, moves, depth, NO_MOVE, use_policy);
        return moves[0];
    };
    EXPECT_EQ(order(true, true, 2), (Move{0, 5, 1, 5}));
    EXPECT_EQ(order(false, true, 2), (Move{0, 5, 2, 5}));
    EXPECT_EQ(order(true, false, 2), (Move{0, 5, 2, 5}));
    EXPECT_EQ(order(true, true, 1), (Move{0, 5, 2, 5}));
}

}  // namespace
}  // namespace xq
