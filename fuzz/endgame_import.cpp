// Custom endgames: the list the store holds (the input up to a NUL byte, as JSON; without a
// NUL the list is empty) and a batch of pasted share codes (the rest) imported over it, on
// files in memory. Promises: a refused import says why and leaves the stored list as it
// was; an accepted one keeps every record that was there, in order, and adds one valid,
// named record per new code; importing the same text again adds nothing.
#include <memory>

#include "endgames/custom_endgames.h"
#include "endgames/utf8_names.h"
#include "fuzz/fuzz_input.h"
#include "persistence/memory_file_system.h"
#include "persistence/storage.h"

using xq::CustomEndgames;
using xq::Storage;
using xq::fuzz::require;
using Json = nlohmann::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = xq::fuzz::text_of(data, size);
    const std::size_t nul = input.find('\0');
    const std::string_view codes = nul == std::string_view::npos ? input : input.substr(nul + 1);
    auto files = std::make_unique<xq::MemoryFileSystem>();
    if (nul != std::string_view::npos) {
        Json stored = Json::parse(input.substr(0, nul), nullptr, /*allow_exceptions=*/false);
        if (!stored.is_discarded())
            files->put("/data/save.json", Json{{CustomEndgames::KEY, stored}}.dump());
    }
    Storage::set_log_sink([](const std::string&) {});
    Storage::set_file_system(files.get());
    Storage::set_data_dir("/data");

    const std::vector<Json> before = CustomEndgames::all();
    const Json stored_before = Storage::get_value(CustomEndgames::KEY);
    const Json result = CustomEndgames::import_codes(codes);
    if (result.contains("error")) {
        require(result.size() == 1 && result["error"].is_string() &&
                    !result["error"].get<std::string>().empty(),
                "a refusal is one message");
        require(Storage::get_value(CustomEndgames::KEY) == stored_before,
                "a refused import leaves the stored list");
        Storage::set_file_system(nullptr);
        return 0;
    }
    const std::size_t imported = result.at("imported").get<std::size_t>();
    const std::size_t skipped = result.at("skipped").get<std::size_t>();
    require(imported + skipped >= 1 && imported + skipped <= CustomEndgames::MAX_BATCH,
            "one count per code of the batch");
    const std::vector<Json> after = CustomEndgames::all();
    require(after.size() == before.size() + imported, "one record per imported code");
    for (std::size_t i = 0; i < before.size(); ++i)
        require(after[i] == before[i], "the records that were there stay, in order");
    for (std::size_t i = before.size(); i < after.size(); ++i) {
        const std::string title = after[i].at("title");
        require(!title.empty() && xq::utf8_names::length(title) <= CustomEndgames::MAX_NAME,
                "an imported record is named");
        require(CustomEndgames::validate_fen(after[i].at("fen").get<std::string>()).empty(),
                "an imported position is valid");
        require(CustomEndgames::find(after[i].at("id")) == after[i], "an imported record is found");
    }

    // Restarted on what was written: the same codes again are all known now.
    Storage::set_data_dir("/data");
    require(CustomEndgames::all() == after, "the imported list reads back");
    const Json again = CustomEndgames::import_codes(codes);
    require(again.value("imported", -1) == 0 &&
                again.value("skipped", std::size_t{0}) == imported + skipped,
            "a second import of the same codes adds nothing");
    Storage::set_file_system(nullptr);
    return 0;
}
