// The custom library's costs with a full store: opening the library with 5000 records
// (every record read, keyed and filtered), and importing 100 share codes into it with the
// store write. Prints medians and ratios against the goals (150 ms and 50 ms); the last
// line is "custom: <open ms>".
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "bench/endgames/bench_positions.h"
#include "endgames/custom_endgames.h"
#include "endgames/custom_library_model.h"
#include "endgames/endgame_progress.h"
#include "persistence/storage.h"
#include "platform/virtual_scheduler.h"

namespace {

using Json = nlohmann::json;
using xq::bench::Clock;
using xq::bench::ms_since;

// Sorts its own copy, so the caller's order stays. Index size / 2 is the true middle for the odd
// run counts used here (15 and 9); v must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Builds the first n records, so fens must hold at least n entries. The id is the index as 24
// zero-padded hex digits, which keeps ids unique: record 4900 ends in 1324.
Json records(const std::vector<std::string>& fens, std::size_t n) {
    Json list = Json::array();
    for (std::size_t i = 0; i < n; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "%024zx", i);
        list.push_back({{"id", id},
                        {"title", "自定义残局 " + std::to_string(i)},
                        {"fen", fens[i]},
                        {"side", 1},
                        {"created_at", 1767000000 + static_cast<long long>(i)}});
    }
    return list;
}

}  // namespace

int main() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "xq-bench-XXXXXX").string();
    // mkdtemp replaces the X characters inside tmpl, so from here on tmpl names the real folder.
    if (!mkdtemp(tmpl.data())) return 1;
    xq::Storage::set_data_dir(tmpl);
    const std::vector<std::string> fens = xq::bench::distinct_positions(5000);

    const Json full = records(fens, 5000);
    xq::Storage::set_value(xq::CustomEndgames::KEY, full);
    Json progress = Json::object();
    // Every fourth record, 1250 in all, is marked completed. The key is taken from the record's
    // puzzle form, as progress is stored by puzzle key and not by record id.
    for (std::size_t i = 0; i < 5000; i += 4) {
        progress[xq::EndgameProgress::puzzle_key(xq::CustomEndgames::as_puzzle(full[i]))] = {
            {"completed", true}};
    }
    xq::Storage::set_value(xq::EndgameProgress::STORAGE_KEY, progress);

    xq::VirtualScheduler scheduler;
    std::vector<double> opens;
    std::vector<double> cold;
    for (int run = 0; run < 15; ++run) {
        auto t0 = Clock::now();
        xq::CustomLibraryModel lib(scheduler);
        opens.push_back(ms_since(t0));
        // Checked after the time is taken, so it costs the sample nothing; a library that dropped
        // records would otherwise give a flattering figure.
        if (lib.records().size() != 5000) return 1;
        // The first open of a run also reads save.json from disk.
        xq::Storage::set_data_dir(tmpl);
        t0 = Clock::now();
        xq::CustomLibraryModel first(scheduler);
        cold.push_back(ms_since(t0));
    }

    // 100 new codes into a store of 4900.
    std::string paste;
    // These codes carry the positions of records 4900 to 4999, which differ from the 4900 in base,
    // so none repeats a stored position. Each code sits on its own line.
    for (std::size_t i = 4900; i < 5000; ++i) paste += xq::CustomEndgames::encode(full[i]) + "\n";
    const Json base = records(fens, 4900);
    std::vector<double> imports;
    for (int run = 0; run < 9; ++run) {
        // The store is put back to 4900 records before the clock starts. Without this, later runs
        // would meet the codes imported by the first one.
        xq::Storage::set_value(xq::CustomEndgames::KEY, base);
        const auto t0 = Clock::now();
        const Json result = xq::CustomEndgames::import_codes(paste);
        imports.push_back(ms_since(t0));
        // Fewer than 100 imports would mean less work was timed, so the run ends as a failure
        // instead of printing a median.
        if (result.value("imported", 0) != 100) {
            std::fprintf(stderr, "import failed: %s\n", result.dump().c_str());
            return 1;
        }
    }

    const double open_ms = median(opens);
    const double import_ms = median(imports);
    // The ratio is time over goal, so below 1 meets it: 75 ms prints 0.500.
    std::printf("library open, 5000 records: %.2f ms median (%.3f of the 150 ms goal)\n", open_ms,
                open_ms / 150.0);
    std::printf("library open with save.json read from disk: %.2f ms median (%.3f of 150 ms)\n",
                median(cold), median(cold) / 150.0);
    std::printf(
        "import of 100 codes with the store write: %.2f ms median (%.3f of the 50 ms goal)\n",
        import_ms, import_ms / 50.0);
    std::printf("custom: %.2f\n", open_ms);
    std::filesystem::remove_all(tmpl);
    return 0;
}
