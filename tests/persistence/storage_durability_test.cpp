// Power cuts between any two file operations, a save.json that cannot be read (which is
// not damage), and damaged files kept aside before anything writes over them.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "persistence/memory_file_system.h"
#include "tests/persistence/temp_dir.h"

namespace xq::test {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// The store over files in memory, in the folder /data.
class MemoryStore : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        use(std::make_unique<MemoryFileSystem>());
    }
    void TearDown() override {
        Storage::set_file_system(nullptr);
        Storage::set_wall_clock(nullptr);
        StoreFixture::TearDown();
    }
    void use(std::unique_ptr<MemoryFileSystem> next) {
        Storage::set_file_system(next.get());
        mem = std::move(next);
        Storage::set_data_dir("/data");
    }
    std::string text(const std::string& name) const {
        const std::string* t = mem->content("/data/" + name);
        return t ? *t : "<none>";
    }
    std::vector<std::string> damaged_copies() const {
        std::vector<std::string> out;
        for (const std::string& n : mem->list("/data")) {
            if (n.rfind("save.json.damaged-", 0) == 0) out.push_back(n);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::unique_ptr<MemoryFileSystem> mem;
};

// The power goes after each possible number of file operations of one write (and of the
// load that repairs save.json from the backup): the disk then holds the old or the new
// content, never a mix, never nothing, and a write reported done is always kept.
TEST_F(MemoryStore, PowerCutAtEveryStepKeepsOldOrNewContent) {
    bool completed_without_cut = false;
    for (int cut_after = 0; !completed_without_cut; ++cut_after) {
        SCOPED_TRACE(cut_after);
        use(std::make_unique<MemoryFileSystem>());
        ASSERT_TRUE(Storage::set_values({{"v", 1}, {"w", "a"}}));
        ASSERT_TRUE(Storage::set_values({{"v", 2}, {"w", "b"}}));
        const int ops_before = mem->changing_ops();
        mem->lose_power_after(cut_after);
        const bool reported = Storage::set_values({{"v", 3}, {"w", "c"}});
        completed_without_cut = mem->powered();
        EXPECT_GT(mem->changing_ops(), ops_before);
        mem->power_cut();

        Storage::set_data_dir("/data");
        const Json v = Storage::get_value("v");
        const Json w = Storage::get_value("w");
        if (reported) {
            EXPECT_EQ(v, Json(3));
        } else {
            EXPECT_TRUE(v == Json(2) || v == Json(3)) << v;
        }
        EXPECT_EQ(w, Json(v == Json(3) ? "c" : "b"));
        EXPECT_TRUE(damaged_copies().empty());
        // And the store goes on from there.
        ASSERT_TRUE(Storage::set_values({{"v", 4}}));
        Storage::set_data_dir("/data");
        EXPECT_EQ(Storage::get_value("v"), Json(4));
    }
}

TEST_F(MemoryStore, PowerCutWhileRepairingFromTheBackupKeepsTheBackup) {
    for (int cut_after = 0; cut_after < 12; ++cut_after) {
        SCOPED_TRACE(cut_after);
        use(std::make_unique<MemoryFileSystem>());
        mem->put("/data/save.json.bak", R"({"v":1})");
        mem->lose_power_after(cut_after);
        EXPECT_EQ(Storage::get_value("v"), Json(1));
        mem->power_cut();
        Storage::set_data_dir("/data");
        EXPECT_EQ(Storage::get_value("v"), Json(1));
    }
}

TEST_F(MemoryStore, FailedRenameLeavesCacheAndFiles) {
    ASSERT_TRUE(Storage::set_values({{"a", 1}}));
    ASSERT_TRUE(Storage::set_values({{"a", 2}}));
    mem->refuse_changes("/data/save.json", "13 (Permission denied)");
    log.clear();
    EXPECT_FALSE(Storage::set_values({{"a", 3}}));
    EXPECT_EQ(log, std::vector<std::string>{"存档原子替换失败：13 (Permission denied)"});
    EXPECT_EQ(Storage::get_value("a"), Json(2));
    EXPECT_EQ(text("save.json"), R"({"a":2})");
}

// A save.json that exists but cannot be read may hold the newest data: it is left as it
// is, the game runs on the backup's content and this run's changes in memory, and once the
// file reads again its content comes back with those changes laid over it.
TEST_F(MemoryStore, UnreadableMainFileIsLeftUntouchedUntilItReadsAgain) {
    const std::string newest = R"({"v":"new","only_new":true})";
    for (const std::string reason : {"Permission denied", "Input/output error", "file too large"}) {
        SCOPED_TRACE(reason);
        use(std::make_unique<MemoryFileSystem>());
        mem->put("/data/save.json", newest);
        mem->put("/data/save.json.bak", R"({"v":"old"})");
        mem->refuse_reads("/data/save.json", reason);
        log.clear();
        const int writes = Storage::write_count();

        EXPECT_EQ(Storage::get_value("v"), Json("old"));
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0], "存档无法读取，暂不写入：" + reason);
        EXPECT_FALSE(Storage::set_values({{"w", 1}}));
        Storage::erase_key("v");
        EXPECT_EQ(Storage::get_value("w"), Json(1));  // the game runs on
        EXPECT_FALSE(Storage::has_key("v"));
        EXPECT_EQ(text("save.json"), newest);
        EXPECT_EQ(text("save.json.bak"), R"({"v":"old"})");
        EXPECT_EQ(Storage::write_count(), writes);
        EXPECT_TRUE(damaged_copies().empty());

        mem->refuse_reads("/data/save.json", "");
        EXPECT_TRUE(Storage::set_values({{"x", 2}}));
        EXPECT_EQ(read_json_of(text("save.json")), Json({{"only_new", true}, {"w", 1}, {"x", 2}}));
        EXPECT_EQ(text("save.json.bak"), newest);
    }
}

