// The catalogue: which packaged entries count, the fallback list, categories, search
// texts and stored solutions.
#include "endgames/endgame_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "endgames/custom_endgames.h"

namespace xq {
namespace {

using Json = nlohmann::json;

// Gives each test an empty assets directory and points EndgameData at it. Tests put() the two
// collection files there, or leave them out, and call EndgameData::all(), which picks up changed
// files on the next call.
class EndgameDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs the string's own writable buffer; the
        // name is copied to dir only after it succeeds.
        std::string tmpl = (std::filesystem::temp_directory_path() / "xq-assets-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        EndgameData::set_assets_dir(dir.string());
    }
    void TearDown() override {
        // The directory setting is static and outlives the fixture, so the default goes back
        // before the temporary directory is removed.
        EndgameData::set_assets_dir("assets");
        std::filesystem::remove_all(dir);
    }
    void put(const std::string& name, const std::string& text) const {
        // Binary mode writes the bytes exactly as given.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::filesystem::path dir;
};

// Keeps the order of the list, so one comparison checks both which entries survived and where they
// stand.
std::vector<std::string> titles(const std::vector<Json>& puzzles) {
    std::vector<std::string> out;
    for (const Json& p : puzzles) out.push_back(p.value("title", "?"));
    return out;
}

TEST_F(EndgameDataTest, FallsBackToTheBuiltInPuzzlesOnlyWhenNoEntrySurvives) {
    // The first round writes no files at all; the second writes two that parse but hold no
    // entries. Both must end in the fallback list.
    for (const char* content : {"", "[]"}) {
        if (*content) {
            put("endgames_xqdao.json", content);
            put("endgames_lanke.json", content);
        }
        const std::vector<Json> puzzles = EndgameData::all();
        ASSERT_EQ(puzzles.size(), 5u) << "files: '" << content << "'";
        std::set<std::string> categories;
        for (const Json& p : puzzles) {
            // The built-in puzzles must pass the same test as custom endgames.
            EXPECT_EQ(CustomEndgames::validate_fen(p["fen"].get<std::string>()), "") << p;
            EXPECT_EQ(p["side"], 1);
            EXPECT_FALSE(p.value("title", "").empty());
            EXPECT_FALSE(p.value("description", "").empty());
            EXPECT_FALSE(p.contains("solution") || p.contains("id") || p.contains("source_url"));
            categories.insert(p.value("category", ""));
        }
        // Five puzzles with five different categories, so none shares its category with another.
        EXPECT_EQ(categories.size(), 5u);
        EXPECT_EQ(EndgameData::categories(puzzles).size(), 5u);
    }
    // The caller owns its copy.
    std::vector<Json> first = EndgameData::all();
    first[0]["title"] = "changed";
    EXPECT_NE(EndgameData::all()[0]["title"], "changed");
}

TEST_F(EndgameDataTest, ConcatenatesBothFilesInOrderAndDropsBadEntriesOneByOne) {
    const std::string fen = "3ak4/9/4N4/9/9/9/9/C8/9/3K5 w - - 0 1";
    // Five entries of which two survive: the others are no object, lack a position or lack a
    // title. A category is optional, as B shows.
    const Json first = Json::array({
        {{"title", "A"},
         {"fen", fen},
         {"category", "Shi Qing Ya Qu - Volume 1"},
         {"extra", {1, 2}}},
        "not an object",
        {{"title", "no fen"}},
        {{"fen", fen}},
        {{"title", "B"}, {"fen", fen}},
    });
    put("endgames_xqdao.json", first.dump());
    // A file that cannot be parsed costs only its own entries; those of the first file remain.
    put("endgames_lanke.json", "not json at all");
    std::vector<Json> puzzles = EndgameData::all();
    ASSERT_EQ(titles(puzzles), (std::vector<std::string>{"A", "B"}));
    // The English collection name in the file is turned into its Chinese form while loading.
    EXPECT_EQ(puzzles[0]["category"], "适情雅趣·卷一");
    EXPECT_EQ(puzzles[0]["extra"], Json({1, 2}));  // unknown members travel along

    // 40 nested arrays are valid JSON, so the file as a whole still parses and only the entry
    // holding them is dropped.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // Between C and D each entry has a single defect, so each one tests its own rule. The size
    // limit also covers members the catalogue does not know, such as "notes", and optional members
    // are refused when their type is wrong.
    const Json second = Json::array({
        {{"title", "C"}, {"fen", fen}, {"solution", "a0a1 a1a0"}, {"side", -1}},
        {{"title", 7}, {"fen", fen}},
        {{"title", "bad board"}, {"fen", "not a board"}},
        {{"title", "huge"}, {"fen", fen}, {"description", std::string(100000, 'x')}},
        {{"title", "huge extra"}, {"fen", fen}, {"notes", std::string(100000, 'x')}},
        {{"title", "deep"}, {"fen", fen}, {"extra", Json::parse(deep)}},
        {{"title", "side"}, {"fen", fen}, {"side", "red"}},
        {{"title", "category"}, {"fen", fen}, {"category", {"a"}}},
        {{"title", "solution"}, {"fen", fen}, {"solution", 12}},
        {{"title", "D"}, {"fen", fen}, {"category", "x"}},
    });
    put("endgames_lanke.json", second.dump());
    puzzles = EndgameData::all();
    // Entries of the second file follow those of the first.
    EXPECT_EQ(titles(puzzles), (std::vector<std::string>{"A", "B", "C", "D"}));

    // One file missing, the other good: its entries only, no built-in ones.
    std::filesystem::remove(dir / "endgames_xqdao.json");
    EXPECT_EQ(titles(EndgameData::all()), (std::vector<std::string>{"C", "D"}));
}

TEST_F(EndgameDataTest, RefusesWholeFilesThatAreNotArraysOrAbsurdlyDeep) {
    const Json entry = {{"title", "A"}, {"fen", CustomEndgames::DEFAULT_FEN}};
    EXPECT_EQ(EndgameData::parse_collection(Json::array({entry}).dump()).size(), 1u);
    // The entry inside is good, but the outermost value must be an array.
    EXPECT_TRUE(EndgameData::parse_collection(Json({{"x", entry}}).dump()).empty());
    // Text that ends early gives nothing, not even the complete entry before the break.
    EXPECT_TRUE(EndgameData::parse_collection("[" + entry.dump() + ",").empty());
    // 200001 open brackets must be refused without the parser running out of stack.
    EXPECT_TRUE(EndgameData::parse_collection("[" + std::string(200000, '[')).empty());
    // The byte 0xff never occurs in UTF-8, so the whole text is refused.
    EXPECT_TRUE(EndgameData::parse_collection("[\"\xff\"]").empty());
}

TEST(EndgameCategories, TrimsSortsByCodePointAndKeepsTheLanKeCollectionLast) {
    const std::vector<Json> puzzles = {
        {{"category", "  残局B "}}, {{"category", "烂柯神机"}}, {{"category", "残局B"}},
        {{"category", "龙"}},       {{"category", "Alpha"}},    {{"title", "no category"}},
        {{"category", "   "}},      {{"category", 3}},          {{"category", "残局A\t"}},
    };
    // Both spellings of 残局B become one after trimming; missing, blank and numeric categories give
    // no entry. By code point 烂 (U+70C2) would come before 龙 (U+9F99), so the last place of 烂柯神机
    // is a rule of its own.
    EXPECT_EQ(EndgameData::categories(puzzles),
              (std::vector<std::string>{"Alpha", "残局A", "残局B", "龙", "烂柯神机"}));
    EXPECT_EQ(EndgameData::category_of(puzzles[0]), "残局B");
}

TEST(EndgameSearchText, JoinsNumberTitleCategoryAndDescriptionInLowerCase) {
    const Json puzzle = {{"title", "Double CHARIOT 杀"}, {"description", "Quick"}, {"fen", "x"}};
    // Index 2 is shown as number 3. The missing category still keeps its place between two
    // separators, which gives the double space.
    EXPECT_EQ(EndgameData::search_text(puzzle, 2), "3 double chariot 杀  quick");
    // With no members at all, the number and the three separators remain.
    EXPECT_EQ(EndgameData::search_text(Json::object(), 0), "1   ");
}

TEST(EndgameSolution, RejectsTheWholeLineForAnyMalformedCode) {
    struct Case {
        Json solution;
        std::vector<std::string> expected;
    };
    // A text is split at spaces, and the codes of a list are trimmed one by one. One bad code
    // empties the result: "h2e2 h9g7x" gives no moves rather than just h2e2, so a stored line is
    // never played in part.
    const Case cases[] = {
        {"h2e2  h9g7", {"h2e2", "h9g7"}},
        {" h2e2 h9g7 ", {"h2e2", "h9g7"}},
        {"h2e2 h9g7x", {}},
        {Json::array({"h2e2", " h9g7\t"}), {"h2e2", "h9g7"}},
        {Json::array({"h2e2x"}), {}},
        {Json::array({"h2e2", 1234}), {}},
        {Json::array({"j2e2"}), {}},  // no file j
        {Json::array({"h2e"}), {}},
        {1234, {}},
        {Json::object(), {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndgameData::solution_moves({{"solution", c.solution}}), c.expected)
            << c.solution;
    }
    // A missing solution reads the same as an empty or malformed one.
    EXPECT_TRUE(EndgameData::solution_moves({{"title", "no solution"}}).empty());
}

}  // namespace
}  // namespace xq
