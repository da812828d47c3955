// EndgameProgress: puzzle keys, reading damaged records safely, and the field rules of a
// recorded success.
#include "endgames/endgame_progress.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "endgames/digest.h"
#include "endgames/endgame_clock.h"
#include "endgames/endgame_data.h"
#include "persistence/json_values.h"
#include "persistence/storage.h"

namespace xq {

namespace {

using Json = nlohmann::json;
using endgame_text::text_member;
using endgame_text::trim;

// A stored count or time under the game's one rule for integers (json_value): anything
// else, 2.7 included, reads as absent.
std::optional<std::int64_t> whole(const Json& record, const char* name) {
    const auto it = record.find(name);
    if (it == record.end()) return std::nullopt;
    return json_value::integer(*it);
}

bool flag(const Json& record, const char* name) {
    const auto it = record.find(name);
    return it != record.end() && json_value::boolean(*it).value_or(false);
}

// The stored map; anything but an object reads as empty.
Json load_map() {
    // Falling back to an empty object lets callers use find and assign by key without checking the
    // type again.
    Json map = Storage::get_value(EndgameProgress::STORAGE_KEY);
    return map.is_object() ? map : Json::object();
}

// The record under `key`; a damaged one (not an object) reads as none.
Json record_in(const Json& map, const std::string& key) {
    // A puzzle without a key has no record, so a stray entry stored under "" is never read.
    if (key.empty()) return Json::object();
    const auto it = map.find(key);
    return it != map.end() && it->is_object() ? *it : Json::object();
}

// Writes the map with `record` under `key`. Damaged records are left out, so one broken
// entry disappears at the next change instead of lingering next to the good ones.
bool write_map(Json map, const std::string& key, Json record) {
    std::vector<std::string> damaged;
    // Damaged keys are collected first and erased afterwards, because erasing inside the loop
    // would invalidate the iterator it stands on.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it->is_object()) damaged.push_back(it.key());
    }
    for (const std::string& k : damaged) map.erase(k);
    // Assigned after the clean-up, so a damaged entry under this same key is simply replaced by
    // the new record.
    map[key] = std::move(record);
    return Storage::set_values({{EndgameProgress::STORAGE_KEY, std::move(map)}});
}

// The side as text for the position summary; a missing or non-integer side gives "1", so such
// puzzles share a summary with those that state 1.
std::string side_text(const Json& puzzle) {
    if (!puzzle.is_object() || !puzzle.contains("side")) return "1";
    const auto side = whole(puzzle, "side");
    return side ? std::to_string(*side) : "1";
}

}  // namespace

// Keeps the first two space-separated fields of the position text and appends the puzzle's side:
// "abc w - - 0 1" with side -1 gives "abc w -1". With no second field the side stands in for it,
// so "abc" gives "abc -1 -1". The result is hashed into stored keys, so a change of format would
// detach existing records from their puzzles.
std::string EndgameProgress::position_summary(const Json& puzzle) {
    const std::string fen = trim(text_member(puzzle, "fen"));
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    while (pos <= fen.size() && pieces.size() < 2) {
        // Without a further space, find returns npos and min turns that into the end of the text,
        // so the last field is cut correctly and the loop then ends.
        const std::size_t space = std::min(fen.find(' ', pos), fen.size());
        // Runs of spaces give empty fields, which are skipped and don't count towards the two.
        if (space > pos) pieces.push_back(fen.substr(pos, space - pos));
        pos = space + 1;
    }
    if (pieces.empty()) return "";
    const std::string side = side_text(puzzle);
    const std::string& active = pieces.size() > 1 ? pieces[1] : side;
    return pieces[0] + " " + active + " " + side;
}

// Tries the page address, then the id, then the position digest, and takes the first that isn't
// empty. The prefixes keep equal texts of different kinds apart. Adding an address to a puzzle
// known by its id changes its key, and the earlier record is no longer found.
std::string EndgameProgress::puzzle_key(const Json& puzzle) {
    std::string source = trim(text_member(puzzle, "source_url"));
    // Drops one trailing slash, so an address with and without it leads to the same record.
    if (!source.empty() && source.back() == '/') source.pop_back();
    if (!source.empty()) return "source:" + source;
    const std::string id = trim(text_member(puzzle, "id"));
    if (!id.empty()) return "id:" + id;
    const std::string summary = position_summary(puzzle);
    if (summary.empty()) return "";
    return "position:" + endgame_digest::sha256_hex(summary);
}

