// The custom endgame store: saving, editing, removing, the 5000-record limit, imports that
// add all or nothing, damaged store entries, and the puzzle record a custom one plays as.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "endgames/custom_endgames.h"
#include "endgames/endgame_clock.h"
#include "endgames/endgame_progress.h"
#include "tests/persistence/temp_dir.h"

namespace xq {
namespace {

using Json = nlohmann::json;

// Valid positions differing in the Red soldier's file (even files on its start line).
std::string position(int soldier_file) {
    // Six rows come first, so the soldier stands on row 6, where it has not crossed the river and
    // is allowed on even files only. The kings are on files 3 and 4 and never face each other.
    std::string fen = "3k5/9/9/9/9/9/";
    std::string rank = std::to_string(soldier_file) + "P" + std::to_string(8 - soldier_file);
    // At the edges the general form would hold a zero run ("0P8", "8P0"), which is no valid FEN
    // row. File 2 needs no such care and gives "2P6".
    if (soldier_file == 0) rank = "P8";
    if (soldier_file == 8) rank = "8P";
    return fen + rank + "/9/9/4K4 w - - 0 1";
}

// Runs the store against a clock that starts at a fixed second, so creation times and time-based
// titles can be compared exactly. Tests write through save() or, for full lists, through fill(),
// and compare stored() before and after an operation that must change nothing.
class CustomStoreTest : public test::StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        EndgameClock::set(&clock);
    }
    void TearDown() override {
        EndgameClock::set(nullptr);
        StoreFixture::TearDown();
    }
    // The raw value, including damaged entries that CustomEndgames::all() leaves out.
    Json stored() const { return Storage::get_value(CustomEndgames::KEY); }
    Json save(const std::string& title, const std::string& fen, const std::string& id = "") {
        return CustomEndgames::save_position(title, fen, id);
    }
    // `n` well-formed records written straight into the store.
    void fill(std::size_t n) {
        // Replaces the whole list in a single write. All records share one position and differ by
        // title, so an import of "t3" with position(0) counts as already present.
        Json list = Json::array();
        for (std::size_t i = 0; i < n; ++i) {
            list.push_back({{"id", "id" + std::to_string(i)},
                            {"title", "t" + std::to_string(i)},
                            {"fen", position(0)},
                            {"side", 1},
                            {"created_at", 1}});
        }
        // A failed ASSERT here ends only this helper; the calling test goes on.
        ASSERT_TRUE(Storage::set_values({{CustomEndgames::KEY, list}}));
    }
    void block_writes() {
        // A directory in place of the temporary file cannot be opened for writing, and the file
        // inside it prevents a plain remove.
        std::filesystem::create_directory(at("save.json.tmp"));
        std::ofstream(at("save.json.tmp") / "x") << "x";
    }
    FakeWallClock clock{1740819907};  // 2025-03-01 09:05:07 UTC
};

TEST_F(CustomStoreTest, SavesNewRecordsAndEditsInPlace) {
    // Outer whitespace is trimmed and the line break inside becomes one space.
    const Json a = save("  第一局\n练习\t", position(0));
    ASSERT_TRUE(a.contains("record")) << a;
    const Json ra = a["record"];
    EXPECT_TRUE(std::regex_match(ra["id"].get<std::string>(), std::regex("[0-9a-f]{24}")));
    EXPECT_EQ(ra["title"], "第一局 练习");
    EXPECT_EQ(ra["side"], 1);
    EXPECT_EQ(ra["created_at"], 1740819907);

    clock.advance(100);
    // A blank title is replaced by the current UTC time: 100 seconds after 09:05:07 is 09:06:47.
    const Json rb = save("   ", position(2))["record"];
    EXPECT_EQ(rb["title"], "2025-03-01 09:06:47");
    EXPECT_NE(rb["id"], ra["id"]);
    // 46 characters are cut to the first 40, so the last one is lost as well.
    const Json long_title = save(std::string(45, 'x') + "马", position(4))["record"];
    EXPECT_EQ(long_title["title"], std::string(40, 'x'));

    // An edit keeps the id, the creation time and the place in the list.
    clock.advance(100);
    // Saved 200 seconds after the record was created, so a creation time taken from the clock
    // would show.
    const Json edited = save("改过", position(6), ra["id"]);
    ASSERT_TRUE(edited.contains("record")) << edited;
    restart();
    const std::vector<Json> all = CustomEndgames::all();
    ASSERT_EQ(all.size(), 3u);
    // The store keeps its oldest record first, the reverse of the library's display order.
    EXPECT_EQ(all[0], Json({{"id", ra["id"]},
                            {"title", "改过"},
                            {"fen", position(6)},
                            {"side", 1},
                            {"created_at", 1740819907}}));
    EXPECT_EQ(all[1]["id"], rb["id"]);
    EXPECT_EQ(CustomEndgames::find(rb["id"]), all[1]);
    // An unknown id gives an empty object, not null.
    EXPECT_EQ(CustomEndgames::find("missing"), Json::object());
}

