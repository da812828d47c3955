// CustomEndgames: the stored list, names, puzzle records, saving and removing.
#include <algorithm>
#include <set>

#include "endgames/custom_endgames.h"
#include "endgames/digest.h"
#include "endgames/endgame_clock.h"
#include "endgames/endgame_data.h"
#include "endgames/utf8_names.h"
#include "persistence/json_values.h"
#include "persistence/storage.h"

namespace xq {

namespace {

using Json = nlohmann::json;

// Texts longer than these cannot come from the game (ids are 24 digits, titles 40
// characters, positions 160); such a record is damage and is skipped like a malformed one.
constexpr std::size_t MAX_STORED_TEXT = 1024;

// The size counts bytes, not characters: a title of 40 Chinese characters, at three bytes each in
// UTF-8, takes 120, well within the limit.
bool stored_text(const Json& record, const char* name) {
    const auto it = record.find(name);
    return it != record.end() && it->is_string() &&
           it->get_ref<const std::string&>().size() <= MAX_STORED_TEXT;
}

// The code that walks the list reads `id`, `fen` and `title` as strings without further tests, and
// relies on this check for it.
bool usable_record(const Json& record) {
    return record.is_object() && stored_text(record, "id") && stored_text(record, "fen") &&
           stored_text(record, "title");
}

// The result can be empty, which `save_position` reports as a failed save.
std::string fresh_id() {
    return endgame_digest::random_hex(12);
}

}  // namespace

std::vector<Json> CustomEndgames::all() {
    Json stored = Storage::get_value(KEY);  // already a copy: its records can move out
    std::vector<Json> out;
    // An absent entry or one of another type counts as an empty list.
    if (!stored.is_array()) return out;
    out.reserve(stored.size());
    for (Json& record : stored) {
        if (usable_record(record)) out.push_back(std::move(record));
    }
    return out;
}

Json CustomEndgames::find(const std::string& identifier) {
    // `all()` returns a fresh list that lives as long as the loop, so moving a record out of it
    // does not touch the store.
    for (Json& record : all()) {
        if (record["id"] == identifier) return std::move(record);
    }
    return Json::object();
}

// The title is not part of the puzzle id, so renaming a record leaves that id alone, while any
// change of the position text gives a new one.
Json CustomEndgames::as_puzzle(const Json& record) {
    const std::string id = endgame_text::text_member(record, "id");
    const std::string fen = endgame_text::text_member(record, "fen");
    return {{"id", "custom:" + id + ":" + endgame_digest::sha256_hex(fen).substr(0, 16)},
            {"custom_id", id},
            {"title", endgame_text::text_member(record, "title")},
            {"category", CATEGORY},
            {"description", "红方先行，挑战自定义残局。"},
            {"fen", fen},
            {"side", 1},
            {"target_result", "red_win"},
            {"solution", Json::array()}};
}

std::string CustomEndgames::timestamp_name() {
    return EndgameClock::local_now().date_time_text();
}

// The order matters: the text is made valid UTF-8 first so that characters can be counted, and
// line breaks become spaces before trimming, so those at the ends go too. The cut to 40 comes
// last, so leading blanks do not use up the limit.
std::string CustomEndgames::normalize_name(std::string_view title) {
    std::string name = utf8_names::valid(title);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return utf8_names::prefix(endgame_text::trim(name), MAX_NAME);
}

// Every check runs on a local copy of the list, and the store is written once at the end, so each
// error return leaves it as it was.
Json CustomEndgames::save_position(const std::string& title, const std::string& fen,
                                   const std::string& identifier) {
    if (std::string error = validate_fen(fen); !error.empty()) return {{"error", error}};
    std::string name = normalize_name(title);
    if (name.empty()) name = timestamp_name();

    std::vector<Json> records = all();
    // `end()` stands for creating a new record. The limit applies only to that case, so a full
    // library can still be edited.
    auto existing = records.end();
    if (!identifier.empty()) {
        existing = std::find_if(records.begin(), records.end(),
                                [&](const Json& r) { return r["id"] == identifier; });
        // An id that is gone is an error and does not quietly create a second record.
        if (existing == records.end()) return {{"error", "原残局已不存在，请返回栏目重新创建。"}};
    } else if (records.size() >= MAX_PUZZLES) {
        return {{"error", "自定义题库已满，请先整理不需要的残局。"}};
    }

    const char* write_failed = "保存失败，请检查设备存储空间后重试。";
    // The record is built anew, so from an old one only the id and the creation time are carried
    // over.
    Json record = {{"id", ""}, {"title", name}, {"fen", fen}, {"side", 1}};
    if (existing != records.end()) {
        record["id"] = (*existing)["id"];
        const auto created = existing->find("created_at");
        // A creation time that is absent or not readable as an integer is replaced by the current
        // time.
        record["created_at"] =
            created != existing->end()
                ? json_value::integer(*created).value_or(EndgameClock::unix_seconds())
                : EndgameClock::unix_seconds();
        *existing = record;
    } else {
        record["id"] = fresh_id();
        if (record["id"] == "") return {{"error", write_failed}};
        record["created_at"] = EndgameClock::unix_seconds();
        // Appending keeps creation order, whereas an edited record was overwritten in place and
        // keeps its position in the list.
        records.push_back(record);
    }
    // `records` is moved away here; `record` is a separate copy and can still be returned.
    if (!Storage::set_values({{KEY, Json(std::move(records))}})) return {{"error", write_failed}};
    return {{"record", record}};
}

// Unknown ids are ignored, and the list is written even when nothing matched. The result therefore
// tells whether the write succeeded, not whether something was removed.
bool CustomEndgames::remove_many(const std::vector<std::string>& identifiers) {
    const std::set<std::string> doomed(identifiers.begin(), identifiers.end());
    std::vector<Json> records = all();
    std::erase_if(records,
                  [&](const Json& r) { return doomed.count(r["id"].get<std::string>()) > 0; });
    return Storage::set_values({{KEY, Json(std::move(records))}});
}

}  // namespace xq
