#include "session/game_resume.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

#include "duel/duel_setup.h"
#include "persistence/json_values.h"
#include "persistence/save_file.h"
#include "persistence/storage.h"

namespace xq {
namespace {

using Json = nlohmann::json;

// A member read as an integer (persistence/json_values.h: 1 and 1.0 are integers, 0.5
// and "3" are not) clamped into lo..hi; `fallback` when missing or not an integer.
int repaired_int(const Json& obj, const char* key, int fallback, int lo, int hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    const auto n = json_value::integer_clamped(*it, lo, hi);
    return n ? static_cast<int>(*n) : fallback;
}

// A member read as an integer; `fallback` when missing, nullopt when of the wrong kind.
std::optional<int> member_int(const Json& obj, const char* key, int fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    const auto n = json_value::integer_in(*it, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max());
    if (!n) return {};
    return static_cast<int>(*n);
}

std::vector<std::string> split_fields(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string part;
    while (in >> part) {
        out.push_back(part);
        if (out.size() > 6) break;  // more than enough to refuse
    }
    return out;
}

}  // namespace

void GameResume::save(const Json& snapshot) {
    Storage::set_value(KEY, snapshot);
}

void GameResume::clear() {
    Storage::erase_key(KEY);
}

std::optional<SavedGame> GameResume::load_validated() {
    return decode_snapshot(Storage::get_value(KEY, Json::object()));
}

Json SavedGame::to_json() const {
    return Json{
        {"schema", 1},
        {"initial_fen", game.initial_fen()},
        {"fen", game.fen()},
        {"moves", game.codes()},
        {"mode", static_cast<int>(mode)},
        {"difficulty", difficulty},
        {"player_side", player_side},
        {"puzzle", puzzle.is_object() ? puzzle : Json::object()},
        {"hint_uses", hint_uses},
        {"undo_uses", undo_uses},
        {"hints_used", hints_used},
        {"duel_config", duel_config ? duel_config->to_json() : Json::object()},
    };
}

std::optional<SavedGame> GameResume::decode_snapshot(const Json& raw) {
    // 1. An object of schema 1.
    if (!raw.is_object()) return {};
    if (member_int(raw, "schema", 0) != 1) return {};

    SavedGame out;
    // 2. Puzzle record (bounded nesting) and mode.
    Json puzzle = raw.contains("puzzle") ? raw.at("puzzle") : Json::object();
    if (!puzzle.is_object() ||
        save_file::value_nesting(puzzle, MAX_PUZZLE_NESTING) > MAX_PUZZLE_NESTING)
        return {};
    auto mode = member_int(raw, "mode", 1);
    if (!mode || (*mode != 0 && *mode != 1)) return {};
    out.mode = *mode == 0 ? GameMode::HOTSEAT : GameMode::AI;

    // The plain numbers the session reads back, repaired rather than refused.
    out.difficulty = repaired_int(raw, "difficulty", 1, 0, MAX_LEVEL);
    // Only -1 is Black; any other side (2, -5, "b") counts as Red.
    const auto side = raw.find("player_side");
    out.player_side = side != raw.end() && json_value::integer(*side) == BoardState::BLACK
                          ? BoardState::BLACK
                          : BoardState::RED;
    out.hint_uses = repaired_int(raw, "hint_uses", 1, 0, MAX_ALLOWANCE);
    out.undo_uses = repaired_int(raw, "undo_uses", 1, 0, MAX_ALLOWANCE);
    out.hints_used = repaired_int(raw, "hints_used", 0, 0, MAX_ALLOWANCE);

    // 3. Duel configuration: none (an empty record) or an acceptable one.
    const Json config = raw.contains("duel_config") ? raw.at("duel_config") : Json::object();
    if (!config.is_object()) return {};
    std::optional<DuelConfig> duel_config;
    if (!config.empty() && !(duel_config = DuelSetup::read(config))) return {};

    // 4-6. The starting position: a text as this game writes it (six fields, the side
    // "w" or "b"), one king a side.
    auto fen_it = raw.find("initial_fen");
    if (fen_it == raw.end() || !fen_it->is_string()) return {};
    const std::string initial_fen = fen_it->get<std::string>();
    if (initial_fen.size() > 256) return {};
    const auto fields = split_fields(initial_fen);
    if (fields.size() != 6 || fields[1] == "r") return {};
    std::optional<Game> game = Game::from_fen(initial_fen);
    if (!game) return {};
    int red_kings = 0, black_kings = 0;
    for (const auto& row : game->board().board)
        for (int code : row) {
            if (code == BoardState::KING) ++red_kings;
            if (code == -BoardState::KING) ++black_kings;
        }
    if (red_kings != 1 || black_kings != 1) return {};

    // 7. The move list, bounded before any entry is looked at.
    Json moves = raw.contains("moves") ? raw.at("moves") : Json::array();
    if (!moves.is_array() || moves.size() > static_cast<std::size_t>(MAX_MOVES)) return {};

    // 8. Replay: every entry a four-character code of a legal move.
    for (const Json& entry : moves)
        if (!entry.is_string() || !game->play(entry.get_ref<const std::string&>())) return {};

    // 9. The stored end position must be the replayed one.
    auto end_it = raw.find("fen");
    if (end_it == raw.end() || !end_it->is_string() || *end_it != game->fen()) return {};

    // 10. Result.
    out.game = std::move(*game);
    out.duel_config = duel_config;
    out.puzzle = std::move(puzzle);
    return out;
}

}  // namespace xq