TEST_F(CustomStoreTest, RefusesInvalidPositionsMissingRecordsAndFailedWrites) {
    EXPECT_EQ(save("a", "4k4/9/9/9/9/9/9/9/9/4K4 w - - 0 1"),
              Json({{"error", "将帅不能直接照面，请错开位置或在中间放置棋子。"}}));
    const Json r = save("a", position(0))["record"];
    // An unknown id among those to remove is no failure.
    ASSERT_TRUE(CustomEndgames::remove_many({r["id"], "unknown"}));
    EXPECT_TRUE(CustomEndgames::all().empty());
    // The position itself is valid, so the refusal comes from the id alone: an edit of a removed
    // record does not bring it back as a new one.
    EXPECT_EQ(save("a", position(2), r["id"]),
              Json({{"error", "原残局已不存在，请返回栏目重新创建。"}}));

    save("keep", position(0));
    // Saving, removing and importing each fail on the blocked write below, and the value read back
    // must still equal this one.
    const Json before = stored();
    block_writes();
    EXPECT_EQ(save("b", position(2)), Json({{"error", "保存失败，请检查设备存储空间后重试。"}}));
    EXPECT_FALSE(CustomEndgames::remove_many({before[0]["id"]}));
    EXPECT_EQ(CustomEndgames::import_codes(
                  CustomEndgames::encode({{"title", "n"}, {"fen", position(4)}})),
              Json({{"error", "导入保存失败，请检查设备存储空间。"}}));
    EXPECT_EQ(stored(), before);
}

TEST_F(CustomStoreTest, HoldsAtMostFiveThousandRecords) {
    fill(CustomEndgames::MAX_PUZZLES);
    EXPECT_EQ(save("new", position(2)),
              Json({{"error", "自定义题库已满，请先整理不需要的残局。"}}));
    // An edit adds no record, so it works in a full store.
    EXPECT_TRUE(save("edit", position(2), "id7").contains("record"));

    const std::string fresh = CustomEndgames::encode({{"title", "fresh"}, {"fen", position(4)}});
    const std::string present = CustomEndgames::encode({{"title", "t3"}, {"fen", position(0)}});
    EXPECT_EQ(CustomEndgames::import_codes(fresh),
              Json({{"error", "题库剩余空间不足，请先整理自定义残局。"}}));
    // Only codes that would add a record need room, so a duplicate is skipped without an error
    // even when the store is full.
    EXPECT_EQ(CustomEndgames::import_codes(present), Json({{"imported", 0}, {"skipped", 1}}));

    // One place is free. Two new codes are refused together, instead of the first being taken, and
    // one alone then fits.
    fill(CustomEndgames::MAX_PUZZLES - 1);
    const std::string other = CustomEndgames::encode({{"title", "other"}, {"fen", position(6)}});
    EXPECT_EQ(CustomEndgames::import_codes(fresh + "\n" + other),
              Json({{"error", "题库剩余空间不足，请先整理自定义残局。"}}));
    EXPECT_EQ(CustomEndgames::all().size(), CustomEndgames::MAX_PUZZLES - 1);
    EXPECT_EQ(CustomEndgames::import_codes(fresh), Json({{"imported", 1}, {"skipped", 0}}));
}

