#pragma once
// DuelSetup: how a two-player game begins. A duel configuration is a JSON object with
// exactly four fields:
//   first_side     1 or -1 (default 1)  the side that makes the first move
//   host_side      1 or -1 (default 1)  the side of a network room's host; a hot-seat
//                                       game carries it unchanged
//   red_removed    array of piece IDs   Red pieces taken off before the first move
//   black_removed  array of piece IDs   Black pieces taken off before the first move
// The same record starts a hot-seat game, travels in the saved game, is edited on the
// duel pages and is agreed between the two devices of a network room, so everything that
// reads one goes through here. Records come from files, peers and widgets alike and are
// treated as untrusted: every operation accepts any JSON value and never throws.
//
// The side fields are integers under the one rule of persistence/json_values.h: 1 and 1.0
// are the integer 1, while 1.5, true and "1" are refused.
#include <array>
#include <bitset>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace xq {

// A duel configuration once it has been read and checked (DuelSetup::read): the session,
// the saved game and the network room keep this value, never the record it came from.
struct DuelConfig {
    // Bit i: HANDICAP_CHOICES[i] is off the board.
    using Removed = std::bitset<15>;
    int first_side = 1;  // 1 Red, -1 Black
    int host_side = 1;
    Removed red_removed;
    Removed black_removed;

    // The canonical record (the four fields, lists in table order).
    nlohmann::json to_json() const;
    // The start position with the first mover to move.
    std::string starting_fen() const;
    bool operator==(const DuelConfig&) const = default;
};

class DuelSetup {
  public:
    using Json = nlohmann::json;

    struct HandicapChoice {
        std::string_view id;
        std::string_view name;  // the same name serves both sides
    };
    // The removable pieces, in the one order used by the check boxes, by normalised
    // lists and by summaries. The kings are not in it and can never be removed. Each ID
    // names a point of Red's opening array; Black's point is the same one turned half a
    // turn, so "left" and the soldier numbers count from each player's own left hand.
    static constexpr std::array<HandicapChoice, 15> HANDICAP_CHOICES = {{
        {"rook_left", "左车"},
        {"rook_right", "右车"},
        {"horse_left", "左马"},
        {"horse_right", "右马"},
        {"cannon_left", "左炮"},
        {"cannon_right", "右炮"},
        {"elephant_left", "左象"},
        {"elephant_right", "右象"},
        {"advisor_left", "左士"},
        {"advisor_right", "右士"},
        {"soldier_1", "第1兵"},
        {"soldier_2", "第2兵"},
        {"soldier_3", "中兵"},
        {"soldier_4", "第4兵"},
        {"soldier_5", "第5兵"},
    }};

    // first_side 1, host_side 1, both lists empty.
    static Json default_config();
    // The canonical record: exactly the four fields, each list holding distinct known IDs
    // in table order. Whatever cannot be used is dropped or replaced by its default.
    static Json normalize(const Json& config);
    // "" when the record is acceptable, else the first problem as a message to show.
    static std::string validation_error(const Json& config);
    // The start position text with the first mover to move; "" when not acceptable.
    static std::string starting_fen(const Json& config);
    // One line naming the removed pieces of side 1 or -1, or of both (0). An unacceptable
    // record or side gives its message instead.
    static std::string handicap_summary(const Json& config, int side = 0);

    // The record as a checked value, read once; nothing when it is not acceptable, with
    // the first problem as a message to show in `error`.
    static std::optional<DuelConfig> read(const Json& config, std::string* error = nullptr);

    // Index of `id` in HANDICAP_CHOICES, -1 when it is not one of them.
    static int choice_index(std::string_view id);
};

}  // namespace xq