// The real file system: things at save.json that are not a readable regular file. A FIFO
// used to hang the start of the game.
TEST_F(StoreFixture, NonRegularOrOversizedMainFileIsUnreadableNotDamage) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    std::string huge = "{\"a\":\"";
    huge.resize(33u * 1024 * 1024, 'x');
    huge += "\"}";
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
        {"too large", [&huge](const fs::path& p) { std::ofstream(p, std::ios::binary) << huge; },
         "file too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(at("save.json"));
        put("save.json.bak", R"({"k":1})");
        c.make(at("save.json"));
        const auto before = fs::status(at("save.json")).type();
        restart();
        log.clear();
        EXPECT_EQ(Storage::get_value("k"), Json(1));
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0].rfind(std::string("存档无法读取，暂不写入：") + c.reason, 0), 0u)
            << log[0];
        EXPECT_FALSE(Storage::set_values({{"k", 2}}));
        EXPECT_EQ(Storage::get_value("k"), Json(2));
        EXPECT_EQ(fs::status(at("save.json")).type(), before);
        EXPECT_EQ(read("save.json.bak"), R"({"k":1})");

        // Once the obstacle is gone the store writes what this run holds.
        fs::remove_all(at("save.json"));
        EXPECT_TRUE(Storage::set_values({{"z", 3}}));
        EXPECT_EQ(read_json("save.json"), Json({{"k", 2}, {"z", 3}}));
    }
}

// The real file system: something other than a file of its own at one of the store's
// temporary names (a FIFO used to block the write, and with it the game, until someone
// read it; a link had the store write through it onto the file it names). The store
// makes its temporary files afresh, so the write goes through and nothing else changes.
TEST_F(StoreFixture, TemporaryNamesAreMadeAfreshWhateverStandsThere) {
    for (const char* name : {"save.json.tmp", "save.json.bak.tmp"}) {
        for (const bool fifo : {true, false}) {
            SCOPED_TRACE(std::string(name) + (fifo ? " fifo" : " link"));
            fs::remove_all(dir);
            fs::create_directories(dir);
            put("save.json", R"({"k":1})");
            const fs::path outside = dir.string() + "-outside";
            std::ofstream(outside) << "not the store's";
            if (fifo) {
                ASSERT_EQ(mkfifo(at(name).c_str(), 0600), 0);
            } else {
                fs::create_symlink(outside, at(name));
            }
            restart();
            EXPECT_TRUE(Storage::set_values({{"k", 2}}));
            restart();
            EXPECT_EQ(Storage::get_value("k"), Json(2));
            EXPECT_EQ(read_json("save.json.bak"), Json({{"k", 1}}));
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at("save.json"))));
            std::ifstream in(outside);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the store's");
            fs::remove(outside);
        }
    }
}

TEST_F(MemoryStore, DamagedMainWithoutBackupIsKeptAsideAndToldOnce) {
    std::int64_t now = 1767052800;  // 2025-12-30 00:00:00 UTC
    Storage::set_wall_clock([&now] { return now; });
    mem->put("/data/save.json", "{\"v\":1,");
    Storage::set_data_dir("/data");
    log.clear();

    EXPECT_FALSE(Storage::has_key("v"));
    const std::string copy = "/data/save.json.damaged-20251230-000000";
    ASSERT_NE(mem->content(copy), nullptr);
    EXPECT_EQ(*mem->content(copy), "{\"v\":1,");
    EXPECT_EQ(log, std::vector<std::string>{"存档无法解析，已另存为 " + copy});
    EXPECT_EQ(Storage::take_startup_notice(), "旧存档无法读取，已另存为 " + copy);
    EXPECT_EQ(Storage::take_startup_notice(), "");
    Storage::set_value("v", 2);
    EXPECT_EQ(*mem->content(copy), "{\"v\":1,");

    // With a usable backup the store goes on from it; the damaged file is still kept, and
    // the player is not bothered.
    mem->put("/data/save.json.bak", R"({"v":2})");
    mem->put("/data/save.json", "garbage");
    Storage::set_data_dir("/data");
    EXPECT_EQ(Storage::get_value("v"), Json(2));
    EXPECT_EQ(Storage::take_startup_notice(), "");
    EXPECT_EQ(damaged_copies().size(), 2u);

    // Only the newest few are kept, same-second ones told apart by a number.
    for (int i = 0; i < 4; ++i) {
        mem->put("/data/save.json", "damaged " + std::to_string(i));
        Storage::set_data_dir("/data");
        (void)Storage::get_value("v");
    }
    EXPECT_EQ(damaged_copies(), (std::vector<std::string>{"save.json.damaged-20251230-000000-4",
                                                          "save.json.damaged-20251230-000000-5",
                                                          "save.json.damaged-20251230-000000-6"}));
    EXPECT_EQ(text("save.json.damaged-20251230-000000-6"), "damaged 3");
}

TEST_F(MemoryStore, DamagedMainIsKeptBeforeAWriteReplacesIt) {
    ASSERT_TRUE(Storage::set_values({{"v", 1}}));
    mem->put("/data/save.json", "[torn");  // damaged while the game runs
    ASSERT_TRUE(Storage::set_values({{"v", 2}}));
    ASSERT_EQ(damaged_copies().size(), 1u);
    EXPECT_EQ(text(damaged_copies()[0]), "[torn");
    EXPECT_EQ(text("save.json"), R"({"v":2})");
}

}  // namespace
}  // namespace xq::test