TEST_F(CustomStoreTest, ImportsAllOrNothing) {
    const std::string a = CustomEndgames::encode({{"title", "a"}, {"fen", position(0)}});
    const std::string b = CustomEndgames::encode({{"title", "b"}, {"fen", position(2)}});
    const std::string c = CustomEndgames::encode({{"title", "c"}, {"fen", position(4)}});
    // A code may carry an empty title; the name is filled in on import.
    const std::string unnamed = CustomEndgames::encode({{"title", ""}, {"fen", position(6)}});

    // Windows line ends, blank lines and surrounding spaces are tolerated, and the second copy is
    // recognised as a duplicate within the same text.
    EXPECT_EQ(CustomEndgames::import_codes(a + "\r\n\n  " + a + "  \n"),
              Json({{"imported", 1}, {"skipped", 1}}));
    EXPECT_EQ(CustomEndgames::import_codes(a), Json({{"imported", 0}, {"skipped", 1}}));
    // Same position, other name: a record of its own.
    const std::string a2 = CustomEndgames::encode({{"title", "a2"}, {"fen", position(0)}});
    // A duplicate needs both title and position to match: b and a2 are new, a is already stored.
    EXPECT_EQ(CustomEndgames::import_codes(b + "\n" + a + "\n" + a2),
              Json({{"imported", 2}, {"skipped", 1}}));

    const Json before = stored();
    std::string broken = c;
    // The choice between x and y makes sure the character really changes, whichever one stood
    // there.
    broken[12] = broken[12] == 'x' ? 'y' : 'x';
    // The message counts from 1 and names the second code. Neither the good one before it nor the
    // one after it is stored, so both still import as new further down.
    EXPECT_EQ(CustomEndgames::import_codes(unnamed + "\n" + broken + "\n" + c),
              Json({{"error", "第 2 条：分享码不完整或已损坏，请重新复制。"}}));
    EXPECT_EQ(stored(), before);

    EXPECT_EQ(CustomEndgames::import_codes(unnamed), Json({{"imported", 1}, {"skipped", 0}}));
    EXPECT_EQ(CustomEndgames::all().back()["title"], "2025-03-01 09:05:07");

    const std::string lines_message = "请粘贴分享码，每行一条；每次最多 100 条。";
    std::string hundred, hundred_and_one;
    // The blank lines in between do not count towards the limit: this is 200 lines but 100 codes.
    for (int i = 0; i < 100; ++i) hundred += c + "\n\n";
    hundred_and_one = hundred + c;
    EXPECT_EQ(CustomEndgames::import_codes(hundred_and_one), Json({{"error", lines_message}}));
    // The first copy of c is added and the other 99 are duplicates of it.
    EXPECT_EQ(CustomEndgames::import_codes(hundred), Json({{"imported", 1}, {"skipped", 99}}));
    EXPECT_EQ(CustomEndgames::import_codes(" \n\t\n"), Json({{"error", lines_message}}));
    // 204801 is 200 * 1024 + 1 characters. The length is judged before the format, or this text
    // would be reported as a malformed code.
    EXPECT_EQ(CustomEndgames::import_codes(std::string(204801, 'x')),
              Json({{"error", "内容过长，每次最多导入 100 条分享码。"}}));
    EXPECT_EQ(CustomEndgames::import_codes("https://example.org/x"),
              Json({{"error", "第 1 条：分享码格式不正确，请复制完整的 QLYY1 分享码。"}}));
}

TEST_F(CustomStoreTest, DamagedStoreEntriesReadAsFewerRecords) {
    const std::string fen = position(0);
    // Of the six entries four are dropped: the bare text, the numeric id, the missing title and
    // the title of 1 MiB.
    Storage::set_value(
        CustomEndgames::KEY,
        Json::array({"text",
                     {{"id", "ok"}, {"title", "good"}, {"fen", fen}},
                     {{"id", 5}, {"title", "t"}, {"fen", fen}},
                     {{"id", "no title"}, {"fen", fen}},
                     {{"id", "huge"}, {"title", std::string(1 << 20, 't')}, {"fen", fen}},
                     {{"id", "bad board"}, {"title", "kept"}, {"fen", "xyz"}}}));
    std::vector<Json> all = CustomEndgames::all();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["id"], "ok");
    EXPECT_EQ(all[1]["id"], "bad board");  // kept: the library offers to repair it
    // A record with an unreadable board has no share code.
    EXPECT_EQ(CustomEndgames::encode(all[1]), "");
    save("new", position(2));
    // Saving writes back the two readable records and the new one, so the four damaged entries are
    // gone from the store.
    EXPECT_EQ(stored().size(), 3u);

    // The nested braces make a JSON object with the member "not". It reads as an empty list, and
    // the next save replaces it.
    Storage::set_value(CustomEndgames::KEY, {{"not", "a list"}});
    EXPECT_TRUE(CustomEndgames::all().empty());
    EXPECT_TRUE(save("new", position(2)).contains("record"));
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(CustomStoreTest, PlaysAsAPuzzleKeyedByRecordAndPosition) {
    const Json r = save("题", position(0))["record"];
    const Json puzzle = CustomEndgames::as_puzzle(r);
    const std::string id = r["id"];
    // The puzzle id joins the record's id with 16 hex digits that change with the position.
    EXPECT_TRUE(std::regex_match(puzzle["id"].get<std::string>(),
                                 std::regex("custom:" + id + ":[0-9a-f]{16}")));
    EXPECT_EQ(puzzle["custom_id"], id);
    EXPECT_EQ(puzzle["title"], "题");
    EXPECT_EQ(puzzle["category"], "自定义残局");
    EXPECT_EQ(puzzle["description"], "红方先行，挑战自定义残局。");
    EXPECT_EQ(puzzle["fen"], position(0));
    EXPECT_EQ(puzzle["side"], 1);
    EXPECT_EQ(puzzle["target_result"], "red_win");
    EXPECT_EQ(puzzle["solution"], Json::array());

    EndgameProgress::record_win(puzzle, 3, 0);
    // The puzzle is built again from the stored record, so the win is found only if the same
    // record and position give the same id.
    EXPECT_TRUE(EndgameProgress::is_completed(CustomEndgames::as_puzzle(CustomEndgames::find(id))));
    // The record keeps its id, but the new position changes the puzzle id, so the earlier win no
    // longer counts.
    save("题", position(2), id);
    const Json edited = CustomEndgames::as_puzzle(CustomEndgames::find(id));
    EXPECT_NE(edited["id"], puzzle["id"]);
    EXPECT_FALSE(EndgameProgress::is_completed(edited));
}

}  // namespace
}  // namespace xq
