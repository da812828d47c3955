// save.json (and, after a NUL byte in the input, save.json.bak) as the store loads them at
// start, on files in memory: every key of the game read through the typed readers, one
// change written, and the changed store read back after a restart.
#include <memory>

#include "fuzz/fuzz_input.h"
#include "persistence/memory_file_system.h"
#include "persistence/storage.h"

using xq::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = xq::fuzz::text_of(data, size);
    const std::size_t nul = input.find('\0');
    auto files = std::make_unique<xq::MemoryFileSystem>();
    files->put("/data/save.json", std::string(input.substr(0, nul)));
    if (nul != std::string_view::npos) {
        files->put("/data/save.json.bak", std::string(input.substr(nul + 1)));
    }
    xq::Storage::set_log_sink([](const std::string&) {});
    xq::Storage::set_file_system(files.get());
    xq::Storage::set_data_dir("/data");

    for (const char* key :
         {"difficulty", "player_side", "hints_used", "undos_used", "ads_watched", "ads_daily_count",
          "endgame_energy", "endgame_energy_last_spent_unix"}) {
        (void)xq::store::get_int(key, 0);
    }
    for (const char* key : {"sfx_enabled", "bgm_enabled", "privacy_accepted"}) {
        (void)xq::store::get_bool(key, true);
    }
    (void)xq::store::get_double("bgm_volume", 0.7);
    (void)xq::store::get_string("duel_player_name", "棋友");
    (void)xq::store::get_string("ads_daily_date", "");
    (void)xq::Storage::get_value("active_game_v1").dump();
    (void)xq::Storage::take_startup_notice();

    const nlohmann::json before = xq::Storage::get_value("difficulty", -99);
    if (xq::Storage::set_values({{"difficulty", 3}})) {
        xq::Storage::set_data_dir("/data");
        require(xq::Storage::get_value("difficulty") == 3, "a written value reads back");
    } else {
        require(xq::Storage::get_value("difficulty", -99) == before,
                "a failed write changes nothing");
    }
    xq::Storage::set_file_system(nullptr);
    return 0;
}
