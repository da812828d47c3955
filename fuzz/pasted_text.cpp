// A text pasted from the clipboard: a position, a game as the game copies it, or bare
// moves in Chinese notation or as codes. Promises: a refusal carries its message and no
// game; an accepted position passes the pasted-position checks and has no moves; an
// accepted game, copied out again as the game copies it, reads back as the same start,
// moves and result, and so does that copy without its codes line (the moves then come
// from their Chinese notation alone).
#include <string>

#include "fuzz/fuzz_input.h"
#include "session/game_text.h"

using xq::PastedText;
using xq::fuzz::require;

namespace {

void require_same_game(const PastedText& again, const PastedText& first, const char* what) {
    require(again.kind == PastedText::Kind::GAME && again.game.has_value(), what);
    require(again.game->initial_fen() == first.game->initial_fen(), what);
    require(again.game->codes() == first.game->codes(), what);
    require(again.result == first.result, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PastedText pasted = xq::read_pasted_text(xq::fuzz::text_of(data, size));
    switch (pasted.kind) {
        case PastedText::Kind::NONE:
            require(!pasted.error.empty() && !pasted.game, "a refusal is a message alone");
            return 0;
        case PastedText::Kind::POSITION:
            require(pasted.game && pasted.game->empty() && pasted.error.empty(),
                    "a position is a game without moves");
            require(xq::pasted_position_error(pasted.game->fen()).empty(),
                    "an accepted position passes the position checks");
            return 0;
        case PastedText::Kind::GAME:
            break;
    }
    require(pasted.game && !pasted.game->empty() && pasted.error.empty(), "a game has moves");
    require(pasted.game->size() <= xq::MAX_PASTED_MOVES, "a game within the move limit");
    const std::string copy =
        xq::format_game_text(*pasted.game, {"2026-12-30", "玩家", "电脑", pasted.result});
    require_same_game(xq::read_pasted_text(copy), pasted, "a copied game reads back");

    const std::size_t codes = copy.rfind("着法代码：");
    require(codes != std::string::npos, "the copy has its codes line");
    require_same_game(xq::read_pasted_text(copy.substr(0, codes)), pasted,
                      "a copied game reads back from its notation");
    return 0;
}
