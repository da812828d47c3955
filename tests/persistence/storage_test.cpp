// Store behaviour on good and damaged files, and the typed readers.
#include <cmath>
#include <limits>

#include "tests/persistence/temp_dir.h"

namespace xq::test {
namespace {

using Json = nlohmann::json;

TEST_F(StoreFixture, EmptyFolderGivesDefaultsAndFirstWriteMakesNoBackup) {
    EXPECT_EQ(Storage::get_value("difficulty", 1), Json(1));
    EXPECT_TRUE(Storage::get_value("missing").is_null());
    EXPECT_FALSE(Storage::has_key("difficulty"));
    EXPECT_FALSE(exists("save.json"));

    // The counter is compared with its value before the write, so earlier writes in the same
    // process do not matter.
    const int writes = Storage::write_count();
    Storage::set_value("difficulty", 3);
    EXPECT_EQ(Storage::write_count(), writes + 1);
    EXPECT_EQ(read("save.json"), R"({"difficulty":3})");  // compact
    // The backup is made from the previous save.json, and there was none to copy.
    EXPECT_FALSE(exists("save.json.bak"));
    EXPECT_FALSE(exists("save.json.tmp"));
    EXPECT_TRUE(Storage::has_key("difficulty"));
    EXPECT_TRUE(log.empty());
}

// The backup stays exactly one write behind: once the loop has written a=3, save.json.bak holds
// the text with a=2.
TEST_F(StoreFixture, BackupHoldsTheContentBeforeEachChange) {
    Storage::set_value("a", 1);
    for (int i = 2; i <= 4; ++i) {
        const std::string before = read("save.json");
        // Both keys go in one call and so make one write. Two separate calls would leave a backup
        // in which only the first key had changed.
        ASSERT_TRUE(Storage::set_values({{"a", i}, {"b", std::to_string(i)}}));
        EXPECT_EQ(read("save.json.bak"), before);
        EXPECT_EQ(read_json("save.json"), Json({{"a", i}, {"b", std::to_string(i)}}));
    }
    const std::string before = read("save.json");
    // Erasing is a write like any other, so the backup moves on to the text that still has b.
    Storage::erase_key("b");
    EXPECT_EQ(read("save.json.bak"), before);
    EXPECT_EQ(read_json("save.json"), Json({{"a", 4}}));
    EXPECT_FALSE(exists("save.json.bak.tmp"));
}

TEST_F(StoreFixture, NoOpChangesWriteNothing) {
    Storage::set_value("a", 1);
    const int writes = Storage::write_count();
    // An empty set of changes counts as success although nothing reaches the disk.
    EXPECT_TRUE(Storage::set_values({}));
    Storage::erase_key("not-there");
    EXPECT_EQ(Storage::write_count(), writes);
}

TEST_F(StoreFixture, ValuesReplaceWholeAndSurviveRestart) {
    Storage::set_value("obj", Json{{"x", 1}, {"y", 2}});
    // The second object replaces the first one entirely; x and y are not merged into it.
    Storage::set_value("obj", Json{{"z", 3}});
    Storage::set_value("n", 7);
    restart();
    EXPECT_EQ(Storage::get_value("obj"), Json({{"z", 3}}));
    EXPECT_EQ(Storage::get_value("n"), Json(7));
    EXPECT_EQ(Storage::get_value("n").get<double>(), 7.0);
}

// The file is put in place without a restart(), so the store has to take in its content no later
// than this first change, or keep and s would be lost when save.json is replaced.
TEST_F(StoreFixture, ChangesMadeByAnotherKeyKeepTheRest) {
    put("save.json", R"({"keep":[1,2,3],"s":"棋友"})");
    Storage::set_value("new", true);
    EXPECT_EQ(read_json("save.json"), Json({{"keep", {1, 2, 3}}, {"s", "棋友"}, {"new", true}}));
}

// Gives depth arrays inside one another, so nested(2) is "[[]]".
std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Every kind of unusable save.json falls back to the backup and is repaired from it.
TEST_F(StoreFixture, DamagedMainFileFallsBackToBackupAndIsRepaired) {
    // Some of these are valid JSON, such as 42 and [1,2], but their top level is not an object and
    // so they count as damage too. The text with a NUL is built with its length of 7, since a
    // plain C string would end at the NUL.
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"empty", ""},
        {"truncated", R"({"a":1,"b":)"},
        {"array top level", "[1,2]"},
        {"number top level", "42"},
        {"null", "null"},
        {"garbage", "\x01\x02 not json"},
        {"NUL inside", std::string("{\"a\":\0}", 7)},
        {"bad utf-8", "{\"a\":\"\xff\xfe\"}"},
        {"10000 deep", "{\"a\":" + nested(10000) + "}"},
        {"unterminated deep", std::string(100000, '{')},
        {"two objects", "{}{}"},
    };
    const std::string good = R"({"k":7})";
    for (const auto& [name, text] : damaged) {
        SCOPED_TRACE(name);
        put("save.json", text);
        put("save.json.bak", good);
        // Drops what the previous case left in the cache, so that the next read loads these files.
        restart();
        EXPECT_EQ(Storage::get_value("k"), Json(7));
        // The repair happens during the load that get_value sets off, before any change is made,
        // and restores the backup's text byte for byte.
        EXPECT_EQ(read("save.json"), good);
        EXPECT_EQ(read("save.json.bak"), good);
    }
}

