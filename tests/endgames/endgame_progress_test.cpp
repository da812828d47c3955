// Progress and favourites: the three key forms, every field rule of a recorded success,
// and damaged records in the save file.
#include "endgames/endgame_progress.h"

#include <gtest/gtest.h>

#include "endgames/endgame_clock.h"
#include "tests/persistence/temp_dir.h"

namespace xq {
namespace {

using Json = nlohmann::json;

// Runs each test on the store fixture with a fixed wall clock, so the recorded timestamps can be
// compared exactly. Time moves only when a test advances the clock.
class ProgressTest : public test::StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        EndgameClock::set(&clock);
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it has to be cleared before
        // the fixture is destroyed.
        EndgameClock::set(nullptr);
        StoreFixture::TearDown();
    }
    // Reads the raw stored map and so shows what was really written, including entries that the
    // EndgameProgress getters would hide or repair.
    Json stored() const { return Storage::get_value(EndgameProgress::STORAGE_KEY); }
    FakeWallClock clock{1767000000};
};

// Checks the order of preference among the key forms and the clean-up before each choice. Text is
// trimmed and an address loses its trailing slash, so "/" becomes empty and the id takes over.
// Values of the wrong type count as missing. A puzzle with no usable field gets an empty key.
TEST(PuzzleKey, TakesTheAddressThenTheIdThenThePositionDigest) {
    const std::string board = "3ak4/9/4N4/9/9/9/9/C8/9/3K5";
    struct Case {
        Json puzzle;
        std::string key;
    };
    // The first two rows differ in spaces, slash and id yet share one key. The two rows with side
    // -1 use the same board, but only one spells out the side letter, and their digests differ.
    const Case cases[] = {
        {{{"source_url", " https://example.org/p/7/ "}, {"id", "x"}},
         "source:https://example.org/p/7"},
        {{{"source_url", "https://example.org/p/7"}, {"id", "other"}},
         "source:https://example.org/p/7"},
        {{{"source_url", "  "}, {"id", " abc "}, {"fen", board}}, "id:abc"},
        {{{"source_url", "/"}, {"id", "abc"}}, "id:abc"},
        {{{"fen", "  4k4/9/9/9/9/9/4P4/9/9/4K4   w - - 0 1"}},
         "position:fb7c2f486f66ea74e87e7098925eb5c71bcc67038e7174eb4eec819ffeb80afa"},
        // Black to move: the side letter and the side field both enter the summary.
        {{{"fen", board + " b - - 0 1"}, {"side", -1}},
         "position:b8dd66e8d276c6f6cb484bcc18a311f1353d802ee5c0a86af55b59f462705d66"},
        {{{"fen", board}, {"side", -1}},
         "position:c73d652ac56d8ac2314a775c0bfebb24d7e5075211d8b8c752635e339c41bacb"},
        {{{"title", "nothing to key by"}, {"fen", "   "}}, ""},
        {{{"source_url", 5}, {"id", Json::array()}, {"fen", 3}}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EndgameProgress::puzzle_key(c.puzzle), c.key) << c.puzzle;
}

TEST_F(ProgressTest, APuzzleWithoutKeyIsNeverStored) {
    const Json puzzle = {{"title", "no key"}};
    // Comparing the write counter proves that nothing was saved at all, which the false answers
    // below could not show by themselves.
    const int writes = Storage::write_count();
    EXPECT_FALSE(EndgameProgress::toggle_favorite(puzzle));
    EndgameProgress::record_result(puzzle, 5, 0, "red_win");
    EXPECT_FALSE(EndgameProgress::is_completed(puzzle));
    EXPECT_FALSE(EndgameProgress::is_favorite(puzzle));
    EXPECT_EQ(Storage::write_count(), writes);
}

TEST_F(ProgressTest, FavouriteOfAnUnsolvedPuzzleHoldsOnlyTheMark) {
    const Json a = {{"source_url", "https://example.org/a/"}};
    // Trimming and dropping the slash give this record the same key as the first one, and its id
    // is not consulted because an address is present.
    const Json a_again = {{"source_url", " https://example.org/a"}, {"id", "ignored"}};
    EXPECT_TRUE(EndgameProgress::toggle_favorite(a));
    EXPECT_TRUE(EndgameProgress::is_favorite(a_again));
    EXPECT_FALSE(EndgameProgress::is_completed(a));
    EXPECT_EQ(EndgameProgress::get_record(a), Json({{"favorite", true}}));
    // toggle_favorite returns the new state, so the second call answers false. The record then
    // stays in the store with the mark set to false; it is not removed.
    EXPECT_FALSE(EndgameProgress::toggle_favorite(a_again));
    restart();
    EXPECT_EQ(stored(), Json({{"source:https://example.org/a", {{"favorite", false}}}}));
}

TEST_F(ProgressTest, RecordsFirstBestAndLatestFinishes) {
    const Json puzzle = {{"id", "p1"}, {"target_result", "draw"}};
    EndgameProgress::record_result(puzzle, 21, 2, "red_win");
    Json r = EndgameProgress::get_record(puzzle);
    // Comparing the whole object also proves what is absent: with 2 hints used there is no
    // best_unassisted_plies, and no draws or losses counter appears before it is needed.
    EXPECT_EQ(r, Json({{"completed", true},
                       {"first_completed_at", 1767000000},
                       {"first_plies", 21},
                       {"first_hints_used", 2},
                       {"best_plies", 21},
                       {"best_plies_hints_used", 2},
                       {"best_hints_used", 2},
                       {"wins", 1},
                       {"completions", 1},
                       {"last_result", "red_win"},
                       {"last_completed_at", 1767000000},
                       {"last_plies", 21},
                       {"last_hints_used", 2}}));

    clock.advance(60);
    // The length ties at 21 half-moves, but 0 hints beat 2, so the hint count beside the best
    // length drops to 0. This is also the first finish without hints, which creates
    // best_unassisted_plies. The first_ fields keep the values of the first call.
    EndgameProgress::record_result(puzzle, 21, 0, "red_win");
    r = EndgameProgress::get_record(puzzle);
    EXPECT_EQ(r["best_plies"], 21);
    EXPECT_EQ(r["best_plies_hints_used"], 0);
    EXPECT_EQ(r["best_hints_used"], 0);
    EXPECT_EQ(r["best_unassisted_plies"], 21);
    EXPECT_EQ(r["completions"], 2);
    EXPECT_EQ(r["first_completed_at"], 1767000000);
    EXPECT_EQ(r["first_plies"], 21);
    EXPECT_EQ(r["first_hints_used"], 2);

    // A longer game with hints: only the latest-finish fields and the counters move.
    clock.advance(60);
    // Starting from a copy of the previous record and changing only the expected fields makes the
    // comparison below fail if any best or first value moves.
    Json before = r;
    EndgameProgress::record_result(puzzle, 30, 1, "draw");
    r = EndgameProgress::get_record(puzzle);
    before["draws"] = 1;
    before["completions"] = 3;
    before["last_result"] = "draw";
    // Two advances of 60 seconds from 1767000000 give 1767000120.
    before["last_completed_at"] = 1767000120;
    before["last_plies"] = 30;
    before["last_hints_used"] = 1;
    EXPECT_EQ(r, before);

    // Fewer half-moves: a new best, and a new unassisted best only without hints.
    EndgameProgress::record_win(puzzle, 15, 3);
    // 15 beats 21, so the best length changes and brings its own 3 hints with it. The fewest hints
    // stay at 0 and the unassisted best stays at 21, as both come from the earlier game without
    // hints. The draw did not count as a win, so this is win number 3.
    r = EndgameProgress::get_record(puzzle);
    EXPECT_EQ(r["best_plies"], 15);
    EXPECT_EQ(r["best_plies_hints_used"], 3);
    EXPECT_EQ(r["best_unassisted_plies"], 21);
    EXPECT_EQ(r["best_hints_used"], 0);
    EXPECT_EQ(r["wins"], 3);
}

TEST_F(ProgressTest, IgnoresOutOfRangeCalls) {
    const Json puzzle = {{"id", "p"}};
    // The three calls below each break one rule: at least one half-move, no negative hint count,
    // and a known result name. Each must return without writing.
    const int writes = Storage::write_count();
    EndgameProgress::record_result(puzzle, 0, 0, "red_win");
    EndgameProgress::record_result(puzzle, 5, -1, "red_win");
    EndgameProgress::record_result(puzzle, 5, 0, "win");
    EXPECT_EQ(Storage::write_count(), writes);
    // A valid result goes through with the same puzzle, and black_win is counted under losses.
    EndgameProgress::record_result(puzzle, 5, 0, "black_win");
    EXPECT_EQ(EndgameProgress::get_record(puzzle)["losses"], 1);
}

TEST_F(ProgressTest, DamagedRecordsAreDroppedOneByOneAndOddNumbersRepaired) {
    // Writes straight to the store to get shapes that the recording calls are not meant to
    // produce: a string and an array in place of records, and one record with fields of the wrong
    // type or range.
    Storage::set_value(EndgameProgress::STORAGE_KEY,
                       {{"id:good", {{"completed", true}, {"favorite", true}}},
                        {"id:broken", "not a record"},
                        {"id:list", {1, 2}},
                        {"id:odd",
                         {{"completed", "yes"},
                          {"best_plies", "ten"},
                          {"best_hints_used", 1.9},
                          {"wins", -4},
                          {"completions", 3.0}}}});
    // A damaged neighbour must not cost the player the intact records, and reading a damaged one
    // gives an empty object, not an error.
    EXPECT_TRUE(EndgameProgress::is_completed({{"id", "good"}}));
    EXPECT_FALSE(EndgameProgress::is_completed({{"id", "broken"}}));
    EXPECT_EQ(EndgameProgress::get_record({{"id", "list"}}), Json::object());

    // Recording a result for one puzzle rewrites the map, and that is when the unusable entries
    // disappear from the store while the good one is kept unchanged.
    EndgameProgress::record_result({{"id", "odd"}}, 12, 3, "red_win");
    restart();
    const Json map = stored();
    EXPECT_FALSE(map.contains("id:broken"));
    EXPECT_FALSE(map.contains("id:list"));
    EXPECT_EQ(map["id:good"], Json({{"completed", true}, {"favorite", true}}));
    const Json& odd = map["id:odd"];
    EXPECT_EQ(odd["first_plies"], 12);  // "yes" is not a completion
    // The text "ten" cannot be compared with a length, so the new 12 becomes the best.
    EXPECT_EQ(odd["best_plies"], 12);
    // Had 1.9 been cut down to 1, it would have beaten the 3 hints of this game and stayed as the
    // best.
    EXPECT_EQ(odd["best_hints_used"], 3);  // 1.9 is no count: as if absent
    EXPECT_EQ(odd["wins"], 1);             // a negative counter starts again from 0
    EXPECT_EQ(odd["completions"], 4);      // 3.0 is the count 3

    // A stored value that is not an object reads as empty and is replaced whole.
    Storage::set_value(EndgameProgress::STORAGE_KEY, "garbage");
    EXPECT_FALSE(EndgameProgress::is_completed({{"id", "good"}}));
    EXPECT_TRUE(EndgameProgress::toggle_favorite({{"id", "good"}}));
    EXPECT_EQ(stored(), Json({{"id:good", {{"favorite", true}}}}));
}

TEST_F(ProgressTest, ASnapshotAnswersLikeTheStoreAtItsTime) {
    const Json a = {{"id", "a"}};
    EndgameProgress::record_win(a, 3, 0);
    EndgameProgress::toggle_favorite({{"id", "b"}});
    // The snapshot is taken after the win and the first favourite but before the second toggle.
    // The mark on a is therefore missing from it, although the store has it by the time of the
    // checks.
    const EndgameProgress::Snapshot snap;
    EndgameProgress::toggle_favorite(a);
    EXPECT_TRUE(snap.completed("id:a"));
    EXPECT_FALSE(snap.favorite("id:a"));
    EXPECT_TRUE(snap.favorite("id:b"));
    EXPECT_FALSE(snap.completed("id:b"));
    // The empty key of a puzzle that cannot be identified is a valid question and is answered with
    // false.
    EXPECT_FALSE(snap.completed(""));
}

}  // namespace
}  // namespace xq
