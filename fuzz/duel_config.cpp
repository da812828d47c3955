// A duel configuration as a saved game or a peer hands it over: checked, normalised, and
// turned into a start position.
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
    require(xq::DuelSetup::validation_error(normal).empty(), "the normal form is acceptable");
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
