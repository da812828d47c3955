// DuelSetup: default, canonical form, acceptance check, start position and summary of a
// duel configuration.
//
// Bounded work on untrusted input: the acceptance check looks at the length of a list
// before any entry, and the canonical form reads each entry once, so a list of a million
// entries costs one pass and no copies.
#include "duel/duel_setup.h"

#include <bitset>

#include "persistence/json_values.h"
#include "rules/board_state.h"

namespace xq {
namespace {

using Json = nlohmann::json;

// Red's point of each entry of HANDICAP_CHOICES, same order (x column from Red's left,
// y row with Red's back rank at 9). Black's point is (8 - x, 9 - y).
constexpr std::array<Point, 15> RED_POINTS = {{{0, 9},
                                               {8, 9},
                                               {1, 9},
                                               {7, 9},
                                               {1, 7},
                                               {7, 7},
                                               {2, 9},
                                               {6, 9},
                                               {3, 9},
                                               {5, 9},
                                               {0, 6},
                                               {2, 6},
                                               {4, 6},
                                               {6, 6},
                                               {8, 6}}};

constexpr const char* FIRST_SIDE = "first_side";
constexpr const char* HOST_SIDE = "host_side";
constexpr const char* RED_REMOVED = "red_removed";
constexpr const char* BLACK_REMOVED = "black_removed";
constexpr int CENTRE_SOLDIER = 12;  // soldier_3

using Removed = std::bitset<DuelSetup::HANDICAP_CHOICES.size()>;

// The value of `key`, or `fallback` when the record lacks it.
const Json& field(const Json& config, const char* key, const Json& fallback) {
    if (!config.is_object()) return fallback;
    const auto it = config.find(key);
    return it == config.end() ? fallback : *it;
}

const Json& side_field(const Json& config, const char* key) {
    static const Json one = 1;
    return field(config, key, one);
}

const Json& list_field(const Json& config, const char* key) {
    static const Json empty = Json::array();
    return field(config, key, empty);
}

// An integer equal to 1 or -1 (1.0 is the integer 1; 0.5, true and "1" are no integers).
bool is_side(const Json& v) {
    const auto n = json_value::integer(v);
    return n && (*n == 1 || *n == -1);
}

int side_of(const Json& v) {
    return static_cast<int>(json_value::integer(v).value_or(1));
}

int choice_of(const Json& entry) {
    return entry.is_string() ? DuelSetup::choice_index(entry.get_ref<const std::string&>()) : -1;
}

// The known IDs of a list, whatever else it holds.
Removed removed_set(const Json& list) {
    Removed out;
    if (!list.is_array()) return out;
    for (const Json& entry : list) {
        const int i = choice_of(entry);
        if (i >= 0) out.set(static_cast<std::size_t>(i));
    }
    return out;
}

Json id_list(const Removed& set) {
    Json out = Json::array();
    for (std::size_t i = 0; i < set.size(); ++i)
        if (set.test(i)) out.push_back(std::string(DuelSetup::HANDICAP_CHOICES[i].id));
    return out;
}

std::string list_error(const Json& list, const std::string& side_name) {
    if (!list.is_array()) return side_name + "让子必须使用棋子 ID 数组";
    if (list.size() > DuelSetup::HANDICAP_CHOICES.size())
        return side_name + "最多可选择 15 枚非将帅棋子";
    Removed seen;
    for (const Json& entry : list) {
        const int i = choice_of(entry);
        if (i < 0)
            return side_name + "让子包含未知棋子；只能选择列表中的 15 枚非将帅棋子，不能移除将帅";
        if (seen.test(static_cast<std::size_t>(i))) return side_name + "让子重复选择了同一枚棋子";
        seen.set(static_cast<std::size_t>(i));
    }
    return "";
}

std::string side_summary(const Removed& set, const char* side_name) {
    std::string out = side_name;
    if (set.none()) return out + "不让子";
    out += "让";
    bool first = true;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (!set.test(i)) continue;
        if (!first) out += "、";
        out += DuelSetup::HANDICAP_CHOICES[i].name;
        first = false;
    }
    return out;
}

}  // namespace

