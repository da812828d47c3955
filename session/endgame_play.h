#pragma once
// EndgamePlay: what the game session adds while a puzzle is played. It reads the puzzle
// (its position, side and target), pays for entries and restarts with energy, keeps the
// header's energy display and the entry notice on screen, asks for the energy prompt when
// the allowance is empty (and closes it when a rewarded video restored the energy),
// judges a finished game against the target and records a success once per attempt, and
// finds the hint in the stored solution.
//
// The game itself (board, history, turns) stays with MainScreen, which keeps the puzzle
// record and calls in here at the few points where an endgame differs. Main thread only;
// time comes from the Scheduler.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/scheduler.h"
#include "rules/game.h"
#include "rules/move.h"
#include "session/screen_publisher.h"

namespace xq {

class EnergySystem;
class RewardedAds;

class EndgamePlay {
  public:
    using Json = nlohmann::json;
    using SolutionFn = std::function<std::vector<std::string>(const Json& puzzle)>;

    static constexpr const char* DEFAULT_TITLE = "象棋残局";
    static constexpr const char* LOAD_FAILED_TEXT = "残局局面加载失败";
    static constexpr const char* NOTICE_TEXT = "残局入场  精力 -1";
    static constexpr const char* DISPLAY_CAPTION = "精力";
    static constexpr const char* RECORDED_NOTE = "已记录通关";
    static constexpr std::int64_t DISPLAY_REFRESH_MS = 1000;

    // `energy` and `ads` may be absent (benchmarks, some tests): then entries and restarts
    // cost nothing and the display stays empty. `set_prompt` opens or closes the screen's
    // energy prompt.
    EndgamePlay(ScreenPublisher& view, Scheduler& scheduler, EnergySystem* energy, RewardedAds* ads,
                SolutionFn solution_moves, std::function<void(bool open)> set_prompt);
    ~EndgamePlay();
    EndgamePlay(const EndgamePlay&) = delete;
    EndgamePlay& operator=(const EndgamePlay&) = delete;

    // ---- the puzzle record ----
    // Its "title", or DEFAULT_TITLE.
    static std::string title_of(const Json& puzzle);
    // The starting game: the placement of "fen" with "side" to move (the text's own side
    // field is ignored). Nothing when the placement does not read, a king is missing or
    // doubled, or the side not to move stands in check.
    static std::optional<Game> starting_game(const Json& puzzle);
    // "残局 · <title><target note> · <backend>".
    static std::string mode_text(const Json& puzzle, const std::string& title,
                                 const std::string& backend);

    // ---- energy ----
    // Pays one point for an entry or a restart. Refused: the energy prompt opens and
    // false comes back.
    bool spend();
    // "残局入场  精力 -1" over the board; a new notice cancels a running one.
    void show_notice();
    bool notice_shown() const;
    // The header's energy display, refreshed now and once a second while shown.
    void set_display_visible(bool visible);
    void refresh_display();

    // ---- an attempt ----
    // A new attempt begins (start or restart): nothing recorded for it yet.
    void begin_attempt() { _recorded = false; }
    // A resumed attempt: whether it was recorded is unknown, so a success is recorded.
    void resume_attempt() { _recorded = false; }
    // Judges a finished game (winner 1, -1, 0 for a draw) against the puzzle's target.
    // On success records it in the progress store, once per attempt, and answers true
    // (also for a later success of an attempt already recorded, so the overlay keeps its
    // note); false when nothing can be recorded (no puzzle key, no move played).
    bool judge(const Json& puzzle, int winner, int plies, int hints_used);

    // The next move of the stored solution while the game has followed it so far and
    // that move is legal now; NO_MOVE otherwise.
    Move solution_hint(const Json& puzzle, const Game& game) const;

  private:
    void _on_reward();

    ScreenPublisher& _view;
    Scheduler& _scheduler;
    EnergySystem* _energy;
    RewardedAds* _ads;
    SolutionFn _solution_moves;
    std::function<void(bool)> _set_prompt;

    bool _display_visible = false;
    TimerId _display_timer = 0;
    TimerId _notice_timer = 0;
    int _notice_serial = 0;
    bool _recorded = false;
    int _energy_conn = 0;
    int _reward_conn = 0;
};

}  // namespace xq
