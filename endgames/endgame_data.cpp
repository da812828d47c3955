// EndgameData: reading the packaged collections, the entry filter, categories, search
// texts and solutions.
//   1. text helpers
//   2. the entry filter
//   3. reading the collections
//   4. categories, search text, solutions
#include "endgames/endgame_data.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "endgames/builtin_endgames.h"
#include "persistence/json_values.h"
#include "persistence/save_file.h"
#include "rules/board_state.h"

namespace xq {

namespace {

using Json = nlohmann::json;

std::string& assets_folder() {
    static std::string dir = "assets";
    return dir;
}

// ---- 1. text helpers ------------------------------------------------------------------

// Length of a white-space character at `text[i]` (0 when none): ASCII white space, the
// no-break space and the ideographic space that Chinese text often carries.
std::size_t space_at(const std::string& text, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0) {
        return 2;
    }
    if (c == 0xE3 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        static_cast<unsigned char>(text[i + 2]) == 0x80) {
        return 3;
    }
    return 0;
}

// Whether a white-space character ends at `end` (exclusive), and its length.
std::size_t space_before(const std::string& text, std::size_t end) {
    for (std::size_t len = 1; len <= 3 && len <= end; ++len) {
        if (space_at(text, end - len) == len) return len;
    }
    return 0;
}

}  // namespace

namespace endgame_text {

std::string trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        const std::size_t n = space_at(text, begin);
        if (n == 0) break;
        begin += n;
    }
    while (end > begin) {
        const std::size_t n = space_before(text, end);
        if (n == 0) break;
        end -= n;
    }
    return text.substr(begin, end - begin);
}

std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string text_member(const Json& record, const char* name) {
    if (!record.is_object()) return "";
    const auto it = record.find(name);
    return it != record.end() && it->is_string() ? it->get<std::string>() : "";
}

std::string two_digit(std::size_t n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02zu", n);
    return buf;
}

}  // namespace endgame_text

namespace {

// ---- 2. the entry filter --------------------------------------------------------------

bool short_text(const Json& value) {
    return value.is_string() &&
           value.get_ref<const std::string&>().size() <= EndgameData::MAX_TEXT_BYTES;
}

// An optional member: absent, or a text of bounded length.
bool optional_text(const Json& entry, const char* name) {
    const auto it = entry.find(name);
    return it == entry.end() || short_text(*it);
}

// Whether an element of a collection is a usable puzzle. The game needs `fen` and
// `title`; beyond that an entry that a damaged or hostile file could make harmful (a
// board that cannot be read, members of the wrong type, huge texts, deep nesting) is
// dropped here, alone, so the rest of its file still counts.
bool usable_entry(const Json& entry) {
    if (!entry.is_object() || !entry.contains("fen") || !entry.contains("title")) return false;
    if (!short_text(entry["fen"]) || !short_text(entry["title"])) return false;
    for (const char* name :
         {"category", "description", "source_url", "id", "custom_id", "target_result"}) {
        if (!optional_text(entry, name)) return false;
    }
    if (const auto side = entry.find("side"); side != entry.end()) {
        const auto value = json_value::integer(*side);
        if (value != 1 && value != -1) return false;
    }
    if (const auto solution = entry.find("solution"); solution != entry.end()) {
        if (solution->is_array()) {
            if (solution->size() > EndgameData::MAX_SOLUTION_MOVES) return false;
        } else if (!short_text(*solution)) {
            return false;
        }
    }
    if (save_file::value_nesting(entry, EndgameData::MAX_NESTING) > EndgameData::MAX_NESTING) {
        return false;
    }
    // Members the game does not know travel with the record into the save file.
    if (entry.dump(-1, ' ', false, Json::error_handler_t::replace).size() >
        4 * EndgameData::MAX_TEXT_BYTES) {
        return false;
    }
    BoardState board;
    return board.from_fen(entry["fen"].get_ref<const std::string&>()) >= 0;
}

// ---- 3. reading the collections -------------------------------------------------------

std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > EndgameData::MAX_FILE_BYTES) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return std::nullopt;
    return text;
}

}  // namespace

