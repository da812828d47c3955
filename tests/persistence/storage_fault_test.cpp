// Writes that fail part-way and runs that stop between the steps of a write: the last good
// content is never lost and the cache never gets ahead of the disk.
#include <filesystem>

#include "tests/persistence/temp_dir.h"

namespace xq::test {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

class StoreFaults : public StoreFixture {
  protected:
    // A directory standing where the store wants a file makes that step fail even for
    // root; a file inside keeps a rename from replacing it.
    void block(const std::string& name) {
        fs::remove_all(at(name));
        fs::create_directory(at(name));
        std::ofstream(at(name) / "x") << "x";
    }
    void unblock(const std::string& name) { fs::remove_all(at(name)); }
};

TEST_F(StoreFaults, FailedStepLeavesCacheAndFilesUnchanged) {
    struct Case {
        const char* blocked;
        const char* warning_prefix;
    };
    const Case cases[] = {
        {"save.json.tmp", "存档临时文件无法写入："},
        {"save.json.bak.tmp", "存档备份失败："},
        {"save.json.bak", "存档备份失败："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        fs::remove_all(dir);
        fs::create_directory(dir);
        restart();
        ASSERT_TRUE(Storage::set_values({{"a", 1}}));
        ASSERT_TRUE(Storage::set_values({{"a", 2}}));
        const std::string main_before = read("save.json");
        const std::string bak_before = read("save.json.bak");
        block(c.blocked);
        log.clear();
        const int writes = Storage::write_count();
        const Json cached = Storage::get_value("a");

        EXPECT_FALSE(Storage::set_values({{"a", 3}, {"b", 4}}));
        Storage::erase_key("a");
        ASSERT_EQ(log.size(), 2u);
        for (const auto& line : log) EXPECT_EQ(line.rfind(c.warning_prefix, 0), 0u) << line;
        EXPECT_GT(log[0].size(), std::string(c.warning_prefix).size()) << "error detail";
        EXPECT_EQ(Storage::write_count(), writes);
        EXPECT_EQ(Storage::get_value("a"), cached);
        EXPECT_FALSE(Storage::has_key("b"));
        EXPECT_EQ(read("save.json"), main_before);
        if (std::string(c.blocked) != "save.json.bak") {
            EXPECT_EQ(read("save.json.bak"), bak_before);
        }

        // Once the obstacle is gone the next write goes through.
        unblock(c.blocked);
        EXPECT_TRUE(Storage::set_values({{"a", 5}}));
        restart();
        EXPECT_EQ(Storage::get_value("a"), Json(5));
    }
}

TEST_F(StoreFaults, IncompleteTemporaryFileIsRefused) {
    ASSERT_TRUE(Storage::set_values({{"a", 1}}));
    // A value nested beyond what the reader accepts would not read back.
    Json deep = Json::array();
    for (int i = 0; i < 600; ++i) deep = Json::array({deep});
    log.clear();
    EXPECT_FALSE(Storage::set_values({{"deep", deep}}));
    ASSERT_EQ(log, std::vector<std::string>{"存档临时文件写入不完整"});
    EXPECT_FALSE(Storage::has_key("deep"));
    restart();
    EXPECT_EQ(Storage::get_value("a"), Json(1));
}

// Files as a run that stopped after each step of writing {"v":"new"} over {"v":"old"} would
// leave them (the backup still holds the content before "old").
TEST_F(StoreFaults, StopBetweenStepsKeepsLastGoodContent) {
    const std::string older = R"({"v":"older"})";
    const std::string old_text = R"({"v":"old"})";
    const std::string new_text = R"({"v":"new"})";
    struct Stage {
        const char* name;
        std::string main, tmp, bak_tmp, bak;
        const char* expected;
    };
    const std::vector<Stage> stages = {
        {"temporary file half written", old_text, new_text.substr(0, 5), "", older, "old"},
        {"temporary file complete", old_text, new_text, "", older, "old"},
        {"backup copy half written", old_text, new_text, old_text.substr(0, 4), older, "old"},
        {"backup copy complete", old_text, new_text, old_text, older, "old"},
        {"backup renamed", old_text, new_text, "", old_text, "old"},
        {"replaced", new_text, "", "", old_text, "new"},
        // A file torn by a power cut: the backup still has the last good content.
        {"main file torn", old_text.substr(0, 6), "", "", older, "older"},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.name);
        for (const char* f : {"save.json", "save.json.tmp", "save.json.bak.tmp", "save.json.bak"}) {
            fs::remove_all(at(f));
        }
        put("save.json", s.main);
        if (!s.tmp.empty()) put("save.json.tmp", s.tmp);
        if (!s.bak_tmp.empty()) put("save.json.bak.tmp", s.bak_tmp);
        put("save.json.bak", s.bak);
        restart();
        EXPECT_EQ(Storage::get_value("v"), Json(s.expected));

        // The next write overwrites the leftovers and backs up what was read.
        const std::string good_main = read("save.json");
        ASSERT_TRUE(Storage::set_values({{"v", "next"}}));
        EXPECT_EQ(read("save.json"), R"({"v":"next"})");
        EXPECT_EQ(read_json("save.json.bak"), Json::parse(good_main));
        EXPECT_FALSE(exists("save.json.tmp"));
        restart();
        EXPECT_EQ(Storage::get_value("v"), Json("next"));
    }
}

}  // namespace
}  // namespace xq::test
