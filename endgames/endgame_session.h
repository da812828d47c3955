#pragma once
// EndgameSession: the process-wide hand-over between screens. The endgame menu and the
// custom library leave the puzzle to start here for the main screen; the library leaves
// the id of the record to edit for the editor. Lives as long as the process, never saved.
// Main thread only.
#include <nlohmann/json.hpp>
#include <string>

namespace xq {

struct EndgameSession {
    // The puzzle the main screen starts when it next opens; an empty object means none.
    static inline nlohmann::json current_puzzle = nlohmann::json::object();
    // The screen that set current_puzzle already spent the energy point for this entry.
    static inline bool energy_spent_on_transition = false;
    // The custom record the editor opens; "" means a new position.
    static inline std::string custom_edit_id;

    static bool has_puzzle() { return current_puzzle.is_object() && !current_puzzle.empty(); }
    // Hands `puzzle` over with its energy already spent (the menu's and library's start).
    static void hand_over(const nlohmann::json& puzzle) {
        current_puzzle = puzzle;
        energy_spent_on_transition = true;
    }
    // What the main screen takes when it opens: the puzzle (empty object for none) and
    // whether its energy was spent; both puzzle fields are cleared at once.
    struct Taken {
        nlohmann::json puzzle = nlohmann::json::object();
        bool energy_spent = false;
    };
    static Taken take() {
        Taken taken;
        if (has_puzzle()) taken = {current_puzzle, energy_spent_on_transition};
        clear_puzzle();
        return taken;
    }
    // Clears both puzzle fields at once (taken by the main screen, or a back action).
    static void clear_puzzle() {
        current_puzzle = nlohmann::json::object();
        energy_spent_on_transition = false;
    }
};

}  // namespace xq
