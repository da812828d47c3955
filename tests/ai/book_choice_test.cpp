// BookAI's move choice: no-move, mate in one, the teacher move book, the opening book,
// iterative deepening and the deadline, mistakes, the non-repeating pick, determinism and
// play with damaged model files.
#include <map>
#include <set>

#include "ai/book_ai.h"
#include "model_fixture.h"

namespace xq {
namespace {

using test::AssetFolder;

// EXPECT is used because the ASSERT macros need a function returning void. A rejected FEN
// therefore fails the test with its text shown, but the board is still returned.
BoardState board(const std::string& fen) {
    BoardState b;
    EXPECT_GE(b.from_fen(fen), 0) << fen;
    return b;
}

bool is_legal(BoardState b, int side, const Move& m) {
    for (const Move& l : b.generate_moves(side))
        if (l == m) return true;
    return false;
}

// Plays the move on its own copy of the board. Both conditions are needed: a side with no moves
// that is not in check does not count as mated here.
bool gives_mate(BoardState b, int side, const Move& m) {
    b.make_move(m.from(), m.to());
    return b.is_in_check(-side) && b.generate_moves(-side).empty();
}

// Written with the opponent to move, as the position stands after the move. The repetition tests
// pass these strings as the game's earlier positions, so the side to move has to be right.
std::string fen_after(BoardState b, int side, const Move& m) {
    b.make_move(m.from(), m.to());
    return b.to_fen(-side);
}

// The chariot on (0,0) checks along the back rank and the one on (8,1) covers the row below, so
// the king on (4,0) has no square left.
const char* BLACK_MATED = "R3k4/8R/9/9/9/9/9/9/9/3K5";
// Red to move with a mate in one ((0,5) to (0,0)).
const char* RED_MATES = "4k4/8R/9/9/9/R8/9/9/9/3K5";

// Every call of `best_move` with these settings is fully deterministic.
struct Quiet {
    // Depth 2 stays below strong mode, which the tests here reach with depth 5 and no mistakes. A
    // test names just the fields it changes.
    int depth = 2;
    int time = 1000;
    double mistake = 0.0;
    double style = 0.0;
    double book = 0.0;
    double noise = 0.0;
};

// Puts its arguments into best_move's order, where the no-check flag comes before the move history
// and the endgame flag sits between the two lists. `history` holds moves such as h2e2, `positions`
// holds FEN strings.
Move play(BookAI& ai, BoardState& b, int side, const Quiet& q,
          const std::vector<std::string>& history = {},
          const std::vector<std::string>& positions = {}, int streak = 0, bool endgame = false,
          bool no_check = false) {
    return ai.best_move(b, side, q.depth, q.time, q.mistake, q.style, q.book, q.noise, no_check,
                        history, endgame, positions, streak);
}

TEST(BestMove, NoLegalMoveGivesNoMoveAtOnce) {
    BoardState b = board(BLACK_MATED);
    BookAI ai(nullptr);
    // Mistakes, opening book and noise are all switched on, so the test also shows that none of
    // them is reached when there is no move to choose from.
    EXPECT_EQ(ai.best_move(b, BoardState::BLACK, 3, 1000, 0.5, 0, 1.0, 5.0), NO_MOVE);
    EXPECT_EQ(ai.last_node_count(), 0);
    EXPECT_EQ(ai.last_completed_depth(), 0);
    // A board without any piece, kings included, has to parse and then take the same way out.
    BoardState empty = board("9/9/9/9/9/9/9/9/9/9");
    EXPECT_EQ(ai.best_move(empty, BoardState::RED), NO_MOVE);
}

TEST(BestMove, SearchLeavesTheBoardAsItWas) {
    BoardState b;
    BookAI ai(nullptr);
    const Move m = play(ai, b, BoardState::RED, Quiet{.depth = 3});
    // A default-constructed board is the opening position, so comparing with a fresh one shows
    // that the moves made during the search were all taken back.
    EXPECT_EQ(b, BoardState());
    EXPECT_TRUE(is_legal(b, BoardState::RED, m));
    EXPECT_EQ(ai.last_completed_depth(), 3);
    EXPECT_GT(ai.last_node_count(), 0);
    // With mistakes and noise at zero the played move has to be the head of the ranking.
    EXPECT_EQ(ai.last_ranked().front().second, m);
}

// Middlegame and endgame positions whose searches stay small at these depths.
const char* MIDDLEGAME = "r1bakab1r/9/1cn3nc1/p1p1p3p/6p2/2P6/P3P1P1P/1CN3NC1/9/R1BAKAB1R";
const char* ENDGAME = "3akab2/9/4b4/9/9/9/9/4B4/4A4/2BAKR1N1";

TEST(BestMove, DeterministicMoveAndNodeCount) {
    struct Run {
        const char* fen;
        int depth;
        double noise;
    };
    const std::vector<Run> runs = {
        {"rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR", 3, 0.0},
        {MIDDLEGAME, 4, 0.0},
        {MIDDLEGAME, 3, 4.0},  // noise without the table, same seed
        {ENDGAME, 5, 0.0},     // strong mode
        {ENDGAME, 5, 3.0},
    };
    for (const Run& r : runs) {
        std::vector<std::pair<Move, std::int64_t>> results;
        for (int i = 0; i < 2; ++i) {
            BoardState b = board(r.fen);
            // A new instance for each pass, both seeded with 7, so nothing the first one remembers
            // can help the second.
            BookAI ai(nullptr, "assets", 7);
            const Move m = ai.best_move(b, BoardState::RED, r.depth, 1000, 0.0, 0.0, 0.0, r.noise);
            EXPECT_EQ(ai.last_completed_depth(), r.depth);
            results.emplace_back(m, ai.last_node_count());
        }
        // Comparing the node count as well catches two searches that took different paths and
        // still ended on the same move.
        EXPECT_EQ(results[0], results[1]) << r.fen << " depth " << r.depth;
    }
}

// The stored book move i8i7 only moves the chariot on (8,1) down one row and does not mate. If the
// teacher book were asked before the mate check, gives_mate would fail. The opening book chance is
// 1.0 for the same reason.
TEST(BestMove, StrongModeTakesTheMateBeforeAnyBook) {
    AssetFolder assets;
    BoardState b = board(RED_MATES);
    assets.put_json("ai_model.json", nlohmann::json::object());
    assets.put_json("teacher_move_book.json",
                    {{"positions", {{b.to_fen(BoardState::RED), {"i8i7"}}}}});
    BookAI ai(nullptr, assets.dir());
    ASSERT_TRUE(ai.load_evaluation_profile());
    const Move m = ai.best_move(b, BoardState::RED, 5, 1000, 0.0, 0.0, 1.0, 0.0);
    EXPECT_TRUE(gives_mate(b, BoardState::RED, m)) << BoardState::move_to_ucci(m);
    EXPECT_EQ(ai.last_completed_depth(), 0);  // no search ran
    // Endgame mode is strong too.
    BookAI eg(nullptr, assets.dir());
    // Depth 1 alone would not be strong mode; the final true is the endgame flag, which has to
    // switch it on by itself.
    const Move e = play(eg, b, BoardState::RED, Quiet{.depth = 1}, {}, {}, 0, true);
    EXPECT_TRUE(gives_mate(b, BoardState::RED, e));
}

// The book entry for `start` lists, in this order, a square that does not exist, a check and two
// quiet moves. Each rule can so be seen passing over one move and landing on the next: z9z9 gives
// way to a1a9, a streak of checks leads on to a1b1, and a repeated position to a1a2.
class TeacherBookChoice : public ::testing::Test {
  protected:
    void SetUp() override {
        // An empty object is enough for load_evaluation_profile to succeed, which the tests assert
        // before they rely on the book.
        assets.put_json("ai_model.json", nlohmann::json::object());
        // Red chariot (0,8), king (3,9); Black king (4,0). i.e. quiet moves and checks.
        start = board("4k4/9/9/9/9/9/9/9/R8/3K5");
        // a1a9 checks on Black's back rank; a1b1 and a1a2 are quiet.
        assets.put_json("teacher_move_book.json",
                        {{"positions",
                          {{start.to_fen(BoardState::RED), {"z9z9", "a1a9", "a1b1", "a1a2"}},
                           {"single w - - 0 1", "a0a1"}}}});
    }
    AssetFolder assets;
    BoardState start;
};

TEST_F(TeacherBookChoice, FirstAcceptableStoredMoveInStrongMode) {
    BookAI ai(nullptr, assets.dir());
    ASSERT_TRUE(ai.load_evaluation_profile());
    const Move check = BoardState::ucci_to_move("a1a9");
    const Move side_step = BoardState::ucci_to_move("a1b1");
    EXPECT_EQ(ai.best_move(start, BoardState::RED, 5, 1000, 0.0, 0.0, 0.0, 0.0), check);
    // Depth 0 tells that the move came from the book and no search iteration was run.
    EXPECT_EQ(ai.last_completed_depth(), 0);

    // Two checks in a row already: the checking move is passed over.
    EXPECT_EQ(
        ai.best_move(start, BoardState::RED, 5, 1000, 0.0, 0.0, 0.0, 0.0, false, {}, false, {}, 2),
        side_step);
    // A stored move that recreates a position of this game is passed over too.
    const std::vector<std::string> seen = {start.to_fen(BoardState::RED),
                                           fen_after(start, BoardState::RED, side_step)};
    // The streak of 2 rules out a1a9 as a further check and `seen` rules out a1b1 as a repeat,
    // which leaves the last stored move.
    EXPECT_EQ(ai.best_move(start, BoardState::RED, 5, 1000, 0.0, 0.0, 0.0, 0.0, false, {}, false,
                           seen, 2),
              BoardState::ucci_to_move("a1a2"));
    // When no stored move passes, the search decides.
    std::vector<std::string> all_seen = seen;
    all_seen.push_back(fen_after(start, BoardState::RED, BoardState::ucci_to_move("a1a2")));
    BookAI none(nullptr, assets.dir());
    ASSERT_TRUE(none.load_evaluation_profile());
    // With a node limit set, depth 5 need not be completed, so the test asks for searched nodes
    // and a legal move rather than for a depth.
    none.set_node_limit(20000);
    const Move searched = none.best_move(start, BoardState::RED, 5, 1000, 0.0, 0.0, 0.0, 0.0, false,
                                         {}, false, all_seen, 2);
    EXPECT_GT(none.last_node_count(), 0);
    EXPECT_TRUE(is_legal(start, BoardState::RED, searched));

    // Switched off, the book is not used: the search decides.
    BookAI off(nullptr, assets.dir());
    ASSERT_TRUE(off.load_evaluation_profile());
    off.set_teacher_move_book_enabled(false);
    off.set_node_limit(20000);
    off.best_move(start, BoardState::RED, 5, 1000, 0.0, 0.0, 0.0, 0.0);
    EXPECT_GT(off.last_node_count(), 0);
}

TEST_F(TeacherBookChoice, NeverConsultedOutsideStrongMode) {
    BookAI ai(nullptr, assets.dir());
    ASSERT_TRUE(ai.load_evaluation_profile());
    play(ai, start, BoardState::RED, Quiet{.depth = 2});
    EXPECT_EQ(ai.last_completed_depth(), 2);  // the search ran
    // Mistakes switch strong mode off even at depth 5.
    ai.set_node_limit(5000);
    // Apart from the mistake value 0.01 these are the settings with which
    // FirstAcceptableStoredMoveInStrongMode gets its answer from the book, so that value alone
    // must bring the search back.
    ai.best_move(start, BoardState::RED, 5, 1000, 0.01, 0.0, 0.0, 0.0);
    EXPECT_GT(ai.last_node_count(), 0);
}

TEST_F(TeacherBookChoice, AnInstanceWithoutTheProfileStillSeesTheLoadedBook) {
    {
        // The scope ends `first` before the next instance exists. The book it loaded has to
        // outlive it, so loaded books are not the property of one BookAI.
        BookAI first(nullptr, assets.dir());
        ASSERT_TRUE(first.load_evaluation_profile());
    }
    BookAI later(nullptr, assets.dir());
    // This load fails on purpose, so the a1a9 expected below can only come from what the earlier
    // instance loaded.
    EXPECT_FALSE(later.load_evaluation_profile(assets.path("missing.json")));
    EXPECT_EQ(later.best_move(start, BoardState::RED, 5, 1000, 0.0, 0.0, 0.0, 0.0),
              BoardState::ucci_to_move("a1a9"));
}

TEST(OpeningBook, DeterministicLines) {
    BoardState b;
    BookAI ai(nullptr);
    EXPECT_EQ(play(ai, b, BoardState::RED, Quiet{.book = 1.0}), BoardState::ucci_to_move("h2e2"));
    // No nodes searched means the move was taken from the book.
    EXPECT_EQ(ai.last_node_count(), 0);
    BoardState after = b;
    // The same move as h2e2 in board points: file h is column 7, and rank 2 is row 9 - 2 = 7,
    // because rows count from Black's side. The board and the move history passed to play() have
    // to agree like this.
    after.make_move(Point{7, 7}, Point{4, 7});
    EXPECT_EQ(play(ai, after, BoardState::BLACK, Quiet{.book = 1.0}, {"h2e2"}),
              BoardState::ucci_to_move("b9c7"));
    // Line 5 continues after c3c4.
    BoardState c4 = b;
    c4.make_move(Point{2, 6}, Point{2, 5});
    EXPECT_EQ(play(ai, c4, BoardState::BLACK, Quiet{.book = 1.0}, {"c3c4"}),
              BoardState::ucci_to_move("g6g5"));
    // A move no line continues: the search decides.
    BoardState odd = b;
    odd.make_move(Point{0, 6}, Point{0, 5});
    play(ai, odd, BoardState::BLACK, Quiet{.depth = 1, .book = 1.0}, {"a3a4"});
    EXPECT_EQ(ai.last_completed_depth(), 1);
    // Book chance 0: never consulted.
    play(ai, b, BoardState::RED, Quiet{.depth = 1, .book = 0.0});
    EXPECT_EQ(ai.last_completed_depth(), 1);
}

TEST(OpeningBook, NoiseSpreadsTheChoiceByLineCount) {
    BoardState after;
    after.make_move(Point{7, 7}, Point{4, 7});
    std::map<std::string, int> counts;
    const int trials = 800;
    for (int seed = 0; seed < trials; ++seed) {
        // Seeds 0 to 799 give one draw each, which makes the counts repeatable.
        BookAI ai(nullptr, "assets", static_cast<std::uint64_t>(seed));
        const Move m =
            ai.best_move(after, BoardState::BLACK, 1, 1000, 0.0, 0.0, 1.0, 5.0, false, {"h2e2"});
        ++counts[BoardState::move_to_ucci(m)];
    }
    EXPECT_EQ(counts.size(), 3u);
    // Half, a quarter and a quarter correspond to two lines with b9c7 for each one with h7e7 or
    // b7e7. Over 800 draws a share of 0.5 has a standard deviation of about 0.018, so the
    // tolerance of 0.06 is a little over three of them.
    EXPECT_NEAR(counts["b9c7"] / double(trials), 0.5, 0.06);
    EXPECT_NEAR(counts["h7e7"] / double(trials), 0.25, 0.05);
    EXPECT_NEAR(counts["b7e7"] / double(trials), 0.25, 0.05);
}

TEST(BestMove, InCheckSearchesOnePlyDeeper) {
    // The chariot on (4,4) looks straight up the open file at the king on (4,0), so Black is in
    // check and the requested depth of 1 becomes 2.
    BoardState b = board("4k4/9/9/9/4R4/9/9/9/9/3K5");
    BookAI ai(nullptr);
    play(ai, b, BoardState::BLACK, Quiet{.depth = 1});
    EXPECT_EQ(ai.last_completed_depth(), 2);
}

TEST(BestMove, DeadlineBeforeTheFirstIterationPlaysTheFirstLegalMove) {
    std::int64_t now = 0;
    // Each reading moves the clock on by 1000, so with a time budget of 0 the deadline has passed
    // at the next look.
    BookAI ai([&now] { return now += 1000; });
    BoardState b;
    const Move m = play(ai, b, BoardState::RED, Quiet{.depth = 3, .time = 0});
    EXPECT_EQ(m, b.generate_moves(BoardState::RED).front());
    EXPECT_EQ(ai.last_completed_depth(), 0);
}

TEST(BestMove, DeadlineKeepsTheLastCompletedIteration) {
    // The clock stands still for a while, then jumps past the deadline.
    std::int64_t reads = 0;
    // Readings 1 to 399 return 0 and later ones 1'000'000, far beyond the budget of 500. The cut
    // depends on the number of readings and not on real time, so a slow machine does not move it.
    BookAI ai([&reads] { return ++reads < 400 ? std::int64_t{0} : std::int64_t{1'000'000}; });
    BoardState b;
    const Move m = play(ai, b, BoardState::RED, Quiet{.depth = 9, .time = 500});
    EXPECT_GE(ai.last_completed_depth(), 1);
    EXPECT_LT(ai.last_completed_depth(), 9);
    // The iteration that was cut off must not leave its partial ranking behind: move and ranking
    // both belong to the last finished one.
    EXPECT_EQ(m, ai.last_ranked().front().second);
}

TEST(BestMove, DeadlineSeenInANullWindowEndsTheSearchThere) {
    // The deadline is swept through every clock reading of a depth-2 search, so it also
    // falls inside null-window searches whose zero would start a full-window search again.
    // Once the passed deadline is seen, not one more node may be searched, and the move is
    // the one of the last completed iteration.
    BoardState start;
    BookAI reference(nullptr);
    // Indexed by completed depth: entry 0 is the first legal move, played when no iteration
    // finished, and entries 1 and 2 are the moves of full searches to those depths.
    std::vector<Move> completed = {start.generate_moves(BoardState::RED).front()};
    for (int d = 1; d <= 2; ++d) {
        BoardState b;
        completed.push_back(play(reference, b, BoardState::RED, Quiet{.depth = d}));
    }
    // The clock is built before the BookAI that owns it but has to read its node count, so it goes
    // through this pointer, which must be set before the first search.
    BookAI* self = nullptr;
    std::int64_t reads = 0, limit = 0, nodes_at_deadline = -1;
    BookAI ai([&] {
        if (++reads < limit) return std::int64_t{0};
        // Only the first reading past the deadline records the count; -1 means that the deadline
        // has not been seen yet.
        if (nodes_at_deadline < 0) nodes_at_deadline = self->node_count();
        return std::int64_t{1'000'000};
    });
    self = &ai;
    std::int64_t total_reads = 0;
    // Starts at 2 because with 1 each reading would return the same 1'000'000 and no time would
    // seem to pass.
    for (limit = 2;; ++limit) {
        reads = 0;
        nodes_at_deadline = -1;
        BoardState b;
        const Move m = play(ai, b, BoardState::RED, Quiet{.depth = 2, .time = 500});
        // The search ended before reading number `limit`, so the deadline has by now been tried at
        // each reading and the sweep is complete.
        if (nodes_at_deadline < 0) {
            total_reads = reads;
            break;
        }
        ASSERT_EQ(ai.last_node_count(), nodes_at_deadline) << "deadline at reading " << limit;
        ASSERT_LT(ai.last_completed_depth(), 2);
        ASSERT_EQ(m, completed[static_cast<std::size_t>(ai.last_completed_depth())])
            << "deadline at reading " << limit;
    }
    // Guards against a sweep that passes because the search hardly ever looked at the clock.
    EXPECT_GT(total_reads, 100) << "the sweep went through a real search";
}

TEST(BestMove, NonRepeatingChoice) {
    // Red's chariot can take a Black horse; after the capture the position is one the game
    // has seen (a capture keeps its score under the cycle policy, so it stays on top).
    BoardState b = board("3k5/9/9/9/9/n8/9/9/R8/4K4");
    BookAI ai(nullptr);
    const Move top = play(ai, b, BoardState::RED, Quiet{.depth = 1});
    EXPECT_EQ(top, (Move{0, 8, 0, 5}));  // with no history: the top move
    const std::vector<std::string> seen = {b.to_fen(BoardState::RED),
                                           fen_after(b, BoardState::RED, top)};
    const Move next = play(ai, b, BoardState::RED, Quiet{.depth = 1}, {}, seen);
    // The ranking still has the capture on top; only the pick moves on, to the second entry.
    EXPECT_EQ(ai.last_ranked().front().second, top);
    EXPECT_NE(next, top);
    EXPECT_EQ(next, ai.last_ranked()[1].second);

    // Every root move repeats: the top one is played anyway.
    std::vector<std::string> all = {b.to_fen(BoardState::RED)};
    for (const Move& m : b.generate_moves(BoardState::RED)) all.push_back(fen_after(b, 1, m));
    const Move forced = play(ai, b, BoardState::RED, Quiet{.depth = 1}, {}, all);
    EXPECT_EQ(forced, ai.last_ranked().front().second);
}

TEST(BestMove, MistakesPickAmongTheBestFew) {
    BoardState b;
    auto indices = [&](double mistake) {
        std::set<int> seen;
        for (int seed = 0; seed < 150; ++seed) {
            BookAI ai(nullptr, "assets", static_cast<std::uint64_t>(seed));
            const Move m = play(ai, b, BoardState::RED, Quiet{.depth = 1, .mistake = mistake});
            const auto& ranked = ai.last_ranked();
            // Stays -1 if the played move is missing from the ranking, which the lower bound of 0
            // below then catches.
            int index = -1;
            for (std::size_t i = 0; i < ranked.size(); ++i)
                if (ranked[i].second == m) index = static_cast<int>(i);
            seen.insert(index);
        }
        return seen;
    };
    const std::set<int> wide = indices(0.6);  // k = 12
    EXPECT_GE(*wide.begin(), 0);
    EXPECT_LE(*wide.rbegin(), 11);
    // Twelve candidates allow indices 0 to 11. Reaching at least 6 shows that the picks really
    // spread and do not stay with the top few.
    EXPECT_GE(*wide.rbegin(), 6);
    const std::set<int> narrow = indices(0.05);  // k = 2
    // Exact equality asks for both: the second move has to turn up within the 150 seeds, and a
    // third one never may.
    EXPECT_EQ(narrow, (std::set<int>{0, 1}));
}

TEST(BestMove, DamagedModelFilesStillGiveLegalMoves) {
    // File names with contents that are cut off, nested 10000 deep, of the wrong types or claiming
    // huge sizes. The NUL bytes are given with a length because a string made from that literal
    // alone would be empty.
    const std::vector<std::pair<std::string, std::string>> damage = {
        {"ai_model.json", "{\"weights\": {\"material_scale\": 1"},
        {"ai_model.json", test::deep_nesting(10000)},
        {"ai_model.json",
         "{\"weights\": {\"material_scale\": \"big\", \"check_pressure\": null}, "
         "\"outcome_weights\": [\"a\", null, 1e308, -1e308], \"teacher_pst_weights\": 5}"},
        {"mobile_nnue.json", "{\"format\": 1, \"hidden_count\": 1e9}"},
        {"mobile_nnue.json", "{\"format\": 1, \"hidden_count\": 2, \"embedding_q\": [NaN]}"},
        {"mobile_policy.json", std::string("\0\0\0\0", 4)},
        {"teacher_move_book.json", "{\"positions\": {\"x\": [1, null, {}]}}"},
        {"teacher_move_book.json", test::deep_nesting(10000)},
    };
    for (const auto& [name, text] : damage) {
        AssetFolder assets;
        // A loadable profile goes in first, so for the other file names the damaged file is the
        // only bad one; an ai_model.json entry replaces it.
        assets.put_json("ai_model.json", nlohmann::json::object());
        assets.put(name, text);
        BookAI ai(nullptr, assets.dir());
        // The result is left unchecked, since the test is about the moves played afterwards,
        // whether or not the profile loaded.
        ai.load_evaluation_profile();
        BoardState b;
        const Move m = play(ai, b, BoardState::RED, Quiet{.depth = 2});
        EXPECT_TRUE(is_legal(b, BoardState::RED, m)) << name;
        BoardState e = board(ENDGAME);
        // Depth 5 without mistakes is strong mode, where the teacher book is consulted, so the
        // damaged books are exercised here and not by the depth 2 search above.
        const Move s = ai.best_move(e, BoardState::RED, 5, 1000, 0.0, 0.0, 0.0, 0.0);
        EXPECT_TRUE(is_legal(e, BoardState::RED, s)) << name;
        EXPECT_EQ(ai.last_completed_depth(), 5);
    }
}

// Compares each preset exactly, so retuning a level means changing its row here too.
TEST(Presets, Table) {
    EXPECT_EQ(BookAI::preset("萌新"), (BookPreset{1, 300, 0.6, 0.3, 18.0}));
    EXPECT_EQ(BookAI::preset("入门"), (BookPreset{2, 400, 0.45, 0.4, 14.0}));
    EXPECT_EQ(BookAI::preset("进阶"), (BookPreset{3, 800, 0.3, 0.5, 9.0}));
    EXPECT_EQ(BookAI::preset("熟练"), (BookPreset{4, 1500, 0.15, 0.6, 5.0}));
    EXPECT_EQ(BookAI::preset("高手"), (BookPreset{7, 6000, 0.0, 0.9, 0.0}));
    EXPECT_EQ(BookAI::preset("职业"), (BookPreset{9, 12000, 0.0, 1.0, 0.0}));
    // This name does not continue the rising series above: its first value drops from 9 back to 3.
    EXPECT_EQ(BookAI::preset("大师"), (BookPreset{3, 1000, 0.0, 0.5, 5.0}));
    EXPECT_EQ(BookAI::preset(""), (BookPreset{3, 1000, 0.0, 0.5, 5.0}));
}

}  // namespace
}  // namespace xq
