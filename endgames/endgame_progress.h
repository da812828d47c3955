#pragma once
// EndgameProgress: per puzzle, whether it was solved, how well and how often, and whether
// the player marked it as a favourite. Built-in and custom puzzles alike are found through
// a puzzle key derived from the record: its page address, its id, or a digest of its
// position. Everything lives in one store entry that each change rewrites whole.
//
// Static operations, main thread only. Times come from EndgameClock.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace xq {

class EndgameProgress {
  public:
    using Json = nlohmann::json;

    static constexpr const char* STORAGE_KEY = "endgame_progress_v1";

    // "source:<address>", "id:<id>", "position:<64 hex digits>" or "" (cannot be kept).
    static std::string puzzle_key(const Json& puzzle);
    // The text whose SHA-256 makes a "position:" key: board, active side letter, side.
    static std::string position_summary(const Json& puzzle);

    static bool is_completed(const Json& puzzle);
    static bool is_favorite(const Json& puzzle);
    // Flips the favourite mark and stores it; returns the mark now in effect (unchanged
    // when the store write fails). False with nothing stored for a puzzle without a key.
    static bool toggle_favorite(const Json& puzzle);
    // Records one successful game: `plies` half-moves of both sides, `hints_used` hints,
    // `result` "red_win", "draw" or "black_win" (how it ended). Out-of-range calls and
    // puzzles without a key are ignored.
    static void record_result(const Json& puzzle, int plies, int hints_used,
                              const std::string& result);
    static void record_win(const Json& puzzle, int plies, int hints_used);
    // A copy of the stored record, or an empty object.
    static Json get_record(const Json& puzzle);

    // The stored map read once, for screens that ask about thousands of puzzles at a
    // time (asking EndgameProgress itself copies the map from the store on every call).
    class Snapshot {
      public:
        Snapshot();
        bool completed(const std::string& key) const;
        bool favorite(const std::string& key) const;

      private:
        Json _map;
    };
};

}  // namespace xq
