// A packaged endgame collection as read from disk: every entry the catalogue keeps is a
// puzzle the game can use (texts where texts belong, a board that parses, a bounded size),
// keeping is idempotent, and the derived texts, keys and solutions never fail.
#include <algorithm>

#include "endgames/endgame_data.h"
#include "endgames/endgame_progress.h"
#include "fuzz/fuzz_input.h"
#include "rules/board_state.h"

using xq::fuzz::require;
using Json = nlohmann::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<Json> kept =
        xq::EndgameData::parse_collection(std::string(xq::fuzz::text_of(data, size)));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Json& p = kept[i];
        require(p.is_object() && p["fen"].is_string() && p["title"].is_string(), "required texts");
        xq::BoardState board;
        require(board.from_fen(p["fen"].get<std::string>()) >= 0, "a board that parses");
        for (const std::string& code : xq::EndgameData::solution_moves(p)) {
            require(code.size() == 4 && !xq::BoardState::ucci_to_move(code).is_none(),
                    "solution codes are move codes");
        }
        const std::string text = xq::EndgameData::search_text(p, i);
        require(text.rfind(std::to_string(i + 1) + " ", 0) == 0,
                "search text starts with its number");
        const std::string key = xq::EndgameProgress::puzzle_key(p);
        require(!key.empty(), "a kept puzzle has a fen, so it has a key");
    }
    const std::vector<std::string> categories = xq::EndgameData::categories(kept);
    const auto last =
        std::find(categories.begin(), categories.end(), xq::EndgameData::LAST_CATEGORY);
    require(last == categories.end() || last + 1 == categories.end(), "烂柯神机 last");
    require(std::is_sorted(categories.begin(), last), "categories in code-point order");
    // Keeping is idempotent: what was kept is kept whole when read again.
    require(xq::EndgameData::parse_collection(Json(kept).dump()).size() == kept.size(),
            "kept entries survive a second reading");
    return 0;
}
