// What an engine prints: the analysis reader, the rank dialect's translation of answers and
// commands, the handshake's dialect choice and the bounded output buffer.
#include "ai/engine_output.h"

#include "ai/engine_dialect.h"
#include "ai/uci_engine.h"
#include "fuzz/fuzz_input.h"
#include "rules/board_state.h"

using xq::fuzz::require;

namespace {
void check_analysis(std::string_view text) {
    const nlohmann::json result = xq::UCIEngine::parse_analysis(text);
    require(result.is_object() && result["move"].is_string(), "a best move text");
    (void)result.dump();  // every text in it is valid UTF-8
    for (const auto& c : result["candidates"]) {
        require(!xq::BoardState::ucci_to_move(c["move"].get<std::string>()).is_none(),
                "candidates are moves");
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = xq::fuzz::text_of(data, size);
    check_analysis(text);
    const std::string ours = xq::output_from_ranks_1_10(text);
    check_analysis(ours);
    (void)xq::dialect_from_handshake(text);
    (void)xq::dialect_from_setting(text);
    (void)xq::position_to_ranks_1_10(text);

    // The buffer keeps the newest text within its cap, fed in uneven pieces.
    xq::EngineOutput out(1024);
    std::size_t at = 0, piece = 1;
    while (at < text.size()) {
        const std::string_view chunk = text.substr(at, piece);
        out.append(chunk);
        (void)out.has_line("bestmove");
        at += chunk.size();
        piece = piece * 3 % 97 + 1;
    }
    (void)out.has_line("bestmove", true);
    require(out.text().size() <= out.cap() + 97, "output stays bounded");
    return 0;
}
