// A pasted share code: decoding either reports one non-empty message or yields a name of at
// most 40 characters and a position that passes validation, and a decoded position shared
// again decodes to the same name and position.
#include "endgames/custom_endgames.h"
#include "endgames/utf8_names.h"
#include "fuzz/fuzz_input.h"

using xq::CustomEndgames;
using xq::fuzz::require;
using Json = nlohmann::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json decoded = CustomEndgames::decode(xq::fuzz::text_of(data, size));
    if (decoded.contains("error")) {
        require(decoded.size() == 1 && decoded["error"].is_string() &&
                    !decoded["error"].get<std::string>().empty(),
                "a refusal is one message");
        return 0;
    }
    const std::string title = decoded.at("title");
    const std::string fen = decoded.at("fen");
    require(xq::utf8_names::length(title) <= CustomEndgames::MAX_NAME, "name within 40 characters");
    require(CustomEndgames::validate_fen(fen).empty(), "an accepted position is valid");
    const std::string again = CustomEndgames::encode({{"title", title}, {"fen", fen}});
    require(!again.empty() && again.size() <= CustomEndgames::MAX_CODE, "re-encodes");
    require(CustomEndgames::decode(again) == decoded, "round trip");
    return 0;
}