int DuelSetup::choice_index(std::string_view id) {
    for (std::size_t i = 0; i < HANDICAP_CHOICES.size(); ++i)
        if (HANDICAP_CHOICES[i].id == id) return static_cast<int>(i);
    return -1;
}

Json DuelSetup::default_config() {
    return Json{{FIRST_SIDE, 1},
                {HOST_SIDE, 1},
                {RED_REMOVED, Json::array()},
                {BLACK_REMOVED, Json::array()}};
}

Json DuelSetup::normalize(const Json& config) {
    Json out = default_config();
    for (const char* key : {FIRST_SIDE, HOST_SIDE}) {
        const Json& v = side_field(config, key);
        if (is_side(v)) out[key] = side_of(v);
    }
    for (const char* key : {RED_REMOVED, BLACK_REMOVED})
        out[key] = id_list(removed_set(list_field(config, key)));
    return out;
}

std::string DuelSetup::validation_error(const Json& config) {
    // Not a record at all: nothing of it can be read as a configuration.
    if (!config.is_object()) return "对战设置格式无效";
    // 1. Only the four known fields (in the record's own iteration order).
    for (auto it = config.begin(); it != config.end(); ++it) {
        const std::string& k = it.key();
        if (k != FIRST_SIDE && k != HOST_SIDE && k != RED_REMOVED && k != BLACK_REMOVED)
            return "未知对战设置：" + k;
    }
    // 2. The sides.
    if (!is_side(side_field(config, FIRST_SIDE))) return "先手必须选择红方或黑方（1 或 -1）";
    if (!is_side(side_field(config, HOST_SIDE))) return "房主阵营必须选择红方或黑方（1 或 -1）";
    // 3. The lists, Red completely before Black.
    if (std::string e = list_error(list_field(config, RED_REMOVED), "红方"); !e.empty()) return e;
    if (std::string e = list_error(list_field(config, BLACK_REMOVED), "黑方"); !e.empty()) return e;
    // 4. Without both centre soldiers the kings would face each other on the open file.
    if (removed_set(list_field(config, RED_REMOVED)).test(CENTRE_SOLDIER) &&
        removed_set(list_field(config, BLACK_REMOVED)).test(CENTRE_SOLDIER))
        return "双方中兵不能同时移除，否则将帅照面；请至少保留一方中兵";
    return "";
}

std::string DuelSetup::starting_fen(const Json& config) {
    const auto checked = read(config);
    return checked ? checked->starting_fen() : "";
}

std::optional<DuelConfig> DuelSetup::read(const Json& config, std::string* error) {
    std::string problem = validation_error(config);
    if (error) *error = problem;
    if (!problem.empty()) return std::nullopt;
    DuelConfig out;
    out.first_side = side_of(side_field(config, FIRST_SIDE));
    out.host_side = side_of(side_field(config, HOST_SIDE));
    out.red_removed = removed_set(list_field(config, RED_REMOVED));
    out.black_removed = removed_set(list_field(config, BLACK_REMOVED));
    return out;
}

Json DuelConfig::to_json() const {
    return Json{{FIRST_SIDE, first_side},
                {HOST_SIDE, host_side},
                {RED_REMOVED, id_list(red_removed)},
                {BLACK_REMOVED, id_list(black_removed)}};
}

std::string DuelConfig::starting_fen() const {
    BoardState board;  // the standard opening array
    for (std::size_t i = 0; i < RED_POINTS.size(); ++i) {
        const Point p = RED_POINTS[i];
        if (red_removed.test(i)) board.set_piece(p, BoardState::EMPTY);
        if (black_removed.test(i)) board.set_piece({8 - p.x, 9 - p.y}, BoardState::EMPTY);
    }
    return board.to_fen(first_side);
}

std::string DuelSetup::handicap_summary(const Json& config, int side) {
    if (std::string e = validation_error(config); !e.empty()) return e;
    if (side != 0 && side != 1 && side != -1) return "阵营必须为红方（1）、黑方（-1）或双方（0）";
    std::string out;
    if (side != -1) out = side_summary(removed_set(list_field(config, RED_REMOVED)), "红方");
    if (side != 1) {
        if (!out.empty()) out += "；";
        out += side_summary(removed_set(list_field(config, BLACK_REMOVED)), "黑方");
    }
    return out;
}

}  // namespace xq
