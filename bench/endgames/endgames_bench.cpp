// The endgame menu's costs with 5000 packaged puzzles: opening (reading and parsing both
// collections, every search text, key and progress mark) and one keystroke's filtering of
// the list. Prints medians and ratios against the goals (150 ms and 10 ms); the last line
// is "endgames: <open ms>".
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench/endgames/bench_positions.h"
#include "endgames/endgame_data.h"
#include "endgames/endgame_menu_model.h"
#include "endgames/endgame_progress.h"
#include "persistence/storage.h"
#include "platform/virtual_scheduler.h"

namespace {

using Json = nlohmann::json;
using xq::bench::Clock;
using xq::bench::ms_since;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Two collections of 2500 entries shaped like the packaged ones: seven length categories
// in the first, ten pattern categories in the second, each with a solution line.
void write_collections(const std::filesystem::path& dir) {
    const std::vector<std::string> fens = xq::bench::distinct_positions(5000);
    for (int file = 0; file < 2; ++file) {
        Json list = Json::array();
        for (int i = 0; i < 2500; ++i) {
            const int n = file * 2500 + i;
            const std::string category =
                file == 0 ? std::to_string(1 + n % 7) + "步杀" : "杀法" + std::to_string(n % 10);
            list.push_back({{"title", "残局练习第" + std::to_string(n) + "题"},
                            {"category", category},
                            {"description", "红方先行，以车马兵联攻取胜，注意黑士的防守。"},
                            {"fen", fens[n]},
                            {"side", 1},
                            {"solution", {"h2e2", "h9g7", "e2e6", "g7e6"}},
                            {"target_result", "red_win"},
                            {"id", "bench-" + std::to_string(n)},
                            {"difficulty", 1 + n % 5}});
        }
        std::ofstream(dir / (file == 0 ? "endgames_xqdao.json" : "endgames_lanke.json"))
            << list.dump();
    }
}

}  // namespace

int main() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "xq-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    const std::filesystem::path dir = tmpl;
    xq::Storage::set_data_dir(tmpl);
    xq::EndgameData::set_assets_dir(tmpl);
    write_collections(dir);

    // A player who has solved a fifth of them and marked some favourites.
    {
        Json progress = Json::object();
        const std::vector<Json> all = xq::EndgameData::all();
        for (std::size_t i = 0; i < all.size(); i += 5) {
            progress[xq::EndgameProgress::puzzle_key(all[i])] = {
                {"completed", true}, {"favorite", i % 3 == 0}, {"best_plies", 9}, {"wins", 1}};
        }
        xq::Storage::set_value(xq::EndgameProgress::STORAGE_KEY, progress);
    }

    xq::VirtualScheduler scheduler;
    std::vector<double> opens;
    for (int run = 0; run < 15; ++run) {
        const auto t0 = Clock::now();
        xq::EndgameMenuModel model(xq::EndgameData::all(), scheduler);
        opens.push_back(ms_since(t0));
        if (model.catalogue().size() != 5000) {
            std::fprintf(stderr, "expected 5000 puzzles, got %zu\n", model.catalogue().size());
            return 1;
        }
    }

    // Keystrokes in the biggest category: each rebuild scans every catalogue entry.
    xq::EndgameMenuModel model(xq::EndgameData::all(), scheduler);
    model.choose_category("1步杀");
    const char* queries[] = {"残", "残局", "残局练", "第1", "第12", "车马", "注意黑士", "x", ""};
    std::vector<double> keys;
    for (int run = 0; run < 20; ++run) {
        for (const char* q : queries) {
            model.set_search_text(q);
            const auto t0 = Clock::now();
            model.confirm_search();
            keys.push_back(ms_since(t0));
        }
    }
    model.set_status_filter(xq::EndgameMenuModel::COMPLETED);
    const std::size_t completed = model.matches().size();

    const double open_ms = median(opens);
    const double key_ms = median(keys);
    const double key_worst = *std::max_element(keys.begin(), keys.end());
    std::printf("menu open, 5000 puzzles: %.2f ms median (%.3f of the 150 ms goal)\n", open_ms,
                open_ms / 150.0);
    std::printf("keystroke filter: %.3f ms median, %.3f ms worst (%.3f of the 10 ms goal)\n",
                key_ms, key_worst, key_worst / 10.0);
    std::printf("(completed in 1步杀: %zu)\n", completed);
    std::printf("endgames: %.2f\n", open_ms);
    std::filesystem::remove_all(dir);
    return 0;
}
