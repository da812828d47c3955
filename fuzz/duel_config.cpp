// A duel configuration as a saved game or a peer hands it over: checked, normalised, and
// turned into a start position. Normalising repairs the record's shape only (the four
// fields, known pieces once each in table order); the one rule between the two lists, not
// both centre soldiers, stays with the check, so the editors can still say why.
#include <algorithm>

#include "duel/duel_setup.h"
#include "fuzz/fuzz_input.h"
#include "persistence/save_file.h"

using xq::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(xq::fuzz::text_of(data, size));
    if (xq::save_file::text_nesting(text, 64) > 64) return 0;
    const nlohmann::json config = nlohmann::json::parse(text, nullptr, false);
    if (config.is_discarded()) return 0;
    const std::string error = xq::DuelSetup::validation_error(config);
    const nlohmann::json normal = xq::DuelSetup::normalize(config);
    auto removes_centre = [&normal](const char* key) {
        const auto& list = normal[key];
        return std::find(list.begin(), list.end(), "soldier_3") != list.end();
    };
    const bool both_centres = removes_centre("red_removed") && removes_centre("black_removed");
    require(xq::DuelSetup::validation_error(normal) ==
                (both_centres ? "双方中兵不能同时移除，否则将帅照面；请至少保留一方中兵" : ""),
            "the normal form is acceptable but for both centre soldiers");
    require(xq::DuelSetup::normalize(normal) == normal, "normalising is idempotent");
    const std::string fen = xq::DuelSetup::starting_fen(config);
    require(fen.empty() == !error.empty(), "a start position exactly for acceptable records");
    std::string read_error;
    const auto value = xq::DuelSetup::read(config, &read_error);
    require(value.has_value() == error.empty() && read_error == error, "read checks as check");
    require(!value || value->to_json() == normal, "the value is the normal form");
    require(!value || xq::DuelSetup::read(value->to_json()) == value, "the value round-trips");
    for (int side : {0, 1, -1, 2}) (void)xq::DuelSetup::handicap_summary(config, side);
    return 0;
}
