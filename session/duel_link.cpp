// Until the duel library offers its own setup record, the session carries this compact
// implementation of the configuration rules (same messages, same order of checks).
#include "session/duel_link.h"

#include <array>
#include <set>

#include "rules/board_state.h"

namespace xq::duel_link {
namespace {

using Json = nlohmann::json;

// One removable piece: its id in the configuration and where it stands at the start. Black's point
// is Red's turned half round the board, so left and right are seen from each player's own seat:
// rook_left is (0, 9) for Red and (8, 0) for Black.
struct Choice {
    const char* id;
    int x, y;  // Red's point; Black's is (8 - x, 9 - y)
};
// The order here is also the order of ids in a normalized record, so moving rows changes the
// canonical form. Neither king is listed, which is why a king's id is refused as unknown.
constexpr std::array<Choice, 15> CHOICES = {{{"rook_left", 0, 9},
                                             {"rook_right", 8, 9},
                                             {"horse_left", 1, 9},
                                             {"horse_right", 7, 9},
                                             {"cannon_left", 1, 7},
                                             {"cannon_right", 7, 7},
                                             {"elephant_left", 2, 9},
                                             {"elephant_right", 6, 9},
                                             {"advisor_left", 3, 9},
                                             {"advisor_right", 5, 9},
                                             {"soldier_1", 0, 6},
                                             {"soldier_2", 2, 6},
                                             {"soldier_3", 4, 6},
                                             {"soldier_4", 6, 6},
                                             {"soldier_5", 8, 6}}};

bool known_id(const std::string& id) {
    for (const Choice& c : CHOICES)
        if (id == c.id) return true;
    return false;
}

// The type test comes first, so 1.0, true and "1" are refused, not converted.
bool is_side(const Json& v) {
    return v.is_number_integer() && (v.get<std::int64_t>() == 1 || v.get<std::int64_t>() == -1);
}

// Only an absent key (or a config that is no object) gives 1. A key present with null returns
// null, which is_side then refuses.
Json side_value(const Json& config, const char* key) {
    if (config.is_object() && config.contains(key)) return config.at(key);
    return 1;
}

// A present value of the wrong type is passed on unchanged, so that list_error can report it.
Json list_value(const Json& config, const char* key) {
    if (config.is_object() && config.contains(key)) return config.at(key);
    return Json::array();
}

// The count is checked before the entries, so a list of 16 gets the length message even if it also
// holds duplicates or unknown ids.
std::string list_error(const Json& list, const std::string& side_name) {
    if (!list.is_array()) return side_name + "让子必须使用棋子 ID 数组";
    if (list.size() > CHOICES.size()) return side_name + "最多可选择 15 枚非将帅棋子";
    std::set<std::string> seen;
    for (const Json& entry : list) {
        if (!entry.is_string() || !known_id(entry.get<std::string>()))
            return side_name + "让子包含未知棋子；只能选择列表中的 15 枚非将帅棋子，不能移除将帅";
        if (!seen.insert(entry.get<std::string>()).second)
            return side_name + "让子重复选择了同一枚棋子";
    }
    return "";
}

// The table drives the outer loop, which sorts the result, and the break keeps an id listed twice
// from appearing twice: ["soldier_1", "rook_left", "soldier_1"] becomes ["rook_left",
// "soldier_1"]. Unknown ids match no row and drop out.
Json normalized_list(const Json& list) {
    Json out = Json::array();
    if (!list.is_array()) return out;
    for (const Choice& c : CHOICES)
        for (const Json& entry : list)
            if (entry.is_string() && entry.get<std::string>() == c.id) {
                out.push_back(c.id);
                break;
            }
    return out;
}

}  // namespace

// A config that is not an object counts as acceptable, and normalize turns it into the defaults.
std::string validation_error(const Json& config) {
    if (!config.is_object()) return "";
    for (auto it = config.begin(); it != config.end(); ++it) {
        const std::string& k = it.key();
        if (k != "first_side" && k != "host_side" && k != "red_removed" && k != "black_removed")
            return "未知对战设置：" + k;
    }
    if (!is_side(side_value(config, "first_side"))) return "先手必须选择红方或黑方（1 或 -1）";
    if (!is_side(side_value(config, "host_side"))) return "房主阵营必须选择红方或黑方（1 或 -1）";
    if (std::string e = list_error(list_value(config, "red_removed"), "红方"); !e.empty()) return e;
    if (std::string e = list_error(list_value(config, "black_removed"), "黑方"); !e.empty())
        return e;
    auto has_centre = [](const Json& list) {
        for (const Json& e : list)
            if (e == "soldier_3") return true;
        return false;
    };
    // The centre soldiers stand at (4, 6) and (4, 3), the only pieces between the kings on that
    // file at the start, so one must remain.
    if (has_centre(list_value(config, "red_removed")) &&
        has_centre(list_value(config, "black_removed")))
        return "双方中兵不能同时移除，否则将帅照面；请至少保留一方中兵";
    return "";
}

// Bad values are replaced by defaults without a report, so callers who need the reason must call
// validation_error first, as starting_fen does.
Json normalize(const Json& config) {
    Json out = {{"first_side", 1},
                {"host_side", 1},
                {"red_removed", Json::array()},
                {"black_removed", Json::array()}};
    for (const char* key : {"first_side", "host_side"}) {
        Json v = side_value(config, key);
        if (is_side(v)) out[key] = v.get<int>();
    }
    out["red_removed"] = normalized_list(list_value(config, "red_removed"));
    out["black_removed"] = normalized_list(list_value(config, "black_removed"));
    return out;
}

std::string starting_fen(const Json& config) {
    if (!validation_error(config).empty()) return "";
    const Json n = normalize(config);
    BoardState board;
    board.reset();
    for (const Json& id : n["red_removed"])
        for (const Choice& c : CHOICES)
            if (id == c.id) board.set_piece({c.x, c.y}, 0);
    // Code 0 empties a point. Black's points are mirrored: cannon_left, (1, 7) in the table,
    // clears (7, 2).
    for (const Json& id : n["black_removed"])
        for (const Choice& c : CHOICES)
            if (id == c.id) board.set_piece({8 - c.x, 9 - c.y}, 0);
    return board.to_fen(n["first_side"].get<int>());
}

}  // namespace xq::duel_link