bool EndgameProgress::is_completed(const Json& puzzle) {
    return flag(record_in(load_map(), puzzle_key(puzzle)), "completed");
}

bool EndgameProgress::is_favorite(const Json& puzzle) {
    return flag(record_in(load_map(), puzzle_key(puzzle)), "favorite");
}

// Changes only the favourite field of the record, so results already stored there survive. A
// puzzle never played gets a record holding just this mark.
bool EndgameProgress::toggle_favorite(const Json& puzzle) {
    const std::string key = puzzle_key(puzzle);
    if (key.empty()) return false;
    Json map = load_map();
    Json record = record_in(map, key);
    const bool was = flag(record, "favorite");
    record["favorite"] = !was;
    return write_map(std::move(map), key, std::move(record)) ? !was : was;
}

// Checks its input, then updates first, best, total and last values in one copy of the record and
// writes it once. The favourite mark and other fields it doesn't touch are carried over.
void EndgameProgress::record_result(const Json& puzzle, int plies, int hints_used,
                                    const std::string& result) {
    const char* counter = result == "red_win"     ? "wins"
                          : result == "draw"      ? "draws"
                          : result == "black_win" ? "losses"
                                                  : nullptr;
    const std::string key = puzzle_key(puzzle);
    if (key.empty() || plies <= 0 || hints_used < 0 || !counter) return;

    Json map = load_map();
    Json record = record_in(map, key);
    // Read once, so the first success stores the same time as first and last completion.
    const std::int64_t now = EndgameClock::unix_seconds();

    // Tests the flag rather than the record's existence, since a favourite can have a record
    // without a success. It must run before "completed" is set below, or the first values would
    // never be stored.
    if (!flag(record, "completed")) {
        record["first_completed_at"] = now;
        record["first_plies"] = plies;
        record["first_hints_used"] = hints_used;
    }
    const std::int64_t best = whole(record, "best_plies").value_or(0);
    const auto best_hints = whole(record, "best_plies_hints_used");
    // Fewer plies win whatever the hints; hints only break a tie. With a best of 30 plies and 2
    // hints, 28 plies with 5 hints replaces it, as does 30 with 1, but 30 with 3 does not. A
    // missing or non-positive best is always replaced.
    if (best <= 0 || plies < best || (plies == best && best_hints && hints_used < *best_hints)) {
        record["best_plies"] = plies;
        record["best_plies_hints_used"] = hints_used;
    }
    // Kept apart from the best plies, so the lowest hint count may come from a longer game.
    record["best_hints_used"] =
        std::min<std::int64_t>(hints_used, whole(record, "best_hints_used").value_or(hints_used));
    if (hints_used == 0) {
        const std::int64_t unassisted = whole(record, "best_unassisted_plies").value_or(0);
        record["best_unassisted_plies"] =
            unassisted <= 0 ? plies : std::min<std::int64_t>(plies, unassisted);
    }
    record["completed"] = true;
    // Raises the counter for this result and the overall total. Negative or unreadable counts
    // restart from 0, and a count at the maximum stays there, as adding 1 would overflow.
    for (const char* name : {counter, "completions"}) {
        const std::int64_t count = std::max<std::int64_t>(0, whole(record, name).value_or(0));
        record[name] = count == std::numeric_limits<std::int64_t>::max() ? count : count + 1;
    }
    record["last_result"] = result;
    record["last_completed_at"] = now;
    record["last_plies"] = plies;
    record["last_hints_used"] = hints_used;
    (void)write_map(std::move(map), key, std::move(record));
}

void EndgameProgress::record_win(const Json& puzzle, int plies, int hints_used) {
    record_result(puzzle, plies, hints_used, "red_win");
}

EndgameProgress::Json EndgameProgress::get_record(const Json& puzzle) {
    return record_in(load_map(), puzzle_key(puzzle));
}

// Later changes to the store don't reach this copy; build a new Snapshot after a toggle or a
// recorded result.
EndgameProgress::Snapshot::Snapshot() : _map(load_map()) {}

bool EndgameProgress::Snapshot::completed(const std::string& key) const {
    return flag(record_in(_map, key), "completed");
}

bool EndgameProgress::Snapshot::favorite(const std::string& key) const {
    return flag(record_in(_map, key), "favorite");
}

}  // namespace xq