void EndgameData::set_assets_dir(const std::string& dir) {
    assets_folder() = dir;
}

const std::string& EndgameData::assets_dir() {
    return assets_folder();
}

std::vector<Json> EndgameData::parse_collection(const std::string& text) {
    std::vector<Json> out;
    // A file nested far deeper than any entry may be cannot be ours; refusing it before
    // parsing keeps hostile files from costing more than a scan.
    if (save_file::text_nesting(text, 2 * MAX_NESTING) > 2 * MAX_NESTING) return out;
    Json top = Json::parse(text, nullptr, false);
    if (!top.is_array()) return out;
    out.reserve(top.size());
    for (Json& entry : top) {
        if (!usable_entry(entry)) continue;
        if (endgame_text::text_member(entry, "category") == "Shi Qing Ya Qu - Volume 1") {
            entry["category"] = "适情雅趣·卷一";
        }
        out.push_back(std::move(entry));
    }
    return out;
}

std::vector<Json> EndgameData::all() {
    std::vector<Json> out;
    for (const char* name : IMPORTED_FILES) {
        std::string relative = name;
        relative.erase(0, relative.find('/') + 1);
        const auto text = read_file(std::filesystem::path(assets_folder()) / relative);
        if (!text) continue;
        std::vector<Json> entries = parse_collection(*text);
        out.insert(out.end(), std::make_move_iterator(entries.begin()),
                   std::make_move_iterator(entries.end()));
    }
    if (out.empty()) return builtin();
    return out;
}

std::vector<Json> EndgameData::builtin() {
    return builtin_endgames();
}

// ---- 4. categories, search text, solutions --------------------------------------------

std::string EndgameData::category_of(const Json& puzzle) {
    return endgame_text::trim(endgame_text::text_member(puzzle, "category"));
}

std::vector<std::string> EndgameData::categories(const std::vector<Json>& puzzles) {
    // UTF-8 byte order is code-point order, so a plain set sorts as required.
    std::set<std::string> names;
    for (const Json& puzzle : puzzles) {
        std::string category = category_of(puzzle);
        if (!category.empty()) names.insert(std::move(category));
    }
    std::vector<std::string> out;
    out.reserve(names.size());
    bool has_last = false;
    for (const std::string& name : names) {
        if (name == LAST_CATEGORY) {
            has_last = true;
        } else {
            out.push_back(name);
        }
    }
    if (has_last) out.push_back(LAST_CATEGORY);
    return out;
}

std::string EndgameData::search_text(const Json& puzzle, std::size_t index) {
    using endgame_text::text_member;
    std::string out = std::to_string(index + 1);
    for (const char* name : {"title", "category", "description"}) {
        out += ' ';
        out += text_member(puzzle, name);
    }
    return endgame_text::lower(std::move(out));
}

std::vector<std::string> EndgameData::solution_moves(const Json& puzzle) {
    std::vector<std::string> candidates;
    const auto it = puzzle.is_object() ? puzzle.find("solution") : puzzle.end();
    if (it == puzzle.end()) return {};
    if (it->is_array()) {
        for (const Json& item : *it) {
            // Only texts can hold a move code; anything else spoils the whole line.
            if (!item.is_string()) return {};
            candidates.push_back(item.get<std::string>());
        }
    } else if (it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        std::size_t pos = 0;
        while (pos <= text.size()) {
            const std::size_t space = std::min(text.find(' ', pos), text.size());
            if (space > pos) candidates.push_back(text.substr(pos, space - pos));
            pos = space + 1;
        }
    }
    std::vector<std::string> moves;
    moves.reserve(candidates.size());
    for (const std::string& candidate : candidates) {
        std::string code = endgame_text::trim(candidate);
        if (code.size() != 4 || BoardState::ucci_to_move(code).is_none()) return {};
        moves.push_back(std::move(code));
    }
    return moves;
}

}  // namespace xq
