// Position text as a player pastes it or a file stores it: parsed, written back, and, when it
// has one king a side as every decoder of the game demands, played from.
#include "fuzz/fuzz_input.h"
#include "rules/board_state.h"
#include "rules/game_rules.h"

namespace {
using xq::BoardState;
using xq::fuzz::require;

int kings(const BoardState& b, int code) {
    int n = 0;
    for (const auto& row : b.board)
        for (int c : row) n += c == code;
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = xq::fuzz::text_of(data, size);
    (void)BoardState::fen_valid(text);
    BoardState board;
    if (board.from_fen(text) < 0) return 0;
    for (int side : {BoardState::RED, BoardState::BLACK}) {
        BoardState again;
        require(again.from_fen(board.to_fen(side)) >= 0, "written text reads back");
        require(again == board, "written text gives the same board");
    }
    if (kings(board, BoardState::KING) != 1 || kings(board, -BoardState::KING) != 1) return 0;
    for (int side : {BoardState::RED, BoardState::BLACK}) {
        const BoardState before = board;
        const std::vector<xq::Move> legal = board.generate_moves(side);
        (void)board.is_in_check(side);
        (void)board.who_in_check();
        for (const xq::Move& m : legal) {
            const int captured = board.make_move(m.from(), m.to());
            require(!board.is_in_check(side), "a legal move leaves no check");
            board.undo_move(m.from(), m.to(), captured);
        }
        require(board == before, "moves undo");
        (void)xq::GameRules::outcome(board, side, {board.to_fen(side)}, {}, legal);
    }
    return 0;
}
