#pragma once
// CustomEndgames: the player's own endgame positions. They are kept in one store entry
// as a list in creation order, turned into puzzle records the main screen plays, and
// exchanged between players as share codes: one line "QLYY1.<payload>.<checksum>" whose
// payload is the position and name as compact JSON in URL-safe Base64 and whose checksum
// is the start of a SHA-256 digest, so a code cut short in a chat is recognised.
//
// Every position that enters the store, by saving or by import, first passes
// validate_fen. Failures come back as an object with an "error" member holding the
// message to show; the stored list is then exactly as before (never half-written).
//
// Static operations, main thread only. Times and default names come from EndgameClock.
#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "rules/move.h"

namespace xq {

class CustomEndgames {
  public:
    using Json = nlohmann::json;

    static constexpr const char* KEY = "custom_endgames_v1";
    static constexpr const char* CATEGORY = "自定义残局";
    static constexpr const char* PREFIX = "QLYY1";
    static constexpr std::size_t MAX_PUZZLES = 5000;  // records the store holds
    static constexpr std::size_t MAX_BATCH = 100;     // codes per import, records per share
    static constexpr std::size_t MAX_CODE = 2048;     // characters of one share code
    static constexpr std::size_t MAX_NAME = 40;       // characters of a title
    // The editor's default position: both kings and one Red soldier on their start points.
    static constexpr const char* DEFAULT_FEN = "4k4/9/9/9/9/9/4P4/9/9/4K4 w - - 0 1";
    // Most pieces of one type and side, indexed by piece type (index 0 unused): the
    // numbers of a full set.
    static constexpr std::array<int, 8> LIMITS = {0, 1, 2, 2, 2, 2, 2, 5};
    // Longest position text a custom record may hold.
    static constexpr std::size_t MAX_FEN_LENGTH = 160;

    // Stored records in creation order. Elements that are not objects with text `id`,
    // `fen` and `title` (or whose texts are far too long to be the game's own) are
    // skipped, and disappear from the store at the next write.
    static std::vector<Json> all();
    // The first record with this id, or an empty object.
    static Json find(const std::string& identifier);
    // The puzzle record that plays `record`: its id carries a digest of the position, so
    // an edited position starts a fresh progress record.
    static Json as_puzzle(const Json& record);
    // The local date and time, "YYYY-MM-DD HH:MM:SS": the name of an unnamed record.
    static std::string timestamp_name();
    // Line breaks and tabs become spaces, surrounding white space goes, the first 40
    // characters stay ("" stays "": callers substitute the timestamp name).
    static std::string normalize_name(std::string_view title);

    // Creates a record (empty `identifier`) or replaces the one with that id. {"record":
    // copy} or {"error": message}.
    static Json save_position(const std::string& title, const std::string& fen,
                              const std::string& identifier = "");
    // Removes every record whose id is listed; whether the store write succeeded.
    static bool remove_many(const std::vector<std::string>& identifiers);

    // The share code of `record`, or "" when its position fails validate_fen.
    static std::string encode(const Json& record);
    // {"title", "fen"} of a valid code, or {"error": message}; checks in a fixed order.
    static Json decode(std::string_view code);
    // Imports one code per line, all or nothing: {"imported", "skipped"} or {"error"}.
    static Json import_codes(std::string_view text);

    // "" when piece `code` may stand on `point`, else the message of the first rule it
    // breaks. Black pieces are judged as if mirrored onto Red's half.
    static std::string placement_error(int code, Point point);
    // "" when `fen` is a valid custom endgame (canonical text, Red to move, legal
    // placement and counts, both kings, kings not facing, Black not in check, Red able
    // to move), else the message of the first test it fails.
    static std::string validate_fen(std::string_view fen);
};

}  // namespace xq