TEST_F(StoreFixture, MissingMainFileIsRestoredFromBackup) {
    put("save.json.bak", R"({"k":"v"})");
    EXPECT_EQ(Storage::get_value("k"), Json("v"));
    EXPECT_EQ(read_json("save.json"), Json({{"k", "v"}}));
}

TEST_F(StoreFixture, BothDamagedStartsEmptyAndNeverTouchesTheBackup) {
    put("save.json", "{broken");
    put("save.json.bak", "[also broken]");
    const int writes = Storage::write_count();
    EXPECT_FALSE(Storage::has_key("k"));
    EXPECT_EQ(Storage::write_count(), writes);  // nothing written until the first change
    Storage::set_value("k", 1);
    EXPECT_EQ(read("save.json"), R"({"k":1})");
    // A write normally copies the old save.json over the backup. With a damaged save.json that
    // copy must not happen, even when the backup itself cannot be parsed.
    EXPECT_EQ(read("save.json.bak"), "[also broken]");
}

TEST_F(StoreFixture, OversizedFileIsUnreadable) {
    // A huge array: the file is refused by size before any parsing.
    std::string huge = "{\"a\":[";
    // Room for the whole text at once, so that the many small appends do not keep moving
    // megabytes.
    huge.reserve(34u * 1024 * 1024);
    while (huge.size() < 33u * 1024 * 1024) huge += "0,0,0,0,0,0,0,0,";
    // The closing 0 follows the last comma and makes the text valid JSON, so size is the only
    // reason left to refuse it.
    huge += "0]}";
    put("save.json", huge);
    put("save.json.bak", R"({"k":1})");
    EXPECT_EQ(Storage::get_value("k"), Json(1));
    EXPECT_FALSE(Storage::has_key("a"));
}

TEST_F(StoreFixture, BracketsInsideStringsAreNotNesting) {
    // The backslash and quote in the middle are escaped in the file. A nesting check that took
    // that quote for the end of the string would count the 5000 braces after it as depth.
    const std::string brackets = std::string(5000, '[') + "\\\"" + std::string(5000, '{');
    Storage::set_value("s", brackets);
    restart();
    EXPECT_EQ(Storage::get_value("s"), Json(brackets));
}

TEST_F(StoreFixture, InvalidUtf8IsStoredAsWhatTheFileHolds) {
    // The literal is split because \xffb would be read as one hex escape.
    ASSERT_TRUE(Storage::set_values({{"name", std::string("a\xff"
                                                          "b")}}));
    // Read before the restart: the cache must already hold the replaced text, so the game sees the
    // same name before and after loading. The byte FF becomes U+FFFD, which is EF BF BD in UTF-8.
    const Json cached = Storage::get_value("name");
    restart();
    EXPECT_EQ(Storage::get_value("name"), cached);
    EXPECT_EQ(cached, Json("a\xEF\xBF\xBD"
                           "b"));
}

// 99 marks a refused value. Whole numbers that do not fit an int fall back to it and are not
// clamped: 2147483648 is one above the largest int and gives 99, not 2147483647.
TEST_F(StoreFixture, IntReaderTakesWholeNumbersOnly) {
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    const std::vector<std::pair<Json, int>> cases = {
        {3, 3},
        {-5, -5},
        {3.0, 3},
        {-4.0, -4},
        {3.9, 99},
        {-3.9, 99},
        {1e12, 99},
        {Json(1000000000000LL), 99},
        {"5", 99},
        {true, 99},
        {Json::array({1}), 99},
        {Json::object(), 99},
        {nullptr, 99},
        {Json(max), max},
        {Json(min), min},
        {Json(2147483648LL), 99},
        {Json(18446744073709551615ULL), 99},
        {1e300, 99},
        {std::nan(""), 99},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value.dump());
        Storage::set_value("v", value);
        EXPECT_EQ(store::get_int("v", 99), expected);
    }
    EXPECT_EQ(store::get_int("absent", 42), 42);
}

TEST_F(StoreFixture, OtherReadersFallBackOnWrongTypes) {
    Storage::set_values({{"d", 2},
                         {"r", 0.25},
                         {"b", true},
                         {"s", "棋友"},
                         {"x", "abc"},
                         {"one", 1},
                         {"arr", Json::array()}});
    // A stored integer serves as a real, but a boolean does not.
    EXPECT_EQ(store::get_double("d", -1), 2.0);
    EXPECT_EQ(store::get_double("r", -1), 0.25);
    EXPECT_EQ(store::get_double("x", -1), -1.0);
    EXPECT_EQ(store::get_double("b", -1), -1.0);
    EXPECT_TRUE(store::get_bool("b", false));
    // Asked with both defaults, because either one alone could match by chance: the stored 1 gives
    // back whichever default was passed, so it is not read as true.
    EXPECT_TRUE(store::get_bool("one", true));
    EXPECT_FALSE(store::get_bool("one", false));
    EXPECT_EQ(store::get_string("s", ""), "棋友");
    // A number is not turned into text; d holds 2 and the default comes back.
    EXPECT_EQ(store::get_string("d", "dflt"), "dflt");
    EXPECT_EQ(store::get_string("arr", "dflt"), "dflt");
}

}  // namespace
}  // namespace xq::test
