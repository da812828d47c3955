// Move codes as they arrive from a saved game, an engine or a peer, in both rank numberings.
#include "ai/engine_dialect.h"
#include "fuzz/fuzz_input.h"
#include "rules/board_state.h"

using xq::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view code = xq::fuzz::text_of(data, size);
    const xq::Move move = xq::BoardState::ucci_to_move(code);
    if (!move.is_none()) {
        require(xq::BoardState::is_inside(move.from()) && xq::BoardState::is_inside(move.to()),
                "a read move stays on the board");
        const std::string written = xq::BoardState::move_to_ucci(move);
        // Compares the moves, not the texts, so the input may be spelled differently from what
        // move_to_ucci writes.
        require(xq::BoardState::ucci_to_move(written) == move, "a written code reads back");
    }
    if (auto other = xq::code_to_ranks_1_10(code)) {
        // Here the text itself must come back: whatever the first translation accepts, the second
        // has to accept too and turn into the same characters.
        auto back = xq::code_from_ranks_1_10(*other);
        require(back && *back == code, "rank translation round trip");
    }
    // Goes the opposite way on the same input, and the result must be readable by ucci_to_move.
    if (auto ours = xq::code_from_ranks_1_10(code)) {
        require(!xq::BoardState::ucci_to_move(*ours).is_none(), "translated code is a move");
    }
    return 0;
}
