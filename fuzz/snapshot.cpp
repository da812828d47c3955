// The saved unfinished game under "active_game_v1" as the store hands it back: the decoder
// either refuses it or gives a replayed game, with its numbers repaired into their ranges,
// that decodes again to the same game.
#include "fuzz/fuzz_input.h"
#include "persistence/save_file.h"
#include "session/game_resume.h"

using xq::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto raw = xq::save_file::parse_object(std::string(xq::fuzz::text_of(data, size)));
    if (!raw) return 0;
    auto decoded = xq::GameResume::decode_snapshot(*raw);
    if (!decoded) return 0;
    const xq::Game& game = decoded->game;
    require(game.positions().size() == game.codes().size() + 1, "one position per move");
    require(game.moves().size() == game.codes().size(), "one record per move");
    require(game.fen() == game.board().to_fen(game.side_to_move()), "end position");
    // Repaired numbers are always in their ranges, whatever was stored.
    require(decoded->difficulty >= 0 && decoded->difficulty <= xq::GameResume::MAX_LEVEL, "level");
    require(decoded->player_side == 1 || decoded->player_side == -1, "side");
    for (int n : {decoded->hint_uses, decoded->undo_uses, decoded->hints_used})
        require(n >= 0 && n <= xq::GameResume::MAX_ALLOWANCE, "allowance");
    const nlohmann::json saved = decoded->to_json();
    auto again = xq::GameResume::decode_snapshot(saved);
    require(again && again->to_json() == saved, "a decoded snapshot decodes to itself");
    return 0;
}
